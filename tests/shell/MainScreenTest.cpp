// The main screen's five functions through its keys, with and without a login, the button
// states, the driver objects, the board check and the exit sequence.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>
#include <gmock/gmock.h>

#include "ShellFixture.h"
#include "common/ClientDatabase.h"
#include "common/SharedState.h"
#include "common/Waits.h"
#include "hardware/Board.h"
#include "hardware/SimulatedLane.h"
#include "platform/Clock.h"
#include "shell/LaneGlue.h"
#include "shell/LedBoard.h"
#include "shell/LocalChannel.h"
#include "shell/LoginDatabase.h"
#include "shell/MainScreen.h"
#include "shell/ShellState.h"
#include "shell/ui/FrmLogin.h"
#include "shell/ui/FrmMain.h"
#include "shell/ui/MenuTile.h"
#include "support/PtyPair.h"

namespace pellorin::test {
namespace {

// A non-empty test order lets Test and Service be offered; idleDisplay is what the exit sequence
// sends to the LED board.
MainConfig LaneConfig() {
    MainConfig c;
    c.testOrderEmpty = false;
    c.fristDisplay = QStringLiteral("Welcome");
    c.idleDisplay = QStringLiteral("Lane closed");
    return c;
}

class MainScreenTest : public ShellTest {
protected:
    // The simulated lane is installed as the board and pedal meter, so free functions such as
    // Start_Motor and Com_Init act on it. The login handler records each purpose asked and, while
    // loginPasses is set, grants the matching right before answering.
    void SetUp() override {
        ShellTest::SetUp();
        // Made on this test's clock.
        lanePtr = std::make_unique<SimulatedLane>();
        InstallBoardRef(lanePtr.get());
        InstallPedalMeterRef(lanePtr.get());
        logic.setConfigSource([this] { return config; });
        logic.setLaneCalls(calls());
        logic.setLoginHandler([this](LoginPurpose p) {
            asked.push_back(p);
            if (loginPasses) (p == LoginPurpose::Setup ? Shell().SetupRight : p == LoginPurpose::Service ? Shell().ServiceRight : Shell().DatabaseRight) = true;
            return loginPasses;
        });
    }
    // The references are cleared before the lane is destroyed, so no board call can reach a freed
    // lane.
    void TearDown() override {
        InstallBoardRef(nullptr);
        InstallPedalMeterRef(nullptr);
        lanePtr.reset();
        ShellTest::TearDown();
    }
    // Maps each exit step to the board function it runs; the board counts as connected when
    // Connect_State returns nonzero.
    LaneCalls calls() {
        LaneCalls c;
        c.stopSampling = [] { AutoSampling(0, 0); };
        c.closePedal = [] { Com_Close(); };
        c.stopAllMotors = [] { Stop_All_Motor(); };
        c.boardConnected = [] { return Connect_State() != 0; };
        return c;
    }
    std::unique_ptr<SimulatedLane> lanePtr;
    SimulatedLane& lane() { return *lanePtr; }
    MainConfig config = LaneConfig();
    MainScreen logic;
    std::vector<LoginPurpose> asked;
    bool loginPasses = true;
};

TEST_F(MainScreenTest, FunctionKeysWithAndWithoutALogin) {
    struct Case {
        const char* name;
        Qt::Key key;
        bool dbLogin;
        bool passes;
        DockedScreen docked;
        int x, y;
        std::vector<LoginPurpose> logins;
    };
    // Test and an open database dock at 2115, 515 twips and screens behind a login at 2100, 500.
    // The widget sits at twips over 15: 141, 34 and 140, 33 after integer division. The open
    // database docks despite a refusing handler because no login is asked while DbLoginRequired is
    // off.
    const Case cases[] = {
        {"F8 test", Qt::Key_F8, false, true, DockedScreen::TestStart, 2115, 515, {}},
        {"F5 setup", Qt::Key_F5, false, true, DockedScreen::Setup, 2100, 500, {LoginPurpose::Setup}},
        {"F5 refused", Qt::Key_F5, false, false, DockedScreen::None, 0, 0, {LoginPurpose::Setup}},
        {"F6 service", Qt::Key_F6, false, true, DockedScreen::Service, 2100, 500, {LoginPurpose::Service}},
        {"F6 refused", Qt::Key_F6, false, false, DockedScreen::None, 0, 0, {LoginPurpose::Service}},
        {"F7 open database", Qt::Key_F7, false, false, DockedScreen::Browser, 2115, 515, {}},
        {"F7 guarded database", Qt::Key_F7, true, true, DockedScreen::Browser, 2100, 500, {LoginPurpose::Database}},
        {"F7 refused", Qt::Key_F7, true, false, DockedScreen::None, 0, 0, {LoginPurpose::Database}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh MainScreen per case keeps one case's docked screen and button states out of the
        // next.
        MainScreen m;
        m.setConfigSource([this] { return config; });
        m.setLoginHandler([&](LoginPurpose p) {
            asked.push_back(p);
            return c.passes;
        });
        FrmMain frm(m);
        frm.resize(1440, 900);
        frm.show();
        asked.clear();
        Shell().DbLoginRequired = c.dbLogin;
        QTest::keyClick(&frm, c.key);
        EXPECT_EQ(m.docked(), c.docked);
        EXPECT_EQ(asked, c.logins);
        if (c.docked != DockedScreen::None) {
            EXPECT_EQ(m.dockPosition().xTwips, c.x);
            EXPECT_EQ(m.dockPosition().yTwips, c.y);
            ASSERT_NE(frm.dockedWidget(), nullptr);
            EXPECT_EQ(frm.dockedWidget()->pos(), QPoint(c.x / 15, c.y / 15));
        }
        // Whatever the login said, every function is offered again afterwards (service
        // disables the others only while its screen is up).
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(m.buttonEnabled(i), !(c.docked == DockedScreen::Service && i != BtnService)) << i;
    }
}

TEST_F(MainScreenTest, TwoDirectionLaneStartsTheBenchServiceProgram) {
    // On a two-direction lane the service key runs the bench service starter once instead of
    // docking the service screen; a starter returning false shows a not installed message, and all
    // buttons stay enabled either way.
    config.twoDirection = true;
    logic.load();
    for (bool installed : {true, false}) {
        SCOPED_TRACE(installed);
        int started = 0;
        logic.setBenchServiceStarter([&] {
            ++started;
            return installed;
        });
        ScriptedMessages shown;
        logic.press(BtnService);
        EXPECT_EQ(started, 1);
        EXPECT_EQ(logic.docked(), DockedScreen::None);  // the lane's own service screen stays shut
        EXPECT_EQ(shown.any(QStringLiteral("not installed")), !installed);
        for (int i = 0; i < 5; ++i) EXPECT_TRUE(logic.buttonEnabled(i)) << i;
    }
    // An empty program path starts nothing and returns false.
    EXPECT_FALSE(StartBenchServiceProgram(QString()));
}

TEST_F(MainScreenTest, EmptyStationOrderKeepsServiceAndTestOff) {
    config.testOrderEmpty = true;
    FrmMain frm(logic);
    frm.show();
    // ButtonState cannot enable Service or Test while the order is empty; their keys then neither
    // dock a screen nor ask for a login, and Setup is unaffected.
    logic.ButtonState(BtnService, true);
    logic.ButtonState(BtnTest, true);
    EXPECT_FALSE(logic.buttonEnabled(BtnService));
    EXPECT_FALSE(logic.buttonEnabled(BtnTest));
    EXPECT_FALSE(frm.menuButton(BtnTest)->isEnabled());
    QTest::keyClick(&frm, Qt::Key_F8);
    QTest::keyClick(&frm, Qt::Key_F6);
    EXPECT_EQ(logic.docked(), DockedScreen::None);
    EXPECT_TRUE(asked.empty());
    EXPECT_TRUE(logic.buttonEnabled(BtnSetup));
}

TEST_F(MainScreenTest, ActivationRedoneOnlyWhenAsked) {
    int made = 0;
    // The factory for equipment 5 makes the headlight driver; made counts how often it runs.
    RegisterDriverFactory(5, [&] {
        ++made;
        return std::make_unique<QObject>();
    });
    config.useEquipment[5] = true;
    config.useEquipment[6] = true;  // no driver registered for it: none made, nothing fails
    State().results.AbortTest = true;
    // The first activation clears AbortTest and makes a driver for each station in use that has a
    // registered factory.
    logic.activate();
    EXPECT_FALSE(State().results.AbortTest);
    EXPECT_NE(logic.drivers().HeadLightDriver(), nullptr);
    EXPECT_EQ(logic.drivers().ExhaustGasDriver(), nullptr);

    State().results.AbortTest = true;
    logic.activate();  // not asked: nothing redone
    EXPECT_TRUE(State().results.AbortTest);

    // An existing driver is kept as it is; a station taken out of use loses its driver.
    QObject* first = logic.drivers().HeadLightDriver();
    // setIsActivate(true) asks for the next activation to be redone; it keeps an existing driver,
    // so made stays 1, and drops the driver of a station taken out of use.
    logic.setIsActivate(true);
    logic.activate();
    EXPECT_EQ(logic.drivers().HeadLightDriver(), first);
    EXPECT_EQ(made, 1);
    config.useEquipment[5] = false;
    logic.setIsActivate(true);
    logic.activate();
    EXPECT_EQ(logic.drivers().HeadLightDriver(), nullptr);

    // Once the program is ending, an activation (the window regaining focus) redoes nothing:
    // the abort stays set and no driver comes back.
    config.useEquipment[5] = true;
    logic.exitProgram();
    logic.setIsActivate(true);
    logic.activate();
    EXPECT_TRUE(State().results.AbortTest);
    EXPECT_EQ(logic.drivers().HeadLightDriver(), nullptr);
}

TEST_F(MainScreenTest, BoardCheckFollowsTheConnection) {
    FrmMain frm(logic);
    // The two checks give two boardStateChanged signals.
    QSignalSpy state(&logic, &MainScreen::boardStateChanged);
    lane().setConnected(true);
    logic.checkBoard();
    EXPECT_TRUE(logic.boardConnected());
    lane().setConnected(false);
    logic.checkBoard();
    EXPECT_FALSE(logic.boardConnected());
    EXPECT_EQ(state.count(), 2);
}

TEST_F(MainScreenTest, ExitLeavesEveryOutputOff) {
    PtyPair pty;
    ASSERT_TRUE(pty.ok());
    int16_t enabled = 0;
    // The LED board is made on the pty's slave end, the only listed port; drain drops the frames
    // sent while it was made and shown, so the read after F4 sees only the exit frame.
    auto board = MakeLedBoard(LedBoardSetup{pty.slavePath(), 0, QString()}, {pty.slavePath()}, enabled);
    ASSERT_NE(board, nullptr);
    logic.setLedBoard(board.get());
    FrmMain frm(logic);
    frm.show();
    pty.drain();

    // Opening the pedal meter, starting sampling and turning on four motors sets up everything the
    // exit must undo.
    ASSERT_TRUE(Com_Init("COM4", 1));
    AutoSampling(-1, 0);
    for (int ch : {0, 1, 5, 7}) Start_Motor(ch);
    ASSERT_FALSE(lane().outputsOn().empty());
    QSignalSpy quit(&logic, &MainScreen::quitRequested);

    QTest::keyClick(&frm, Qt::Key_F4);

    EXPECT_TRUE(lane().outputsOn().empty());
    EXPECT_FALSE(lane().sampling());
    EXPECT_FALSE(lane().pedalMeterOpen());
    EXPECT_EQ(quit.count(), 1);
    // The exit shows the configured idle text on the LED board.
    EXPECT_EQ(pty.read(-1), LedBoard::showFrame(3, QStringLiteral("Lane closed"), QString()));
    // Nothing is offered once the program is ending.
    QTest::keyClick(&frm, Qt::Key_F8);
    EXPECT_EQ(logic.docked(), DockedScreen::None);
}

TEST_F(MainScreenTest, ExitStopsTheOutputsEvenWhenAStepFails) {
    LaneCalls c = calls();
    // One step throws a std::runtime_error and one a plain int; exitProgram still stops the motors
    // and asks to quit, so each step's failure is caught and the later steps still run.
    c.stopSampling = [] { throw std::runtime_error("board gone"); };
    c.closePedal = [] { throw 7; };
    logic.setLaneCalls(c);
    Start_Motor(3);
    QSignalSpy quit(&logic, &MainScreen::quitRequested);
    logic.exitProgram();
    EXPECT_TRUE(lane().outputsOn().empty());
    EXPECT_EQ(quit.count(), 1);
}

TEST_F(MainScreenTest, ClosingTheWindowRunsTheExitOrIsRefused) {
    FrmMain frm(logic);
    frm.show();
    Start_Motor(0);
    QSignalSpy quit(&logic, &MainScreen::quitRequested);
    // While exit is not offered (the service screen is up), the window stays.
    logic.ButtonState(BtnExit, false);
    EXPECT_FALSE(frm.close());
    EXPECT_TRUE(frm.isVisible());
    EXPECT_EQ(quit.count(), 0);
    logic.ButtonState(BtnExit, true);
    EXPECT_TRUE(frm.close());
    EXPECT_TRUE(lane().outputsOn().empty());
    EXPECT_EQ(quit.count(), 1);
}

TEST_F(MainScreenTest, ExitDuringARunningWaitEndsTheWait) {
    // A procedure with a motor on waits; F4 comes in during the wait.
    Start_Motor(0);
    // The lane runs the exit 100 ms into the wait; Delay must notice it and return instead of
    // waiting the full 10000 ms.
    lane().at(100, [this](SimulatedLane&) { logic.exitProgram(); });
    const qint64 t0 = TheClock().nowMs();
    Delay(10000);
    EXPECT_LT(TheClock().nowMs() - t0, 1000) << "the wait went on after the exit";
    EXPECT_TRUE(lane().outputsOn().empty());
}

// The real login screen on the real Login table.
class LoginScreenTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        // Copies the default program files so the client database with its Login and Factory
        // tables can be opened.
        copyDefaultProgram();
        ASSERT_TRUE(OpenClientDatabase());
    }
    void TearDown() override {
        CloseClientDatabase();
        ShellTest::TearDown();
    }
    // Fills the login box when it shows, and presses OK.
    static void answerLogin(const QString& user, const QString& password, const QString& repeat = QString()) {
        // A zero-time single shot runs once the dialog's exec loop has started, so the login box
        // is the active modal widget. A refused OK leaves the dialog visible, and rejecting it
        // lets exec return.
        QTimer::singleShot(0, [=] {
            auto* dlg = qobject_cast<FrmLogin*>(QApplication::activeModalWidget());
            ASSERT_NE(dlg, nullptr);
            if (!qEnvironmentVariableIsEmpty("PELLORIN_GRAB_DIR"))
                dlg->grab().save(qEnvironmentVariable("PELLORIN_GRAB_DIR") + QStringLiteral("/login-") + user.left(5) + (dlg->repeatBox()->isVisible() ? QStringLiteral("-first") : QString()) + QStringLiteral(".png"));
            dlg->userBox()->setText(user);
            dlg->passwordBox()->setText(password);
            dlg->repeatBox()->setText(repeat);
            QTest::mouseClick(dlg->okButton(), Qt::LeftButton);
            if (dlg->isVisible()) dlg->reject();  // refused: the operator gives up
        });
    }
    bool login(LoginPurpose purpose) {
        FrmLogin dlg(purpose, &CheckLogin, LoadLoginSettings());
        // An empty Login table lets the dialog create the first user.
        if (LoginTableEmpty()) dlg.offerFirstUser(&CreateFirstUser);
        return dlg.exec() == QDialog::Accepted;
    }
};

TEST_F(LoginScreenTest, RightsComeFromTheUsersRow) {
    // A new lane: the first user is made with every right.
    answerLogin(QStringLiteral("chief"), QStringLiteral("gear-box-9"), QStringLiteral("gear-box-9"));
    // The user and repeated password create chief, who then holds the setup right.
    ASSERT_TRUE(login(LoginPurpose::Setup));
    EXPECT_TRUE(Shell().SetupRight);

    ASSERT_TRUE(SetLoginPassword(QStringLiteral("clerk"), QStringLiteral("counter-1")));
    QSqlQuery q(ClientConnection());
    // clerk gets only the database right, which lets the cases tell a passed login from a granted
    // right.
    ASSERT_TRUE(q.exec(QStringLiteral("UPDATE Login SET DatabaseRight = 1 WHERE UserName = 'clerk'")));

    struct Case {
        const char* user;
        const char* password;
        LoginPurpose purpose;
        bool passes;
        bool right;
    };
    const Case cases[] = {
        {"clerk", "counter-1", LoginPurpose::Database, true, true},
        {"clerk", "counter-1", LoginPurpose::Setup, true, false},  // may look, not change
        {"clerk", "Counter-1", LoginPurpose::Database, false, false},
        {"nobody", "counter-1", LoginPurpose::Service, false, false},
        {"chief", "gear-box-9", LoginPurpose::Service, true, true},
        {"chief' OR '1'='1", "x", LoginPurpose::Setup, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.user) + "/" + c.password);
        // Every right is set before each login, so an expected false shows the login clears the
        // right asked for, whether it fails or the user lacks that right. The password check is
        // case-sensitive, and a quote in the user name matches no user.
        Shell().SetupRight = Shell().ServiceRight = Shell().DatabaseRight = true;
        answerLogin(QString::fromLatin1(c.user), QString::fromLatin1(c.password));
        EXPECT_EQ(login(c.purpose), c.passes);
        const bool right = c.purpose == LoginPurpose::Setup     ? Shell().SetupRight
                           : c.purpose == LoginPurpose::Service ? Shell().ServiceRight
                                                                : Shell().DatabaseRight;
        EXPECT_EQ(right, c.right);
    }
}

TEST_F(LoginScreenTest, StationDataFromTheDatabaseForLaoAndVietnam) {
    QSqlQuery q(ClientConnection());
    ASSERT_TRUE(q.prepare(QStringLiteral("UPDATE Factory SET StationName = ?, Web = ? WHERE ID = 2")));
    q.addBindValue(QStringLiteral("Vientiane Lane 1"));
    q.addBindValue(QStringLiteral("lane.example"));
    ASSERT_TRUE(q.exec());
    for (const char* language : {"English", "Lao", "Vietnam"}) {
        SCOPED_TRACE(language);
        State().settings.Language = QString::fromLatin1(language);
        State().settings.FactoryName = QStringLiteral("From settings");
        // The station name comes from Factory row 2 for Lao and Vietnam; English keeps the
        // settings name.
        MainConfigFromState();
        EXPECT_EQ(State().settings.FactoryName,
                  qstrcmp(language, "English") == 0 ? QStringLiteral("From settings") : QStringLiteral("Vientiane Lane 1"));
    }
    // The web address comes from the same row and is checked after the last run, for Vietnam.
    EXPECT_EQ(State().settings.FactoryWeb, QStringLiteral("lane.example"));
}

TEST(LoginSessionTest, TooManyWrongTriesCloseTheLogin) {
    ResetShellState();
    // The 3 in LoginSettings is the number of tries: the third wrong password already gets
    // TooManyAttempts, and the session stays closed after that.
    LoginSession s(LoginPurpose::Service,
                   [](const QString& u, const QString& p) -> std::optional<LoginRow> {
                       if (u == QLatin1String("tech") && p == QLatin1String("ok")) return LoginRow{u, false, true, false};
                       return std::nullopt;
                   },
                   LoginSettings{QString(), 3});
    EXPECT_EQ(s.attempt(QStringLiteral("tech"), QStringLiteral("no")), LoginResult::WrongPassword);
    EXPECT_EQ(s.attempt(QStringLiteral("tech"), QStringLiteral("no")), LoginResult::WrongPassword);
    EXPECT_EQ(s.attempt(QStringLiteral("tech"), QStringLiteral("no")), LoginResult::TooManyAttempts);
    // Not even the right password opens it now.
    EXPECT_EQ(s.attempt(QStringLiteral("tech"), QStringLiteral("ok")), LoginResult::TooManyAttempts);
    EXPECT_FALSE(Shell().ServiceRight);
}

TEST_F(MainScreenTest, ServiceProgramMessageReopensThePedalPort) {
    ServiceMessageServer server;
    // Of the two lines sent, only the second raises reopenPedalPort, so the count stays at one.
    QSignalSpy reopen(&server, &ServiceMessageServer::reopenPedalPort);
    const QString name = LocalName(QStringLiteral("pellorin-test-service"), programDir());
    ASSERT_TRUE(server.listen(name));
    ASSERT_TRUE(SendLocalLine(name, QStringLiteral("42")));
    ASSERT_TRUE(SendLocalLine(name, QStringLiteral("1039")));
    ASSERT_TRUE(WaitUntil([&] { return reopen.count() > 0; }));
    EXPECT_EQ(reopen.count(), 1);

    // What the main screen does then: the pedal meter's port closed and opened again, when one is set.
    State().settings.PedalComPort = QStringLiteral("COM4");
    State().settings.PedalPortSet = 1;
    // With PedalPortSet on, reopenPedal closes and reopens the configured port; with it off the
    // port is closed and stays shut.
    BoardLaneCalls().reopenPedal();
    EXPECT_TRUE(lane().pedalMeterOpen());
    State().settings.PedalPortSet = 0;
    BoardLaneCalls().reopenPedal();
    EXPECT_FALSE(lane().pedalMeterOpen());
}

TEST_F(MainScreenTest, ASecondStartBringsTheFirstForward) {
    const QString name = LocalName(QStringLiteral("pellorin-test"), programDir());
    // The first instance claims the local name; a second one on that name sees it running and
    // makes the first emit raiseRequested.
    SingleInstance first(name);
    EXPECT_FALSE(first.otherRunning());
    ASSERT_TRUE(first.claim());
    QSignalSpy raise(&first, &SingleInstance::raiseRequested);
    SingleInstance second(name);
    EXPECT_TRUE(second.otherRunning());
    ASSERT_TRUE(WaitUntil([&] { return raise.count() > 0; }));
}

}  // namespace
}  // namespace pellorin::test
