#pragma once
// Loading the limits of the standards: the whole of \Setup\standard.ini at start-up, and the
// partial reload from a vehicle type's file in \setup\MultiStd\.
//
// Both load into a copy and assign to the limits only when every value converted: a bad value
// part-way shows a message, writes a day-log line and leaves the limits as they were.
#include "results/records/Limits.h"

#include <QString>

namespace pellorin {

// Reads every key of standard.ini into `limits`: [BRAKE0], or [BRAKE0]..[BRAKE10] when
// multiStandard ([BRAKE] "Mulit Standard" of setup.ini), and [SIDESLIP], [SUSPENSION],
// [SPEEDOMETER], [HEADLIGHT], [EXHAUST], [SMOKE], [SOUND]. The setup.ini fields of the records
// (HeadlightLimits DisplayRatio, OffsetUnit, DistanceOfTest; SmokeStandards OnlyK) and
// BrakeStandardIndex keep the values `limits` already holds. A missing key reads as 0 or "".
// On a value that does not convert: `limits` unchanged, *error (when given) says which key,
// a day-log line is written, false is returned (no message: the caller decides).
bool LoadStandardLimits(const QString& file, bool multiStandard, Limits& limits,
                        QString* error = nullptr);

// Reloads the limits of one vehicle type into `limits`: from `file` (brake section [BRAKE]) when
// it exists, else from \Setup\standard.ini (brake section [BRAKE0]). Reloaded: axles 1 and 2 of
// the brake efficiencies, unbalances and drag limits and the two static totals, the axle-1
// sideslip window (max v gives -v..v), the eight speed limits, the headlight limits except the
// four-lamp intensity, the setup.ini fields and the subjective rate, and the sound window.
// The brake values go into the set the judgement reads (BrakeStandardIndex) and into set 0.
// A value that does not convert: nothing changes, the message "Limits file error: ..." is shown,
// a day-log line written, and false returned.
bool LoadStandardFile(const QString& file, Limits& limits);
// The same on State().limits.
bool LoadStandardFile(const QString& file);

}  // namespace pellorin
