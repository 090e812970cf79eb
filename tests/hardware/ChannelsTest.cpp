// The channel readers against a scripted lane: zero, calibration, clamping, averaging, the
// network board's median, zeroing rounds, speed from pulses, pulses and clamps on the outputs.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "support/SimLane.h"
#include "common/Waits.h"
#include "hardware/Bench.h"

namespace pellorin {
namespace {

using Place = SimulatedLane::Place;

// Adds nothing to test::HardwareTest; the tests use its lane, w() channel map, State() and
// Zeros().
class ChannelsTest : public test::HardwareTest {};

// Points are stored from index 1 upward because of the pre-increment, so index 0 keeps its default
// and Count ends equal to the number of pairs. For example, three pairs fill Points[1..3] and set
// Count to 3.
CalibrationTable Table(std::initializer_list<std::pair<float, float>> points) {
    CalibrationTable t;
    int i = 0;
    for (const auto& [raw, f] : points) t.Points[size_t(++i)] = {raw, f};
    t.Count = i;
    return t;
}

// Only points 1 and 2 are used, and the factor comes from the raw reading while the product uses
// raw minus zero. With zero 100 and raw 200, which is halfway from 100 to 300, the factor is 3, so
// (200 - 100) x 3 = 300. Outside the open span the factor of point 1 applies.
TEST(ApplyCalibrationTest, InterpolatesOnlyBetweenTheFirstTwoPoints) {
    // The third point, at 600, is there to show that it never changes any result.
    const CalibrationTable two = Table({{100, 2.0f}, {300, 4.0f}, {600, 10.0f}});
    CalibrationTable countOne = Table({{100, 2.0f}, {300, 4.0f}});
    // Point 2 stays stored, but lowering Count to 1 must make the reader ignore it.
    countOne.Count = 1;
    struct Case { const char* name; CalibrationTable table; int32_t zero, raw; bool asFloat; float expected; };
    const Case cases[] = {
        {"below point 1: factor of point 1", two, 0, 50, true, 100.0f},
        {"at point 1", two, 100, 100, true, 0.0f},
        {"halfway to point 2: factor 3", two, 100, 200, true, 300.0f},
        {"at point 2: back to point 1's factor", two, 100, 300, true, 400.0f},
        {"above point 2", two, 100, 500, true, 800.0f},
        {"two points interpolate from raw 0 too", Table({{100, 2.0f}, {300, 4.0f}}), 0, 200, true, 600.0f},
        {"a count of 1 ignores point 2", countOne, 0, 200, true, 400.0f},
        {"point 2 at 4095: no interpolation", Table({{100, 2.0f}, {4095, 4.0f}}), 0, 200, true, 400.0f},
        {"a single point", Table({{100, 2.0f}}), 0, 200, true, 400.0f},
        {"empty table reads 0", CalibrationTable{}, 0, 200, true, 0.0f},
        {"below zero stays negative", two, 100, 60, true, -80.0f},
        {"whole number, halves to even", Table({{0, 0.5f}}), 0, 5, false, 2.0f},
        {"whole number, 7 halves", Table({{0, 0.5f}}), 0, 7, false, 4.0f},
        {"fraction kept", Table({{0, 0.5f}}), 0, 5, true, 2.5f},
    };
    // Each case names itself in the failure message, so a single loop reports every mismatch.
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(ApplyCalibration(c.table, c.zero, c.raw, c.asFloat), c.expected) << c.name;
}

// With the fixture's zeros and calibration, a left-brake raw of 300 reads 500. The cases then show
// the scale multiplying that value, and results below zero being clamped to 0. The loads use their
// own zero and factor: a left raw of 400 gives 500 and a rear raw of 350 gives 400.
TEST_F(ChannelsTest, ReadersSubtractTheZeroScaleAndNeverGoBelowZero) {
    auto& cal = State().calibration;
    // Index 0 scales the left and two-wheeler brakes, 1 the right and 2 the left rear. The
    // two-wheeler case at 260 reads 300, which is 60 raw steps at a factor of 5 and a scale of 1.
    cal.BrakeCofeScale = {1.0f, 0.5f, 2.0f, 1.0f};
    struct Case { const char* name; int channel; int32_t raw; std::function<int32_t(int32_t&)> read; int32_t expected; };
    const Case cases[] = {
        {"left brake", w().leftBrake, 300, ReadLeftBrakeForce, 500},
        {"right brake, scale 0.5", w().rightBrake, 300, ReadRightBrakeForce, 250},
        {"left rear brake, scale 2", w().leftRearBrake, 300, ReadLeftRearBrakeForce, 1000},
        {"two-wheeler brake, first scale", w().motorcycleBrake, 260, ReadMotorcycleBrakeForce, 300},
        {"brake below its zero", w().leftBrake, 150, ReadLeftBrakeForce, 0},
        {"left load", w().leftWeight, 400, [](int32_t& r) { return ReadLeftWeight(r); }, 500},
        {"right load below zero", w().rightWeight, 100, [](int32_t& r) { return ReadRightWeight(r); }, 0},
        {"rear load", w().rightRearWeight, 350, ReadRightRearWeight, 400},
        {"two-wheeler load", w().motorcycleWeight, 450, ReadMotorcycleWeight, 600},
    };
    for (const auto& c : cases) {
        lane->setRaw(c.channel, c.raw);
        // Starting at -1 proves that the reader wrote the raw sample back into the reference.
        int32_t raw = -1;
        EXPECT_EQ(c.read(raw), c.expected) << c.name;
        EXPECT_EQ(raw, c.raw) << c.name << ": the raw value goes back to the caller";
        // Clearing restores the lane's default raw, so the next case does not see this channel's
        // value.
        lane->clearRaw(c.channel);
    }
}

// The raw sample is stored into the argument before the zero is subtracted. Passing the zero field
// itself therefore turns the present reading into the new zero and returns 0.
TEST_F(ChannelsTest, PassingTheZeroAsRawMakesThePresentReadingTheZero) {
    lane->setRaw(w().leftBrake, 260);
    EXPECT_EQ(ReadLeftBrakeForce(Zeros().ZeroLeftBrake), 0);
    EXPECT_EQ(Zeros().ZeroLeftBrake, 260);
    lane->setRaw(w().leftBrake, 300);
    int32_t raw = 0;
    // The new zero of 260 applies, so a raw of 300 is 40 steps and reads 200.
    EXPECT_EQ(ReadLeftBrakeForce(raw), 200);
}

TEST_F(ChannelsTest, BrakesAverageEightSamplesOrOneOnTheNetworkBoard) {
    // 8 samples averaged, the mean rounded halves to even: (7 x 300 + 304) / 8 = 300.5 -> 300.
    lane->queueSamples(w().leftBrake, {300, 300, 300, 300, 300, 300, 300, 304});
    int32_t raw = 0;
    ReadLeftBrakeForce(raw);
    EXPECT_EQ(raw, 300);
    // With the network board a single sample is taken, so only 320 of the queued values is used.
    State().settings.NetVer = true;
    lane->queueSamples(w().leftBrake, {320, 999, 999});
    ReadLeftBrakeForce(raw);
    EXPECT_EQ(raw, 320) << "one sample with the network board";
}

// The three samples are taken 10 ms apart and the middle one is kept. The cases put the outlier
// first, in the middle and in descending order.
TEST_F(ChannelsTest, NetworkBoardLoadsKeepTheMiddleOfThreeSamples) {
    State().settings.NetVer = true;
    struct Case { std::vector<int32_t> samples; int32_t median; };
    const Case cases[] = {{{400, 4000, 410}, 410}, {{0, 405, 420}, 405}, {{430, 420, 410}, 420}};
    for (const auto& c : cases) {
        lane->queueSamples(w().leftWeight, c.samples);
        const qint64 t0 = TheClock().nowMs();
        int32_t raw = 0;
        ReadLeftWeight(raw);
        EXPECT_EQ(raw, c.median);
        EXPECT_EQ(TheClock().nowMs() - t0, 20) << "samples 10 ms apart";
    }
    // The mean reader never takes the median.
    lane->queueSamples(w().leftWeight, {400, 4000, 410, 400});
    int32_t raw = 0;
    // The mean of four is (400 + 4000 + 410 + 400) / 4 = 1302.5, which rounds half to even to
    // 1302, so the outlier is not dropped.
    ReadLeftWeightMean(raw, 4);
    EXPECT_EQ(raw, 1302);
    lane->queueSamples(w().leftWeight, {640});
    // A count of 0 still takes one sample.
    ReadLeftWeightMean(raw, 0);
    EXPECT_EQ(raw, 640) << "a count of 0 reads once";
}

TEST_F(ChannelsTest, PlateBrakesReadFiveSamplesWithoutTheScale) {
    // A scale of 2 on every brake must leave the plate readings unchanged.
    State().calibration.BrakeCofeScale = {2, 2, 2, 2};
    for (int ch : {w().leftBrake, w().rightBrake, w().leftRearBrake, w().rightRearBrake})
        lane->queueSamples(ch, {300, 300, 300, 300, 310});
    // The fixed raw is used only after the five queued samples run out, so the second read below
    // sees 100.
    lane->setRaw(w().rightRearBrake, 100);
    int32_t fl = -1, fr = -1, rl = -1, rr = -1;
    ReadFourBrakes(fl, fr, rl, rr);
    EXPECT_EQ(fl, 510);  // mean 302 (302 - 200) x 5
    EXPECT_EQ(fr, 510);
    EXPECT_EQ(rl, 510);
    EXPECT_EQ(rr, 510) << "queued samples come before the fixed raw";
    ReadFourBrakes(fl, fr, rl, rr);
    EXPECT_EQ(rr, 0) << "below zero";
}

// The meter value (200 N) is used only when the port is neither "None" in any case nor empty and
// WithPedalMeter is nonzero. Otherwise the pedal channel gives 100 N.
TEST_F(ChannelsTest, PedalForceFromTheMeterOnlyWhenOneIsConfiguredAndFitted) {
    lane->setVehicle(Car());
    lane->pressBrake(0.5, 0);  // 200 N
    lane->setRaw(w().pedal, 300);  // the channel says 100 N
    auto& s = State().settings;
    struct Case { const char* port; uint8_t fitted; int32_t expected; };
    const Case cases[] = {{"COM3", 1, 200}, {"com3", 0, 100}, {"None", 1, 100}, {"NONE", 1, 100}, {"", 1, 100}};
    // Opens COM3 on the lane so that a configured meter can answer.
    lane->Com_Init("COM3", 1);
    for (const auto& c : cases) {
        s.PedalComPort = c.port;
        s.WithPedalMeter = c.fitted;
        EXPECT_EQ(ReadPedalForce(), c.expected) << c.port << " " << int(c.fitted);
    }
    // A raw of 50 lies below the pedal zero, so the channel reading is clamped to 0.
    lane->setRaw(w().pedal, 50);
    s.PedalComPort = "None";
    EXPECT_EQ(ReadPedalForce(), 0) << "never negative";
    // ReleasePedalMeter is expected to reach the lane exactly once with model 3 set.
    s.PedalModel = 3;
    ReleasePedalMeter();
    EXPECT_EQ(lane->pedalReleases(), 1);
}

// The sideslip zero is 2048, and 200 raw steps read 2.0 at a scale of 1. Scales of 0.5 and 0.8 are
// applied: 1848 at 0.8 gives -1.6. Scales of 0.4, 1.5 and 0 fall back to a factor of 1.
TEST_F(ChannelsTest, SideslipIsSignedAndScaledWithinItsRange) {
    struct Case { float scale; int32_t raw; float expected; };
    const Case cases[] = {{1.0f, 2248, 2.0f}, {0.5f, 2248, 1.0f}, {0.8f, 1848, -1.6f},
                          {0.4f, 2248, 2.0f}, {1.5f, 2248, 2.0f}, {0.0f, 1848, -2.0f}};
    for (const auto& c : cases) {
        State().settings.SideslipScale = c.scale;
        lane->setRaw(w().sideslip, c.raw);
        int32_t raw = 0;
        EXPECT_NEAR(ReadSideslip(raw), c.expected, 1e-4) << c.scale;
        EXPECT_EQ(raw, c.raw);
    }
    State().settings.SideslipScale = 0.5f;
    lane->setRaw(w().tricycleSideslip, 1948);
    int32_t raw = 0;
    // With a zero of 2048, a raw of 1948 is -100 steps and reads -1.0; the 0.5 scale is ignored
    // here.
    EXPECT_NEAR(ReadTricycleSideslip(raw), -1.0f, 1e-4) << "the second channel has no scale";
}

TEST_F(ChannelsTest, ZeroAllChannelsTakesTheAveragesOnceTwoRoundsAgree) {
    // Round 1 settles at 230, round 2 at 212, round 3 at 210 (within the band of round 2).
    std::vector<int32_t> samples;
    // Eight identical samples per round match the brake's eight-sample average, so each round
    // yields exactly that value.
    for (int32_t v : {230, 212, 210}) samples.insert(samples.end(), 8, v);
    lane->queueSamples(w().leftBrake, samples);
    EXPECT_TRUE(ZeroAllChannels());
    EXPECT_EQ(Zeros().ZeroLeftBrake, 210);
    // Channels with no queued samples take the lane's default raws as their zeros.
    EXPECT_EQ(Zeros().ZeroRightBrake, 200);
    EXPECT_EQ(Zeros().ZeroSideslip, 2048);
    EXPECT_EQ(Zeros().ZeroPedal, 100);
    EXPECT_EQ(Zeros().ZeroLeftWeight, 150);

    // A channel that never settles: five rounds, the last averages kept, reported as failed.
    samples.clear();
    // Consecutive rounds differ by 20 and never agree, so the band is narrower than 20 but wider
    // than the 2 accepted above.
    for (int32_t v : {300, 320, 340, 360, 380, 999}) samples.insert(samples.end(), 8, v);
    lane->queueSamples(w().rightWeight, samples);
    EXPECT_FALSE(ZeroAllChannels());
    EXPECT_EQ(Zeros().ZeroRightWeight, 380);
    // Five rounds of eight samples use 40 values, so the next single sample must be the first 999.
    EXPECT_EQ(Sampling_(w().rightWeight), 999) << "exactly five rounds were read";
}

TEST_F(ChannelsTest, ZeroAllChannelsIsSkippedOnAnUnconnectedNetworkBoard) {
    lane->setRaw(w().leftBrake, 260);
    lane->setConnected(false);
    State().settings.NetVer = true;
    // A network board that is not connected makes zeroing fail without touching the zeros, which
    // keep their default of 200.
    EXPECT_FALSE(ZeroAllChannels());
    EXPECT_EQ(Zeros().ZeroLeftBrake, 200);
    State().settings.NetVer = false;
    lane->setConnected(true);
    // Zeroing again over the ordinary board picks up the new raw of 260.
    EXPECT_TRUE(ZeroAllChannels());
    EXPECT_EQ(Zeros().ZeroLeftBrake, 260);
}

TEST_F(ChannelsTest, RollerSpeedFromCountedPulses) {
    auto car = Car();
    car.speedometerErrorPct = 0;
    lane->setVehicle(car);
    // Axle 1 is placed on the speed rollers so that driving produces pulses on the speed input.
    lane->placeAxle(Place::SpeedRollers, 1);
    // 50 mm per pulse: 40 km/h is 0.222 pulses and 0.444 level changes per ms.
    struct Case { double kmh; float expected; };
    for (const auto& c : {Case{40, 40.0f}, Case{18.5, 18.5f}, Case{0, 0.0f}}) {
        lane->driveAtIndicated(c.kmh, 0);
        // The 100 ms delay lets pulses accumulate before the speed is read; the readings must be
        // within 0.41 km/h.
        Delay(100);
        EXPECT_NEAR(ReadRollerSpeed(), c.expected, 0.41) << c.kmh;
    }
    // The speedometer shows 5 % more than the rollers' true speed.
    car.speedometerErrorPct = 5;
    lane->setVehicle(car);
    // 42 km/h shown at +5 % is 40 km/h at the rollers, and that true speed is what must be read.
    lane->driveAtIndicated(42, 0);
    Delay(100);
    EXPECT_NEAR(ReadRollerSpeed(), 40.0f, 0.41);
    // The network board measures the speed itself, to the hundredth.
    State().settings.NetVer = true;
    // On the network board the reading is exact, so FLOAT_EQ is used instead of a tolerance.
    EXPECT_FLOAT_EQ(ReadRollerSpeed(), 40.0f);
    EXPECT_EQ(GetBoardSpeed(w().speedPulse), "40.00");
}

TEST_F(ChannelsTest, SpeedDistanceAccumulatesUntilReset) {
    auto car = Car();
    car.speedometerErrorPct = 0;
    lane->setVehicle(car);
    lane->placeAxle(Place::SpeedRollers, 1);
    lane->driveAtIndicated(36, 0);  // 10 m/s
    Delay(100);
    // Each call adds about 0.5 s to the running totals, and at 10 m/s about 5 m, until
    // ResetSpeedDistance clears both.
    SpeedDistance r = ReadRollerSpeedDistance();
    EXPECT_NEAR(r.speed, 36.0f, 0.41);
    EXPECT_NEAR(r.distance, 5.0, 0.06);
    EXPECT_NEAR(r.time, 0.5, 0.002);
    r = ReadRollerSpeedDistance();
    EXPECT_NEAR(r.distance, 10.0, 0.11);
    EXPECT_NEAR(r.time, 1.0, 0.004);
    ResetSpeedDistance();
    r = ReadRollerSpeedDistance();
    EXPECT_NEAR(r.distance, 5.0, 0.06);
}

TEST_F(ChannelsTest, BoardSpeedText) {
    State().settings.NetVer = true;
    auto car = Car();
    car.speedometerErrorPct = 0;
    lane->setVehicle(car);
    lane->placeAxle(Place::SpeedRollers, 1);
    struct Case { double kmh; const char* text; };
    // Speeds below 1.0 read "0"; from 1.0 up the text has two decimals, so 12.345 becomes "12.35".
    for (const auto& c : {Case{0.99, "0"}, Case{1.0, "1.00"}, Case{12.345, "12.35"}, Case{40, "40.00"}, Case{0, "0"}}) {
        lane->driveAtIndicated(c.kmh, 0);
        EXPECT_EQ(GetBoardSpeed(w().speedPulse), c.text) << c.kmh;
    }
    // An invalid channel reads "0".
    EXPECT_EQ(GetBoardSpeed(-1), "0");
}

TEST_F(ChannelsTest, RollersStandWhenTheirPulseInputsStopChanging) {
    lane->setVehicle(Car());
    lane->placeAxle(Place::BrakeRollers, 1);
    // Only the left brake motor runs, so the right roller's inputs should stop changing while the
    // left's keep changing.
    Start_Motor(w().leftBrakeMotor);
    Delay(400);
    // Passing true resets the tracking after the 400 ms run-up.
    PositionInputsSteady(true);
    bool sawLeftTurning = false;
    for (int t = 0; t < 1000; t += 10) {
        Delay(10);
        const auto [left, right] = PositionInputsSteady(false);
        // The right roller is expected to count as standing only from 600 ms into the loop, since
        // a steady verdict needs a stretch without input changes.
        if (t >= 600) {
            EXPECT_TRUE(right) << t;
        }
        if (!left) sawLeftTurning = true;
    }
    EXPECT_TRUE(sawLeftTurning);
    EXPECT_FALSE(PositionInputsSteady(false).first) << "the left roller still turns";
    Stop_All_Motor();
    // The 1200 ms wait lets the left roller run down after the motors stop.
    Delay(1200);
    PositionInputSteadyTime(false, 1);
    Delay(510);
    EXPECT_TRUE(PositionInputsSteady(false).first);
    EXPECT_GT(PositionInputSteadyTime(false, 1), 500.0);
    // Passing true returns 0 and restarts the timing.
    EXPECT_EQ(PositionInputSteadyTime(true, 1), 0.0) << "reset restarts the timing";
}

TEST_F(ChannelsTest, PulsesAndClampReleasesLeaveEveryOutputOff) {
    auto& c = State().channels;
    // Assigns the clamp, release, lock and unlock outputs; channels 20, 22 and 26 clamp and 25
    // unlocks the roller.
    c.MotorcycleLineRearClampCh = 20, c.MotorcycleLineRearReleaseCh = 21;
    c.MotorcycleLineFrontClampCh = 22, c.MotorcycleLineFrontReleaseCh = 23;
    c.MotorcycleLineRollerLockCh = 24, c.MotorcycleLineRollerUnlockCh = 25;
    c.WheelDeflectionClampCh = 26, c.WheelDeflectionReleaseCh = 27;
    for (int ch : {20, 22, 25, 26}) Start_Motor(ch);  // clamped, roller unlocked
    // Enabling both lines makes ReleaseClamps act on both sets of outputs.
    State().settings.MotorcycleLineEnable = true;
    State().settings.WheelDeflectionEnable = true;
    ReleaseClamps();
    EXPECT_TRUE(lane->outputsOn().empty());
    // Each release output, and lock on 24, is pulsed once: on, then off 250 ms later.
    for (int ch : {21, 23, 24, 27}) {
        const auto e = lane->outputEvents(ch);
        ASSERT_EQ(e.size(), 2u) << ch;
        EXPECT_EQ(e[1].atMs - e[0].atMs, 250) << ch;
    }
    // The clamp and unlock outputs go off at time 0, before any pulse wait.
    for (int ch : {20, 22, 25, 26}) EXPECT_EQ(lane->outputEvents(ch).back().atMs, 0) << ch;

    Start_Motor(30);
    // Channel 30 is switched off first, then 31 is pulsed for 500 ms.
    PulseOutput(31, 30);
    EXPECT_TRUE(lane->outputsOn().empty());
    const auto e = lane->outputEvents(31);
    ASSERT_EQ(e.size(), 2u);
    EXPECT_EQ(e[1].atMs - e[0].atMs, 500);
    EXPECT_LE(lane->outputEvents(30).back().atMs, e[0].atMs) << "the off channel goes off first";

    // Aborted: the wait returns at once and the pulse still ends.
    State().results.AbortTest = true;
    PulseOutput(32, 33);
    EXPECT_FALSE(lane->outputOn(32));
    State().results.AbortTest = false;

    // Something that runs during the wait throws: the pulsed outputs still go off.
    const std::pair<const char*, std::function<void()>> throwing[] = {
        {"pulse", [] { PulseOutput(31, 30); }},
        {"clamp release", [] { ReleaseClamps(); }},
    };
    for (const auto& [name, call] : throwing) {
        // Schedules a throw 100 ms into the lane clock, which falls inside the pulse wait of each
        // call.
        lane->at(100, [](SimulatedLane&) { throw std::runtime_error("operator gone"); });
        EXPECT_THROW(call(), std::runtime_error) << name;
        EXPECT_TRUE(lane->outputsOn().empty()) << name;
    }
}

TEST_F(ChannelsTest, RestartAutoSamplingNeverLeavesTheBoardStopped) {
    struct Case { bool firstOnly; bool secondBoard; };
    // Every combination of first-only and second-board must end with sampling running, 200 ms
    // after the restart call.
    for (const auto& c : {Case{true, false}, Case{true, true}, Case{false, true}, Case{false, false}}) {
        lane->setSecondBoard(c.secondBoard);
        // Stops sampling so that the restart has something to restart.
        AutoSampling(0, 0);
        const qint64 t0 = TheClock().nowMs();
        RestartAutoSampling(c.firstOnly);
        EXPECT_TRUE(lane->sampling()) << c.firstOnly << c.secondBoard;
        EXPECT_EQ(TheClock().nowMs() - t0, 200);
    }
}

TEST_F(ChannelsTest, MotorRolesSwitchTheirRollerOutputs) {
    struct Case { int16_t role; int channel; };
    const Case cases[] = {{0, w().leftBrakeMotor}, {1, w().rightBrakeMotor}, {4, w().leftRollerReverse},
                          {5, w().rightRollerReverse}};
    // Role 2 switches whatever BrakeMotorDeltaCH names, so it is set to 2 here.
    State().channels.BrakeMotorDeltaCH = 2;
    for (const auto& c : cases) {
        StartMotorRole(c.role);
        EXPECT_EQ(lane->outputsOn(), std::vector<int>{c.channel}) << c.role;
        StopMotorRole(c.role);
        EXPECT_TRUE(lane->outputsOn().empty()) << c.role;
    }
    StartMotorRole(2);
    EXPECT_EQ(lane->outputsOn(), std::vector<int>{2});
    StopMotorRole(2);
    StartMotorRole(3);
    // Roles 3 and 9 switch nothing on.
    StartMotorRole(9);
    EXPECT_TRUE(lane->outputsOn().empty()) << "unknown roles do nothing";
}

}  // namespace
}  // namespace pellorin
