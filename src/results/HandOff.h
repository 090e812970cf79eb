#pragma once
// The hand-off file \TestData\Result\CurrentVehicleData.zrd: the saved test for an outside system,
// started from the template \Setup\CurrentVehicleData.zrd. [State] "WriteCompleted" tells the
// reader whether the file holds a complete test.
#include <QString>
#include <cstdint>

namespace pellorin {

QString HandOffFilePath();
QString HandOffTemplatePath();

// The hand-off step of the full save (only with [DEPARTMENT] "Enable TempDB"): a fresh copy of the
// template, [State], [Information] and the result sections. "WriteCompleted" becomes "1" only when
// every step went through; the result is whether it did. Failures are shown, and the save goes on.
bool WriteHandOffFile(int32_t recordNumber);

// The 26 vehicle keys of [Information]. False when a key could not be written.
bool WriteCurrentVehicleInfo(const QString& file);

// The result sections of the items done and [Information] "VehicleSts". An error ends it with
// "WriteCurrentResultToFile Err" shown; the result is false then, or when a key could not be written.
bool WriteCurrentResultToFile(const QString& file);

// The text without its last character; "" for a text shorter than two characters.
QString DropLastChar(const QString& text);

}  // namespace pellorin
