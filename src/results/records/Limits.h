#pragma once
// The limits of the standards (\Setup\standard.ini), as the judgement reads them.
// Loaded whole at start-up by the settings loader; LoadStandardFile (common/StandardFile.h)
// reloads a part of them from a vehicle type's file.
#include "results/records/Records.h"

#include <QString>
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

namespace pellorin {

// One named set of brake limits, section [BRAKE<k>]; per-axle fields by axle 1..9.
struct BrakeStandard {
    QString Label;  // "Label String"; other name LabelString
    PerAxle<uint8_t> BrakeEfficiency{};             // "Brake Efficiency Axle n", %
    PerAxle<uint8_t> BrakeUnbalance{};              // "Brake Unblance Axle n", %; other name BrakeUnblance
    PerAxle<uint8_t> HandBrakeEfficiency{};         // "HandBrake Efficiency Axle n", %
    PerAxle<uint8_t> HandBrakeUnbalance{};          // "HandBrake Unblance Axle n", %; other name HandBrakeUnblance
    PerAxle<uint8_t> DynamicBrakeEfficiency{};      // "Dynamic Brake Efficiency Axle n", %
    PerAxle<uint8_t> DynamicHandBrakeEfficiency{};  // "Dynamic HandBrake Efficiency Axle n", %
    // "Friction Efficiency Axle n": % of the load with FrictionEffDisplay, else a force in the display unit
    PerAxle<float> FrictionEfficiency{};
    PerAxle<int16_t> PedalForce{};  // "Pedal Force Axle n"; other name PedalForceLimit
    PerAxle<float> BrakeTime{};     // "Brake time Axle n", s; other name BrakeTimeLimit
    uint8_t UnbalanceOther = 0;              // "Brake Unblance Other"; other name BrakeUnblanceOther
    uint8_t UnbalanceJudgeOfEfficiency = 0;  // "Brake Unblance Judge Of Eff"; other name BrakeUnblanceJudgeOfEff
    uint8_t TotalEfficiency = 0;             // "Brake Total Efficiency"; other name BrakeTotalEfficiency
    uint8_t HandBrakeTotalEfficiency = 0;    // "Handbrake Total Efficiency"; other name HandbrakeTotalEfficiency
    uint8_t DynamicTotalEfficiency = 0;      // "Dynamic Brake Total Efficiency"
    uint8_t DynamicHandBrakeTotalEfficiency = 0;  // "Dynamic Handbrake Total Efficiency"
    float SubjectiveRate = 0;                // "Subjective Rate"
};

// [HEADLIGHT] of standard.ini, plus DisplayRatio, OffsetUnit and DistanceOfTest of setup.ini.
struct HeadlightStandard {
    int16_t TwoLampLightIntensity = 0, FourLampLightIntensity = 0;  // units of 100 cd
    float PassengerFarLightUpward = 0, PassengerFarLightDownward = 0;
    float OtherVehicleFarLightUpward = 0, OtherVehicleFarLightDownward = 0;
    float PassengerNearLightUpward = 0, PassengerNearLightDownward = 0;
    float OtherVehicleNearLightUpward = 0, OtherVehicleNearLightDownward = 0;
    int16_t LeftFarLightOffsetOfLeft = 0, RightFarLightOffsetOfLeft = 0;
    int16_t LeftFarLightOffsetOfRight = 0, RightFarLightOffsetOfRight = 0;
    int16_t NearLightOffsetOfLeft = 0, NearLightOffsetOfRight = 0;
    uint8_t DisplayRatio = 0;    // setup.ini [HEADLIGHT] "Display Ratio"
    uint8_t OffsetUnit = 0;      // setup.ini [HEADLIGHT] "Offset Unit"
    int16_t DistanceOfTest = 0;  // setup.ini [HEADLIGHT] "Distance of test"
    float SubjectiveRate = 0;
};

// [EXHAUST]: entry n-1 holds standard n (1..10); entry 10 is never loaded.
struct ExhaustStandard {
    std::array<QString, 11> Name;  // other name StandardNames
    std::array<int16_t, 11> IdleHc{}, HighIdleHc{};  // ppm
    std::array<float, 11> IdleCo{}, HighIdleCo{};    // %
    float RambdaUpper = 0, RambdaLower = 0;          // lambda window
    float SubjectiveRate = 0;
};

// [SMOKE]: entry n-1 holds standard n (1..10); OnlyK from setup.ini [SMOKE] "Only K".
struct SmokeStandard {
    std::array<QString, 11> Name;
    std::array<float, 11> NLimit{}, KLimit{};  // % and 1/m
    uint8_t OnlyK = 0;
    float SubjectiveRate = 0;
};

struct Limits {
    std::vector<BrakeStandard> BrakeStandards = std::vector<BrakeStandard>(1);  // 1, or 11 with "Mulit Standard"
    int16_t BrakeStandardIndex = 0;  // the set chosen for the vehicle; -1 reads as 0

    // By axle 1..9, element 0 unused; other names SideslipMaxLimit, SideslipMaxValue(Axle)
    PerAxle<float> SideslipMaxLimits{}, SideslipMinLimits{};
    float SideslipSubjectiveRate = 0;
    // [axle 1..2]; other names SuspensionEffLimit, SuspensionEfficiencyLimit, SuspensionUnbalanceLimit
    std::array<uint8_t, 3> SuspensionEfficiencyLimits{}, SuspensionUnbalanceLimits{};
    float SuspensionSubjectiveRate = 0;
    float SpeedUpperLimit = 0, SpeedLowerLimit = 0, SpeedUpperLimit2 = 0, SpeedLowerLimit2 = 0;
    float SpeedUpperLimit3 = 0, SpeedLowerLimit3 = 0, SpeedUpperLimit4 = 0, SpeedLowerLimit4 = 0;
    float SpeedSubjectiveRate = 0;
    HeadlightStandard HeadlightLimits;
    ExhaustStandard ExhaustStandards;
    SmokeStandard SmokeStandards;
    float SoundMax = 0, SoundMin = 0;  // dB

    // The brake set the judgement reads: BrakeStandardIndex, -1 read as 0; nullptr when the index
    // names no loaded set.
    const BrakeStandard* chosenBrakeStandard() const {
        const int i = BrakeStandardIndex < 0 ? 0 : BrakeStandardIndex;
        return i < int(BrakeStandards.size()) ? &BrakeStandards[size_t(i)] : nullptr;
    }
    float sideslipMax(int axle) const { return SideslipMaxLimits.at(size_t(axle)); }
    float sideslipMin(int axle) const { return SideslipMinLimits.at(size_t(axle)); }
    // (lower, upper) of speedometer points 1..4; (0, 0) for any other point.
    std::pair<float, float> speedWindow(int point) const {
        switch (point) {
        case 1: return {SpeedLowerLimit, SpeedUpperLimit};
        case 2: return {SpeedLowerLimit2, SpeedUpperLimit2};
        case 3: return {SpeedLowerLimit3, SpeedUpperLimit3};
        case 4: return {SpeedLowerLimit4, SpeedUpperLimit4};
        default: return {0.0f, 0.0f};
        }
    }
};

}  // namespace pellorin
