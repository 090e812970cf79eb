// The simulated lane as the board: outputs and their record, rollers, brake force under the
// pedal, held peaks, the board's slip supervision, speed pulses, sideslip plate, suspension.
#include <gtest/gtest.h>

#include "support/SimLane.h"
#include "common/Waits.h"

namespace pellorin {
namespace {

using Place = SimulatedLane::Place;

class SimulatedLaneTest : public test::HardwareTest {};

// A board that answers inputs with anything but 0 and 1.
class LooseBoard final : public Board {
public:
    int16_t IO_Input(int32_t ch) override { return int16_t(ch * 7); }
    int32_t Sampling_(int32_t ch) override { return ch; }
    void AutoSampling(int32_t, int32_t) override {}
    void Start_Motor(int32_t ch) override { started.push_back(ch); }
    int32_t Stop_Motor(int32_t) override { return 0; }
    void Stop_All_Motor() override {}
    int32_t ReadBrakeMaxADLR(int32_t) override { return 0; }
    int16_t Connect_State() override { return 1; }
    int16_t EnabledBoardTwo() override { return 0; }
    void EnabledSlipRate(int32_t) override {}
    void RemoveSlipRate(int32_t) override {}
    int32_t GetSpeed(int32_t) override { return 0; }
    int32_t ReadDO(int32_t) override { return 0; }
    int32_t GetAllRoller() override { return 0; }
    void SetRoller(int32_t, int16_t, int16_t) override {}
    int16_t ReadRollerDia(int32_t) override { return 0; }
    int16_t ReadRollerPulse(int32_t) override { return 0; }
    std::vector<int> started;
};

TEST_F(SimulatedLaneTest, BoardCallsNormaliseInputsAndIgnoreUnwiredChannels) {
    LooseBoard loose;
    InstallBoardRef(&loose);
    // Channel 3 raw is 21 and reads exactly 1; channel -1 would give -7 and so read 1 if passed
    // on, so reading 0 shows unwired channels never reach the board, and likewise Sampling_(-1)
    // gives 0 rather than -1.
    EXPECT_EQ(IO_Input(0), 0);
    EXPECT_EQ(IO_Input(3), 1) << "any non-zero state reads exactly 1";
    EXPECT_EQ(IO_Input(-1), 0);
    EXPECT_EQ(Sampling_(-1), 0);
    Start_Motor(-1);
    // Only channel 2 is recorded, so Start_Motor(-1) never reached the board.
    Start_Motor(2);
    EXPECT_EQ(loose.started, std::vector<int>{2});
    // With no board installed, the calls must still answer: not connected and every input 0.
    InstallBoardRef(nullptr);
    // Nothing fitted: not connected, every input 0.
    EXPECT_EQ(Connect_State(), 0);
    EXPECT_EQ(IO_Input(3), 0);
}

TEST_F(SimulatedLaneTest, OutputsAreRecordedWithTheirTimesAndStopAllEndsEveryOne) {
    // The recorded times 0, 100, 150 and 180 follow the Delay calls; the repeated start and stop
    // add no history entries, which is why there are six entries, not eight.
    Start_Motor(w().leftBrakeMotor);
    Delay(100);
    Start_Motor(w().rightBrakeMotor);
    Start_Motor(w().rightBrakeMotor);  // already on: no new switch
    Delay(50);
    Stop_Motor(w().leftBrakeMotor);
    Stop_Motor(w().leftBrakeMotor);  // already off: harmless
    Start_Motor(w().liftUp);
    EXPECT_EQ(lane->outputsOn(), (std::vector<int>{w().rightBrakeMotor, w().liftUp}));
    EXPECT_TRUE(ReadDO(w().rightBrakeMotor));
    EXPECT_TRUE(lane->liftIsUp());
    Delay(30);
    Stop_All_Motor();
    EXPECT_TRUE(lane->outputsOn().empty());
    EXPECT_FALSE(ReadDO(w().rightBrakeMotor));

    const auto& h = lane->outputHistory();
    ASSERT_EQ(h.size(), 6u);
    const std::vector<std::tuple<qint64, int, bool>> expected = {
        {0, w().leftBrakeMotor, true}, {100, w().rightBrakeMotor, true}, {150, w().leftBrakeMotor, false},
        {150, w().liftUp, true}, {180, w().rightBrakeMotor, false}, {180, w().liftUp, false}};
    for (size_t i = 0; i < h.size(); ++i) {
        EXPECT_EQ(h[i].atMs, std::get<0>(expected[i])) << i;
        EXPECT_EQ(h[i].channel, std::get<1>(expected[i])) << i;
        EXPECT_EQ(h[i].on, std::get<2>(expected[i])) << i;
    }
    // The right motor ran from 100 to 180, giving 80 ms on.
    EXPECT_EQ(lane->outputOnMs(w().rightBrakeMotor), 80);
}

TEST_F(SimulatedLaneTest, WaitRecorderSeesTheOutputsOfEveryWait) {
    // The recorder takes one snapshot at each wait, so the two Delay calls give two snapshots:
    // first with the left motor on, then with nothing on.
    LaneWaitRecorder recorder(*lane);
    Start_Motor(w().leftBrakeMotor);
    Delay(20);
    Stop_Motor(w().leftBrakeMotor);
    Delay(20);
    ASSERT_EQ(recorder.snapshots().size(), 2u);
    EXPECT_EQ(recorder.snapshots()[0].on, std::vector<int>{w().leftBrakeMotor});
    EXPECT_TRUE(recorder.snapshots()[1].on.empty());
    EXPECT_TRUE(recorder.everOn(w().leftBrakeMotor));
    // violations returns the snapshots for which the predicate is false; only the first snapshot,
    // at 0 ms, had a motor on.
    const auto motorsOn = recorder.violations([](const std::vector<int>& on) { return on.empty(); });
    ASSERT_EQ(motorsOn.size(), 1u);
    EXPECT_EQ(motorsOn[0].atMs, 0);
}

TEST_F(SimulatedLaneTest, BrakeForceRisesWithThePedalOnlyWhileTheRollersTurn) {
    lane->setVehicle(Car());
    // With axle 1 on the brake rollers the wheel-in input reads 1 while the roller-turning input
    // stays 0, since no motor runs yet.
    lane->placeAxle(Place::BrakeRollers, 1);
    EXPECT_EQ(IO_Input(w().leftWheelIn), 1);
    EXPECT_EQ(IO_Input(w().rollerStopIn), 0);
    lane->pressBrake(1.0, 0);
    int32_t raw = 0;
    // The pedal is fully pressed at once, yet standing rollers give 0 force.
    EXPECT_EQ(ReadLeftBrakeForce(raw), 0) << "standing rollers carry no force";

    lane->releaseBrake();
    Start_Motor(w().leftBrakeMotor);
    Start_Motor(w().rightBrakeMotor);
    Delay(1000);
    EXPECT_EQ(IO_Input(w().rollerStopIn), 1);
    EXPECT_EQ(ReadLeftBrakeForce(raw), 80) << "drag of the rolling wheel";
    // The pedal ramps to full over 1000 ms: at 500 ms the left force is half the full 3600 above
    // the drag of 80, at 1000 ms all of it; the right wheel's full force is 3400.
    lane->pressBrake(1.0, 1000);
    Delay(500);
    EXPECT_EQ(ReadLeftBrakeForce(raw), 80 + 1800);
    EXPECT_EQ(ReadPedalForce(), 200);
    Delay(500);
    EXPECT_EQ(ReadLeftBrakeForce(raw), 80 + 3600);
    EXPECT_EQ(ReadRightBrakeForce(raw), 80 + 3400);

    Stop_All_Motor();
    // After 1000 ms with the motors off the rollers have stopped, the turning input drops to 0 and
    // the force returns to 0.
    Delay(1000);
    EXPECT_EQ(IO_Input(w().rollerStopIn), 0) << "rollers run down and stop";
    EXPECT_EQ(ReadLeftBrakeForce(raw), 0);
}

TEST_F(SimulatedLaneTest, HeldPeaksFollowTheSamplingAndTheSlipSupervisionStopsALockedRoller) {
    auto car = Car();
    car.axles[0].leftBrakeN = 6000;  // above grip: 0.8 x 520 kg x 9.81 = 4081 N
    lane->setVehicle(car);
    lane->placeAxle(Place::BrakeRollers, 1);
    // Peak holding and the board's slip supervision are both enabled before the motors start, so
    // the peaks track the braking and a locking wheel can be stopped by the board itself.
    AutoSampling(-1, 0);
    EnabledSlipRate(0);
    Start_Motor(w().leftBrakeMotor);
    Start_Motor(w().rightBrakeMotor);
    Delay(500);
    // The force ramps toward 6000 over 2000 ms, passing the grip of about 4081 N, so the left
    // wheel locks while the right never does.
    lane->pressBrake(1.0, 2000);
    Delay(3000);
    EXPECT_EQ(ReadDO(w().leftBrakeMotor), 0) << "the board stopped the locked roller";
    EXPECT_EQ(ReadDO(w().rightBrakeMotor), 1);
    const auto events = lane->outputEvents(w().leftBrakeMotor);
    // The left motor has exactly two events, the test's start and a stop whose source is the
    // board, not the test.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].source, SimulatedLane::Source::Board);
    // The left peak stopped near the lock force; the right one kept rising to its full force.
    const int32_t left = GetLeftMaxBrake(1);
    // The left peak stops rising at the lock and stays at most 4082, just above the 4081 N grip;
    // the right one reaches its full 80 + 3400.
    EXPECT_GT(left, 3500);
    EXPECT_LE(left, 4082);
    EXPECT_EQ(GetRightMaxBrake(), 80 + 3400);
    // A new start of the sampling forgets the peaks.
    Stop_All_Motor();
    Delay(1000);
    // Restarting the sampling after the rollers stop clears the held peaks, so the right maximum
    // reads 0.
    RestartAutoSampling(true);
    EXPECT_EQ(GetRightMaxBrake(), 0);
}

TEST_F(SimulatedLaneTest, SideslipPlateFollowsTheAxleWithStartAndStopInputs) {
    lane->setVehicle(Car());
    // The start input is high as the axle enters and drops after 150 ms; at 500 ms the plate reads
    // 2.4, and at 1020 ms the stop input is high and the plate has sprung back to 0.
    lane->driveOverSideslip(1, 1000);
    EXPECT_EQ(IO_Input(w().sideslipStart), 1);
    Delay(150);
    EXPECT_EQ(IO_Input(w().sideslipStart), 0);
    Delay(350);
    int32_t raw = 0;
    EXPECT_NEAR(ReadSideslip(raw), 2.4, 0.011);
    EXPECT_EQ(IO_Input(w().sideslipStop), 0);
    Delay(520);
    EXPECT_EQ(IO_Input(w().sideslipStop), 1);
    EXPECT_NEAR(ReadSideslip(raw), 0, 0.011) << "the plate springs back as the axle leaves";
}

TEST_F(SimulatedLaneTest, SuspensionLoadDipsToTheWheelsLowestDynamicLoad) {
    lane->setVehicle(Car());
    // The static left rear load is 520; after 2000 ms of shaking, the load is sampled every 5 ms
    // for 2000 ms to find its lowest dip.
    lane->placeAxle(Place::SuspensionPlates, 1);
    int32_t raw = 0;
    EXPECT_EQ(ReadLeftRearWeight(raw), 520);
    Start_Motor(w().leftSuspensionMotor);
    Delay(2000);
    Stop_Motor(w().leftSuspensionMotor);
    // The start value is far above any reading, so the first sample replaces it.
    int32_t lowest = 1 << 30;
    for (int t = 0; t < 2000; t += 5) {
        lowest = std::min(lowest, ReadLeftRearWeight(raw));
        Delay(5);
    }
    // The lowest load is 62 percent of the static load, 322.4 within 2, and the load settles back
    // to 520 once the shaking has died down.
    EXPECT_NEAR(lowest, 520 * 0.62, 2);
    EXPECT_EQ(ReadLeftRearWeight(raw), 520);
}

}  // namespace
}  // namespace pellorin

namespace pellorin {
namespace {

TEST_F(SimulatedLaneTest, ADemoLaneFollowsTheChannelMapAndReplacingItIsSafe) {
    // The channel map and calibration are set before the install, so the demo lane takes channel
    // 17 for the left brake motor and 4 units per raw step for sensor 3 from them.
    auto& ch = State().channels;
    ch.LeftBrakeMotorCH = 17;
    ch.LeftWeightCH = 3;
    State().calibration.LeftWeightCofe = test::FlatTable(4);
    SimulatedLane& demo = InstallSimulatedLane();
    // One simulated lane serves both as the board and as the pedal meter.
    EXPECT_EQ(&TheBoard(), &demo);
    EXPECT_EQ(&ThePedalMeter(), &demo);
    Start_Motor(17);
    EXPECT_EQ(demo.outputsOn(), std::vector<int>{17});
    EXPECT_EQ(demo.sensor(3).unitsPerRaw, 4);
    // A second install replaces the first, so channel 17, on in the old lane, reads off in the new
    // one.
    SimulatedLane& again = InstallSimulatedLane();  // the first one goes
    EXPECT_EQ(&TheBoard(), &again);
    EXPECT_FALSE(ReadDO(17));
    InstallBoard(nullptr);
    EXPECT_EQ(Connect_State(), 0);
    {
        // A lane installed by reference removes itself when destroyed, so after the block the
        // board is gone and Connect_State returns 0.
        SimulatedLane local;
        InstallBoardRef(&local);
        EXPECT_EQ(Connect_State(), 1);
    }
    EXPECT_EQ(Connect_State(), 0) << "a lane that goes away uninstalls itself";
}

}  // namespace
}  // namespace pellorin
