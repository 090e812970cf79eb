/*
 * Provides fake instrument judges with fixed pass windows and a fixture that fills settings,
 * limits and every result array, so each result writer has a full vehicle to write. The instrument
 * list points at the fixture's own judge members, so SetUp installs them and TearDown clears the
 * list before they are destroyed. Tests change single values on top of this state and must put
 * back any they break if they loop over cases.
 */
#pragma once
// One small vehicle for the result writers: a two-axle car with a parking brake on axle 2 that
// fails a few limits (axle 2 brake efficiency, axle 2 right drag, axle 2 pedal force, axle 2
// sideslip, axle 2 suspension), and instrument drivers that judge with fixed windows.
#include <cmath>

#include "LaneFixture.h"
#include "results/InstrumentJudge.h"

namespace pellorin::test {

struct FakeHeadlight : HeadlightJudge {
    // 1, 7 intensity at least 150; 2..6 offsets and ratios within +-12.
    bool HeadLight_If(int16_t item, double value) override {
        // Items outside 1 to 7 always fail.
        if (item == 1 || item == 7) return value >= 150;
        if (item >= 2 && item <= 6) return std::fabs(value) <= 12;
        return false;
    }
    // Returns values unscaled, so lamp values reach the writers exactly as stored.
    float ScaleValue(int16_t, float value) override { return value; }
};
// Each item has its own fixed window, and any item past 4 fails.
struct FakeExhaust : ExhaustJudge {
    bool ExGas_If(int16_t item, double v) override {
        switch (item) {
            case 0:
                return v <= 100;
            case 1:
                return v <= 0.5;
            case 2:
                return v >= 0.97 && v <= 1.03;
            case 3:
                return v <= 150;
            case 4:
                return v <= 1.0;
            default:
                return false;
        }
    }
};
struct FakeSmoke : SmokeJudge {
    bool Smoke_If(int16_t item, double v) override {
        // K passes up to 2.5 and N up to 40. Any other item fails.
        return item == 0 ? v <= 2.5 : item == 1 ? v <= 40 : false;
    }
};

class LaneVehicleTest : public LaneLinkTest {
protected:
    void SetUp() override {
        LaneLinkTest::SetUp();
        // The fourth slot stays empty. Tests may null a slot, as
        // FailedWriterLeavesTheFileNotComplete does, and must restore it.
        Instruments() = {&headlight_, &exhaust_, &smoke_, nullptr};
        Settings& s = State().settings;
        s.WithPedalMeter = 1;
        // Written back as the set speed of speedometer point 1.
        s.SpeedTestDot = 40;

        Limits& l = State().limits;
        // Only standard 0 is filled. Limits use axle indexes 1 to 9, and index 0 is unused.
        BrakeStandard& b = l.BrakeStandards.at(0);
        for (int a = 1; a <= 9; ++a) {
            b.BrakeEfficiency[a] = 60;
            b.BrakeUnbalance[a] = 20;
            b.HandBrakeEfficiency[a] = 20;
            b.HandBrakeUnbalance[a] = 30;
            b.FrictionEfficiency[a] = 100;
            b.PedalForce[a] = 700;
            l.SideslipMinLimits[a] = -5;
            l.SideslipMaxLimits[a] = 5;
        }
        b.TotalEfficiency = 50;
        b.HandBrakeTotalEfficiency = 20;
        l.SuspensionEfficiencyLimits = {0, 40, 40};
        l.SuspensionUnbalanceLimits = {0, 15, 15};
        l.SpeedLowerLimit = 32.8f;
        l.SpeedUpperLimit = 40;
        l.SoundMin = 0;
        l.SoundMax = 90;
        l.SmokeStandards.KLimit[0] = 2.5f;

        ResultState& r = State().results;
        RollerResults& c = r.CurrentResults;
        // Axle values sit at indexes 1 and 2. Axle 1 gives 6100 N on 1000 kg and passes the limit
        // of 60, while axle 2 gives 3900 N on 800 kg, about 50, and fails.
        c.LeftBrakeForce = {2, 3200, 2000};
        c.RightBrakeForce = {2, 2900, 1900};
        c.LeftHandBrakeForce = {1, 0, 900};
        c.RightHandBrakeForce = {1, 0, 800};
        c.LeftDrag = {0, 50, 40};
        // Axle 2's right drag of 120 is the failing drag. Pedal force 800 exceeds 700, and
        // sideslip -6 is outside -5 to 5.
        c.RightDrag = {0, 60, 120};
        c.AxlePedalForce = {0, 450, 800};
        c.LeftForceAtMaxDiff = {0, 3100, 1950};
        c.RightForceAtMaxDiff = {0, 2850, 1880};
        c.LeftWheelWeight = {2, 500, 400};
        c.RightWheelWeight = {2, 500, 400};
        c.AxleSideslip = {2, 2.5f, -6.0f};
        // Axle 2's efficiency of 38 is below 40 and its difference of 24 is above 15.
        c.SuspensionEff = {{{0, 0, 0}, {0, 55, 60}, {0, 38, 50}}};
        c.SuspensionDiff = {0, 8, 24};
        c.SuspensionLeftLoad = {0, 400, 380};
        c.SuspensionRightLoad = {0, 420, 390};
        c.SpeedPoint[1] = 38.5f;
        // Only axle 2 has a hand brake, so parking keys and the parking total (900 + 800) come
        // from it alone.
        r.AxleTestStates[2].HandBrake = true;
        r.CurrentVehicle.CarKind = 1;

        // Intensities are multiplied by this unit when written, so 153 becomes 15300.
        r.HeadlightVehicleInfo.IntensityUnit = 100;
        // Lamp 1's offsets -20 and 15 fall outside ±12. Lamp 2's 148 is below 150.
        r.LampResults[1] = {153, 5.0f, -10.0f, -20.0f, 15.0f, 700.0f, 0, 0, 0};
        r.LampResults[2] = {148, 4.0f, 8.0f, -6.0f, 3.0f, 690.0f, 0, 0, 0};
        // Method 3 makes the exhaust writer fill two key blocks, one from each data set.
        r.ExhaustVehicleInfo.TestMethod = 3;
        r.ExhaustData[2] = {80,   95,   0.30f,  0.42f,  1400, 1450, 20,  30,
                            0.5f, 1.5f, 1.018f, 1.026f, 82,   800,  800, 0};
        r.ExhaustData[3] = {120,  125,  0.8f,  1.4f,  1420, 1480, 25,   35,
                            0.3f, 0.9f, 0.99f, 1.01f, 85,   2500, 2500, 0};
        // Three of the six acceleration slots are used, so a count of 7 goes past them.
        r.SmokeVehicleInfo.AccelerationCount = 3;
        r.SmokeData.AccelK = {1.21f, 1.35f, 1.30f, 0, 0, 0};
        r.SmokeData.AccelN = {40.5f, 44.0f, 42.25f, 0, 0, 0};
        r.SmokeData.AccelEngineSpeed = {4100, 4150, 4080, 0, 0, 0};
        r.SmokeData.OilTemp = 78;
        r.SmokeData.K = 1.29f;
        r.SmokeData.N = 42.25f;
        r.SmokeData.EngineSpeed = 4110;
        r.SoundLevelResult = 88.5f;
    }
    void TearDown() override {
        // Empties the list so no pointer to a destroyed member stays in the shared instruments.
        Instruments() = {};
        LaneLinkTest::TearDown();
    }

    FakeHeadlight headlight_;
    FakeExhaust exhaust_;
    FakeSmoke smoke_;
};

}  // namespace pellorin::test
