#pragma once
// The whole program's start: the splash runs the start-up sequence, then the main screen comes
// up with its LED board, auxiliary port, tablet link and the service program's socket. The
// entry (main) and the whole-program tests both drive it.
#include <QObject>
#include <QPointer>
#include <memory>

#include "shell/AsaPort.h"
#include "shell/LedBoard.h"
#include "shell/LocalChannel.h"
#include "shell/MainScreen.h"
#include "shell/StartupSequence.h"
#include "shell/StartupSteps.h"
#include "shell/TabletLink.h"
#include "shell/ui/FrmLedDisplay.h"
#include "shell/ui/FrmMain.h"
#include "shell/ui/FrmSplash.h"

namespace pellorin {

class ShellApp : public QObject {
    Q_OBJECT
public:
    explicit ShellApp(QObject* parent = nullptr);
    ~ShellApp() override;

    // The splash's timer (5000 ms; tests and the bench shorten it).
    void setSplashMs(int ms) { splashMs_ = ms; }
    // Full screen on the primary screen (the program), or a window of the given size (tests).
    void setWindowSize(const QSize& size) { windowSize_ = size; }
    // Shows the splash; its first activation runs the start-up. Returns at once.
    void start();

    FrmSplash* splash() const { return splash_; }
    FrmMain* mainScreen() const { return main_; }
    MainScreen& logic() { return logic_; }
    const MainScreen& logic() const { return logic_; }
    TabletLink& tablet() { return tablet_; }
    LedBoard* ledBoard() const { return logic_.ledBoard(); }
    AsaPort& asaPort() { return asa_; }
    const StartupSequence& sequence() const { return sequence_; }
    bool ended() const { return ended_; }

Q_SIGNALS:
    void mainShown();
    // A start-up step left the program unusable (its message was shown).
    void programEnded(const QString& reason);
    // F4 finished the exit sequence.
    void quitRequested();

private:
    void runStartup();
    void showMain();

    int splashMs_ = 5000;
    QSize windowSize_;
    StartupContext context_;
    StartupSequence sequence_;
    MainScreen logic_;
    TabletLink tablet_;
    AsaPort asa_;
    ServiceMessageServer service_;
    QPointer<FrmSplash> splash_;
    QPointer<FrmMain> main_;
    QPointer<FrmLedDisplay> ledWindow_;
    bool ended_ = false;
};

}  // namespace pellorin
