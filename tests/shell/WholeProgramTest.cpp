// The program's start as the entry runs it: the splash runs the start-up on a copy of the
// default program folder and hands over to the main screen; F4 ends it.
// With PELLORIN_GRAB_DIR set, the splash and the main screen are saved there as PNG files.
#include <QDir>
#include <QSignalSpy>
#include <QTest>
#include <gmock/gmock.h>

#include "ShellFixture.h"
#include "common/ClientDatabase.h"
#include "common/Pictures.h"
#include "hardware/Board.h"
#include "hardware/SimulatedLane.h"
#include "shell/StartupSteps.h"
#include "shell/ui/ShellApp.h"
#include "support/PtyPair.h"

namespace pellorin::test {
namespace {

class WholeProgramTest : public ShellTest {
protected:
    void TearDown() override {
        CloseClientDatabase();
        DropDemoLane();
        ShellTest::TearDown();
    }
    static void grab(QWidget* w, const char* name) {
        const QString dir = qEnvironmentVariable("PELLORIN_GRAB_DIR");
        if (dir.isEmpty() || !w) return;
        QDir().mkpath(dir);
        w->grab().save(dir + QLatin1Char('/') + QLatin1String(name));
    }
};

TEST_F(WholeProgramTest, SplashThenMainScreenThenExit) {
    copyDefaultProgram();
    RegisterProgramResources(DefaultProgramDir() + QStringLiteral("/pellorin.rcc"));
    ShellApp app;
    app.setSplashMs(100);
    app.setWindowSize(QSize(1440, 900));
    QSignalSpy shown(&app, &ShellApp::mainShown);
    QSignalSpy quit(&app, &ShellApp::quitRequested);
    app.start();
    ASSERT_NE(app.splash(), nullptr);
    app.splash()->setProgress(6, 15, QStringLiteral("settings"));
    grab(app.splash(), "splash.png");
    ASSERT_TRUE(WaitUntil([&] { return shown.count() > 0; }, 10000));
    EXPECT_FALSE(app.ended());
    ASSERT_NE(app.mainScreen(), nullptr);
    EXPECT_TRUE(app.mainScreen()->isVisible());
    EXPECT_TRUE(app.splash() == nullptr || !app.splash()->isVisible());
    EXPECT_TRUE(messages.shown().empty()) << messages.shown().front().text.toStdString();
    QTest::qWait(50);
    grab(app.mainScreen(), "main.png");

    QTest::keyClick(app.mainScreen(), Qt::Key_F8);
    grab(app.mainScreen(), "main-test.png");
    QTest::keyClick(app.mainScreen(), Qt::Key_F4);
    EXPECT_EQ(quit.count(), 1);
}

TEST_F(WholeProgramTest, AStartUpThatCannotGoOnNeverShowsTheMainScreen) {
    copyDefaultProgram();
    QFile::remove(programDir() + QStringLiteral("/setup/standard.ini"));
    // The board still has an output on from an earlier run.
    SimulatedLane board;
    InstallBoardRef(&board);
    Start_Motor(5);
    ShellApp app;
    app.setSplashMs(50);
    app.setWindowSize(QSize(1440, 900));
    QSignalSpy ended(&app, &ShellApp::programEnded);
    QSignalSpy shown(&app, &ShellApp::mainShown);
    app.start();
    ASSERT_TRUE(WaitUntil([&] { return ended.count() > 0; }, 10000));
    QTest::qWait(150);
    EXPECT_EQ(shown.count(), 0);
    EXPECT_EQ(app.mainScreen(), nullptr);
    ASSERT_FALSE(messages.shown().empty());
    EXPECT_EQ(messages.shown().back().title, QStringLiteral("File missing"));
    EXPECT_TRUE(board.outputsOn().empty());
    EXPECT_FALSE(board.sampling());
}

}  // namespace
}  // namespace pellorin::test
