#pragma once
// A program folder, the simulated clock and a simulated lane installed as the board, with the
// channel map wired as the lane and flat calibration tables that read the lane's sensors back in
// their units (brakes in N, loads in kg, pedal in N, sideslip in m/km), zeros at the unloaded
// sensors and SpeedFB 50 mm. Test executables that use it link pellorin_hardware.
#include <memory>

#include "common/SharedState.h"
#include "hardware/Board.h"
#include "hardware/Channels.h"
#include "hardware/ClsDEMO.h"
#include "hardware/SimulatedLane.h"
#include "hardware/TwoDirection.h"
#include "platform/Clock.h"
#include "support/TestEnvironment.h"

namespace pellorin::test {

inline CalibrationTable FlatTable(float factor) {
    CalibrationTable t;
    t.Count = 2;
    t.Points[1] = {100, factor};
    t.Points[2] = {4096, factor};
    return t;
}

class HardwareTest : public LaneTest {
protected:
    void SetUp() override {
        LaneTest::SetUp();
        ResetHardwareState();
        lane = std::make_unique<SimulatedLane>();
        InstallBoardRef(lane.get());
        InstallPedalMeterRef(lane.get());
        SimulatedLane::ToChannels(lane->wiring(), State().channels);
        auto& cal = State().calibration;
        for (auto* t : {&cal.LeftBrakeCofe, &cal.RightBrakeCofe, &cal.LeftRearBrakeCofe, &cal.RightRearBrakeCofe,
                        &cal.LeftMTBrakeCofe})
            *t = FlatTable(5);
        for (auto* t : {&cal.LeftWeightCofe, &cal.RightWeightCofe, &cal.LeftRearWeightCofe, &cal.RightRearWeightCofe,
                        &cal.LeftMTLoadCofe})
            *t = FlatTable(2);
        cal.PedalCofe = FlatTable(0.5f);
        cal.SideslipCofe = FlatTable(0.01f);
        cal.Sideslip2Cofe = FlatTable(0.01f);
        cal.BrakeCofeScale = {1, 1, 1, 1};
        cal.SpeedFB = 50;
        lane->setSpeedPulseMm(50);
        // Every sensor's zero where the lane's unloaded sensors sit.
        auto& z = Zeros();
        z = ChannelZeros{200, 200, 200, 200, 200, 100, 150, 150, 150, 150, 150, 2048, 2048};
    }
    void TearDown() override {
        InstallBoardRef(nullptr);
        InstallPedalMeterRef(nullptr);
        SetDemoData(nullptr);
        SetTwoDirectionDevice(nullptr);
        lane.reset();
        ResetHardwareState();
        LaneTest::TearDown();
    }
    SimulatedClock& clock() { return static_cast<SimulatedClock&>(TheClock()); }
    const SimulatedLane::Wiring& w() const { return lane->wiring(); }

    // A two-axle car: 520/500 kg and 410/400 kg wheels.
    static SimulatedLane::Vehicle Car() {
        SimulatedLane::Vehicle v;
        SimulatedLane::Axle a1{520, 500, 3600, 3400, 1500, 1450, 80, 2.4, 62, 58};
        SimulatedLane::Axle a2{410, 400, 2500, 2400, 1900, 1850, 70, -1.2, 55, 57};
        v.axles = {a1, a2};
        v.speedometerErrorPct = 5;
        return v;
    }

    std::unique_ptr<SimulatedLane> lane;
};

}  // namespace pellorin::test
