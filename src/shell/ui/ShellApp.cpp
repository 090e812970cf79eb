/*
 * Drives program start-up: the constructor fills the start-up context and registers the lane
 * steps, and start shows the splash, whose first showing runs those steps. The splash's finished
 * signal then builds and shows the main screen. A ProgramEnd thrown by a step sets ended_,
 * switches the lane outputs off and keeps the main screen from appearing. showMain wires
 * MainScreen to the board calls, the login dialog, the LED board, the auxiliary port and the
 * service socket, and passes quit on. The three windows are deleted in the destructor; a QPointer
 * reads null once its window has been destroyed elsewhere.
 */
#include "shell/ui/ShellApp.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>

#include "common/ClsReg.h"
#include "common/LanguageTexts.h"
#include "common/ProgramEnd.h"
#include "common/SharedState.h"
#include "hardware/Board.h"
#include "platform/Logs.h"
#include "shell/FirstRun.h"
#include "shell/LaneGlue.h"
#include "shell/ShellSettings.h"
#include "shell/ShellState.h"
#include "shell/ui/FrmFirstRun.h"
#include "shell/ui/FrmLedDisplay.h"
#include "shell/ui/FrmLogin.h"
#include "shell/ui/FrmMain.h"
#include "shell/ui/FrmSplash.h"
#include "shell/LoginDatabase.h"

namespace pellorin {

ShellApp::ShellApp(QObject* parent) : QObject(parent) {
    context_.tablet = &tablet_;
    context_.executable = QCoreApplication::applicationFilePath();
    // The wizard runs modally, and the step gets true only when the operator accepts it.
    context_.firstRunWizard = [] {
        FrmFirstRun wizard(LanguageNames(), PictureSets());
        return wizard.exec() == QDialog::Accepted;
    };
    AddLaneSteps(sequence_, context_);
    // The board's lane calls are fetched when the request arrives; an empty reopenPedal is
    // skipped.
    connect(&service_, &ServiceMessageServer::reopenPedalPort, this, [this] {
        const LaneCalls calls = BoardLaneCalls();
        if (calls.reopenPedal) calls.reopenPedal();
    });
}

ShellApp::~ShellApp() {
    delete main_;
    delete splash_;
    delete ledWindow_;
}

void ShellApp::start() {
    // The picture set, before any screen loads its pictures.
    State().settings.OemFolder = ClsReg::GetValue(QString::fromLatin1(RegName::Oem));
    // No set named yet: a program folder with one picture set uses it.
    if (State().settings.OemFolder.isEmpty() && PictureSets().size() == 1) State().settings.OemFolder = PictureSets().first();
    if (QScreen* screen = QGuiApplication::primaryScreen()) context_.screenSize = screen->size();
    // A valid test window size replaces the screen size that the start-up steps see.
    if (windowSize_.isValid()) context_.screenSize = windowSize_;
    splash_ = new FrmSplash;
    splash_->setTimerMs(splashMs_);
    splash_->setSequence([this](FrmSplash& s) { Q_UNUSED(s); runStartup(); });
    connect(splash_, &FrmSplash::finished, this, [this] {
        // runSequence still marks the splash done after a caught ProgramEnd, so finished can
        // arrive after a failed start; ended_ keeps the main screen from showing then.
        if (!ended_) showMain();
    });
    splash_->show();
}

void ShellApp::runStartup() {
    const QStringList names = sequence_.names();
    try {
        sequence_.run([this, names](int done, int total) {
            // The callback gets the count of finished steps: with 3 steps, (0, 3) shows names[0]
            // and (3, 3) passes an empty text, which leaves the last caption in place.
            if (splash_) splash_->setProgress(done, total, done < total ? names.at(done) : QString());
        });
    } catch (const ProgramEnd& end) {
        ended_ = true;
        // Whatever the sequence reached, the lane is left with every output off.
        Stop_All_Motor();
        AutoSampling(0, 0);
        tablet_.stop();
        if (splash_) splash_->hide();
        Q_EMIT programEnded(QString::fromStdString(end.what()));
    }
}

void ShellApp::showMain() {
    logic_.setConfigSource(&MainConfigFromState);
    logic_.setLaneCalls(BoardLaneCalls());
    logic_.setLoginHandler([this](LoginPurpose purpose) {
        FrmLogin login(purpose, &CheckLogin, LoadLoginSettings(), main_);
        if (LoginTableEmpty()) login.offerFirstUser(&CreateFirstUser);
        return login.exec() == QDialog::Accepted;
    });
    logic_.setBenchServiceStarter([] { return StartBenchServiceProgram(TheShellSettings().TwoDirectionServiceCommand); });

    // Load: the LED board, the auxiliary port and the service program's socket.
    logic_.setLedBoardMaker([] { return MakeLedBoard(LedSetupFromState(), Shell().SerialPorts, State().settings.LedEnabled); });
    const ShellSettings& shell = TheShellSettings();
    // Any value other than "None", in any letter case, opens the port.
    if (shell.AsaPort.compare(QLatin1String("None"), Qt::CaseInsensitive) != 0)
        asa_.open(shell.AsaPort, shell.AsaLine, State().settings.RollerPulse);
    logic_.setAsaPort(&asa_);
    if (!shell.ServiceSocketName.isEmpty()) service_.listen(shell.ServiceSocketName);

    // The on-screen LED window follows whichever board is made.
    connect(&logic_, &MainScreen::ledBoardChanged, this, [this](LedBoard* board) {
        // A null board hides the window without destroying it, so a later board reuses the same
        // window.
        if (!board) {
            if (ledWindow_) ledWindow_->hide();
            return;
        }
        if (!ledWindow_) ledWindow_ = new FrmLedDisplay;
        ledWindow_->follow(board);
        if (main_ && main_->isVisible()) ledWindow_->show();
    });
    main_ = new FrmMain(logic_);
    main_->setTablet(&tablet_);
    main_->setStationName(State().settings.FactoryName);
    main_->setDemo(State().settings.Demo != 0);
    connect(&logic_, &MainScreen::companionWindowsClose, this, [this] {
        if (ledWindow_) ledWindow_->close();
    });
    connect(&logic_, &MainScreen::quitRequested, this, [this] {
        tablet_.stop();
        service_.close();
        if (main_) main_->hide();
        Q_EMIT quitRequested();
    });

    if (windowSize_.isValid()) {
        main_->resize(windowSize_);
        main_->show();
    } else {
        QScreen* screen = QGuiApplication::primaryScreen();
        if (screen) main_->setGeometry(screen->geometry());
        main_->showFullScreen();
    }
    if (ledWindow_) {
        // Places the LED window 24 px in from the main window's right edge and 48 px above its
        // bottom edge.
        ledWindow_->move(main_->geometry().right() - ledWindow_->width() - 24,
                         main_->geometry().bottom() - ledWindow_->height() - 48);
        ledWindow_->show();
    }
    // The splash closes only after the main screen has been shown, so the screen never goes
    // without a window in between.
    if (splash_) splash_->close();
    main_->raise();
    main_->activateWindow();
    Q_EMIT mainShown();
}

}  // namespace pellorin
