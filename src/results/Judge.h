#pragma once
// Pass/fail of every roller and plate result against the limits, from the current results.
// Every comparison passes at equality. A judgement that cannot be made (an axle outside 1..9, a
// brake set that is not loaded, a percentage that does not fit 16 bits) fails and is logged.
#include <cstdint>

namespace pellorin {

// Brake phases of JudgeBrake.
enum BrakePhase : int {
    PhaseDrag = 1, PhaseEfficiency = 2, PhaseUnbalance = 3, PhaseHandEfficiency = 4,
    PhaseHandUnbalance = 5, PhaseTotal = 6, PhaseHandTotal = 7, PhasePedalForce = 8, PhaseBrakeTime = 9
};

// One brake phase of one axle. Phases 1..7 write the percentage into value (-1 when the load is
// below 1 kg); side matters in phase 1 only (1 left, 2 right). dynamic: loads measured while
// braking and the dynamic limits.
bool JudgeBrake(int axle, int side, int phase, int16_t& value, bool dynamic);

// |a - b| / max(a, b) x 100, halves to even; negative inputs count as 0; -1 when both are 0.
int16_t CalcImbalance(double a, double b);

// The unbalance of two forces as the brake judgement works it out (0 when both are 0).
int16_t BrakeUnbalancePercent(double a, double b);

bool JudgeSideslip(int axle);
bool JudgeSpeedPoint(int point);  // points 1..4
// mode 1: efficiency of the side >= its limit; mode 2: left/right difference <= its limit.
bool JudgeSuspension(int axle, int side, int mode);
// Grid colour grade: mode 1 efficiency 3 / 1 / 2, mode 2 difference 3 / 2, other modes 0.
int16_t SuspensionGrade(int16_t value, int axle, int mode);

// Item 1 sideslip, 2 brake (static), 3 suspension (phase = mode), 4 speed (phase = point);
// 1 pass, 0 fail or another item. value is touched by item 2 only.
int16_t JudgeItem(int item, int axle, int side, int phase, int16_t& value);

}  // namespace pellorin
