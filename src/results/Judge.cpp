/*
 * Judges brake, sideslip, suspension and speedometer results from the shared current results
 * against the loaded limits. JudgeBrake gathers the results, vehicle, per-axle test states, chosen
 * brake standard and settings into a BrakeInputs view. It then hands that view to
 * JudgeBrakeOrThrow, whose helpers throw JudgeFailure on bad axles, counts or overflowing
 * percentages. JudgeBrake catches those and OverflowError, logs them and returns fail. JudgeItem
 * dispatches item numbers to the per-item judges.
 */
#include "results/Judge.h"

#include "common/SharedState.h"
#include "platform/Logs.h"
#include "platform/Numbers.h"
#include "common/LanguageTexts.h"
#include "common/SharedState.h"
#include "results/ValueTexts.h"

#include <cmath>
#include <cstdlib>

namespace pellorin {

namespace {

// A judgement that cannot be made.
struct JudgeFailure {
    QString what;
};

void LogFailure(const QString& routine, const QString& what) {
    WriteDayLog(QStringLiteral("%1: %2; judged as failed").arg(routine, what));
}

void CheckAxle(int axle) {
    if (axle < 1 || axle > kMaxAxles) throw JudgeFailure{QStringLiteral("axle %1 outside 1..9").arg(axle)};
}

// The counts come from index 0 of the per-axle arrays, so a corrupt count stops the judgement here
// rather than reading past axle 9.
int CheckCount(int32_t count, const char* what) {
    if (count < 0 || count > kMaxAxles)
        throw JudgeFailure{QStringLiteral("%1 count %2 outside 0..9").arg(QLatin1String(what)).arg(count)};
    return int(count);
}

// k x F / (W x 9.8) x 100, halves to even, into 16 bits.
int16_t Pct(double force, double load, int16_t kgf) {
    // With kgf 0, k is 1; with kgf 1, k is 10. Example: force 300, load 600 kg, kgf 0 gives 300 /
    // 5880 x 100 = 5.1, stored as 5; with kgf 1 it is 51.
    const double k = 9.0 * kgf + 1.0;
    const double v = k * force / (load * 9.8) * 100.0;
    try {
        return CInt16(v);
    } catch (const OverflowError&) {
        throw JudgeFailure{QStringLiteral("percentage %1 does not fit 16 bits").arg(v)};
    }
}

// Efficiencies of 100 or more are shown as 99; negative markers such as -1 pass through unchanged.
int16_t Cap99(int16_t v) { return v >= 100 ? int16_t(99) : v; }

struct BrakeInputs {
    const RollerResults& r;
    const VehicleRecord& vehicle;
    const PerAxle<AxleTestState>& axles;
    const BrakeStandard& limits;
    const Settings& settings;
    bool dynamic;

    bool motorcycle() const { return vehicle.CarKind == 2 || vehicle.CarKind == 3; }
    bool tricycle() const { return vehicle.CarKind == 3; }

    // The axle load of step 1 (kg).
    double load(int a, int phase) const {
        if (!dynamic) {
            if (motorcycle()) return r.LeftWheelWeight[a];
            if (settings.WeightManualInput && r.ManualAxleWeight[a] >= 1) return r.ManualAxleWeight[a];
            return double(r.LeftWheelWeight[a]) + r.RightWheelWeight[a];
        }
        if (motorcycle()) return r.LeftHandBrakeLoad[a];
        if (phase == PhaseHandEfficiency) return double(r.LeftHandBrakeLoad[a]) + r.RightHandBrakeLoad[a];
        return double(r.LeftBrakeLoad[a]) + r.RightBrakeLoad[a];
    }

    // Service efficiency of the axle before the cap; -1 below 1 kg.
    int16_t efficiency(int a, double w) const {
        if (w < 1) return -1;
        const double f = motorcycle() ? double(r.LeftBrakeForce[a]) : double(r.LeftBrakeForce[a]) + r.RightBrakeForce[a];
        return Pct(f, w, r.ForceUnitIsKgf);
    }

    // Both sums run over counts stored at index 0 of LeftBrakeForce and LeftWheelWeight, so the
    // braked and weighed axles need not be the same number. In the hand phase only axles whose
    // test state has HandBrake add force, but every weighed axle adds load.
    int16_t total(int phase) const {
        double force = 0;  // wide sums
        const int brakeAxles = CheckCount(r.LeftBrakeForce[0], "brake axle");
        for (int a = 1; a <= brakeAxles; ++a) {
            if (phase == PhaseTotal)
                force += motorcycle() ? double(r.LeftBrakeForce[a]) : double(r.LeftBrakeForce[a]) + r.RightBrakeForce[a];
            else if (axles[a].HandBrake)
                force += double(r.LeftHandBrakeForce[a]) + r.RightHandBrakeForce[a];
        }
        double w = 0;
        const int weighed = CheckCount(r.LeftWheelWeight[0], "weighed axle");
        for (int a = 1; a <= weighed; ++a) {
            if (!dynamic) w += load(a, phase);
            else if (motorcycle()) w += r.LeftBrakeLoad[a];
            else if (phase == PhaseTotal) w += double(r.LeftBrakeLoad[a]) + r.RightBrakeLoad[a];
            else w += double(r.LeftHandBrakeLoad[a]) + r.RightHandBrakeLoad[a];
        }
        // The cap is applied after Pct, so an overflow still throws before capping.
        return w < 1 ? int16_t(-1) : Cap99(Pct(force, w, r.ForceUnitIsKgf));
    }
};

bool JudgeBrakeOrThrow(const BrakeInputs& in, int axle, int side, int phase, int16_t& value) {
    const RollerResults& r = in.r;
    const BrakeStandard& lim = in.limits;
    // Total phases do not use axle or side, so they skip the axle range check.
    if (phase == PhaseTotal || phase == PhaseHandTotal) {
        value = in.total(phase);
        if (phase == PhaseTotal) return value >= (in.dynamic ? lim.DynamicTotalEfficiency : lim.TotalEfficiency);
        return value >= (in.dynamic ? lim.DynamicHandBrakeTotalEfficiency : lim.HandBrakeTotalEfficiency);
    }
    CheckAxle(axle);
    const double w = in.load(axle, phase);
    switch (phase) {
    case PhaseDrag: {
        // Any other side fails without writing value.
        if (side != 1 && side != 2) return false;
        const int32_t drag = side == 1 ? r.LeftDrag[axle] : r.RightDrag[axle];
        value = w < 1 ? int16_t(-1) : Pct(drag, w, r.ForceUnitIsKgf);
        const float limit = lim.FrictionEfficiency[axle];
        // With FrictionEffDisplay on, the drag percentage is compared. Otherwise the raw drag
        // force, formatted with the unit's decimals and read back, is compared against the same
        // limit field.
        if (in.settings.FrictionEffDisplay) return float(value) <= limit;
        // The drag force in the display unit, as the screens show it.
        return float(Val(FormatForce(drag, ForceUnitDecimals(in.settings.BrakeUnit)))) <= limit;
    }
    case PhaseEfficiency: {
        value = Cap99(in.efficiency(axle, w));
        return value >= (in.dynamic ? lim.DynamicBrakeEfficiency[axle] : lim.BrakeEfficiency[axle]);
    }
    case PhaseUnbalance: {
        if (in.settings.MaxImbalanceFlag) {
            // CarKind 2, and axle 1 of a tricycle, are exempt from the unbalance check only when
            // MaxImbalanceFlag is set; they pass with value 0.
            if ((in.tricycle() && axle == 1) || in.vehicle.CarKind == 2) {
                value = 0;
                return true;
            }
            // The forces at the moment of greatest difference are used unless both are 0, in which
            // case the peak brake forces stand in.
            if (r.LeftForceAtMaxDiff[axle] == 0 && r.RightForceAtMaxDiff[axle] == 0)
                value = BrakeUnbalancePercent(r.LeftBrakeForce[axle], r.RightBrakeForce[axle]);
            else
                value = BrakeUnbalancePercent(r.LeftForceAtMaxDiff[axle], r.RightForceAtMaxDiff[axle]);
        } else {
            value = BrakeUnbalancePercent(r.LeftBrakeForce[axle], r.RightBrakeForce[axle]);
        }
        int limit = lim.BrakeUnbalance[axle];
        // Here the efficiency is uncapped and is -1 below 1 kg. With ImbalanceStandardType
        // nonzero, a low-efficiency axle is judged against UnbalanceOther instead of its own axle
        // limit.
        if (in.settings.ImbalanceStandardType != 0 && in.efficiency(axle, w) < lim.UnbalanceJudgeOfEfficiency)
            limit = lim.UnbalanceOther;
        return value <= limit;
    }
    case PhaseHandEfficiency: {
        value = w < 1 ? int16_t(-1)
                      : Cap99(Pct(double(r.LeftHandBrakeForce[axle]) + r.RightHandBrakeForce[axle], w, r.ForceUnitIsKgf));
        return value >= lim.HandBrakeEfficiency[axle];
    }
    case PhaseHandUnbalance: {
        // Unlike the service unbalance, these exemptions apply whatever MaxImbalanceFlag says.
        if ((in.tricycle() && axle == 1) || in.vehicle.CarKind == 2) {
            value = 0;
            return true;
        }
        value = BrakeUnbalancePercent(r.LeftHandBrakeForce[axle], r.RightHandBrakeForce[axle]);
        return value <= lim.HandBrakeUnbalance[axle];
    }
    // Pedal force and brake time are compared as measured and leave value untouched.
    case PhasePedalForce: return r.AxlePedalForce[axle] <= lim.PedalForce[axle];
    case PhaseBrakeTime: return r.BrakeTime[axle] <= lim.BrakeTime[axle];
    default: return false;
    }
}

}  // namespace

int16_t BrakeUnbalancePercent(double a, double b) {
    if (a == 0 && b == 0) return 0;
    double v;
    // The difference is taken over the larger force. Example: a = 400, b = 300 gives 100 / 400 x
    // 100 = 25. A larger force below 1, such as a = 0.5 and b = 0.2, gives 100.
    if (b < a) v = a < 1 ? 100.0 : (a - b) / a * 100.0;
    else v = b > 0 ? (b - a) / b * 100.0 : 100.0;
    return CInt16(v);  // 0..100 for forces of one sign
}

int16_t CalcImbalance(double a, double b) {
    if (a < 0) a = 0;
    if (b < 0) b = 0;
    if (a == 0 && b == 0) return -1;
    // Example: a = 300, b = 400 gives 100 / 400 x 100 = 25. A negative input clamped to 0 against
    // a positive one gives 100.
    return CInt16(std::fabs(a - b) / std::max(a, b) * 100.0);
}

bool JudgeBrake(int axle, int side, int phase, int16_t& value, bool dynamic) {
    SharedState& st = State();
    const BrakeStandard* set = st.limits.chosenBrakeStandard();
    if (!set) {
        LogFailure(QStringLiteral("JudgeBrake"),
                   QStringLiteral("brake standard %1 is not loaded").arg(st.limits.BrakeStandardIndex));
        return false;
    }
    const Settings& settings = State().settings;
    const BrakeInputs in{st.results.CurrentResults, st.results.CurrentVehicle, st.results.AxleTestStates,
                         *set, settings, dynamic};
    try {
        // On a caught failure, value may already hold a percentage written before the throw, yet
        // the result is fail.
        return JudgeBrakeOrThrow(in, axle, side, phase, value);
    } catch (const JudgeFailure& f) {
        LogFailure(QStringLiteral("JudgeBrake axle %1 phase %2").arg(axle).arg(phase), f.what);
    } catch (const OverflowError& e) {
        LogFailure(QStringLiteral("JudgeBrake axle %1 phase %2").arg(axle).arg(phase), QString::fromUtf8(e.what()));
    }
    return false;
}

bool JudgeSideslip(int axle) {
    if (axle < 1 || axle > kMaxAxles) {
        LogFailure(QStringLiteral("JudgeSideslip"), QStringLiteral("axle %1 outside 1..9").arg(axle));
        return false;
    }
    const SharedState& st = State();
    const float v = st.results.CurrentResults.AxleSideslip[axle];
    return st.limits.sideslipMin(axle) <= v && v <= st.limits.sideslipMax(axle);
}

bool JudgeSpeedPoint(int point) {
    // Points outside 1..4 fail without a log entry, unlike the other judges.
    if (point < 1 || point > 4) return false;
    const SharedState& st = State();
    const auto [lower, upper] = st.limits.speedWindow(point);
    const float v = st.results.CurrentResults.SpeedPoint[size_t(point)];
    return lower <= v && v <= upper;
}

bool JudgeSuspension(int axle, int side, int mode) {
    // The side is checked only for mode 1, since mode 2 judges the axle's left/right difference as
    // a whole.
    if (axle < 1 || axle > 2 || (mode == 1 && side != 1 && side != 2)) {
        LogFailure(QStringLiteral("JudgeSuspension"), QStringLiteral("axle %1 side %2 outside the suspension axles").arg(axle).arg(side));
        return false;
    }
    const SharedState& st = State();
    const RollerResults& r = st.results.CurrentResults;
    if (mode == 1) return r.SuspensionEff[axle][side] >= st.limits.SuspensionEfficiencyLimits[axle];
    if (mode == 2) return r.SuspensionDiff[axle] <= st.limits.SuspensionUnbalanceLimits[axle];
    return false;
}

int16_t SuspensionGrade(int16_t value, int axle, int mode) {
    if (axle < 1 || axle > 2) return 0;
    const Limits& l = State().limits;
    if (mode == 1) {
        const int limit = l.SuspensionEfficiencyLimits[axle];
        // Example: limit 40 and rate 1.5 give p = 60; a value of 65 grades 3, 45 grades 1 and 30
        // grades 2. The p test runs first, so with a rate below 1 a value under the limit can
        // still grade 3.
        const float p = float(limit) * l.SuspensionSubjectiveRate;
        if (float(value) >= p) return 3;
        if (value >= limit) return 1;
        return 2;
    }
    if (mode == 2) return value <= l.SuspensionUnbalanceLimits[axle] ? 3 : 2;
    return 0;
}

int16_t JudgeItem(int item, int axle, int side, int phase, int16_t& value) {
    bool pass = false;
    switch (item) {
    case Sideslip: pass = JudgeSideslip(axle); break;
    case Brake: pass = JudgeBrake(axle, side, phase, value, false); break;
    case Suspension: pass = JudgeSuspension(axle, side, phase); break;
    case Speedometer: pass = JudgeSpeedPoint(phase); break;
    // Other items return 0 and leave value untouched.
    default: return 0;
    }
    return pass ? 1 : 0;
}

}  // namespace pellorin
