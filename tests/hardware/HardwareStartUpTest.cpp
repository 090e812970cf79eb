// The hardware's start-up steps: zeroing and sampling, the two-direction bench, the demo data.
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include "support/SimLane.h"
#include "hardware/HardwareStartUp.h"

namespace pellorin {
namespace {

class HardwareStartUpTest : public test::HardwareTest {
protected:
    // Creates the target folder, then copies each named file from the source tree's
    // data/program/<folder> into the same folder under programDir(); ASSERT_TRUE in a void helper
    // only returns from the helper, so a failed copy fails the test while the caller carries on.
    void copyShipped(const QString& folder, std::initializer_list<const char*> files) {
        QDir().mkpath(programDir() + "/" + folder);
        for (const char* f : files)
            ASSERT_TRUE(QFile::copy(test::SourceDir() + "/data/program/" + folder + "/" + f,
                                    programDir() + "/" + folder + "/" + f));
    }
};

TEST_F(HardwareStartUpTest, ZeroesAndStartsSamplingInBothModes) {
    // The raw left-brake value set before zeroing is what the zero must equal: 230 here, so
    // Zeros().ZeroLeftBrake can only be 230 if ZeroAndStartSampling read the current raw value.
    lane->setRaw(lane->wiring().leftBrake, 230);
    EXPECT_TRUE(ZeroAndStartSampling());
    EXPECT_EQ(Zeros().ZeroLeftBrake, 230);
    EXPECT_TRUE(lane->sampling());
    AutoSampling(0, 0);
    State().settings.Demo = 1;
    // The second pass uses a different raw value, 260, so the expected zero can only come from
    // this second ZeroAndStartSampling call in demo mode.
    lane->setRaw(lane->wiring().leftBrake, 260);
    EXPECT_TRUE(ZeroAndStartSampling());
    EXPECT_EQ(Zeros().ZeroLeftBrake, 260) << "the demo lane is zeroed like a board";
    EXPECT_TRUE(lane->sampling());
}

TEST_F(HardwareStartUpTest, TwoDirectionBenchOnlyWhenTheLaneHasOne) {
    // The shipped files are present but the TwoDirection setting is still off, so the first load
    // must return false and leave no device at all.
    copyShipped("setup", {"TwoDirSetup.ini", "TwoDirCalibration.ini"});
    EXPECT_FALSE(LoadTwoDirectionDevice());
    EXPECT_EQ(TwoDirectionDevice(), nullptr);
    State().settings.TwoDirection = true;
    // The reverse order section is read during the load; the resulting list holds the Count value
    // first and then each O entry, so Count=1 gives {"1", "SPEEDOMETER"}.
    writeFile("\\setup\\setup.ini", "[TESTORDER_REVERSE]\r\nCount=1\r\nO1=SPEEDOMETER\r\n");
    EXPECT_TRUE(LoadTwoDirectionDevice());
    ASSERT_NE(TwoDirectionDevice(), nullptr);
    EXPECT_EQ(State().settings.TestOrderReverse, (QStringList{"1", "SPEEDOMETER"}));
    // Without TwoDirSetup.ini the load reports false, yet a device still exists and both
    // directions' channels read -1, so nothing is routed to any lane channel.
    QFile::remove(programDir() + "/setup/TwoDirSetup.ini");
    EXPECT_FALSE(LoadTwoDirectionDevice());
    ASSERT_NE(TwoDirectionDevice(), nullptr) << "an unwired bench, not the lane's own channels";
    EXPECT_EQ(TwoDirectionDevice()->channels(0).LeftMotorCH, -1);
    EXPECT_EQ(TwoDirectionDevice()->channels(1).LeftMotorCH, -1);
}

TEST_F(HardwareStartUpTest, DemoDataInDemoModeWithEveryFile) {
    copyShipped("demo", {"demo_bt.txt", "demo_w.txt", "demo_tr.txt", "demo_sp.txt", "demo_st.txt"});
    // All five files exist but Demo is 0, so the load returns false while DemoFilesPresent is
    // still set: file presence is recorded independently of the mode.
    EXPECT_FALSE(LoadDemoData());
    EXPECT_TRUE(State().settings.DemoFilesPresent);
    State().settings.Demo = 1;
    EXPECT_TRUE(LoadDemoData());
    ASSERT_NE(DemoData(), nullptr);
    EXPECT_FALSE(DemoData()->Demo_BTdata(1).isEmpty());
    // Removing any one of the five files is enough to fail the load, drop DemoData back to nullptr
    // and clear DemoFilesPresent.
    QFile::remove(programDir() + "/demo/demo_w.txt");
    EXPECT_FALSE(LoadDemoData());
    EXPECT_EQ(DemoData(), nullptr);
    EXPECT_FALSE(State().settings.DemoFilesPresent);
}

}  // namespace
}  // namespace pellorin
