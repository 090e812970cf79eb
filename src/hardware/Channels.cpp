/*
 * Board samples become calibrated brake forces, loads, sideslip, pedal force and roller speed:
 * each reading averages or picks raw samples, subtracts the stored zero and applies a calibration
 * table. HardwareState, made on first use, holds the zeros, the accumulated speed and distance
 * record and the roller pulse tracking. A state-reset hook registered with it clears all three.
 * ZeroAllChannels must run before readings mean anything, since every reading subtracts those
 * zeros. The output helpers switch motor and clamp outputs for fixed pulses and switch them off
 * again if the wait throws.
 */
#include "hardware/Channels.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "common/SharedState.h"
#include "common/Waits.h"
#include "hardware/Board.h"
#include "hardware/TwoDirection.h"
#include "platform/Clock.h"
#include "platform/Logs.h"
#include "platform/Numbers.h"

namespace pellorin {

namespace {

// Samples averaged per brake or zeroing reading; network boards (NetVer) take one sample for
// brakes.
constexpr int kBrakeSamples = 8;
constexpr int kWeightSamples = 8;
// Samples per channel in ReadFourBrakes, on either board kind.
constexpr int kPlateBrakeSamples = 5;
// Network weight readings take three samples 10 ms apart and keep the median.
constexpr int kNetVerWeightSamples = 3;
constexpr int kNetVerSampleGapMs = 10;

struct HardwareState {
    ChannelZeros zeros;
    SpeedDistance speed;
    // Per roller (1 left, 2 right): last level seen and when it last changed.
    std::array<int, 3> pulseLevel{{-1, -1, -1}};
    // Indexed by roller number, index 0 unused; a level of -1 means no reading yet, and times are
    // TheClock().nowMs() values.
    std::array<qint64, 3> pulseChanged{};
};

HardwareState& Hw() {
    static HardwareState state;
    // The hook is registered exactly once, on the first call, so the state can be reset whichever
    // code touches it first.
    static const bool hooked = (AddStateResetHook(&ResetHardwareState), true);
    (void)hooked;
    return state;
}

const Settings& S() { return State().settings; }
const ChannelMap& Ch() { return State().channels; }
const Calibration& Cal() { return State().calibration; }

// The mean of n samples as a whole raw value (halves to even).
int32_t MeanSamples(int32_t channel, int n) {
    // n is at least 1, so there is no division by zero; e.g. samples 10 and 11 give 10.5, kept as
    // 10.
    n = std::max(n, 1);
    double sum = 0;
    for (int i = 0; i < n; ++i) sum += Sampling_(channel);
    return int32_t(RoundHalfEven(sum / n));
}

// Negative values read 0; values are capped at the int32 maximum before the cast.
int32_t NonNegativeRound(double v) {
    const double r = RoundHalfEven(v);
    return r < 0 ? 0 : int32_t(std::min(r, 2147483647.0));
}

// Index 0 left front, 1 right front, 2 left rear, 3 right rear; the motorcycle channel uses 0.
float Scale(int i) { return Cal().BrakeCofeScale[size_t(i)]; }

int32_t BrakeForce(int32_t channel, const CalibrationTable& table, const int32_t& zero, float scale,
                   int32_t& raw) {
    // raw is written before ApplyCalibration reads zero.
    raw = MeanSamples(channel, S().NetVer ? 1 : kBrakeSamples);
    // zero is read after raw is written: a caller passing the zero value itself re-zeroes.
    return NonNegativeRound(double(ApplyCalibration(table, zero, raw, true)) * scale);
}

int32_t WeightRaw(int32_t channel) {
    if (!S().NetVer) return MeanSamples(channel, kWeightSamples);
    std::vector<int32_t> s;
    for (int i = 0; i < kNetVerWeightSamples; ++i) {
        if (i > 0) Delay(kNetVerSampleGapMs);
        s.push_back(Sampling_(channel));
    }
    std::sort(s.begin(), s.end());
    // The middle of three sorted samples: 5, 9, 7 sort to 5, 7, 9 and give 7.
    return s[1];
}

int32_t Load(const CalibrationTable& table, const int32_t& zero, int32_t raw) {
    return NonNegativeRound(ApplyCalibration(table, zero, raw, true));
}

// The shared abort flag lets a speed count end early.
bool Aborted() { return State().results.AbortTest; }

// Level changes of an input during at least kSpeedCountMs; elapsed gets the milliseconds.
// The simulated clock moves 1 ms per poll; the real one polls flat out, letting events run.
int CountLevelChanges(int32_t channel, double& elapsed) {
    Clock& clock = TheClock();
    const double start = clock.preciseMs();
    int last = IO_Input(channel);
    int changes = 0;
    double lastEvents = start;
    for (;;) {
        // On a normal exit elapsed is at least kSpeedCountMs; on abort it is shorter, so speeds
        // stay consistent.
        elapsed = clock.preciseMs() - start;
        if (elapsed >= kSpeedCountMs || Aborted()) break;
        const int level = IO_Input(channel);
        if (level != last) {
            ++changes;
            last = level;
        }
        if (clock.isSimulated()) {
            clock.wait(1, nullptr);
        } else if (clock.preciseMs() - lastEvents >= 5) {
            clock.wait(0, nullptr);
            lastEvents = clock.preciseMs();
        }
    }
    return changes;
}

}  // namespace

ChannelZeros& Zeros() { return Hw().zeros; }

void ResetHardwareState() { Hw() = HardwareState{}; }

// The factor is point 1's Cofe, interpolated toward point 2 only when Count >= 2, raw lies in
// [p1.Current, p2.Current), p2.Current is below 4095 and the two differ. Example: p1 (1000, 2.0),
// p2 (3000, 3.0), raw 2000, zero 100 give f 2.5 and 1900 × 2.5 = 4750. Above p2 the factor of p1
// still applies. The band test uses raw, not raw minus zero.
float ApplyCalibration(const CalibrationTable& table, int32_t zero, int32_t raw, bool asFloat) {
    const CalibrationPoint& p1 = table.point(1);
    const CalibrationPoint& p2 = table.point(2);
    double f = p1.Cofe;
    if (table.Count >= 2 && raw >= p1.Current && raw < p2.Current && p2.Current < 4095 &&
        p2.Current != p1.Current)
        f = p1.Cofe + (raw - p1.Current) / double(p2.Current - p1.Current) * (p2.Cofe - p1.Cofe);
    const double v = double(raw - zero) * f;
    return float(asFloat ? v : RoundHalfEven(v));
}

// Each brake reading uses its own channel, table, zero and scale factor.
int32_t ReadLeftBrakeForce(int32_t& raw) {
    return BrakeForce(Ch().LeftBrakeCH, Cal().LeftBrakeCofe, Zeros().ZeroLeftBrake, Scale(0), raw);
}
int32_t ReadRightBrakeForce(int32_t& raw) {
    return BrakeForce(Ch().RightBrakeCH, Cal().RightBrakeCofe, Zeros().ZeroRightBrake, Scale(1), raw);
}
int32_t ReadLeftRearBrakeForce(int32_t& raw) {
    return BrakeForce(Ch().LeftRearBrakeCH, Cal().LeftRearBrakeCofe, Zeros().ZeroLeftRearBrake, Scale(2), raw);
}
int32_t ReadRightRearBrakeForce(int32_t& raw) {
    return BrakeForce(Ch().RightRearBrakeCH, Cal().RightRearBrakeCofe, Zeros().ZeroRightRearBrake, Scale(3),
                      raw);
}
// The motorcycle roller uses the left motorcycle table and the left scale.
int32_t ReadMotorcycleBrakeForce(int32_t& raw) {
    return BrakeForce(Ch().MotorcycleBrakeCH, Cal().LeftMTBrakeCofe, Zeros().ZeroMotorcycleBrake, Scale(0),
                      raw);
}

// The raw values are dropped; only the forces are returned.
void ReadBrakePair(int32_t& left, int32_t& right) {
    int32_t rawLeft = 0, rawRight = 0;
    left = ReadLeftBrakeForce(rawLeft);
    right = ReadRightBrakeForce(rawRight);
}

// Unlike the single-brake readings, no scale factor is applied and the sample count is the same on
// either board kind.
void ReadFourBrakes(int32_t& frontLeft, int32_t& frontRight, int32_t& rearLeft, int32_t& rearRight) {
    auto one = [](int32_t channel, const CalibrationTable& table, int32_t zero) {
        return NonNegativeRound(ApplyCalibration(table, zero, MeanSamples(channel, kPlateBrakeSamples), true));
    };
    const auto& z = Zeros();
    frontLeft = one(Ch().LeftBrakeCH, Cal().LeftBrakeCofe, z.ZeroLeftBrake);
    frontRight = one(Ch().RightBrakeCH, Cal().RightBrakeCofe, z.ZeroRightBrake);
    rearLeft = one(Ch().LeftRearBrakeCH, Cal().LeftRearBrakeCofe, z.ZeroLeftRearBrake);
    rearRight = one(Ch().RightRearBrakeCH, Cal().RightRearBrakeCofe, z.ZeroRightRearBrake);
}

// which non-zero reads the left front channel's peak, 0 the motorcycle channel's; both use scale
// 0. The peak is the board's highest raw value since sampling last started.
int32_t GetLeftMaxBrake(int which) {
    const bool left = which != 0;
    const int32_t raw = ReadBrakeMaxADLR(left ? Ch().LeftBrakeCH : Ch().MotorcycleBrakeCH);
    const int32_t value = NonNegativeRound(
        double(ApplyCalibration(left ? Cal().LeftBrakeCofe : Cal().LeftMTBrakeCofe,
                                left ? Zeros().ZeroLeftBrake : Zeros().ZeroMotorcycleBrake, raw, true)) *
        Scale(0));
    WriteDayLog(QStringLiteral("GetLeftMaxBrake%1").arg(value));
    return value;
}

int32_t GetRightMaxBrake() {
    const int32_t raw = ReadBrakeMaxADLR(Ch().RightBrakeCH);
    // The right channel's own scale, as its live reading uses.
    const int32_t value = NonNegativeRound(
        double(ApplyCalibration(Cal().RightBrakeCofe, Zeros().ZeroRightBrake, raw, true)) * Scale(1));
    WriteDayLog(QStringLiteral("GetRightMaxBrake%1").arg(value));
    return value;
}

// The second argument is ignored; on network boards the median of three spaced samples is used.
int32_t ReadLeftWeight(int32_t& raw, int32_t) {
    raw = WeightRaw(Ch().LeftWeightCH);
    return Load(Cal().LeftWeightCofe, Zeros().ZeroLeftWeight, raw);
}
int32_t ReadRightWeight(int32_t& raw, int32_t) {
    raw = WeightRaw(Ch().RightWeightCH);
    return Load(Cal().RightWeightCofe, Zeros().ZeroRightWeight, raw);
}
// count samples are averaged, at least one.
int32_t ReadLeftWeightMean(int32_t& raw, int32_t count) {
    raw = MeanSamples(Ch().LeftWeightCH, count);
    return Load(Cal().LeftWeightCofe, Zeros().ZeroLeftWeight, raw);
}
int32_t ReadRightWeightMean(int32_t& raw, int32_t count) {
    raw = MeanSamples(Ch().RightWeightCH, count);
    return Load(Cal().RightWeightCofe, Zeros().ZeroRightWeight, raw);
}
int32_t ReadLeftRearWeight(int32_t& raw) {
    raw = MeanSamples(Ch().LeftRearWeightCH, kWeightSamples);
    return Load(Cal().LeftRearWeightCofe, Zeros().ZeroLeftRearWeight, raw);
}
int32_t ReadRightRearWeight(int32_t& raw) {
    raw = MeanSamples(Ch().RightRearWeightCH, kWeightSamples);
    return Load(Cal().RightRearWeightCofe, Zeros().ZeroRightRearWeight, raw);
}
int32_t ReadMotorcycleWeight(int32_t& raw) {
    raw = MeanSamples(Ch().MotorcycleWeightCH, kWeightSamples);
    return Load(Cal().LeftMTLoadCofe, Zeros().ZeroMotorcycleWeight, raw);
}

// The meter is used only with a port set, not "NONE" in any case, and WithPedalMeter non-zero;
// else the analog pedal channel. The calibrated value is rounded, and negatives read 0.
int32_t ReadPedalForce() {
    const QString port = S().PedalComPort.trimmed().toUpper();
    const bool meter = !port.isEmpty() && port != "NONE" && S().WithPedalMeter != 0;
    const int32_t raw = meter ? Pedal_ReadCom(S().PedalModel, -1) : Sampling_(Ch().PedalForceCH);
    const float v = ApplyCalibration(Cal().PedalCofe, Zeros().ZeroPedal, raw, false);
    return v < 0 ? 0 : int32_t(v);
}

float ReadSideslip(int32_t& raw) {
    raw = Sampling_(Ch().SideslipCH);
    float scale = S().SideslipScale;
    // A scale outside 0.5 to 1.0, or NaN, becomes 1.0; e.g. 0.4 gives 1.0, not 0.5.
    if (!(scale >= 0.5f && scale <= 1.0f)) scale = 1.0f;
    return ApplyCalibration(Cal().SideslipCofe, Zeros().ZeroSideslip, raw, true) * scale;
}

float ReadTricycleSideslip(int32_t& raw) {
    raw = Sampling_(Ch().TricycleSideslipCH);
    // The tricycle channel has no scale factor.
    return ApplyCalibration(Cal().Sideslip2Cofe, Zeros().ZeroTricycleSideslip, raw, true);
}

// With a network board that is not connected nothing is sampled and the zeros stay as they were.
bool ZeroAllChannels() {
    if (S().NetVer && !Connect_State()) {
        WriteDayLog(QStringLiteral("ZeroAllChannels skipped: board not connected"));
        return false;
    }
    const ChannelMap& c = Ch();
    ChannelZeros& z = Zeros();
    const std::array<std::pair<int, int32_t*>, 13> sensors = {{
        {c.LeftBrakeCH, &z.ZeroLeftBrake}, {c.RightBrakeCH, &z.ZeroRightBrake},
        {c.LeftRearBrakeCH, &z.ZeroLeftRearBrake}, {c.RightRearBrakeCH, &z.ZeroRightRearBrake},
        {c.MotorcycleBrakeCH, &z.ZeroMotorcycleBrake}, {c.PedalForceCH, &z.ZeroPedal},
        {c.LeftWeightCH, &z.ZeroLeftWeight}, {c.RightWeightCH, &z.ZeroRightWeight},
        {c.LeftRearWeightCH, &z.ZeroLeftRearWeight}, {c.RightRearWeightCH, &z.ZeroRightRearWeight},
        {c.MotorcycleWeightCH, &z.ZeroMotorcycleWeight}, {c.SideslipCH, &z.ZeroSideslip},
        {c.TricycleSideslipCH, &z.ZeroTricycleSideslip},
    }};
    std::array<int32_t, 13> previous{}, current{};
    bool steady = false;
    int round = 0;
    // Each round averages 8 samples per fitted channel; from round 2 it is steady when no channel
    // moved more than kZeroBand since the previous round.
    for (round = 1; round <= kZeroRounds && !steady; ++round) {
        for (size_t i = 0; i < sensors.size(); ++i)
            current[i] = sensors[i].first >= 0 ? MeanSamples(sensors[i].first, kBrakeSamples) : 0;
        if (round > 1) {
            steady = true;
            for (size_t i = 0; i < sensors.size(); ++i)
                if (std::abs(current[i] - previous[i]) > kZeroBand) steady = false;
        }
        previous = current;
    }
    // The loop counts one past the last round run: steady in round 3 leaves 4, corrected to 3;
    // never steady leaves kZeroRounds + 1.
    --round;
    for (size_t i = 0; i < sensors.size(); ++i)
        if (sensors[i].first >= 0) *sensors[i].second = current[i];
    // The two-direction device zeroes its own channels as well.
    if (S().TwoDirection && TwoDirectionDevice()) TwoDirectionDevice()->ZeroChannels();
    WriteDayLog(steady ? QStringLiteral("ZeroAllChannels steady after %1 rounds").arg(round)
                       : QStringLiteral("ZeroAllChannels not steady after %1 rounds").arg(round));
    return steady;
}

// Only rollers 1 and 2 are tracked; anything else returns 0.
double PositionInputSteadyTime(bool reset, int which) {
    if (which != 1 && which != 2) return 0;
    auto& hw = Hw();
    const size_t i = size_t(which);
    const qint64 now = TheClock().nowMs();
    const int level = IO_Input(which == 1 ? Ch().LeftRollerPulseCH : Ch().RightRollerPulseCH);
    // The first call or a reset starts the count at now, so it returns 0.
    if (reset || hw.pulseLevel[i] < 0) {
        hw.pulseChanged[i] = now;
    } else if (level != hw.pulseLevel[i]) {
        hw.pulseChanged[i] = now;
    }
    hw.pulseLevel[i] = level;
    // A change shows only when a poll sees it, so the time is accurate only if the caller polls
    // often.
    return double(now - hw.pulseChanged[i]);
}

float ReadRollerSpeed() {
    // A connected network board gives the speed in hundredths of km/h; otherwise edges are
    // counted.
    if (S().NetVer && Connect_State()) return float(GetSpeed(Ch().SpeedCH)) / 100.0f;
    double ms = 0;
    const int changes = CountLevelChanges(Ch().SpeedCH, ms);
    if (ms <= 0) return 0;
    // Two level changes make one pulse; e.g. 200 changes in 1000 ms with SpeedFB 50 give 100 × 50
    // / 1000 × 3.6 = 18.0.
    return float(RoundHalfEven(changes / 2.0 * Cal().SpeedFB / ms * 3.6, 1));
}

// Always counts edges, even on network boards, and adds this count's distance and time to the
// record until ResetSpeedDistance or a state reset; a copy is returned.
SpeedDistance ReadRollerSpeedDistance() {
    double ms = 0;
    const int changes = CountLevelChanges(Ch().SpeedCH, ms);
    auto& rec = Hw().speed;
    rec.speed = ms > 0 ? float(RoundHalfEven(changes / 2.0 * Cal().SpeedFB / ms * 3.6, 1)) : 0.0f;
    rec.distance += changes / 2.0 * Cal().SpeedFB / 1000.0;
    rec.time += ms / 1000.0;
    return rec;
}

void ResetSpeedDistance() { Hw().speed = SpeedDistance{}; }

// Below 1 km/h the text is "0"; e.g. 1234 gives "12.34".
QString GetBoardSpeed(int32_t channel) {
    const double kmh = GetSpeed(channel) / 100.0;
    if (kmh < 1) return QStringLiteral("0");
    return FormatPattern(kmh, QStringLiteral("0.00"));
}

// Sampling is stopped, then started again, which clears the held peaks; the call returns 200 ms
// later.
void RestartAutoSampling(bool firstOnly) {
    AutoSampling(0, 0);
    // With no second board, the first one still samples: the callers read its held peaks.
    if (!firstOnly && EnabledBoardTwo()) AutoSampling(-1, -1);
    else AutoSampling(-1, 0);
    Delay(200);
}

// The opposite output goes off before this one goes on; the pulse lasts 500 ms.
void PulseOutput(int32_t onChannel, int32_t offChannel) {
    Stop_Motor(offChannel);
    Start_Motor(onChannel);
    try {
        Delay(500);
    } catch (...) {
        Stop_Motor(onChannel);  // a wait that throws never leaves the output on
        throw;
    }
    Stop_Motor(onChannel);
}

// Clamp and unlock outputs go off first, then every release and lock output is pulsed together for
// 250 ms; with neither feature enabled nothing is pulsed.
void ReleaseClamps() {
    const ChannelMap& c = Ch();
    std::vector<int32_t> pulsed;
    if (S().MotorcycleLineEnable) {
        Stop_Motor(c.MotorcycleLineRearClampCh);
        Stop_Motor(c.MotorcycleLineFrontClampCh);
        Stop_Motor(c.MotorcycleLineRollerUnlockCh);
        pulsed = {c.MotorcycleLineRearReleaseCh, c.MotorcycleLineFrontReleaseCh, c.MotorcycleLineRollerLockCh};
    }
    if (S().WheelDeflectionEnable) {
        Stop_Motor(c.WheelDeflectionClampCh);
        pulsed.push_back(c.WheelDeflectionReleaseCh);
    }
    if (pulsed.empty()) return;
    for (int32_t ch : pulsed) Start_Motor(ch);
    try {
        Delay(250);
    } catch (...) {
        // A throwing wait switches every pulsed output off before the exception goes on.
        for (int32_t ch : pulsed) Stop_Motor(ch);
        throw;
    }
    for (int32_t ch : pulsed) Stop_Motor(ch);
}

// Mode 0 releases the meter.
void ReleasePedalMeter() { Pedal_ReadCom(S().PedalModel, 0); }

}  // namespace pellorin
