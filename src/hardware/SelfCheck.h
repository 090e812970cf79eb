#pragma once
// The hardware self-check of the start-up sequence ([DEPARTMENT] "Cancel Self Check" 0 runs it).
// Each fault found shows its numbered message ("Error code 010" .. "Error code 026" as the
// title) and is written to the day log; the program goes on.
//   010 board not connected (nothing else is checked)
//   011..023 a sensor reads at an end of the converter's range (open or shorted): left, right,
//            left rear, right rear and two-wheeler brake, pedal, left, right, left rear, right
//            rear and two-wheeler load, sideslip, second sideslip
//   024 an output still reads on after every output was switched off
//   025 a brake roller's pulse input changes while no motor runs
//   026 the roller-stop input reports turning rollers while no motor runs
#include <vector>

namespace pellorin {

// The codes of the faults found (empty: all good, or the check is cancelled).
std::vector<int> Self_Check();

inline constexpr int kSelfCheckLowRaw = 5;      // at or below: open input
inline constexpr int kSelfCheckHighRaw = 4090;  // at or above: shorted or saturated
inline constexpr int kSelfCheckWatchMs = 300;   // how long the idle rollers are watched

}  // namespace pellorin
