#pragma once
// The bench of a lane that vehicles enter from either end ([DEPARTMENT] "Two Direction"). Each
// driving direction has its own channels (driving in from the far end, the vehicle's left wheel
// runs on the bench's right roller) and its own calibration:
//   \Setup\TwoDirSetup.ini        [DIRECTION0], [DIRECTION1]: channels, 1-based (0 not wired);
//                                 [SCAN] "Scan Time" (s, 0 no limit); [SIDESLIP] "Stop Mode"
//                                 (0 analog, 1 digital, 2 either), "Trigger Factor" (1.2)
//   \Setup\TwoDirCalibration.ini  [LEFTBRAKE<d>], [RIGHTBRAKE<d>], [LEFTWEIGHT<d>],
//                                 [RIGHTWEIGHT<d>], [PEDAL<d>]: "Point<i> Current"/"Point<i> Cofe"
//                                 and "Scale" as in the calibration file; [SIDESLIP<d>]:
//                                 "Point<i> Current"/"Point<i> Value" (m/km), joined piecewise.
// Both files are read only.
#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "common/Calibration.h"

namespace pellorin {

class Cls_TwoDirection {
public:
    // Channels of one driving direction, 0-based (-1 not wired).
    struct DirectionChannels {
        int TriggerCH = -1;                        // input: a vehicle drives in from this end
        int LeftLimitCH = -1, RightLimitCH = -1;   // inputs: wheel in the brake bench
        int LeftBrakeCH = -1, RightBrakeCH = -1;   // analog
        int LeftWeightCH = -1, RightWeightCH = -1; // analog
        int SideslipCH = -1, PedalCH = -1;         // analog
        int LeftMotorCH = -1, RightMotorCH = -1, MotorDeltaCH = -1, MotorReverseCH = -1;  // outputs
        int LeftReverseCH = -1, RightReverseCH = -1;                                      // outputs
        int SideslipStopAnalogCH = -1;             // analog stop trigger
        int SideslipStopInputCH = -1;              // digital stop trigger
    };
    struct SlipPoint {
        double raw = 0;
        double value = 0;
    };
    struct DirectionCalibration {
        CalibrationTable LeftBrake, RightBrake, LeftWeight, RightWeight, Pedal;
        float LeftBrakeScale = 1, RightBrakeScale = 1;
        std::vector<SlipPoint> Sideslip;  // ascending raw
    };

    // Reads both files; false (and a day-log line) when the setup file is missing.
    bool Init();
    // [TESTORDER_REVERSE] of \setup\setup.ini into State().settings.TestOrderReverse.
    void ReadOrderREV();

    // Waits, letting events run, for a vehicle to drive in: 0 normal, 1 reverse (both stored as
    // the current direction); 9 when a trigger is already on as the scan begins; 2 when no
    // vehicle came within "Scan Time". ExitScanDirection ends it with the current direction.
    // Raises Error119 when the test is aborted.
    int ScanDirection();
    void ExitScanDirection() { exitScan_ = true; }
    // The operator's choice (0 normal, 1 reverse).
    void DrivingDirection(int direction);
    int drivingDirection() const { return direction_; }

    // Baselines of both directions' analog sideslip stop triggers.
    void InitSideslipTriggerSampling();
    // True when the current direction's stop trigger fires; a trigger that is not wired for the
    // stop mode shows a message and gives false.
    bool ScanSideslipStopTrigger();
    // Both brake limit switches of the current direction are on.
    bool BrakeBenchState();

    // Role outputs of the current direction: 0 left motor, 1 right motor, 2 motor delta,
    // 3 motor reverse, 4 left roller reverse, 5 right roller reverse; other roles do nothing.
    void StartMotor(int role);
    void StopMotor(int role);

    // Readings of the current direction (raw back through the argument), never below 0.
    int32_t Left_Brake(int32_t& raw);
    int32_t Right_Brake(int32_t& raw);
    int32_t LeftLoad(int32_t& raw);
    int32_t RightLoad(int32_t& raw);
    int32_t PedalForce();
    // Signed sideslip in m/km through the direction's piecewise table, 2 decimals.
    float Sideslip(int32_t& raw);
    // The present raw readings of the direction's analog sensors become their zeros.
    void ZeroChannels();

    const DirectionChannels& channels(int direction) const { return channels_[size_t(direction & 1)]; }
    const DirectionCalibration& calibration(int direction) const { return cal_[size_t(direction & 1)]; }
    int stopMode() const { return stopMode_; }
    // Piecewise-linear through the points, extended along the end segments; 0 with no points.
    static double Piecewise(const std::vector<SlipPoint>& points, double raw);

private:
    const DirectionChannels& cur() const { return channels_[size_t(direction_ & 1)]; }
    const DirectionCalibration& curCal() const { return cal_[size_t(direction_ & 1)]; }
    int roleOutput(int role) const;
    int32_t zeroOf(int channel) const;

    std::array<DirectionChannels, 2> channels_{};
    std::array<DirectionCalibration, 2> cal_{};
    std::array<int32_t, 2> stopBaseline_{};
    std::vector<std::pair<int, int32_t>> zeros_;
    int direction_ = 0;
    bool exitScan_ = false;
    int scanTimeS_ = 0;
    int stopMode_ = 0;
    double triggerFactor_ = 1.2;
};

// The two-direction bench of the running program; null when the lane has none.
Cls_TwoDirection* TwoDirectionDevice();
void SetTwoDirectionDevice(std::unique_ptr<Cls_TwoDirection> device);

}  // namespace pellorin
