#pragma once
// The whole-test result writer: every result section of the items with a result, the overall
// verdict and the completion flag into the current result file, the upload copy and the result
// table for the tablets.
#include <QString>
#include <cstdint>

namespace pellorin {

// file: the current result file (TempResultPath()). A fault part-way (an axle or acceleration
// count out of range, a failing copy) shows a message titled "Write test result" and writes
// none of the result keys.
void WriteTestResult(const QString& file);

// 1 for a pass, 0 for a fail: the code of a tablet cell.
int16_t VerdictDigit(bool verdict);
// The text while tablets are in use and the tablet link is connected, else "".
QString TabletOnlyText(const QString& text);

}  // namespace pellorin
