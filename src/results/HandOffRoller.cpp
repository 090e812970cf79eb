// The roller and plate sections of the hand-off file: [AxleResultData] and [SpeedResultData].
#include <algorithm>
#include <limits>

#include "common/SharedState.h"
#include "platform/Numbers.h"
#include "results/HandOffSections.h"
#include "results/Judge.h"
#include "common/SharedState.h"

namespace pellorin::handoff {

namespace {

// Every key this file writes, except the speedometer pair, goes in this section.
const QString kAxle = QStringLiteral("AxleResultData");

// e.g. ("Sideslip", 3) gives "Sideslip3".
QString AxleKey(const char* name, int axle) {
    return QLatin1String(name) + QString::number(axle);
}

// A 32-bit total of the records; beyond that range it is an error, as the records' sums are 32-bit.
void AddTo(qint64& sum, qint64 v) {
    // The sum is held in 64 bits so the check can see the overflow; it throws after adding, e.g.
    // 2147483000 plus 1000 fails the upper bound.
    sum += v;
    if (sum > std::numeric_limits<int32_t>::max() || sum < std::numeric_limits<int32_t>::min())
        throw SectionError("a force or load total beyond the 32-bit range");
}

// JudgeItem of a brake phase: the percentage it works out and its verdict.
struct Judgement {
    int16_t value = 0;
    bool pass = false;
};
Judgement BrakeItem(int axle, int side, int phase) {
    Judgement j;
    // Only a return of 1 passes; JudgeItem fills value through the reference.
    j.pass = JudgeItem(Brake, axle, side, phase, j.value) == 1;
    return j;
}

}  // namespace

void WriteSideslip(Pass& pass) {
    const RollerResults& c = State().results.CurrentResults;
    // Index 0 of a per-axle record holds the axle count, written here as it stands; axle n sits at
    // index n.
    pass.key(kAxle, "SideslipAxleCount", Num(c.AxleSideslip[0]));
    bool status = true;
    // A count of 0 writes no per-axle keys, and SideslipSts is then written as a pass.
    const int count = AxleCount(c.AxleSideslip[0]);
    for (int n = 1; n <= count; ++n) {
        int16_t unused = 0;
        // Sideslip is judged with side and phase 0; the value JudgeItem fills is not used.
        const bool ok = JudgeItem(Sideslip, n, 0, 0, unused) == 1;
        if (!ok) status = false, pass.fail();
        pass.key(kAxle, AxleKey("Sideslip", n), Judged(Dec2(c.AxleSideslip[size_t(n)]), ok));
    }
    pass.key(kAxle, "SideslipSts", VerdictText(status));
}

void WriteBrake(Pass& pass) {
    const ResultState& r = State().results;
    const RollerResults& c = r.CurrentResults;
    const Settings& s = State().settings;
    bool brakeStatus = true;

    QString handBit;
    // One character per possible axle, not per tested one: a hand brake test on axle 2 only gives
    // "0100" followed by zeros up to kMaxAxles characters.
    for (int i = 1; i <= kMaxAxles; ++i) handBit += r.AxleTestStates[size_t(i)].HandBrake ? '1' : '0';
    pass.key(kAxle, "Hand_Bit", handBit);
    pass.key(kAxle, "AxleCount", Int(c.LeftBrakeForce[0]));
    const int count = AxleCount(c.LeftBrakeForce[0]);

    // Totals across axles; AddTo throws once one leaves the 32-bit range.
    qint64 leftService = 0, rightService = 0, leftParking = 0, rightParking = 0;
    AxleList leftForce, rightForce, leftHand, rightHand, axleForce, axleHand, leftDrag, rightDrag, leftAtMax,
        rightAtMax, leftHandAtMax, rightHandAtMax, axleSts;
    for (int n = 1; n <= count; ++n) {
        const size_t a = size_t(n);
        bool axleStatus = true;
        // A failed item marks only this axle; the vehicle is failed once per failing axle, after
        // all its items.
        auto judged = [&](const char* key, const QString& value, bool ok) {
            if (!ok) axleStatus = false;
            pass.key(kAxle, AxleKey(key, n), Judged(value, ok));
        };
        AddTo(leftService, c.LeftBrakeForce[a]);
        AddTo(rightService, c.RightBrakeForce[a]);

        leftDrag.add(Int(c.LeftDrag[a]));
        Judgement j = BrakeItem(n, 1, PhaseDrag);
        judged("LeftOvality_Drag", Int(j.value), j.pass);
        rightDrag.add(Int(c.RightDrag[a]));
        j = BrakeItem(n, 2, PhaseDrag);
        judged("RightOvality_Drag", Int(j.value), j.pass);

        leftForce.add(Int(c.LeftBrakeForce[a]));
        rightForce.add(Int(c.RightBrakeForce[a]));
        // Left plus right is added in 64 bits, so the axle sum cannot overflow.
        axleForce.add(Int(qint64(c.LeftBrakeForce[a]) + c.RightBrakeForce[a]));

        // Unbalance is judged on side 1 and efficiency on side 0.
        j = BrakeItem(n, 1, PhaseUnbalance);
        judged("BrakeImb", Int(j.value), j.pass);
        j = BrakeItem(n, 0, PhaseEfficiency);
        judged("BrakeEff", Int(j.value), j.pass);

        leftAtMax.add(Int(c.LeftForceAtMaxDiff[a]));
        rightAtMax.add(Int(c.RightForceAtMaxDiff[a]));
        int16_t unbalance = 0;
        // The point of maximum difference is judged through JudgeBrake rather than JudgeItem; with
        // PercentToDecimal a value of 1250 is written as 12.5.
        const bool unbalanceOk = JudgeBrake(n, 1, PhaseUnbalance, unbalance, false);
        judged("MaxBrakePointImb",
               s.PercentToDecimal ? Num(RoundHalfEven(unbalance / 100.0, 2)) : Int(unbalance), unbalanceOk);

        // Axles without a hand brake test add empty entries, keeping each list position equal to
        // the axle number: 300 on axle 1 and nothing on axle 2 give "300*".
        if (r.AxleTestStates[a].HandBrake) {
            AddTo(leftParking, c.LeftHandBrakeForce[a]);
            AddTo(rightParking, c.RightHandBrakeForce[a]);
            leftHand.add(Int(c.LeftHandBrakeForce[a]));
            rightHand.add(Int(c.RightHandBrakeForce[a]));
            axleHand.add(Int(qint64(c.LeftHandBrakeForce[a]) + c.RightHandBrakeForce[a]));
            j = BrakeItem(n, 1, PhaseHandUnbalance);
            judged("ParkingImb", Int(j.value), j.pass);
            j = BrakeItem(n, 0, PhaseHandEfficiency);
            judged("ParkingEff", Int(j.value), j.pass);
        } else {
            leftHand.add(QString());
            rightHand.add(QString());
            axleHand.add(QString());
        }
        // The pedal key carries the recorded pedal force, with the verdict of the pedal-force
        // phase.
        if (s.WithPedalMeter) {
            j = BrakeItem(n, 1, PhasePedalForce);
            judged("PedalForce", Int(c.AxlePedalForce[a]), j.pass);
        }
        if (!axleStatus) brakeStatus = false, pass.fail();
        axleSts.add(VerdictText(axleStatus));
        leftHandAtMax.add(QString());
        rightHandAtMax.add(QString());
    }

    pass.key(kAxle, "LeftWheelBrakeForce", leftForce.text());
    pass.key(kAxle, "RightWheelBrakeForce", rightForce.text());
    pass.key(kAxle, "LeftHandBrakeForce", leftHand.text());
    pass.key(kAxle, "RightHandBrakeForce", rightHand.text());
    pass.key(kAxle, "AxleBrakeForce", axleForce.text());
    pass.key(kAxle, "AxleHandBrakeForce", axleHand.text());
    pass.key(kAxle, "LeftFriction", leftDrag.text());
    pass.key(kAxle, "RightFriction", rightDrag.text());
    pass.key(kAxle, "LeftMaxBrakeDiffPoint", leftAtMax.text());
    pass.key(kAxle, "RightMaxBrakeDiffPoint", rightAtMax.text());
    // The reader expects the two parking keys; they carry no values.
    pass.key(kAxle, "LeftMaxHandBrakeDiffPoint", QString());
    pass.key(kAxle, "RightMaxHandBrakeDiffPoint", QString());
    pass.key(kAxle, "AxleSts", axleSts.text());

    // The totals are judged on axle 1 side 0; a failure fails the vehicle but not BrakeSts, which
    // reflects the per-axle verdicts only.
    Judgement total = BrakeItem(1, 0, PhaseTotal);
    if (!total.pass) pass.fail();
    pass.key(kAxle, "TotalBrakeEff", Judged(Int(total.value), total.pass));
    total = BrakeItem(1, 0, PhaseHandTotal);
    if (!total.pass) pass.fail();
    pass.key(kAxle, "TotalHandBrakeEff", Judged(Int(total.value), total.pass));
    pass.key(kAxle, "TotalLeftHandBrakeForce", Int(leftParking));
    pass.key(kAxle, "TotalRightHandBrakeForce", Int(rightParking));
    pass.key(kAxle, "TotalLeftBrakeForce", Int(leftService));
    pass.key(kAxle, "TotalRightBrakeForce", Int(rightService));
    // The grand totals go through AddTo as well, so left plus right must also fit 32 bits.
    qint64 both = leftService;
    AddTo(both, rightService);
    pass.key(kAxle, "TotalBrakeForce", Int(both));
    both = leftParking;
    AddTo(both, rightParking);
    pass.key(kAxle, "TotalHandBrakeForce", Int(both));
    pass.key(kAxle, "BrakeSts", VerdictText(brakeStatus));
}

void WriteWeight(Pass& pass, bool withSuspension) {
    const RollerResults& c = State().results.CurrentResults;
    const int count = AxleCount(c.LeftWheelWeight[0]);
    AxleList left, right, axle;
    qint64 total = 0;
    for (int n = 1; n <= count; ++n) {
        const size_t a = size_t(n);
        left.add(Int(c.LeftWheelWeight[a]));
        right.add(Int(c.RightWheelWeight[a]));
        axle.add(Int(qint64(c.LeftWheelWeight[a]) + c.RightWheelWeight[a]));
        AddTo(total, c.LeftWheelWeight[a]);
        AddTo(total, c.RightWheelWeight[a]);
    }
    pass.key(kAxle, "LeftWeight", left.text());
    pass.key(kAxle, "RightWeight", right.text());
    pass.key(kAxle, "AxleLoad", axle.text());
    pass.key(kAxle, "TotalWeight", Int(total));
    // Without suspension the function ends here, so no SuspensionSts key is written.
    if (!withSuspension) return;

    // Suspension axles 1 and 2 as far as the vehicle has them: a one-axle vehicle is not failed on
    // the empty axle-2 record.
    bool status = true;
    // With no axles the loop does not run and SuspensionSts is written as a pass.
    for (int n = 1; n <= std::min(count, 2); ++n) {
        // Side and mode pairs: left efficiency (1,1), difference (2,2), right efficiency (2,1);
        // each failure fails both the vehicle and the section.
        auto judged = [&](const char* key, int value, int side, int mode) {
            int16_t unused = 0;
            const bool ok = JudgeItem(Suspension, n, side, mode, unused) == 1;
            if (!ok) status = false, pass.fail();
            pass.key(kAxle, AxleKey(key, n), Judged(Int(value), ok));
        };
        judged("LeftSuspensionEff", c.SuspensionEff[size_t(n)][1], 1, 1);
        judged("SuspensionDiff", c.SuspensionDiff[size_t(n)], 2, 2);
        judged("RightSuspensionEff", c.SuspensionEff[size_t(n)][2], 2, 1);
    }
    pass.key(kAxle, "SuspensionSts", VerdictText(status));
}

void WriteSpeed(Pass& pass) {
    const RollerResults& c = State().results.CurrentResults;
    int16_t unused = 0;
    // Only speed point 1 and the first test dot are written; the verdict comes from JudgeItem with
    // axle and side 0 and mode 1.
    const bool ok = JudgeItem(Speedometer, 0, 0, 1, unused) == 1;
    if (!ok) pass.fail();
    const QString section = QStringLiteral("SpeedResultData");
    pass.key(section, "Speedometer", Judged(Num(c.SpeedPoint[1]), ok));
    pass.key(section, "SpeedTestDot", Int(State().settings.SpeedTestDot));
}

}  // namespace pellorin::handoff
