/*
 * Checks the judging functions against the results and limit sets held in the shared State(). Each
 * case sets the vehicle kind, the settings flags and the measured values, then calls a judge. The
 * brake judge writes the rounded percentage into its int16_t out-argument and returns pass or
 * fail. The cases fix the rules: a percentage is capped at 99 and an unweighed axle gives -1. Bad
 * input fails, leaves the out-value unchanged and writes a day-log line.
 */
#include "results/Judge.h"
#include "ResultsFixture.h"

namespace pellorin::test {
namespace {

// SetUp gives axles 1 and 2 the same forces, loads and limits in brake standard set 0, so every
// case can be worked out from these numbers alone.
class JudgeTest : public ResultsTest {
protected:
    void SetUp() override {
        ResultsTest::SetUp();
        RollerResults& r = results();
        // Axles 1 and 2 alike: forces in N, loads in kg.
        for (int a = 1; a <= 2; ++a) {
            r.LeftBrakeForce[a] = 3000;
            r.RightBrakeForce[a] = 2000;
            r.LeftHandBrakeForce[a] = 1000;
            r.RightHandBrakeForce[a] = 800;
            r.LeftForceAtMaxDiff[a] = 2500;
            r.RightForceAtMaxDiff[a] = 2000;
            r.LeftWheelWeight[a] = 400;
            r.RightWheelWeight[a] = 400;
            r.LeftBrakeLoad[a] = 350;
            r.RightBrakeLoad[a] = 350;
            r.LeftHandBrakeLoad[a] = 300;
            r.RightHandBrakeLoad[a] = 320;
        }
        BrakeStandard& b = set0();
        for (int a = 1; a <= 2; ++a) {
            b.BrakeEfficiency[a] = 64;
            b.DynamicBrakeEfficiency[a] = 74;
            b.HandBrakeEfficiency[a] = 23;
            b.BrakeUnbalance[a] = 25;
            b.HandBrakeUnbalance[a] = 20;
        }
    }
    RollerResults& results() { return State().results.CurrentResults; }
    BrakeStandard& set0() { return State().limits.BrakeStandards[0]; }
    // CarKind is stored as int16_t, so the kind is narrowed here.
    void kind(int k) { State().results.CurrentVehicle.CarKind = int16_t(k); }
};

// One row is vehicle kind, axle, judge phase, dynamic mode, the max-imbalance setting, the
// expected written value and the expected pass.
struct PhaseCase {
    int kind, axle, phase;
    bool dynamic, maxImbalance;
    int value;
    bool pass;
};

// pct = F / (W x 9.8) x 100 with the fixture's forces and loads.
TEST_F(JudgeTest, EfficiencyAndUnbalanceByKindPhaseAndMode) {
    // Efficiency passes at or above its limit, so 63.78 rounded to 64 passes a limit of 64.
    // Dynamic mode divides by the brake loads: 5000 / (700 x 9.8) = 72.9, which gives 73 and fails
    // 74. Motorcycle: 3000 / (400 x 9.8) = 76.5, giving 77. Dynamic motorcycle: 3000 / (300 x 9.8)
    // = 102. Parking: 1800 / 7840 = 22.96 gives 23, 1800 / 6076 gives 30, and over the 400 kg left
    // wheel 45.9 gives 46. Unbalance passes at or below its limit: 1000 / 3000 = 33 fails 25.
    const PhaseCase cases[] = {
        // service efficiency: car (L+R)/(400+400) = 63.8, at the limit of 64
        {1, 1, PhaseEfficiency, false, false, 64, true},
        {0, 1, PhaseEfficiency, false, false, 64, true},    // kind 0 is a car
        {1, 1, PhaseEfficiency, true, false, 73, false},    // (L+R)/(350+350) under the dynamic 74
        {2, 1, PhaseEfficiency, false, false, 77, true},    // motorcycle: L / left wheel
        {2, 1, PhaseEfficiency, true, false, 99, true},     // L / left parking load = 102, capped
        {3, 2, PhaseEfficiency, false, false, 77, true},    // tricycle as a motorcycle
        // parking efficiency: both sides for every kind
        {1, 1, PhaseHandEfficiency, false, false, 23, true},
        {1, 1, PhaseHandEfficiency, true, false, 30, true},  // over 300+320
        {2, 1, PhaseHandEfficiency, false, false, 46, true},
        {2, 1, PhaseHandEfficiency, true, false, 61, true},
        // service unbalance: peaks 3000/2000 = 33, sample of greatest difference 2500/2000 = 20
        {1, 1, PhaseUnbalance, false, false, 33, false},
        {2, 1, PhaseUnbalance, false, false, 33, false},  // every kind without the flag
        {1, 1, PhaseUnbalance, false, true, 20, true},
        {2, 1, PhaseUnbalance, false, true, 0, true},
        {3, 1, PhaseUnbalance, false, true, 0, true},
        {3, 2, PhaseUnbalance, false, true, 20, true},
        {1, 1, PhaseUnbalance, true, false, 33, false},  // dynamic changes no unbalance
        // parking unbalance 1000/800 = 20, at the limit
        {1, 1, PhaseHandUnbalance, false, false, 20, true},
        {2, 1, PhaseHandUnbalance, false, false, 0, true},
        {3, 1, PhaseHandUnbalance, false, false, 0, true},
        {3, 2, PhaseHandUnbalance, false, false, 20, true},
    };
    // The kind and flag are set again before each call, because the cases share one fixture state.
    for (const PhaseCase& c : cases) {
        kind(c.kind);
        State().settings.MaxImbalanceFlag = c.maxImbalance;
        int16_t value = -99;
        const bool pass = JudgeBrake(c.axle, 1, c.phase, value, c.dynamic);
        EXPECT_EQ(value, c.value) << "kind " << c.kind << " axle " << c.axle << " phase " << c.phase << " dynamic " << c.dynamic;
        EXPECT_EQ(pass, c.pass) << "kind " << c.kind << " axle " << c.axle << " phase " << c.phase << " dynamic " << c.dynamic;
    }
}

TEST_F(JudgeTest, WorkedExamplesOfTheLane) {
    RollerResults& r = results();
    r.LeftBrakeForce[1] = 5000;
    r.RightBrakeForce[1] = 4000;
    r.LeftWheelWeight[1] = 500;
    r.RightWheelWeight[1] = 500;
    int16_t v = 0;
    // 9000 / (1000 x 9.8) x 100 = 91.84, which rounds to 92. Unbalance (5000 - 4000) / 5000 = 20.
    JudgeBrake(1, 0, PhaseEfficiency, v, false);
    EXPECT_EQ(v, 92);  // 91.84
    JudgeBrake(1, 1, PhaseUnbalance, v, false);
    EXPECT_EQ(v, 20);

    // kgf: forces are multiplied by 10
    r.ForceUnitIsKgf = 1;
    r.LeftBrakeForce[1] = 500;
    r.RightBrakeForce[1] = 400;
    JudgeBrake(1, 0, PhaseEfficiency, v, false);
    EXPECT_EQ(v, 92);

    // 104 % is written and judged as 99: a limit of 100 is never met
    r.ForceUnitIsKgf = 0;
    // 10192 / 9800 = 104 %. The 99 cap is applied before judging, so the limit of 100 fails.
    r.LeftBrakeForce[1] = 5096;
    r.RightBrakeForce[1] = 5096;
    set0().BrakeEfficiency[1] = 100;
    EXPECT_FALSE(JudgeBrake(1, 0, PhaseEfficiency, v, false));
    EXPECT_EQ(v, 99);

    // no force at all: unbalance 0 passes even a limit of 0
    r.LeftBrakeForce[1] = 0;
    r.RightBrakeForce[1] = 0;
    set0().BrakeUnbalance[1] = 0;
    EXPECT_TRUE(JudgeBrake(1, 1, PhaseUnbalance, v, false));
    EXPECT_EQ(v, 0);
}

TEST_F(JudgeTest, UnweighedAxleGivesMinusOne) {
    RollerResults& r = results();
    // Element 0 holds the axle count (2 here), and the cleared weight arrays make axle 1 weigh
    // nothing.
    r.LeftWheelWeight = {};
    r.RightWheelWeight = {};
    r.LeftWheelWeight[0] = 2;
    r.LeftBrakeForce[0] = 2;
    set0() = BrakeStandard{};  // every limit 0
    State().settings.FrictionEffDisplay = true;
    // With zero weight, the efficiency and total phases write -1 and fail even though every limit
    // is 0.
    for (int phase : {PhaseEfficiency, PhaseHandEfficiency, PhaseTotal, PhaseHandTotal}) {
        int16_t v = 5;
        EXPECT_FALSE(JudgeBrake(1, 0, phase, v, false)) << phase;
        EXPECT_EQ(v, -1) << phase;
    }
    int16_t drag = 5;
    // Drag is shown as a percentage here, and -1 is at or below the drag limit of 0, so it passes.
    EXPECT_TRUE(JudgeBrake(1, 1, PhaseDrag, drag, false));  // -1 is within a drag limit of 0
    EXPECT_EQ(drag, -1);
}

TEST_F(JudgeTest, ManualAxleLoadReplacesTheWeighedOneOnlyWhenEnabled) {
    RollerResults& r = results();
    r.ManualAxleWeight[1] = 1000;  // (3000+2000) / 1000 kg = 51 %
    // 5000 / (1000 x 9.8) = 51.02 gives 51. The typed load is used only when manual input is 1 and
    // the typed value is positive. Otherwise the weighed 800 kg gives 64.
    struct { int manualInput; int32_t typed; int value; } cases[] = {
        {1, 1000, 51}, {0, 1000, 64}, {1, 0, 64}, {1, -1, 64}};
    for (const auto& c : cases) {
        State().settings.WeightManualInput = c.manualInput;
        r.ManualAxleWeight[1] = c.typed;
        int16_t v = 0;
        JudgeBrake(1, 0, PhaseEfficiency, v, false);
        EXPECT_EQ(v, c.value) << c.manualInput << " " << c.typed;
    }
}

TEST_F(JudgeTest, UnbalanceLimitByEfficiency) {
    State().settings.ImbalanceStandardType = 1;
    set0().UnbalanceOther = 35;
    // efficiency 64 (uncapped) against the threshold: below it the other limit of 35 applies
    struct { int threshold; bool pass; } cases[] = {{65, true}, {64, false}, {60, false}};
    for (const auto& c : cases) {
        set0().UnbalanceJudgeOfEfficiency = uint8_t(c.threshold);
        int16_t v = 0;
        EXPECT_EQ(JudgeBrake(1, 1, PhaseUnbalance, v, false), c.pass) << c.threshold;
        EXPECT_EQ(v, 33);
    }
}

TEST_F(JudgeTest, UnbalanceFromPeaksWhenNoSampleOfGreatestDifference) {
    State().settings.MaxImbalanceFlag = true;
    // With the flag on but no sample of greatest difference, the unbalance falls back to the
    // peaks: 1000 / 3000 gives 33.
    results().LeftForceAtMaxDiff[1] = 0;
    results().RightForceAtMaxDiff[1] = 0;
    int16_t v = 0;
    JudgeBrake(1, 1, PhaseUnbalance, v, false);
    EXPECT_EQ(v, 33);
}

TEST_F(JudgeTest, DragAsPercentageOrForceInDisplayUnit) {
    results().LeftDrag[1] = 200;   // 200 / 7840 = 2.55 %
    results().RightDrag[1] = 250;  // 3.19 %
    // Both drag percentages round to 3 over the axle's 7840 N: 2.55 % left and 3.19 % right. Shown
    // as force, the value is still the percentage, but the pass compares the force in BrakeUnit,
    // matched without regard to case. 200 N is 20.0 daN, so it passes 20 and fails 19.9, while 200
    // in N fails 20.
    struct { bool asPercent; const char* unit; float limit; int side; int value; bool pass; } cases[] = {
        {true, "N", 3, 1, 3, true},     // at the limit
        {true, "N", 2, 1, 3, false},
        {true, "N", 3, 2, 3, true},
        {false, "DAN", 20, 1, 3, true},  // "20.0" daN
        {false, "dan", 19.9f, 1, 3, false},
        {false, "N", 20, 1, 3, false},   // 200 N
        {false, "KN", 0.2f, 1, 3, true}, // "0.200" kN
    };
    for (const auto& c : cases) {
        State().settings.FrictionEffDisplay = c.asPercent;
        State().settings.BrakeUnit = QString::fromLatin1(c.unit);
        set0().FrictionEfficiency[1] = c.limit;
        int16_t v = 0;
        EXPECT_EQ(JudgeBrake(1, c.side, PhaseDrag, v, false), c.pass) << c.unit << " " << c.limit;
        EXPECT_EQ(v, c.value);
    }
    int16_t untouched = 77;
    // Side 3 is neither wheel, so the judge fails and leaves the value as it was.
    EXPECT_FALSE(JudgeBrake(1, 3, PhaseDrag, untouched, false));
    EXPECT_EQ(untouched, 77);
}

TEST_F(JudgeTest, VehicleTotalsOverAxlesWithParkingBrakeFlags) {
    RollerResults& r = results();
    r.LeftBrakeForce[0] = 2;
    r.LeftWheelWeight[0] = 2;
    r.LeftBrakeForce[2] = 1500;
    r.RightBrakeForce[2] = 1000;
    r.LeftHandBrakeForce[2] = 900;
    r.LeftWheelWeight[2] = 300;
    r.RightWheelWeight[2] = 300;
    r.LeftBrakeLoad[2] = 250;
    r.RightBrakeLoad[2] = 250;
    r.LeftHandBrakeLoad[2] = 200;
    r.RightHandBrakeLoad[2] = 200;
    // Only axle 2 has its parking flag set, so the parking total takes axle 2's 900 + 800 = 1700 N
    // and skips axle 1's forces.
    State().results.AxleTestStates[2].HandBrake = true;  // axle 1's parking forces do not count
    BrakeStandard& b = set0();
    b.TotalEfficiency = 55;
    b.HandBrakeTotalEfficiency = 20;
    b.DynamicTotalEfficiency = 65;
    b.DynamicHandBrakeTotalEfficiency = 17;
    // Service total: 7500 / (1400 x 9.8) = 54.7 gives 55, and 55 passes. Parking: 1700 / 13720 =
    // 12.4 gives 12. Dynamic service divides by the 1200 kg of service loads: 63.8 gives 64 and
    // fails 65. Dynamic parking: 1700 / 9996 gives 17. Kind 2 counts the left side only: 4500 /
    // 6860 gives 66, and over the 600 kg of left loads it gives 77 and 29.
    struct { int kind, phase; bool dynamic; int value; bool pass; } cases[] = {
        {1, PhaseTotal, false, 55, true},       // 7500 N over 1400 kg
        {1, PhaseHandTotal, false, 12, false},  // 1700 N over 1400 kg
        {1, PhaseTotal, true, 64, false},       // over the service loads 1200 kg
        {1, PhaseHandTotal, true, 17, true},    // over the parking loads 1020 kg
        {2, PhaseTotal, false, 66, true},       // left forces 4500 N over left wheels 700 kg
        {2, PhaseTotal, true, 77, true},        // over the left service loads 600 kg
        {2, PhaseHandTotal, true, 29, true},    // 1700 N over the left service loads
    };
    for (const auto& c : cases) {
        kind(c.kind);
        int16_t v = 0;
        EXPECT_EQ(JudgeBrake(1, 0, c.phase, v, c.dynamic), c.pass) << c.kind << " " << c.phase << " " << c.dynamic;
        EXPECT_EQ(v, c.value) << c.kind << " " << c.phase << " " << c.dynamic;
    }
}

TEST_F(JudgeTest, PedalForceAndBrakeTimeAtTheirLimits) {
    set0().PedalForce[1] = 500;
    set0().BrakeTime[1] = 0.6f;
    // Pedal force and brake time pass at or below their limits. Neither phase writes the
    // out-value, so it keeps 42.
    struct { int pedal; float time; bool pedalPass, timePass; } cases[] = {
        {500, 0.6f, true, true}, {501, 0.7f, false, false}, {0, 0, true, true}};
    for (const auto& c : cases) {
        results().AxlePedalForce[1] = c.pedal;
        results().BrakeTime[1] = c.time;
        int16_t v = 42;
        EXPECT_EQ(JudgeBrake(1, 1, PhasePedalForce, v, false), c.pedalPass) << c.pedal;
        EXPECT_EQ(JudgeBrake(1, 1, PhaseBrakeTime, v, false), c.timePass) << c.time;
        EXPECT_EQ(v, 42);
    }
    int16_t v = 42;
    // Phase 10 is not a known phase, so the judge fails and the value is not touched.
    EXPECT_FALSE(JudgeBrake(1, 1, 10, v, false));
    EXPECT_EQ(v, 42);
}

TEST_F(JudgeTest, JudgementThatCannotBeMadeFailsAndIsLogged) {
    int16_t v = 7;
    // Asking for a set that is not loaded fails and logs the index. -1 falls back to set 0, so the
    // same judgement then passes.
    State().limits.BrakeStandardIndex = 4;  // only set 0 is loaded
    EXPECT_FALSE(JudgeBrake(1, 1, PhaseHandUnbalance, v, false));
    EXPECT_TRUE(dayLog().contains(QStringLiteral("brake standard 4 is not loaded")));

    State().limits.BrakeStandardIndex = -1;  // no choice reads as set 0
    EXPECT_TRUE(JudgeBrake(1, 1, PhaseHandUnbalance, v, false));

    // An axle of 10 or 0 fails, and the 10 is logged as outside 1..9.
    EXPECT_FALSE(JudgeBrake(10, 1, PhaseHandUnbalance, v, false));
    EXPECT_FALSE(JudgeBrake(0, 0, PhaseEfficiency, v, false));
    EXPECT_TRUE(dayLog().contains(QStringLiteral("axle 10 outside 1..9")));

    // a percentage beyond 16 bits: 1 kg under 100 kN
    results().LeftWheelWeight[1] = 1;
    results().RightWheelWeight[1] = 0;
    results().LeftBrakeForce[1] = 100000;
    v = 7;
    set0().BrakeEfficiency[1] = 0;
    EXPECT_FALSE(JudgeBrake(1, 0, PhaseEfficiency, v, false));
    EXPECT_EQ(v, 7);
    EXPECT_TRUE(dayLog().contains(QStringLiteral("does not fit 16 bits")));

    // A count of 12 is more than the 9 axles, so the total cannot be summed and fails.
    results().LeftBrakeForce[0] = 12;  // a count beyond the axle arrays
    EXPECT_FALSE(JudgeBrake(1, 0, PhaseTotal, v, false));
}

TEST(Imbalance, Formulas) {
    // Both formulas give |a - b| / larger x 100, rounded half to even: 1/200 = 0.5 gives 0 and
    // 3/200 = 1.5 gives 2. A larger force under 1 gives 100. Two zeros give -1 from CalcImbalance
    // but 0 from BrakeUnbalancePercent.
    struct { double a, b; int calc, brake; } cases[] = {
        {200, 199, 0, 0},     // 0.5 to the even 0
        {0, 0, -1, 0},
        {-5, 10, 100, 100},   // CalcImbalance counts -5 as 0
        {5000, 4000, 20, 20},
        {4000, 5000, 20, 20},
        {197, 200, 2, 2},     // 1.5 to the even 2
        {0.5, 0, 100, 100},   // the larger force under 1
        {0, 10, 100, 100},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CalcImbalance(c.a, c.b), c.calc) << c.a << " " << c.b;
        // Only CalcImbalance is checked with a negative force, which it treats as 0.
        if (c.a >= 0) {
            EXPECT_EQ(BrakeUnbalancePercent(c.a, c.b), c.brake) << c.a << " " << c.b;
        }
    }
}

TEST_F(ResultsTest, SideslipSpeedAndSuspensionPassAtTheirLimits) {
    Limits& l = State().limits;
    RollerResults& r = State().results.CurrentResults;
    l.SideslipMaxLimits[2] = 5;
    l.SideslipMinLimits[2] = -3;
    // Sideslip passes between its minimum and maximum, both ends included. Axles 0 and 10 are out
    // of range and fail.
    for (auto [v, pass] : {std::pair{5.0f, true}, {-3.0f, true}, {5.01f, false}, {-3.01f, false}, {0.0f, true}}) {
        r.AxleSideslip[2] = v;
        EXPECT_EQ(JudgeSideslip(2), pass) << v;
    }
    EXPECT_FALSE(JudgeSideslip(0));
    EXPECT_FALSE(JudgeSideslip(10));

    l.SpeedLowerLimit = 32.8f;
    l.SpeedUpperLimit = 40;
    l.SpeedLowerLimit3 = 66.7f;
    l.SpeedUpperLimit3 = 80;
    // Point 1 uses the plain speed limits and point 3 the limits ending in 3, both ends included.
    // Points 0 and 5 always fail.
    for (auto [point, v, pass] : {std::tuple{1, 32.8f, true}, {1, 40.0f, true}, {1, 40.1f, false}, {1, 32.7f, false},
                                  {3, 66.7f, true}, {3, 40.0f, false}, {5, 0.0f, false}, {0, 0.0f, false}}) {
        if (point >= 1 && point <= 4) r.SpeedPoint[size_t(point)] = v;
        EXPECT_EQ(JudgeSpeedPoint(point), pass) << point << " " << v;
    }

    l.SuspensionEfficiencyLimits[1] = 40;
    l.SuspensionUnbalanceLimits[1] = 15;
    r.SuspensionEff[1][1] = 40;
    r.SuspensionEff[1][2] = 39;
    r.SuspensionDiff[1] = 15;
    // Mode 1 passes when the side's efficiency is at or above the limit. Mode 2 passes when the
    // axle's difference is at or below its limit. Mode 3 and axle 3 fail.
    EXPECT_TRUE(JudgeSuspension(1, 1, 1));
    EXPECT_FALSE(JudgeSuspension(1, 2, 1));
    EXPECT_TRUE(JudgeSuspension(1, 0, 2));  // the side is not used for the difference
    r.SuspensionDiff[1] = 16;
    EXPECT_FALSE(JudgeSuspension(1, 2, 2));
    EXPECT_FALSE(JudgeSuspension(1, 1, 3));
    EXPECT_FALSE(JudgeSuspension(3, 1, 1));
}

TEST_F(ResultsTest, SuspensionGrades) {
    Limits& l = State().limits;
    l.SuspensionEfficiencyLimits[2] = 40;
    l.SuspensionUnbalanceLimits[2] = 15;
    // Mode 1 gives grade 3 at or above 40 x 1.2 = 48, grade 1 from the limit up to 47, and grade 2
    // below it. Mode 2 gives 3 at or below the limit of 15 and 2 above it. Mode 0 gives 0.
    l.SuspensionSubjectiveRate = 1.2f;  // good from 48
    struct { int value, mode, grade; } cases[] = {
        {48, 1, 3}, {47, 1, 1}, {40, 1, 1}, {39, 1, 2}, {15, 2, 3}, {16, 2, 2}, {15, 0, 0}};
    for (const auto& c : cases) EXPECT_EQ(SuspensionGrade(int16_t(c.value), 2, c.mode), c.grade) << c.value << " " << c.mode;
}

TEST_F(ResultsTest, JudgeItemReturnsOneForPass) {
    State().limits.SideslipMaxLimits[1] = 5;
    State().limits.SideslipMinLimits[1] = -5;
    int16_t v = 9;
    // JudgeItem turns a pass into 1 and a fail into 0. Item 1 judges sideslip and leaves the value
    // alone.
    EXPECT_EQ(JudgeItem(1, 1, 0, 0, v), 1);
    EXPECT_EQ(v, 9);
    State().results.CurrentResults.AxleSideslip[1] = 6;
    EXPECT_EQ(JudgeItem(1, 1, 0, 0, v), 0);
    // brake: the percentage comes back; an unweighed axle gives -1
    EXPECT_EQ(JudgeItem(2, 1, 0, PhaseEfficiency, v), 0);
    EXPECT_EQ(v, -1);
    // With no limits set, item 4 checks speed point 1 against 0..0, and a speed of 0 passes.
    EXPECT_EQ(JudgeItem(4, 0, 0, 1, v), 1);  // speed 0 within a window of 0..0
    v = 9;
    EXPECT_EQ(JudgeItem(5, 1, 1, 1, v), 0);
    EXPECT_EQ(v, 9);
}

}  // namespace
}  // namespace pellorin::test
