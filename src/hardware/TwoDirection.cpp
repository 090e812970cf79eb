/*
 * Runs a test lane that a vehicle can enter from either end. Init reads two sets of wiring
 * (DIRECTION0 and DIRECTION1) from the setup INI and two sets of calibration tables from the
 * calibration INI. ScanDirection waits for one end's trigger input and records it in direction_;
 * DrivingDirection also sets direction_. After that, the readers and motor calls go through cur()
 * and curCal(). Until ZeroChannels runs, zeroOf gives 0 for every channel. Until
 * InitSideslipTriggerSampling runs, the sideslip stop test has no baseline. The device sits in a
 * single static slot, which a state reset empties.
 */
#include "hardware/TwoDirection.h"

#include <algorithm>
#include <cmath>

#include "common/Messages.h"
#include "common/SharedState.h"
#include "common/Waits.h"
#include "hardware/Board.h"
#include "hardware/Channels.h"
#include "platform/AppPath.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "platform/IniFile.h"
#include "platform/Logs.h"
#include "platform/Numbers.h"

namespace pellorin {

namespace {
const QString kSetupFile = QStringLiteral("\\Setup\\TwoDirSetup.ini");
const QString kCalibrationFile = QStringLiteral("\\Setup\\TwoDirCalibration.ini");
const QString kMainSetup = QStringLiteral("\\setup\\setup.ini");
constexpr int kScanPollMs = 20;
constexpr int kMaxPoints = 10;

// The first call creates the slot and registers the reset hook exactly once. Every later reset
// drops the device through SetTwoDirectionDevice(nullptr).
std::unique_ptr<Cls_TwoDirection>& Slot() {
    static std::unique_ptr<Cls_TwoDirection> device;
    static const bool hooked = (AddStateResetHook([] { SetTwoDirectionDevice(nullptr); }), true);
    (void)hooked;
    return device;
}

// A 1-based channel key; 0, empty or not a number is "not wired".
int ChannelKey(const QString& section, const char* key) {
    bool ok = false;
    const int v = ReadIni(section, QString::fromLatin1(key), 10, kSetupFile).trimmed().toInt(&ok);
    // INI keys are 1-based and board channels 0-based, so "Trigger CH=3" gives channel 2. A value
    // of 0, a negative value or text gives -1.
    return ok && v > 0 ? v - 1 : -1;
}

// Reading stops at the first point whose current or factor is blank, so a gap ends the table.
// Points fill indices 1..Count and index 0 is never written. Count stays 0 when Point1 is missing.
CalibrationTable ReadTable(const QString& section) {
    CalibrationTable t;
    for (int i = 1; i <= kMaxPoints; ++i) {
        const QString cur = ReadIni(section, QStringLiteral("Point%1 Current").arg(i), 16, kCalibrationFile);
        const QString cofe = ReadIni(section, QStringLiteral("Point%1 Cofe").arg(i), 16, kCalibrationFile);
        if (cur.trimmed().isEmpty() || cofe.trimmed().isEmpty()) break;
        t.Points[size_t(i)].Current = float(Val(cur));
        t.Points[size_t(i)].Cofe = float(Val(cofe));
        t.Count = i;
    }
    return t;
}

// A blank Scale means 1, so that brake force passes through unscaled.
float ReadScale(const QString& section) {
    const QString s = ReadIni(section, QStringLiteral("Scale"), 6, kCalibrationFile).trimmed();
    return s.isEmpty() ? 1.0f : float(Val(s));
}

// Rounds half to even, then clamps at 0. For example, 2.5 becomes 2, 3.5 becomes 4, and -3 becomes
// 0.
int32_t NonNegative(double v) {
    const double r = RoundHalfEven(v);
    return r < 0 ? 0 : int32_t(r);
}
}  // namespace

bool Cls_TwoDirection::Init() {
    // When the setup file is missing, nothing is read and the channel and calibration members keep
    // their previous values.
    if (!FileExists(AppFile(kSetupFile))) {
        WriteDayLog(QStringLiteral("Two-direction bench: %1 missing").arg(kSetupFile));
        return false;
    }
    for (int d = 0; d < 2; ++d) {
        const QString sec = QStringLiteral("DIRECTION%1").arg(d);
        DirectionChannels& c = channels_[size_t(d)];
        c.TriggerCH = ChannelKey(sec, "Trigger CH");
        c.LeftLimitCH = ChannelKey(sec, "Left Limit CH");
        c.RightLimitCH = ChannelKey(sec, "Right Limit CH");
        c.LeftBrakeCH = ChannelKey(sec, "Left Brake CH");
        c.RightBrakeCH = ChannelKey(sec, "Right Brake CH");
        c.LeftWeightCH = ChannelKey(sec, "Left Weight CH");
        c.RightWeightCH = ChannelKey(sec, "Right Weight CH");
        c.SideslipCH = ChannelKey(sec, "Sideslip CH");
        c.PedalCH = ChannelKey(sec, "Pedal CH");
        c.LeftMotorCH = ChannelKey(sec, "Left Motor CH");
        c.RightMotorCH = ChannelKey(sec, "Right Motor CH");
        c.MotorDeltaCH = ChannelKey(sec, "Motor Delta CH");
        c.MotorReverseCH = ChannelKey(sec, "Motor Reverse CH");
        c.LeftReverseCH = ChannelKey(sec, "Left Reverse CH");
        c.RightReverseCH = ChannelKey(sec, "Right Reverse CH");
        c.SideslipStopAnalogCH = ChannelKey(sec, "Sideslip Stop Analog CH");
        c.SideslipStopInputCH = ChannelKey(sec, "Sideslip Stop Input CH");

        DirectionCalibration& k = cal_[size_t(d)];
        k.LeftBrake = ReadTable(QStringLiteral("LEFTBRAKE%1").arg(d));
        k.RightBrake = ReadTable(QStringLiteral("RIGHTBRAKE%1").arg(d));
        k.LeftWeight = ReadTable(QStringLiteral("LEFTWEIGHT%1").arg(d));
        k.RightWeight = ReadTable(QStringLiteral("RIGHTWEIGHT%1").arg(d));
        k.Pedal = ReadTable(QStringLiteral("PEDAL%1").arg(d));
        k.LeftBrakeScale = ReadScale(QStringLiteral("LEFTBRAKE%1").arg(d));
        k.RightBrakeScale = ReadScale(QStringLiteral("RIGHTBRAKE%1").arg(d));
        // Unlike the other tables, sideslip points pair a raw reading with a value. They are
        // sorted by raw because Piecewise walks them in ascending order.
        k.Sideslip.clear();
        const QString slip = QStringLiteral("SIDESLIP%1").arg(d);
        for (int i = 1; i <= kMaxPoints; ++i) {
            const QString cur = ReadIni(slip, QStringLiteral("Point%1 Current").arg(i), 16, kCalibrationFile);
            const QString val = ReadIni(slip, QStringLiteral("Point%1 Value").arg(i), 16, kCalibrationFile);
            if (cur.trimmed().isEmpty() || val.trimmed().isEmpty()) break;
            k.Sideslip.push_back({Val(cur), Val(val)});
        }
        std::sort(k.Sideslip.begin(), k.Sideslip.end(),
                  [](const SlipPoint& a, const SlipPoint& b) { return a.raw < b.raw; });
    }
    // A negative Scan Time becomes 0, which makes ScanDirection wait with no timeout. Stop Mode is
    // clamped to 0..2: 0 means analog, 1 means digital input, 2 means either. A blank or
    // non-positive trigger factor falls back to 1.2.
    scanTimeS_ = std::max(0, ReadIni("SCAN", "Scan Time", 10, kSetupFile).trimmed().toInt());
    stopMode_ = std::clamp(ReadIni("SIDESLIP", "Stop Mode", 10, kSetupFile).trimmed().toInt(), 0, 2);
    const QString factor = ReadIni("SIDESLIP", "Trigger Factor", 10, kSetupFile).trimmed();
    triggerFactor_ = factor.isEmpty() || Val(factor) <= 0 ? 1.2 : Val(factor);
    return true;
}

void Cls_TwoDirection::ReadOrderREV() {
    QStringList order;
    const int count = ReadIni("TESTORDER_REVERSE", "Count", 10, kMainSetup).trimmed().toInt();
    // The stored list always starts with the count, followed by O1..On. With no count, or a count
    // below 1, the list is just "0".
    if (count < 1) {
        order << QStringLiteral("0");
    } else {
        order << QString::number(count);
        for (int i = 1; i <= count; ++i)
            order << ReadIni("TESTORDER_REVERSE", QStringLiteral("O%1").arg(i), 30, kMainSetup).trimmed();
    }
    State().settings.TestOrderReverse = order;
}

int Cls_TwoDirection::ScanDirection() {
    exitScan_ = false;
    const int t0 = IO_Input(channels_[0].TriggerCH), t1 = IO_Input(channels_[1].TriggerCH);
    // The return codes are: 9 when a trigger is already on at entry, 0 or 1 for the end whose
    // trigger came on, 2 on timeout, and the unchanged direction_ when exitScan_ becomes true
    // during the wait.
    if (t0 || t1) return 9;  // a trigger that is on before any vehicle moved: a faulty switch
    const qint64 start = TheClock().nowMs();
    for (;;) {
        CheckAbort();
        if (exitScan_) return direction_;
        // Triggers are polled every 20 ms. If both come on within one poll, end 0 wins. With Scan
        // Time 30, code 2 comes once 30000 ms of clock time have passed.
        if (IO_Input(channels_[0].TriggerCH)) return direction_ = 0;
        if (IO_Input(channels_[1].TriggerCH)) return direction_ = 1;
        if (scanTimeS_ > 0 && TheClock().nowMs() - start >= qint64(scanTimeS_) * 1000) return 2;
        Delay(kScanPollMs);
    }
}

void Cls_TwoDirection::DrivingDirection(int direction) {
    // Any value other than 1 is taken as direction 0.
    const int next = direction == 1 ? 1 : 0;
    // The outputs of the end the lane drove from must not stay on under the other end's wiring.
    if (next != direction_) {
        // cur() is read here, before direction_ changes, so the outputs stopped belong to the end
        // being left. Only outputs that read back as on get Stop_Motor.
        const DirectionChannels& c = cur();
        for (int ch : {c.LeftMotorCH, c.RightMotorCH, c.MotorDeltaCH, c.MotorReverseCH, c.LeftReverseCH,
                       c.RightReverseCH})
            if (ch >= 0 && ReadDO(ch)) Stop_Motor(ch);
    }
    direction_ = next;
}

void Cls_TwoDirection::InitSideslipTriggerSampling() {
    // The baseline is one raw sample per direction, taken while no axle is on the stop trigger.
    for (int d = 0; d < 2; ++d) stopBaseline_[size_t(d)] = Sampling_(channels_[size_t(d)].SideslipStopAnalogCH);
}

bool Cls_TwoDirection::ScanSideslipStopTrigger() {
    const DirectionChannels& c = cur();
    const bool analog = stopMode_ == 0 || stopMode_ == 2;
    const bool digital = stopMode_ == 1 || stopMode_ == 2;
    // It is an error only when the single enabled method has no channel. In mode 2, one missing
    // channel is tolerated and the other method still decides.
    if ((analog && c.SideslipStopAnalogCH < 0 && !digital) || (digital && c.SideslipStopInputCH < 0 && !analog)) {
        ShowMessage(QStringLiteral("Sideslip stop trigger of direction %1 is not set").arg(direction_), MbCritical);
        return false;
    }
    // Fires when the raw reading exceeds the factor times the baseline. For example, baseline 1000
    // with factor 1.2 fires above 1200.
    if (analog && c.SideslipStopAnalogCH >= 0 &&
        Sampling_(c.SideslipStopAnalogCH) > triggerFactor_ * stopBaseline_[size_t(direction_ & 1)])
        return true;
    return digital && IO_Input(c.SideslipStopInputCH) != 0;
}

bool Cls_TwoDirection::BrakeBenchState() {
    const DirectionChannels& c = cur();
    // Both limit switches must be wired; an unwired pair reads as not ready.
    if (c.LeftLimitCH < 0 || c.RightLimitCH < 0) return false;
    return IO_Input(c.LeftLimitCH) && IO_Input(c.RightLimitCH);
}

int Cls_TwoDirection::roleOutput(int role) const {
    const DirectionChannels& c = cur();
    switch (role) {
    case 0: return c.LeftMotorCH;
    case 1: return c.RightMotorCH;
    case 2: return c.MotorDeltaCH;
    case 3: return c.MotorReverseCH;
    case 4: return c.LeftReverseCH;
    case 5: return c.RightReverseCH;
    // Any role outside 0..5 maps to -1, and StartMotor and StopMotor then pass that -1 to the
    // board.
    default: return -1;
    }
}

void Cls_TwoDirection::StartMotor(int role) { Start_Motor(roleOutput(role)); }
void Cls_TwoDirection::StopMotor(int role) { Stop_Motor(roleOutput(role)); }

int32_t Cls_TwoDirection::zeroOf(int channel) const {
    // A linear search; a channel that was never zeroed gives 0.
    for (const auto& [ch, z] : zeros_)
        if (ch == channel) return z;
    return 0;
}

// Each wired analog channel of both directions gets the average of 8 samples, rounded half to
// even. A channel shared by the two directions is zeroed only once, because of the seen check.
void Cls_TwoDirection::ZeroChannels() {
    zeros_.clear();
    for (const DirectionChannels& c : channels_)
        for (int ch : {c.LeftBrakeCH, c.RightBrakeCH, c.LeftWeightCH, c.RightWeightCH, c.SideslipCH, c.PedalCH}) {
            const bool seen = std::any_of(zeros_.begin(), zeros_.end(), [ch](const auto& z) { return z.first == ch; });
            if (ch < 0 || seen) continue;
            double sum = 0;
            for (int i = 0; i < 8; ++i) sum += Sampling_(ch);
            zeros_.push_back({ch, int32_t(RoundHalfEven(sum / 8))});
        }
}

int32_t Cls_TwoDirection::Left_Brake(int32_t& raw) {
    // The raw sample goes back through raw so callers can show it. The calibrated force is scaled,
    // rounded and clamped at 0.
    raw = Sampling_(cur().LeftBrakeCH);
    return NonNegative(double(ApplyCalibration(curCal().LeftBrake, zeroOf(cur().LeftBrakeCH), raw, true)) *
                       curCal().LeftBrakeScale);
}

int32_t Cls_TwoDirection::Right_Brake(int32_t& raw) {
    raw = Sampling_(cur().RightBrakeCH);
    return NonNegative(double(ApplyCalibration(curCal().RightBrake, zeroOf(cur().RightBrakeCH), raw, true)) *
                       curCal().RightBrakeScale);
}

int32_t Cls_TwoDirection::LeftLoad(int32_t& raw) {
    raw = Sampling_(cur().LeftWeightCH);
    return NonNegative(ApplyCalibration(curCal().LeftWeight, zeroOf(cur().LeftWeightCH), raw, true));
}

int32_t Cls_TwoDirection::RightLoad(int32_t& raw) {
    raw = Sampling_(cur().RightWeightCH);
    return NonNegative(ApplyCalibration(curCal().RightWeight, zeroOf(cur().RightWeightCH), raw, true));
}

int32_t Cls_TwoDirection::PedalForce() {
    // With no pedal analog channel wired, the force comes from ReadPedalForce instead.
    if (cur().PedalCH < 0) return ReadPedalForce();
    const int32_t raw = Sampling_(cur().PedalCH);
    return NonNegative(ApplyCalibration(curCal().Pedal, zeroOf(cur().PedalCH), raw, true));
}

double Cls_TwoDirection::Piecewise(const std::vector<SlipPoint>& p, double raw) {
    if (p.empty()) return 0;
    if (p.size() == 1) return p[0].value;
    // Scanning starts at the second point and stops on the last segment, so readings outside the
    // table extrapolate along the first or last segment. With points (100,0), (200,5), (300,15):
    // raw 250 gives 5 + 0.5 × 10 = 10, and raw 50 gives -2.5.
    size_t i = 1;
    while (i + 1 < p.size() && raw > p[i].raw) ++i;
    const SlipPoint& a = p[i - 1];
    const SlipPoint& b = p[i];
    // Two points with equal raw would divide by zero, so the later point's value is used.
    if (b.raw == a.raw) return b.value;
    return a.value + (raw - a.raw) / (b.raw - a.raw) * (b.value - a.value);
}

float Cls_TwoDirection::Sideslip(int32_t& raw) {
    raw = Sampling_(cur().SideslipCH);
    // The result is rounded half to even at 2 decimals. An empty table gives 0, and a one-point
    // table gives that point's value.
    return float(RoundHalfEven(Piecewise(curCal().Sideslip, raw), 2));
}

Cls_TwoDirection* TwoDirectionDevice() { return Slot().get(); }
// Setting the device replaces the slot's owner and destroys the previous device; until the first
// set, TwoDirectionDevice returns null.
void SetTwoDirectionDevice(std::unique_ptr<Cls_TwoDirection> device) { Slot() = std::move(device); }

}  // namespace pellorin
