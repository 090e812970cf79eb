// The two-direction bench: direction scan, per-direction channels and calibration, the stop
// trigger of the sideslip plate, the reverse order, and the bench readings that route to it.
#include <QFile>
#include <gtest/gtest.h>

#include "support/SimLane.h"
#include "common/Messages.h"
#include "common/Waits.h"
#include "hardware/Bench.h"

namespace pellorin {
namespace {

class TwoDirectionTest : public test::HardwareTest {
protected:
    // Copies the shipped setup and calibration files into \Setup, builds the device and requires
    // Init to succeed; the raw pointer is taken before ownership moves into SetTwoDirectionDevice,
    // since dev is empty after the move, and turning TwoDirection on routes the bench readings to
    // this device.
    void SetUp() override {
        HardwareTest::SetUp();
        for (const char* f : {"TwoDirSetup.ini", "TwoDirCalibration.ini"}) {
            QFile src(test::SourceDir() + "/data/program/setup/" + f);
            ASSERT_TRUE(src.open(QIODevice::ReadOnly));
            writeFile(QStringLiteral("\\Setup\\") + f, src.readAll());
        }
        auto dev = std::make_unique<Cls_TwoDirection>();
        ASSERT_TRUE(dev->Init());
        device = dev.get();
        SetTwoDirectionDevice(std::move(dev));
        State().settings.TwoDirection = true;
    }
    // Non-owning; it points at the device held by SetTwoDirectionDevice.
    Cls_TwoDirection* device = nullptr;
};

TEST_F(TwoDirectionTest, ShippedSetupMirrorsTheBenchForTheFarEnd) {
    const auto& d0 = device->channels(0);
    const auto& d1 = device->channels(1);
    // Direction 1 mirrors direction 0: the far end's left brake channel and left motor are the
    // bench's right ones.
    EXPECT_EQ(d0.TriggerCH, 8);
    EXPECT_EQ(d1.TriggerCH, 9);
    EXPECT_EQ(d0.LeftBrakeCH, d1.RightBrakeCH);
    EXPECT_EQ(d0.LeftMotorCH, d1.RightMotorCH);
    // A channel given as 0 in the file is read as -1, meaning not wired.
    EXPECT_EQ(d0.PedalCH, -1) << "0 in the file: not wired";
    EXPECT_EQ(device->stopMode(), 2);
    EXPECT_EQ(device->calibration(1).Sideslip.size(), 3u);
}

TEST_F(TwoDirectionTest, ScanFindsTheDirectionOrReportsWhyNot) {
    const int t0 = device->channels(0).TriggerCH, t1 = device->channels(1).TriggerCH;
    struct Case { const char* name; std::function<void(SimulatedLane&, Cls_TwoDirection&)> script; int expected; };
    // Trigger 0 at 300 ms gives 0 and trigger 1 gives 1; a trigger already on at scan start gives
    // 9, no trigger gives 2, and an operator choice of direction 1 with ExitScanDirection at 500
    // ms gives 1.
    const Case cases[] = {
        {"drives in normally", [&](SimulatedLane& l, auto&) { l.at(300, [=](SimulatedLane& s) { s.setInput(t0, true); }); }, 0},
        {"drives in from the far end", [&](SimulatedLane& l, auto&) { l.at(300, [=](SimulatedLane& s) { s.setInput(t1, true); }); }, 1},
        {"trigger already on", [&](SimulatedLane& l, auto&) { l.setInput(t1, true); }, 9},
        {"nobody comes", [](SimulatedLane&, auto&) {}, 2},
        {"operator picks reverse",
         [](SimulatedLane& l, Cls_TwoDirection& d) {
             l.at(500, [&d](SimulatedLane&) {
                 d.DrivingDirection(1);
                 d.ExitScanDirection();
             });
         },
         1},
    };
    for (const auto& c : cases) {
        // Both triggers and the direction are reset before each case, so no input or choice
        // carries over from the one before.
        for (int ch : {t0, t1}) lane->clearInput(ch);
        device->DrivingDirection(0);
        c.script(*lane, *device);
        EXPECT_EQ(device->ScanDirection(), c.expected) << c.name;
        // Only a result of 1 leaves the driving direction at 1; 0, 2 and 9 all leave it at 0.
        EXPECT_EQ(device->drivingDirection(), c.expected == 1 ? 1 : 0) << c.name;
    }
    // An abort ends the scan with error 119.
    for (int ch : {t0, t1}) lane->clearInput(ch);
    // An abort raised 200 ms into the scan ends it by throwing Error119 rather than returning a
    // code.
    lane->at(200, [](SimulatedLane&) { State().results.AbortTest = true; });
    EXPECT_THROW(device->ScanDirection(), Error119);
}

TEST_F(TwoDirectionTest, RolesAndReadingsFollowTheDrivingDirection) {
    const auto& d0 = device->channels(0);
    const auto& d1 = device->channels(1);
    device->DrivingDirection(1);
    // In direction 1 the left motor role switches the far end's left motor and the reverse output;
    // outputsOn is in ascending order, hence min and max, and the history shows the reverse output
    // switched first.
    StartMotorRole(0);
    EXPECT_EQ(lane->outputsOn(), (std::vector<int>{std::min(d1.LeftMotorCH, d1.MotorReverseCH),
                                                   std::max(d1.LeftMotorCH, d1.MotorReverseCH)}));
    EXPECT_EQ(lane->outputHistory()[0].channel, d1.MotorReverseCH) << "the reverse output first";
    // The reverse output stays on while any motor role of direction 1 runs and goes off with the
    // last one.
    StartMotorRole(1);
    StopMotorRole(0);
    EXPECT_TRUE(lane->outputOn(d1.MotorReverseCH)) << "the right motor still runs in reverse";
    StopMotorRole(1);
    EXPECT_TRUE(lane->outputsOn().empty()) << "the reverse output goes with the last motor";
    device->DrivingDirection(0);
    StartMotorRole(1);
    // Direction 0 switches only the motor itself, with no reverse output.
    EXPECT_EQ(lane->outputsOn(), std::vector<int>{d0.RightMotorCH});
    StopMotorRole(1);

    // Zeroing the lane zeroes the bench's own channels too (unloaded brakes sit at 200, loads at
    // 150). The far end's left wheel is on the bench's right roller.
    ASSERT_TRUE(ZeroAllChannels());
    lane->setRaw(d0.RightBrakeCH, 400);
    lane->setRaw(d0.LeftBrakeCH, 300);
    device->DrivingDirection(1);
    int32_t raw = 0;
    EXPECT_EQ(BenchLeftBrake(raw), 1000);  // (400 - 200) x 5
    EXPECT_EQ(raw, 400);
    EXPECT_EQ(BenchRightBrake(raw), 500);
    lane->setRaw(d0.LeftBrakeCH, 150);
    EXPECT_EQ(BenchRightBrake(raw), 0) << "never below 0";
    // The zero the bench took is read back through Sampling_, so the expected load is the raw
    // value above it times 2.
    const int32_t unloaded = Sampling_(d1.LeftWeightCH);  // the zero the bench took
    lane->setRaw(d1.LeftWeightCH, 450);
    EXPECT_EQ(BenchLeftLoad(raw), (450 - unloaded) * 2);

    // Sideslip through the direction's piecewise table, two decimals.
    lane->setRaw(d1.SideslipCH, 2298);
    EXPECT_FLOAT_EQ(BenchSideslip(raw), 2.5f);
    lane->setRaw(d1.SideslipCH, 1000);
    EXPECT_FLOAT_EQ(BenchSideslip(raw), -10.48f) << "extended along the end segment";

    // Without the two-direction setting the lane's own channels answer.
    State().settings.TwoDirection = false;
    lane->setRaw(lane->wiring().leftBrake, 260);
    EXPECT_EQ(BenchLeftBrake(raw), 300);
}

TEST_F(TwoDirectionTest, ADirectionChangeSwitchesTheOldEndsOutputsOff) {
    device->DrivingDirection(1);
    StartMotorRole(0);
    StartMotorRole(1);
    ASSERT_FALSE(lane->outputsOn().empty());
    // Switching from direction 1 to 0 stops the far end's motors and its reverse output; setting
    // the direction already in force leaves running outputs alone.
    device->DrivingDirection(0);
    EXPECT_TRUE(lane->outputsOn().empty()) << "motors and reverse of the far end still on";
    device->DrivingDirection(0);
    StartMotorRole(0);
    device->DrivingDirection(0);  // the same end again changes nothing
    EXPECT_TRUE(lane->outputOn(device->channels(0).LeftMotorCH));
    StopMotorRole(0);
}

TEST_F(TwoDirectionTest, BrakeBenchNeedsBothLimitSwitchesOfTheDirection) {
    const auto& d0 = device->channels(0);
    // The bench reports ready only when both limit inputs of the current direction are on; one
    // alone is not enough.
    EXPECT_FALSE(device->BrakeBenchState());
    lane->setInput(d0.LeftLimitCH, true);
    EXPECT_FALSE(device->BrakeBenchState());
    lane->setInput(d0.RightLimitCH, true);
    EXPECT_TRUE(device->BrakeBenchState());
}

TEST_F(TwoDirectionTest, SideslipStopTriggerByModeAndBaseline) {
    const auto& d0 = device->channels(0);
    // InitSideslipTriggerSampling records each direction's baseline, 1000 and 800; the trigger
    // fires only above 1.2 x baseline, so 1200 does not and 1201 does, and in stop mode 2 the
    // digital input alone also fires it.
    lane->setRaw(d0.SideslipStopAnalogCH, 1000);
    lane->setRaw(device->channels(1).SideslipStopAnalogCH, 800);
    device->InitSideslipTriggerSampling();
    device->DrivingDirection(0);
    EXPECT_FALSE(device->ScanSideslipStopTrigger());
    lane->setRaw(d0.SideslipStopAnalogCH, 1200);
    EXPECT_FALSE(device->ScanSideslipStopTrigger()) << "1.2 x baseline is not above it";
    lane->setRaw(d0.SideslipStopAnalogCH, 1201);
    EXPECT_TRUE(device->ScanSideslipStopTrigger());
    lane->setRaw(d0.SideslipStopAnalogCH, 1000);
    lane->setInput(d0.SideslipStopInputCH, true);
    EXPECT_TRUE(device->ScanSideslipStopTrigger()) << "mode 2: the digital input counts too";
    // The other direction has its own trigger.
    device->DrivingDirection(1);
    // Direction 1 still reads 800 against its own baseline of 800 and its input is off, so it does
    // not fire.
    EXPECT_FALSE(device->ScanSideslipStopTrigger());
}

TEST_F(TwoDirectionTest, ATriggerNotWiredForItsModeIsShownAndFalse) {
    // This setup gives only direction 0's trigger and stop mode 1; Init still succeeds, but the
    // scan finds the mode's trigger channel unwired, shows one message and returns false.
    writeFile("\\Setup\\TwoDirSetup.ini", "[DIRECTION0]\r\nTrigger CH=9\r\n[SIDESLIP]\r\nStop Mode=1\r\n");
    Cls_TwoDirection dev;
    ASSERT_TRUE(dev.Init());
    EXPECT_FALSE(dev.ScanSideslipStopTrigger());
    EXPECT_EQ(messages.shown().size(), 1u);
}

TEST_F(TwoDirectionTest, ReverseOrderIsReadFromTheSettings) {
    // ReadOrderREV stores Count first and then the O entries up to Count, so Count=0 yields just
    // {"0"} even with O1 present.
    writeFile("\\setup\\setup.ini", "[TESTORDER_REVERSE]\r\nCount=3\r\nO1=BSA\r\nO2=BRAKESA\r\nO3=ESA\r\n");
    device->ReadOrderREV();
    EXPECT_EQ(State().settings.TestOrderReverse, (QStringList{"3", "BSA", "BRAKESA", "ESA"}));
    writeFile("\\setup\\setup.ini", "[TESTORDER_REVERSE]\r\nCount=0\r\nO1=BSA\r\n");
    device->ReadOrderREV();
    EXPECT_EQ(State().settings.TestOrderReverse, QStringList{"0"});
}

TEST_F(TwoDirectionTest, AMissingSetupFileLeavesTheDeviceUnmade) {
    // The file is removed from /Setup, where SetUp wrote it, so Init cannot find it and fails.
    QFile::remove(programDir() + "/Setup/TwoDirSetup.ini");
    Cls_TwoDirection dev;
    EXPECT_FALSE(dev.Init());
}

TEST(PiecewiseTest, JoinsThePointsAndExtendsTheEnds) {
    // Between points the value is linear, so 1500 gives -5 and 2250 gives 4; outside, the end
    // segments continue: 3000 gives 8 + 500 x 8/500 = 16 and 500 gives -10 - 500 x 10/1000 = -15.
    const std::vector<Cls_TwoDirection::SlipPoint> p = {{1000, -10}, {2000, 0}, {2500, 8}};
    struct Case { double raw, value; };
    for (const auto& c : {Case{1500, -5}, Case{2000, 0}, Case{2250, 4}, Case{3000, 16}, Case{500, -15}})
        EXPECT_DOUBLE_EQ(Cls_TwoDirection::Piecewise(p, c.raw), c.value) << c.raw;
    // An empty table gives 0 and a single point gives its value for any raw input.
    EXPECT_EQ(Cls_TwoDirection::Piecewise({}, 5), 0);
    EXPECT_EQ(Cls_TwoDirection::Piecewise({{10, 3}}, 5), 3);
}

}  // namespace
}  // namespace pellorin
