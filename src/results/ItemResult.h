#pragma once
// The per-item result writer of lane-management mode: each station writes its result for one
// axle or lamp into \TestData\Result\QuorvelResult.zrd and moves the command file's flag:
// "Lock" while it writes, then "2" (more axles of the item follow) or "3" (the item is complete).
#include <QString>
#include <cstdint>

namespace pellorin {

// \TestData\Result\QuorvelResult.zrd under the program folder.
QString LaneResultFilePath();

// Writes the keys of item ("SIDESLIP", "BRAKE", "WEIGHT", "SUSPENSION", "SPEEDOMETER", "HEADLIGHT",
// "EXHAUSTGAS", "SMOKE", "SOUNDLEVEL") for the axle or lamp `axle` into file, then the completion
// flag (not for "WEIGHT", which leaves "Lock"). A failure is shown as "Send Result error" and
// leaves the flag at "Lock".
void WriteItemResult(const QString& file, const QString& item, const QString& axle);

// The vehicle's brake totals over axles 1..count, worked out from the brake and weight keys
// already in file: "2006201", "2006202" (not for a motorcycle) and "2007030". The current
// results are left as they are.
void WriteBrakeTotals(int16_t count, const QString& file);

// The text's value when it is a number, else 0 (halves to even); OverflowError beyond 32 bits.
int32_t NumericTextToLong(const QString& text);

// Whether the order asks for a later axle than `axle` in its request text (one character per
// axle, "1" = asked).
bool MoreAxlesRequested(const QString& request, int axle);

}  // namespace pellorin
