#pragma once
// Calibration points and factors per sensor (\calibrator\cofe.ini), loaded by Cls_Init::Get_Cofe.
// The zero values of the channels belong to the hardware layer.
#include <array>
#include <cstddef>

namespace pellorin {

struct CalibrationPoint {
    float Current = 0;  // raw AD value, "Point<i> Current"
    float Cofe = 0;     // factor, "Point<i> Cofe"
};

// Points 1..Count of one sensor; element 0 is unused.
struct CalibrationTable {
    int Count = 0;
    std::array<CalibrationPoint, 11> Points{};
    const CalibrationPoint& point(int i) const { return Points[static_cast<std::size_t>(i)]; }
};

// [COMPENSATION]: six brake factors the test screen applies.
struct BrakeCompensation {
    float LeftFrontBrake = 0;   // "Left Front Brake"
    float RightFrontBrake = 0;  // "Right Front Brake"
    float LeftRearBrake = 0;    // "Left Rear Brake"
    float RightRearBrake = 0;   // "Right Rear Brake"
    float LeftHandBrake = 0;    // "Left HandBrake"
    float RightHandBrake = 0;   // "Right HandBrake", or "Right HnadBrake" when that is missing/blank
    // "Left Front Brake" was present and not blank: the test screen stops before any run without it.
    bool Present = false;
};

struct Calibration {
    // 10 points
    CalibrationTable LeftBrakeCofe, RightBrakeCofe, LeftRearBrakeCofe, RightRearBrakeCofe;
    CalibrationTable PedalCofe, LeftMTBrakeCofe, LeftMTLoadCofe;
    // 9 points
    CalibrationTable LeftWeightCofe, RightWeightCofe, LeftRearWeightCofe, RightRearWeightCofe;
    CalibrationTable SideslipCofe, Sideslip2Cofe;
    // "Scale" of [LEFTBRAKE], [RIGHTBRAKE], [LEFTREARBRAKE], [RIGHTREARBRAKE]; element 0 also
    // scales the motorcycle brake.
    std::array<float, 4> BrakeCofeScale{};
    float SpeedFB = 0;  // [SPEED] "Speed FB": mm of roller circumference per pulse
    BrakeCompensation Compensation;
};

}  // namespace pellorin
