#pragma once
// The current vehicle, its results and the test flags.
//
// One instance of ResultState lives in the shared state (State().results). Axle arrays are indexed
// by axle number 1..9; element 0 holds a count where the field says so, otherwise it stays 0.
// Item arrays are indexed by item number 0..13.
#include <QChar>
#include <QDateTime>
#include <QImage>
#include <QString>
#include <QStringView>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

namespace pellorin {

constexpr int kMaxAxles = 9;
template <class T>
using PerAxle = std::array<T, kMaxAxles + 1>;

// Item numbers of the lane.
enum Item : int {
    Sideslip = 1, Brake = 2, Suspension = 3, Speedometer = 4, Headlight = 5, Exhaust = 6, Smoke = 7,
    Weight = 8, SoundLevel = 9, Plate = 12
};
constexpr int kItemCount = 14;
template <class T>
using PerItem = std::array<T, kItemCount>;

// How a brake measurement of an axle ended.
enum EndState : int16_t { EndNormal = 0, EndWheelLeft = 1, EndStopped = 2 };

// Roller and plate results of the current test. Forces are in the stored force unit (newtons,
// kgf when ForceUnitIsKgf), loads in kg, percentages whole numbers.
struct RollerResults {
    int32_t RecordNo = 0;  // database number of a reloaded test; 0 while a test runs
    // other names: ServiceBrakeLeft/Right, BrakeLeft/Right, LeftWheelBrakeForce, BrakeForceLeft
    PerAxle<int32_t> LeftBrakeForce{}, RightBrakeForce{};          // [0] = axles with brake results
    // other names: ParkingBrakeLeft/Right, HandBrakeLeft/Right, LeftParkingForce, ParkBrakeLeft
    PerAxle<int32_t> LeftHandBrakeForce{}, RightHandBrakeForce{};  // [0] = axles with a parking brake flagged
    PerAxle<int32_t> AxlePedalForce{};                             // capped at 999; other name PedalForce
    PerAxle<float> BrakeTime{};                                    // s, one decimal
    // other names: DragLeft/Right, LeftDragForce, LeftOvality_Drag, DragForceLeft
    PerAxle<int32_t> LeftDrag{}, RightDrag{};
    // [0] = weighed axles; motorcycle and tricycle: left = the whole axle, right not written
    PerAxle<int32_t> LeftWheelWeight{}, RightWheelWeight{};
    std::array<float, 5> SpeedPoint{};  // SpeedPoint1..4 = [1..4], km/h
    PerAxle<float> AxleSideslip{};      // m/km, signed; [0] = sideslip axle count; other name Sideslip
    // [axle 1..2][side 1 left, 2 right]; other name SuspensionEfficiency
    std::array<std::array<int16_t, 3>, 3> SuspensionEff{};
    std::array<int16_t, 3> SuspensionDiff{};  // [axle 1..2]; other names SuspensionDifference, SuspensionUnbalance
    // [axle 1..2]; other names SuspensionLeftWeight/RightWeight
    std::array<int32_t, 3> SuspensionLeftLoad{}, SuspensionRightLoad{};
    int16_t ForceUnitIsKgf = 0;             // 1 exactly when the brake unit is "KGF"
    PerAxle<int32_t> ManualAxleWeight{};    // typed axle load; <= 0 means none (test > 0 only)
    // other names: ServiceAtMaxDiffLeft, ImbalanceBrakeLeft, LeftForceAtMaxImbalance
    PerAxle<int32_t> LeftForceAtMaxDiff{}, RightForceAtMaxDiff{};
    // other names: ParkingAtMaxDiffLeft, ImbalanceHandBrakeLeft, LeftParkingAtMaxImbalance
    PerAxle<int32_t> LeftHandForceAtMaxDiff{}, RightHandForceAtMaxDiff{};
    // load at the service peak; other names ServiceLoadLeft, BrakeLoadLeft, LeftLoadAtBrakeMax, DynamicLoadLeft
    PerAxle<int32_t> LeftBrakeLoad{}, RightBrakeLoad{};
    // load at the parking peak; other names ParkingLoadLeft, HandBrakeLoadLeft, LeftLoadAtParkingMax
    PerAxle<int32_t> LeftHandBrakeLoad{}, RightHandBrakeLoad{};
    PerAxle<QString> BrakeNote;                      // "" after reset; other names AxleNote, AxleRemarks
    PerAxle<std::array<QString, 3>> WheelStopFlag;   // [axle][side 1..2] "1"/"0"; other name RollerStopFlags
    // EndState per axle; other names ParkingEndState, HandBrakeEndCodes, RightBrakeStopReason,
    // ParkBrakeStopReason, ParkingStopState / ServiceEndState, BrakeEndCodes, LeftBrakeStopReason
    PerAxle<int16_t> HandBrakeEndState{}, BrakeEndState{};

    int brakeAxleCount() const { return clampCount(LeftBrakeForce[0]); }
    int handBrakeAxleCount() const { return clampCount(LeftHandBrakeForce[0]); }
    int weighedAxleCount() const { return clampCount(LeftWheelWeight[0]); }
    int sideslipAxleCount() const;  // element 0 rounded half to even, 0..9

    static int clampCount(int32_t n) { return n < 0 ? 0 : (n > kMaxAxles ? kMaxAxles : int(n)); }
};

struct AxleTestState {
    bool Done = false;       // a brake measurement of the axle has been taken
    bool HandBrake = false;  // the axle has a parking brake to test
};

// Brake curves: element (axle 1..9, kind 0 service / 1 parking, column 1..4, sample 0..n).
// Columns: 1 left force, 2 right force, 3 left x, 4 right x. Row 0 of a written column holds the
// number of points in rows 1..count. Storage follows the curve file:
// index ((s*4 + (c-1))*2 + k)*9 + (a-1).
class BrakeCurveArray {
public:
    static constexpr int kStartBound = 5000;
    BrakeCurveArray() { resetTo(kStartBound); }
    double& at(int axle, int kind, int column, int sample);
    double at(int axle, int kind, int column, int sample) const;
    int sampleBound() const { return bound_; }
    void ensureSampleBound(int n);  // grow, keep content, never shrink
    void resetTo(int n);            // all zero
    void clear() { resetTo(bound_); }
    const std::vector<double>& raw() const { return data_; }
    std::vector<double>& raw() { return data_; }

private:
    static size_t index(int axle, int kind, int column, int sample);
    int bound_ = 0;
    std::vector<double> data_;
};

// Suspension curves: element (axle 1..2, column 1..4, sample 0..n); index ((s*4+(c-1))*2+(a-1)).
class SuspensionCurveArray {
public:
    static constexpr int kStartBound = 600;
    SuspensionCurveArray() { resetTo(kStartBound); }
    double& at(int axle, int column, int sample);
    double at(int axle, int column, int sample) const;
    int sampleBound() const { return bound_; }
    void ensureSampleBound(int n);
    void resetTo(int n);
    void clear() { resetTo(bound_); }
    const std::vector<double>& raw() const { return data_; }
    std::vector<double>& raw() { return data_; }

private:
    static size_t index(int axle, int column, int sample);
    int bound_ = 0;
    std::vector<double> data_;
};

// The tested-items string (CurrentVehicle.DeviceFlag): one "1"/"0" per item in kOrder.
class TestedItems {
public:
    static constexpr Item kOrder[9] = {Brake, Weight, Suspension, Sideslip, Speedometer,
                                       Headlight, Exhaust, Smoke, SoundLevel};
    static QString encode(const PerItem<bool>& flags);
    // A character other than "1", or a missing one, counts as not tested.
    static PerItem<bool> decode(QStringView text);
};

// TestOptionString: 13 one-character option codes, positions counted from 1.
class TestOptions {
public:
    enum Pos {
        TwoLamp = 1, Passenger, FarOnly, Fuel, ExhaustMethod, ExhaustStd, SmokeMethod, SmokeStd,
        OffsetUnit, AccelCount, ManualHeadlight, ManualExhaust, ManualSmoke
    };
    static constexpr int kLength = 13;
    TestOptions() : text_(kLength, QLatin1Char('0')) {}
    QChar at(Pos pos) const { return text_.at(int(pos) - 1); }
    void set(Pos pos, QChar c) { text_[int(pos) - 1] = c; }
    QString text() const { return text_; }
    // Pads with '0' or cuts to 13 characters.
    static TestOptions fromText(QStringView text);

private:
    QString text_;
};

// The vehicle under test.
struct VehicleRecord {
    QString TestNo;
    QString Custom_Name, Address, Company, Tel, Fax;
    QString Car_NO, Car_Type, Chassis_NO, Milleage;
    QDateTime Test_Date;
    QString Operator, Note;
    int16_t CarKind = 0;   // 0/1 four wheels or more, 2 motorcycle, 3 tricycle; read 0 as 1
    QString DeviceFlag;    // tested-items string (TestedItems)
    QImage Photo;          // null when there is none
    QString OilType, RegistDate, ComplateDate, LoadOrSeat, Examiner, NextCalibration;
    QString Maker, RegisterNo, UnitNo, EnginerNo;
    QString CarPlateColor;  // the list text, never the stored code; other name Extra2003008
    bool SingleRetest = false;
    QString TransportNo, SpareTestInfo;
    int16_t StoredAxleCount = 0;

    bool isMotorcycle() const { return CarKind == 2 || CarKind == 3; }  // two or three wheels
};

// One headlamp as the headlight driver measured it.
struct LampResult {
    int32_t FarIntensity = 0;  // reading / HeadlightCarInfo::IntensityUnit
    float FarVertical = 0, FarHorizontal = 0, NearVertical = 0, NearHorizontal = 0;
    float LampHeight = 0;       // cm
    int16_t OffsetIsAngle = 0;  // non-zero: offsets are angles; other names OffsetUnitFlag, OffsetsAreAngles
    int32_t Unused = 0;
    int32_t NearIntensity = 0;
};

// One exhaust-gas record: [1] method 1, [2] idle of methods 2 and 3, [3] high idle of method 3.
struct ExhaustModeResult {
    int HcMin = 0, HcMax = 0;
    float CoMin = 0, CoMax = 0;
    int Co2Min = 0, Co2Max = 0;
    int NoMin = 0, NoMax = 0;
    float O2Min = 0, O2Max = 0;
    float LambdaMin = 0, LambdaMax = 0;
    int OilTemp = 0;
    int EngineSpeedMin = 0, EngineSpeedMax = 0;  // both hold the latest reading
    float FinalCo = 0;                           // record 1 only
};

// The smoke result; slot k is acceleration k + 1.
struct SmokeResult {
    std::array<float, 6> AccelN{}, AccelK{};        // other names NReadings, KReadings
    std::array<int16_t, 6> AccelEngineSpeed{};      // other names EngineSpeedReadings, AccelSpeed
    int16_t OilTemp = 0;                            // -1 = not measured
    float K = 0, N = 0;
    int32_t EngineSpeed = 0;                        // mean
    float ReportedKLimit = 0, ReportedNLimit = 0;
};

struct HeadlightCarInfo {
    bool TwoLampSystem = false, PassengerCar = false, FarLightTest = false;  // FarLight
    int16_t LampHeight = 0;     // cm
    int16_t IntensityUnit = 1;  // divisor of readings; 0 reads as 1
    bool UpIsPositive = false, LeftIsPositive = false;
    int16_t intensityUnit() const { return IntensityUnit == 0 ? int16_t(1) : IntensityUnit; }
};

struct ExhaustCarInfo {
    int16_t StandardIndex = 0;  // 0..9 = standard n-1
    int32_t FuelType = 0;       // 0..3
    int32_t TestMethod = 1;     // 1..3
    int32_t Ignition = 0;       // 0 once, 1 twice
    int32_t Stroke = 0;         // 1 two-stroke
    int16_t RatedSpeed = 0, InitialSpeed = 0;
    int16_t SpeedEquip = 0;     // 0 clamp, 1 switch, 2 timed; other name RpmSignalSource
    bool OilTempTest = false, Warmup = false, HcLeakCheck = false;
    int16_t ProcessMethod = 0;
};

struct SmokeCarInfo {
    int16_t StandardIndex = 0;  // 0..9
    int32_t TestMethod = 0;     // 0..2
    int16_t AccelerationCount = 0;
    int16_t Trigger = 0;        // 0 input, 1 timed
    std::optional<float> ManualKLimit;  // K limit typed by the operator; judged instead of the standard's
};

// Everything of the current test that the stations, writers, screens and reports share.
struct ResultState {
    RollerResults CurrentResults;
    VehicleRecord CurrentVehicle;
    PerItem<bool> ItemDoneFlags{};    // the item has a result for the current vehicle
    PerItem<bool> ManualDataFlags{};  // the result was typed in (items 5, 6, 7)
    PerAxle<AxleTestState> AxleTestStates{};
    BrakeCurveArray BrakeCurves;
    SuspensionCurveArray SuspensionCurves;
    std::array<LampResult, 3> LampResults{};         // [1] left, [2] right
    std::array<ExhaustModeResult, 4> ExhaustData{};  // [1..3]
    SmokeResult SmokeData;
    float SoundLevelResult = 0;  // dB
    HeadlightCarInfo HeadlightVehicleInfo;
    ExhaustCarInfo ExhaustVehicleInfo;
    SmokeCarInfo SmokeVehicleInfo;
    TestOptions TestOptionString;
    PerItem<QString> LaneItemRequests;  // what the current order asks, per item
    PerItem<bool> TestItemSelected{};
    QString MTVehicleType;               // vehicle type of the test (multi-standard file name)

    int16_t TestAxleCount = 0;   // axles of the vehicle under test
    int16_t CurrentAxle = 0;     // axle the station is on
    bool WholeTestMode = false;  // the automatic whole-vehicle run
    int16_t SingleTestItem = 0;  // the item of a single-station test
    int32_t tLightMethod = 2;    // headlamps: 0 left only, 1 right only, 2 both

    // Test flags.
    bool AbortTest = false;       // the common abort flag
    bool TestBroken = false;      // the running test was broken off; cleared by the start screen
    bool TruckTestEnded = false;  // the roller-lane test screen has handed back
    bool StationExitPressed = false;

    QString LedResultText;
    std::array<QString, 7> LedInstrumentValues;  // [1..6]; other name LedResultValues

    // The order's request character; '\0' past the end.
    QChar laneRequestChar(Item item, int pos) const;
    void clearLaneRequests();
    // Clears the instrument records (exhaust, smoke, sound, lamps).
    void clearInstrumentResults();
};

// ---- inline members (the records are used by every library, so they need no .cpp) ----

inline int RollerResults::sideslipAxleCount() const {
    const double n = std::nearbyint(double(AxleSideslip[0]));  // halves to even
    return n < 0 ? 0 : (n > kMaxAxles ? kMaxAxles : int(n));
}

inline size_t BrakeCurveArray::index(int axle, int kind, int column, int sample) {
    return ((size_t(sample) * 4 + size_t(column - 1)) * 2 + size_t(kind)) * kMaxAxles + size_t(axle - 1);
}
inline double& BrakeCurveArray::at(int axle, int kind, int column, int sample) {
    return data_.at(index(axle, kind, column, sample));
}
inline double BrakeCurveArray::at(int axle, int kind, int column, int sample) const {
    return data_.at(index(axle, kind, column, sample));
}
inline void BrakeCurveArray::ensureSampleBound(int n) {
    if (n <= bound_) return;
    bound_ = n;
    data_.resize(size_t(n + 1) * 4 * 2 * kMaxAxles, 0.0);  // sample is the slowest index: content stays
}
inline void BrakeCurveArray::resetTo(int n) {
    bound_ = n < 0 ? 0 : n;
    data_.assign(size_t(bound_ + 1) * 4 * 2 * kMaxAxles, 0.0);
}

inline size_t SuspensionCurveArray::index(int axle, int column, int sample) {
    return (size_t(sample) * 4 + size_t(column - 1)) * 2 + size_t(axle - 1);
}
inline double& SuspensionCurveArray::at(int axle, int column, int sample) {
    return data_.at(index(axle, column, sample));
}
inline double SuspensionCurveArray::at(int axle, int column, int sample) const {
    return data_.at(index(axle, column, sample));
}
inline void SuspensionCurveArray::ensureSampleBound(int n) {
    if (n <= bound_) return;
    bound_ = n;
    data_.resize(size_t(n + 1) * 4 * 2, 0.0);
}
inline void SuspensionCurveArray::resetTo(int n) {
    bound_ = n < 0 ? 0 : n;
    data_.assign(size_t(bound_ + 1) * 4 * 2, 0.0);
}

inline QString TestedItems::encode(const PerItem<bool>& flags) {
    QString s;
    for (Item item : kOrder) s += flags[item] ? QLatin1Char('1') : QLatin1Char('0');
    return s;
}
inline PerItem<bool> TestedItems::decode(QStringView text) {
    PerItem<bool> flags{};
    for (int i = 0; i < 9; ++i) flags[kOrder[i]] = i < text.size() && text[i] == QLatin1Char('1');
    return flags;
}

inline TestOptions TestOptions::fromText(QStringView text) {
    TestOptions options;
    for (int i = 0; i < kLength && i < text.size(); ++i) options.text_[i] = text[i];
    return options;
}

inline QChar ResultState::laneRequestChar(Item item, int pos) const {
    const QString& s = LaneItemRequests[item];
    return pos >= 1 && pos <= s.size() ? s.at(pos - 1) : QChar();
}
inline void ResultState::clearLaneRequests() {
    for (QString& s : LaneItemRequests) s.clear();
}
inline void ResultState::clearInstrumentResults() {
    LampResults = {};
    ExhaustData = {};
    SmokeData = {};
    SoundLevelResult = 0;
}

// Clears the current results before a new test or a reload: CurrentResults, ItemDoneFlags 1..10,
// both LampResults. Items 0, 11..13, ManualDataFlags, AxleTestStates and the instrument records stay.
void ResetCurrentResults();
inline void ResetCurrentResults(ResultState& results) {
    results.CurrentResults = RollerResults{};
    for (Item item : {Brake, Exhaust, Headlight, Weight, Sideslip, Smoke, SoundLevel, Speedometer, Suspension})
        results.ItemDoneFlags[item] = false;
    results.ItemDoneFlags[10] = false;
    results.LampResults[1] = LampResult{};
    results.LampResults[2] = LampResult{};
}

// Resets section [State] of \TestData\TestProcess.ini for a new run. Always 0.
int ResetTestProcess();

}  // namespace pellorin
