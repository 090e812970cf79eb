// The lane program's entry: one instance per user and program folder, the message box, the
// splash with the start-up sequence, then the main screen.
#include <QApplication>

#include "app/Plugins.h"
#include "common/ui/MessageBoxHandler.h"
#include "hardware/Board.h"
#include "platform/AppPath.h"
#include "shell/LocalChannel.h"
#include "shell/ui/FrmMain.h"
#include "shell/ui/ShellApp.h"


int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("pellorin"));
    QApplication::setQuitOnLastWindowClosed(false);
    using namespace pellorin;

    // The program folder is the executable's folder.
    SetAppPath(QCoreApplication::applicationDirPath());

    // A second start brings the running program forward and ends.
    SingleInstance instance(LocalName(QStringLiteral("pellorin"), AppPath()));
    if (instance.otherRunning()) return 0;
    instance.claim();

    InstallMessageBoxHandler();
    RegisterPlugins();

    ShellApp shell;
    QObject::connect(&instance, &SingleInstance::raiseRequested, &shell, [&shell] {
        if (FrmMain* m = shell.mainScreen()) {
            m->showFullScreen();
            m->raise();
            m->activateWindow();
        }
    });
    QObject::connect(&shell, &ShellApp::programEnded, &app, [] { QCoreApplication::exit(1); });
    QObject::connect(&shell, &ShellApp::quitRequested, &app, [] { QCoreApplication::quit(); });
    shell.start();
    const int rc = app.exec();
    // However the event loop ended, the lane is left with every output off.
    Stop_All_Motor();
    return rc;
}
