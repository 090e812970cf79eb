#pragma once
// What the main screen does, apart from its widgets: the five functions and their guards, the
// button states, the activation, the board check and the exit sequence. FrmMain shows it and
// forwards the operator's keys and clicks here.
#include <QObject>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>

#include "shell/InstrumentDrivers.h"
#include "shell/TabletDispatch.h"

namespace pellorin {

class TabletLink;
class LedBoard;
class AsaPort;

// Menu buttons by index.
enum MenuButton : int { BtnSetup = 0, BtnService = 1, BtnDatabase = 2, BtnTest = 3, BtnExit = 4 };

// The screens shown in the main screen's docking area.
enum class DockedScreen { None, TestStart, Setup, Service, Browser };

// Twips positions of the docked screens: the start screen and the browser without a login at
// 2115, 515; the settings, service and (after a login) the browser at 2100, 500.
struct DockPosition {
    int xTwips = 0;
    int yTwips = 0;
};
DockPosition DockPositionOf(DockedScreen screen, bool afterLogin);

enum class LoginPurpose { Setup, Service, Database };

// What an activation and the functions read of the settings (taken fresh at each activation).
struct MainConfig {
    bool testOrderEmpty = true;       // TestOrder has no station
    std::array<bool, 13> useEquipment{};  // UseEquipment by item
    bool useTablet = false;           // [DEPARTMENT] "Tablet"
    bool twoDirection = false;        // [DEPARTMENT] "Two Direction"
    bool demo = false;                // [ITEM] "Demo"
    std::array<bool, 13> instrumentDemo{};  // InstrumentSettings(item).Demo
    int ledModel = 0;                 // [OTHER] "LED Model"
    QString fristDisplay;             // init.ini [LED] "Frist Display"
    QString idleDisplay;              // init.ini [LED] "Idle Display"
    bool mulitStandard = false;       // [BRAKE] "Mulit Standard"
    QStringList brakeStandardLabels;  // labels of BrakeStandards 0..10
};

// The lane calls of the exit sequence and the board check; the entry wires them to the board
// layer, tests to the simulated lane.
struct LaneCalls {
    std::function<void()> stopSampling;   // AutoSampling(0, 0)
    std::function<void()> closePedal;     // Com_Close
    std::function<void()> reopenPedal;    // Com_Close, then Com_Init(PedalComPort, PedalModel)
    std::function<void()> stopAllMotors;  // Stop_All_Motor: every motor, clamp and lift output off
    std::function<bool()> boardConnected; // Connect_State
};

class MainScreen : public QObject {
    Q_OBJECT
public:
    explicit MainScreen(QObject* parent = nullptr);
    ~MainScreen() override;

    // Parts the main screen owns or uses; any may be null.
    void setTablet(TabletLink* tablet);
    void setLedBoard(LedBoard* board);  // kept by the caller
    LedBoard* ledBoard() const { return led_; }
    // Makes the LED board (null: none) when the screen loads, and again when the settings
    // screen saves the settings (RemakeLedBoard): the old board is released first.
    void setLedBoardMaker(std::function<std::unique_ptr<LedBoard>()> maker) { ledMaker_ = std::move(maker); }
    void RemakeLedBoard();
    void setAsaPort(AsaPort* port) { asa_ = port; }
    void setLaneCalls(LaneCalls calls) { lane_ = std::move(calls); }
    void setConfigSource(std::function<MainConfig()> source) { configSource_ = std::move(source); }
    // Shows the login for a purpose; true when a user with that right logged in (the rights of
    // the shared state are set by then).
    void setLoginHandler(std::function<bool(LoginPurpose)> login) { login_ = std::move(login); }
    // Starts the two-direction bench's own service program; false when it is not installed.
    void setBenchServiceStarter(std::function<bool()> starter) { benchService_ = std::move(starter); }

    // Load: TestOptionString and the button states.
    void load();
    // Activate event: the first one, and each one after setIsActivate(true), redoes the
    // activation (relayout, AbortTest cleared, LED start text, tablets told, drivers synced).
    void activate();
    void setIsActivate(bool redo) { isActivate_ = redo; }
    bool isActivatePending() const { return isActivate_; }

    // ButtonState(index, state): enables or disables a menu button; afterwards, with an
    // empty TestOrder, service and test stay disabled.
    void ButtonState(int index, bool state);
    bool buttonEnabled(int index) const;

    // A menu button or its key (F5 setup, F6 service, F7 database, F8 test, F4 exit).
    void press(int index);
    static int buttonForKey(int qtKey);

    DockedScreen docked() const { return docked_; }
    DockPosition dockPosition() const { return dockPosition_; }
    // A docked screen closed itself (its unload): the area is empty, the next activation redoes.
    void undock();

    // The 3000 ms board check; the text shown on the status line.
    void checkBoard();
    bool boardConnected() const { return boardConnected_; }

    // F4: tablets told to close, LED idle text, sampling stopped, pedal port closed, every
    // output off, companion windows closed. Emits quitRequested at the end.
    void exitProgram();

    TabletDispatch& dispatch() { return dispatch_; }
    InstrumentDrivers& drivers() { return drivers_; }
    const MainConfig& config() const { return config_; }
    // The lines of the exhaust-gas and sound-level demo files, 1-based (element 0 empty).
    const QStringList& DemoExhaustLines() const { return demoExhaust_; }
    const QStringList& DemoSoundLines() const { return demoSound_; }

    // A tablet paired: "03|04|01|" + the first display text, and the brake standards.
    void onTabletConnected(int tablet);

Q_SIGNALS:
    void buttonStateChanged(int index, bool enabled);
    void ledBoardChanged(LedBoard* board);
    void relayout();
    void dockRequested(DockedScreen screen, DockPosition position);
    void undockRequested();
    void boardStateChanged(bool connected);
    void companionWindowsClose();
    void quitRequested();

private:
    void applyTestOrderRule();
    void dock(DockedScreen screen, bool afterLogin);
    void readDemoLines();

    TabletLink* tablet_ = nullptr;
    LedBoard* led_ = nullptr;
    std::unique_ptr<LedBoard> ownedLed_;
    std::function<std::unique_ptr<LedBoard>()> ledMaker_;
    AsaPort* asa_ = nullptr;
    LaneCalls lane_;
    std::function<MainConfig()> configSource_;
    std::function<bool(LoginPurpose)> login_;
    std::function<bool()> benchService_;
    MainConfig config_;
    std::array<bool, 5> enabled_{true, true, true, true, true};
    bool isActivate_ = true;
    bool boardConnected_ = false;
    bool exiting_ = false;
    DockedScreen docked_ = DockedScreen::None;
    DockPosition dockPosition_;
    TabletDispatch dispatch_;
    InstrumentDrivers drivers_;
    QStringList demoExhaust_, demoSound_;
};

}  // namespace pellorin
