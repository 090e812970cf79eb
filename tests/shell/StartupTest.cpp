// The start-up sequence: its guard rules, and the lane's steps on a copy of the default program
// folder, whole and with each input that leaves the program unusable broken.
#include <QDate>
#include <QDir>
#include <QFile>
#include <gmock/gmock.h>
#include <stdexcept>

#include "ShellFixture.h"
#include "common/ClsReg.h"
#include "common/LanguageTexts.h"
#include "common/ProgramEnd.h"
#include "common/SharedState.h"
#include "hardware/Board.h"
#include "hardware/Channels.h"
#include "hardware/SimulatedLane.h"
#include "platform/AppPath.h"
#include "platform/FileSystem.h"
#include "platform/IniFile.h"
#include "shell/Autostart.h"
#include "shell/FirstRun.h"
#include "shell/ShellState.h"
#include "shell/StartupSequence.h"
#include "shell/StartupSteps.h"

namespace pellorin::test {
namespace {

using ::testing::ElementsAre;

class StartupSequenceTest : public ShellTest {};

// A step that throws std::runtime_error is recorded in failures() as "name: what()", and the
// sequence goes on to the following steps.
TEST_F(StartupSequenceTest, AFailedStepIsLoggedAndTheNextRuns) {
    StartupSequence seq;
    QStringList ran;
    seq.add(QStringLiteral("one"), [&] { ran << QStringLiteral("one"); });
    seq.add(QStringLiteral("two"), [&] {
        ran << QStringLiteral("two");
        throw std::runtime_error("no such thing");
    });
    seq.add(QStringLiteral("three"), [&] { ran << QStringLiteral("three"); });
    std::vector<std::pair<int, int>> progress;
    seq.run([&](int done, int total) { progress.emplace_back(done, total); });
    EXPECT_EQ(ran, (QStringList{QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")}));
    EXPECT_EQ(seq.failures(), QStringList{QStringLiteral("two: no such thing")});
    // The progress callback fires after every step, the failing one included, so three steps give
    // (1,3), (2,3), (3,3).
    EXPECT_THAT(progress, ElementsAre(std::pair{1, 3}, std::pair{2, 3}, std::pair{3, 3}));
}

// Unlike other exceptions, ProgramEnd leaves run() at once, so no step after the throwing one
// runs.
TEST_F(StartupSequenceTest, ProgramEndStopsTheSequence) {
    StartupSequence seq;
    QStringList ran;
    seq.add(QStringLiteral("files"), [&] { throw ProgramEnd(QStringLiteral("missing")); });
    seq.add(QStringLiteral("later"), [&] { ran << QStringLiteral("later"); });
    EXPECT_THROW(seq.run(), ProgramEnd);
    EXPECT_TRUE(ran.isEmpty());
}

// RestartSequence starts run() again from the first step. The flag lets the wizard throw only
// once; otherwise it would restart forever. Trace: settings, wizard (throws), settings, wizard,
// main.
TEST_F(StartupSequenceTest, TheWizardRunsTheSequenceAgain) {
    StartupSequence seq;
    QStringList ran;
    bool firstRun = true;
    seq.add(QStringLiteral("settings"), [&] { ran << QStringLiteral("settings"); });
    seq.add(QStringLiteral("wizard"), [&] {
        ran << QStringLiteral("wizard");
        if (firstRun) {
            firstRun = false;
            throw RestartSequence();
        }
    });
    seq.add(QStringLiteral("main"), [&] { ran << QStringLiteral("main"); });
    seq.run();
    EXPECT_EQ(ran, (QStringList{QStringLiteral("settings"), QStringLiteral("wizard"), QStringLiteral("settings"),
                                QStringLiteral("wizard"), QStringLiteral("main")}));
}

// Sizes are mapped onto the four picture folders. Exact sizes stay, 1360x768 becomes 1366x768, and
// 1280x1024, the portrait 900x1600 and 0x0 all fall back to 1440x900.
TEST(ScreenResolutionTest, ReducedToThePictureSizes) {
    struct Case {
        int w, h;
        const char* folder;
    };
    for (const Case& c : {Case{1600, 900, "1600x900"}, Case{1440, 900, "1440x900"}, Case{1366, 768, "1366x768"},
                          Case{1920, 1080, "1920x1080"}, Case{1360, 768, "1366x768"}, Case{1280, 1024, "1440x900"},
                          Case{900, 1600, "1440x900"}, Case{0, 0, "1440x900"}})
        EXPECT_EQ(ReduceScreenResolution(c.w, c.h), QLatin1String(c.folder)) << c.w << "x" << c.h;
}

TEST_F(StartupSequenceTest, AutostartEntryFollowsBoot) {
    // The path holds a space, a $ and a double quote, so the Exec line has to quote and escape it.
    const QString exe = QStringLiteral("/opt/lane $2/pellorin\"x");
    ASSERT_TRUE(ApplyAutostart(true, exe));
    // The entry lands under configHome() because the fixture points XDG_CONFIG_HOME there.
    QFile f(configHome() + QStringLiteral("/autostart/Mirdale.desktop"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString entry = QString::fromUtf8(f.readAll());
    f.close();
    EXPECT_THAT(entry.toStdString(), ::testing::HasSubstr("Name=Mirdale\n"));
    // Quoted as the desktop-entry rules want: \$ and \" inside quotes, each backslash doubled.
    EXPECT_THAT(entry.toStdString(), ::testing::HasSubstr("Exec=\"/opt/lane \\\\$2/pellorin\\\\\"x\"\n"));
    // Turning autostart off deletes the entry file.
    ASSERT_TRUE(ApplyAutostart(false, exe));
    EXPECT_FALSE(QFile::exists(f.fileName()));
    EXPECT_TRUE(ApplyAutostart(false, exe));  // nothing to remove is no failure
}

// The date is stored scrambled with CalibrationDateKey. Only "yyyy-MM-dd" and the compact
// "yyyyMMdd" are accepted, both shown as 2027-03-01. Slashes, the impossible 30 February, free
// text and a missing value all show "Error".
TEST_F(StartupSequenceTest, NextCalibrationDateFromTheRegistry) {
    struct Case {
        const char* stored;  // before scrambling; nullptr: no value
        const char* shown;
    };
    for (const Case& c : {Case{"2027-03-01", "2027-03-01"}, Case{"2027/3/1", "Error"}, Case{"20270301", "2027-03-01"},
                          Case{"2027-02-30", "Error"}, Case{"soon", "Error"}, Case{nullptr, "Error"}}) {
        SCOPED_TRACE(c.stored ? c.stored : "none");
        // Cleared for each case so that the nullptr case really finds no value left by the case
        // before.
        ClsReg::DeleteValue(RegRoot::CurrentUser, QString::fromLatin1(kProgramKey), QString::fromLatin1(RegName::CalibrationDate));
        if (c.stored)
            ClsReg::SetValue(QString::fromLatin1(RegName::CalibrationDate),
                             ClsReg::crypt(QStringLiteral("E"), State().settings.CalibrationDateKey, QString::fromLatin1(c.stored)));
        ReadCalibrationDate();
        EXPECT_EQ(State().results.CurrentVehicle.NextCalibration, QLatin1String(c.shown));
    }
}

// Replaces a lane file's whole content; a failed ASSERT here returns only from this helper, not
// from the calling test.
void Overwrite(const QString& lanePath, const char* content) {
    QFile f(AppFile(lanePath));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(content);
}

// The lane's own steps on a copy of the default program folder.
class LaneStartupTest : public ShellTest {
protected:
    // The base SetUp creates the temporary program folder before the default program is copied
    // into it and the lane's steps are added.
    void SetUp() override {
        ShellTest::SetUp();
        copyDefaultProgram();
        AddLaneSteps(seq, context);
    }
    void TearDown() override {
        DropDemoLane();
        ShellTest::TearDown();
    }
    StartupContext context;
    StartupSequence seq;
};

TEST_F(LaneStartupTest, TheDefaultFolderStartsWithoutAFault) {
    // The serial number is stored scrambled with SerialNumberKey, and the run must read it back as
    // plain text.
    ClsReg::SetValue(QString::fromLatin1(RegName::SerialNo),
                     ClsReg::crypt(QStringLiteral("E"), State().settings.SerialNumberKey, QStringLiteral("PL-0042")));
    // 1920x1080 is one of the picture sizes, so the setting keeps it unchanged.
    context.screenSize = QSize(1920, 1080);
    ASSERT_NO_THROW(seq.run());
    EXPECT_TRUE(seq.failures().isEmpty()) << seq.failures().join(QLatin1Char('\n')).toStdString();
    // The streamed front() is evaluated only when the expectation fails, that is when the list is
    // not empty.
    EXPECT_TRUE(messages.shown().empty()) << messages.shown().front().text.toStdString();
    EXPECT_EQ(State().settings.ScreenResolution, QStringLiteral("1920x1080"));
    // A floor showing that the language table was really read, not an exact count.
    EXPECT_GT(State().texts.LangTexts.size(), 400u);
    EXPECT_TRUE(State().settings.DemoFilesPresent);
    EXPECT_EQ(Shell().EquipmentSerialNo, QStringLiteral("PL-0042"));
    EXPECT_TRUE(FolderExists(AppFile(QStringLiteral("\\Log"))));
    // The default folder does not start with the session.
    EXPECT_FALSE(QFile::exists(configHome() + QStringLiteral("/autostart/Mirdale.desktop")));
}

TEST_F(LaneStartupTest, TheDemoLaneIsWiredAsTheChannelMapAndItsPedalMeterOpens) {
    // Written before run() so the start-up reads a pedal meter on COM5 from setup.ini.
    ASSERT_TRUE(WriteIni(QStringLiteral("BRAKE"), QStringLiteral("Pedal Com Port"), QStringLiteral("COM5"),
                         QStringLiteral("\\setup\\setup.ini")));
    ASSERT_TRUE(WriteIni(QStringLiteral("BRAKE"), QStringLiteral("with Pedal meter"), QStringLiteral("1"),
                         QStringLiteral("\\setup\\setup.ini")));
    ASSERT_NO_THROW(seq.run());
    // The default folder's settings choose the demo lane, so the board must be a SimulatedLane.
    ASSERT_NE(State().settings.Demo, 0);
    auto* lane = dynamic_cast<SimulatedLane*>(&TheBoard());
    ASSERT_NE(lane, nullptr);
    EXPECT_TRUE(lane->pedalMeterOpen()) << "a configured pedal meter is opened at start-up";
    // The demo lane answers on the channels the program uses, in the units its tables read.
    const ChannelMap& ch = State().channels;
    SimulatedLane::Vehicle car;
    // One axle with 520 on the left wheel and 500 on the right, placed on the scales; each reading
    // must land within 10 of these.
    car.axles = {SimulatedLane::Axle{520, 500}};
    lane->setVehicle(car);
    lane->placeAxle(SimulatedLane::Place::Scales, 1);
    int32_t raw = 0;
    EXPECT_NEAR(ReadLeftWeight(raw), 520, 10);
    EXPECT_NEAR(ReadRightWeight(raw), 500, 10);
    Start_Motor(ch.LeftBrakeMotorCH);
    // Only the left brake motor's channel from the channel map may be on.
    EXPECT_EQ(lane->outputsOn(), std::vector<int>{ch.LeftBrakeMotorCH});
    Stop_All_Motor();
}

// Outputs switched on before the run must all be off after it, whether or not the demo lane is
// chosen.
TEST_F(LaneStartupTest, OutputsLeftOnByAnEarlierRunAreSwitchedOff) {
    for (const char* demo : {"0", "1"}) {
        SCOPED_TRACE(std::string("Demo=") + demo);
        ASSERT_TRUE(WriteIni(QStringLiteral("ITEM"), QStringLiteral("Demo"), QString::fromLatin1(demo),
                             QStringLiteral("\\setup\\setup.ini")));
        SimulatedLane board;
        // The board is local to this loop pass; DropDemoLane runs at the end of the pass, while
        // the board still exists.
        InstallBoardRef(&board);
        for (int ch : {0, 5, 9}) Start_Motor(ch);
        ASSERT_FALSE(board.outputsOn().empty());
        ASSERT_NO_THROW(seq.run());
        EXPECT_TRUE(board.outputsOn().empty());
        DropDemoLane();
    }
}

// Each case breaks one input in a fresh copy. Every run must throw ProgramEnd, and the last
// message must contain its text. The title is checked only when the case gives one, and the
// channel file case gives none.
TEST_F(LaneStartupTest, EachUnusableInputEndsTheProgramWithItsMessage) {
    struct Case {
        const char* name;
        std::function<void(const QString& programDir)> breakIt;
        const char* title;
        const char* text;
    };
    const Case cases[] = {
        {"limits file missing",
         [](const QString&) { QFile::remove(AppFile(QStringLiteral("\\Setup\\standard.ini"))); },
         "File missing", "Please check:"},
        {"language table unreadable",
         [](const QString&) { Overwrite(QStringLiteral("\\setup\\language.db"), "not a database at all"); },
         "Error Code 001", "Please check:"},
        {"channel file unreadable",
         [](const QString&) { Overwrite(QStringLiteral("\\setup\\CH"), "\x01\x02garbage"); },
         "", "Please check:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Shared state and the folder are reset so that the previous case's broken file does not
        // carry over.
        ResetSharedState();
        copyDefaultProgram();
        c.breakIt(programDir());
        // Drops cached ini contents so the steps read the files as they are now.
        IniDropCache();
        // The messages are checked on this local collector, made fresh for each case.
        ScriptedMessages shown;
        StartupContext ctx;
        StartupSequence s;
        AddLaneSteps(s, ctx);
        EXPECT_THROW(s.run(), ProgramEnd);
        ASSERT_FALSE(shown.shown().empty());
        EXPECT_THAT(shown.shown().back().text.toStdString(), ::testing::HasSubstr(c.text));
        if (*c.title) {
            EXPECT_EQ(shown.shown().back().title, QLatin1String(c.title));
        }
    }
}

TEST_F(LaneStartupTest, FirstRunWizardRunsOnceAndTheSequenceAgain) {
    // With FirstRun at "1" the start-up calls context.firstRunWizard.
    ClsReg::SetValue(QString::fromLatin1(RegName::FirstRun), QStringLiteral("1"));
    int wizards = 0;
    context.firstRunWizard = [&] {
        // The wizard clears the flag and returns true. The restarted sequence then reads "0", so
        // the wizard is counted only once.
        ++wizards;
        return ClsReg::SetValue(QString::fromLatin1(RegName::FirstRun), QStringLiteral("0"));
    };
    ASSERT_NO_THROW(seq.run());
    EXPECT_EQ(wizards, 1);

    // A wizard left unfinished ends the program.
    ClsReg::SetValue(QString::fromLatin1(RegName::FirstRun), QStringLiteral("1"));
    // A wizard that returns false means it was left unfinished.
    context.firstRunWizard = [] { return false; };
    EXPECT_THROW(seq.run(), ProgramEnd);
}

TEST_F(LaneStartupTest, FirstRunChoicesAreKeptAndTheFlagCleared) {
    ClsReg::SetValue(QString::fromLatin1(RegName::FirstRun), QStringLiteral("1"));
    ASSERT_FALSE(PictureSets().isEmpty());
    // A choice left empty keeps the wizard up: nothing is written.
    EXPECT_FALSE(FinishFirstRun(QString(), PictureSets().first()));
    EXPECT_EQ(ClsReg::GetValue(QString::fromLatin1(RegName::FirstRun)), QStringLiteral("1"));

    // On success FirstRun becomes "0", Oem takes the chosen picture set, and the language goes
    // into setup.ini.
    ASSERT_TRUE(FinishFirstRun(QStringLiteral("English"), PictureSets().first()));
    EXPECT_EQ(ClsReg::GetValue(QString::fromLatin1(RegName::FirstRun)), QStringLiteral("0"));
    EXPECT_EQ(ClsReg::GetValue(QString::fromLatin1(RegName::Oem)), PictureSets().first());
    // Dropped so ReadIni sees the file FinishFirstRun wrote rather than a cached copy.
    IniDropCache();
    EXPECT_EQ(ReadIni(QStringLiteral("LANGUAGE"), QStringLiteral("Language"), 40, QStringLiteral("\\setup\\setup.ini")),
              QStringLiteral("English"));
}

}  // namespace
}  // namespace pellorin::test
