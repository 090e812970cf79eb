/*
 * Runs the main screen's behaviour apart from its widgets. load and activate take a fresh
 * MainConfig and refresh the LED board, the tablets, the drivers and the demo lines. press routes
 * the five menu functions through logins and docking, and the enable array it changes goes out
 * through buttonStateChanged, with the test-order rule applied again after each change.
 * isActivate_ gates activation, and undock sets it again so the next activate redoes the work.
 * Once exitProgram sets exiting_, activate and press do nothing.
 */
#include "shell/MainScreen.h"

#include <QFile>
#include <QTextStream>
#include <exception>

#include "common/Messages.h"
#include "common/SharedState.h"
#include "platform/AppPath.h"
#include "platform/Logs.h"
#include "shell/AsaPort.h"
#include "shell/LedBoard.h"
#include "shell/ShellState.h"
#include "shell/TabletLink.h"
#include "shell/TabletMessage.h"

namespace pellorin {

namespace {
// Qt key codes of F4..F8 (Qt::Key_F4 = 0x01000033), without pulling in the widget headers.
constexpr int kKeyF4 = 0x01000033;

// The list's index matches the 1-based line number. A missing file is logged and gives a list
// holding only the empty element 0, so its size is 1, not 0.
QStringList ReadLines(const QString& lanePath) {
    QStringList lines{QString()};  // element 0 holds no text
    QFile f(AppFile(lanePath));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        WriteDayLog(QStringLiteral("Demo file missing: %1").arg(lanePath));
        return lines;
    }
    QTextStream in(&f);
    while (!in.atEnd()) lines << in.readLine();
    return lines;
}

// One guarded lane call: a failure is logged and the sequence goes on.
void Guarded(const QString& what, const std::function<void()>& call) {
    // An unset lane call is skipped silently.
    if (!call) return;
    // Everything is caught, so one failing lane call cannot stop the exit sequence.
    try {
        call();
    } catch (const std::exception& e) {
        WriteDayLog(QStringLiteral("%1 failed: %2").arg(what, QString::fromStdString(e.what())));
    } catch (...) {
        WriteDayLog(QStringLiteral("%1 failed").arg(what));
    }
}
}  // namespace

DockPosition DockPositionOf(DockedScreen screen, bool afterLogin) {
    switch (screen) {
    case DockedScreen::TestStart: return {2115, 515};
    case DockedScreen::Browser: return afterLogin ? DockPosition{2100, 500} : DockPosition{2115, 515};
    case DockedScreen::Setup:
    case DockedScreen::Service: return {2100, 500};
    case DockedScreen::None: break;
    }
    // None has no place in the docking area and gets {0, 0}.
    return {};
}

MainScreen::MainScreen(QObject* parent) : QObject(parent) {}

MainScreen::~MainScreen() = default;

void MainScreen::setTablet(TabletLink* tablet) {
    // Every connection from the old tablet to this screen is removed, so setting a tablet again
    // never connects the handlers twice.
    if (tablet_) tablet_->disconnect(this);
    tablet_ = tablet;
    if (!tablet_) return;
    connect(tablet_, &TabletLink::tabletConnected, this, &MainScreen::onTabletConnected);
    connect(tablet_, &TabletLink::TabletQuery, this,
            [this](const QString& screen, const QString& command, const QString& value) {
                dispatch_.Tablet_TabletQuery(screen, command, value);
            });
}

void MainScreen::setLedBoard(LedBoard* board) {
    // A board kept by the caller replaces any board made by the maker, and the made board is
    // destroyed.
    ownedLed_.reset();
    led_ = board;
    Q_EMIT ledBoardChanged(led_);
}

void MainScreen::RemakeLedBoard() {
    // Listeners are told there is no board before the old one is closed and destroyed, so none of
    // them keeps a pointer that is about to dangle.
    led_ = nullptr;
    Q_EMIT ledBoardChanged(nullptr);
    if (ownedLed_) ownedLed_->close();
    ownedLed_.reset();
    // Without a maker, no board is made and led_ stays null.
    if (ledMaker_) ownedLed_ = ledMaker_();
    led_ = ownedLed_.get();
    Q_EMIT ledBoardChanged(led_);
}

void MainScreen::load() {
    if (configSource_) config_ = configSource_();
    if (ledMaker_) RemakeLedBoard();
    State().results.TestOptionString = TestOptions();
    // Each button goes through ButtonState, so every change is emitted and the test-order rule
    // runs again.
    for (int i = 0; i < 5; ++i) ButtonState(i, true);
}

void MainScreen::activate() {
    // An ending program keeps its abort set and makes no drivers again.
    if (!isActivate_ || exiting_) return;
    // The flag is cleared first, so later activations do nothing until an undock or
    // setIsActivate(true) sets it again.
    isActivate_ = false;
    if (configSource_) config_ = configSource_();
    Q_EMIT relayout();
    State().results.AbortTest = false;
    // Back on the main screen with nothing docked: every function is offered again.
    if (docked_ == DockedScreen::None)
        for (int i = 0; i < 5; ++i) ButtonState(i, true);
    if (led_) led_->show(1, config_.ledModel, 3, config_.fristDisplay, QString());
    if (config_.useTablet && tablet_ && tablet_->connected())
        tablet_->sendText(QStringLiteral("03|04|01|") + config_.fristDisplay);
    // Only items 0..12 with useEquipment set are kept; an item outside that range counts as
    // unused, which also keeps the array index in range.
    drivers_.syncDrivers([this](int item) { return item >= 0 && item < 13 && config_.useEquipment[size_t(item)]; });
    readDemoLines();
}

void MainScreen::readDemoLines() {
    demoExhaust_.clear();
    demoSound_.clear();
    // A demo file is read only when its instrument is both in use and in demo mode; otherwise its
    // list stays empty.
    if (config_.useEquipment[6] && config_.instrumentDemo[6])
        demoExhaust_ = ReadLines(QStringLiteral("\\DEMO\\DEMO_ExGas.TXT"));
    if (config_.useEquipment[9] && config_.instrumentDemo[9])
        demoSound_ = ReadLines(QStringLiteral("\\demo\\demo_Sound.txt"));
    // The lists are copied into the shared shell state, so other code reads the same lines.
    Shell().DemoExhaustLines = demoExhaust_;
    Shell().DemoSoundLines = demoSound_;
}

void MainScreen::onTabletConnected(int tablet) {
    if (!tablet_ || !config_.useTablet) return;
    tablet_->sendText(QStringLiteral("03|04|01|") + config_.fristDisplay);
    // The brake standards go only to the tablet that has just paired, through sendTextTo.
    if (config_.mulitStandard)
        tablet_->sendTextTo(tablet, TabletText(2, kTabletStandards, BrakeStandardLabels(config_.brakeStandardLabels)));
}

void MainScreen::applyTestOrderRule() {
    // With stations in TestOrder, nothing is forced and the states stay as set.
    if (!config_.testOrderEmpty) return;
    for (int i : {int(BtnService), int(BtnTest)}) {
        // enabled_ is written directly, because calling ButtonState here would run this rule again
        // without end.
        enabled_[size_t(i)] = false;
        Q_EMIT buttonStateChanged(i, false);
    }
}

void MainScreen::ButtonState(int index, bool state) {
    if (index < 0 || index > 4) return;
    enabled_[size_t(index)] = state;
    Q_EMIT buttonStateChanged(index, state);
    applyTestOrderRule();
}

bool MainScreen::buttonEnabled(int index) const {
    return index >= 0 && index <= 4 && enabled_[size_t(index)];
}

int MainScreen::buttonForKey(int qtKey) {
    // Example: Qt::Key_F6 is kKeyF4 + 2, which gives BtnService; F1 or F9 fall outside 0..4 and
    // give -1.
    switch (qtKey - kKeyF4) {
    case 0: return BtnExit;      // F4
    case 1: return BtnSetup;     // F5
    case 2: return BtnService;   // F6
    case 3: return BtnDatabase;  // F7
    case 4: return BtnTest;      // F8
    default: return -1;
    }
}

void MainScreen::dock(DockedScreen screen, bool afterLogin) {
    docked_ = screen;
    dockPosition_ = DockPositionOf(screen, afterLogin);
    Q_EMIT dockRequested(screen, dockPosition_);
}

void MainScreen::undock() {
    // Nothing happens when nothing is docked, so isActivate_ is only set again when a docked
    // screen really closes.
    if (docked_ == DockedScreen::None) return;
    docked_ = DockedScreen::None;
    Q_EMIT undockRequested();
    isActivate_ = true;
}

void MainScreen::press(int index) {
    // Keys take the same path as clicks, so a disabled button's key does nothing either.
    if (exiting_ || !buttonEnabled(index)) return;
    auto& shell = Shell();
    switch (index) {
    case BtnTest:
        dock(DockedScreen::TestStart, false);
        break;
    case BtnSetup:
        // Each login function first undocks the current screen and clears its own right, so a
        // cancelled login keeps no right from before.
        undock();
        shell.SetupRight = false;
        if (login_ && login_(LoginPurpose::Setup)) dock(DockedScreen::Setup, true);
        break;
    case BtnService: {
        undock();
        shell.ServiceRight = false;
        // The other buttons wait while the login and the service screen are up.
        for (int i : {int(BtnSetup), int(BtnDatabase), int(BtnTest), int(BtnExit)}) ButtonState(i, false);
        bool shown = false;
        if (login_ && login_(LoginPurpose::Service)) {
            // A two-direction bench starts its own program instead of docking the service screen,
            // so nothing is shown here.
            if (config_.twoDirection) {
                if (!benchService_ || !benchService_())
                    ShowMessage(QStringLiteral("The two-direction service program is not installed."), 48);
            } else {
                dock(DockedScreen::Service, true);
                shown = true;
            }
        }
        // When the service screen is not docked (a failed login, a cancel, or the two-direction
        // bench), every button comes back. While it is docked they stay off until the next
        // activation after undock.
        if (!shown)
            for (int i = 0; i < 5; ++i) ButtonState(i, true);
        break;
    }
    case BtnDatabase:
        undock();
        // The browser asks for a login only when DbLoginRequired is set; without a login it docks
        // at the position used before a login.
        if (shell.DbLoginRequired) {
            shell.DatabaseRight = false;
            if (login_ && login_(LoginPurpose::Database)) dock(DockedScreen::Browser, true);
        } else {
            dock(DockedScreen::Browser, false);
        }
        break;
    case BtnExit:
        exitProgram();
        break;
    default:
        break;
    }
}

void MainScreen::checkBoard() {
    bool ok = false;
    if (lane_.boardConnected) {
        try {
            // A lane call that throws counts as a lost connection.
            ok = lane_.boardConnected();
        } catch (...) {
            ok = false;
        }
    }
    // Only a change is logged, while the signal goes out on every check so the status line is
    // refreshed each time.
    if (ok != boardConnected_) {
        boardConnected_ = ok;
        WriteDayLog(ok ? QStringLiteral("Board connected") : QStringLiteral("Board connection lost"));
    }
    Q_EMIT boardStateChanged(ok);
}

void MainScreen::exitProgram() {
    // A second call, from a key during the sequence, returns at once.
    if (exiting_) return;
    exiting_ = true;
    WriteDayLog(QStringLiteral("Program exit"));
    // A test still waiting somewhere ends instead of switching outputs on again.
    State().results.AbortTest = true;
    // Outputs first: whatever fails below, no motor, clamp or lift is left on.
    Guarded(QStringLiteral("Stop_All_Motor"), lane_.stopAllMotors);
    if (tablet_) tablet_->closeTablets();
    if (led_) led_->show(1, config_.ledModel, 3, config_.idleDisplay, QString());
    Guarded(QStringLiteral("AutoSampling(0, 0)"), lane_.stopSampling);
    Guarded(QStringLiteral("Com_Close"), lane_.closePedal);
    if (asa_) asa_->close();
    drivers_.dropAll();
    // Motors are stopped a second time at the end, so the last lane call before quitting switches
    // every output off.
    Guarded(QStringLiteral("Stop_All_Motor"), lane_.stopAllMotors);
    Q_EMIT companionWindowsClose();
    // quitRequested comes last, after the companion windows have been told to close.
    Q_EMIT quitRequested();
}

}  // namespace pellorin
