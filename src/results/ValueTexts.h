#pragma once
// Force units and the texts of forces and headlamp values.
#include <QString>
#include <cstdint>
#include <functional>

namespace pellorin {

// Decimals of a force unit (case ignored): "N" 0, "KGF" 0, "DAN" 1, "KN" 3, other 0.
uint8_t ForceUnitDecimals(const QString& unit);
uint8_t ForceUnitDecimals();  // of the lane's [BRAKE] "Unit"
// 1 when forces are stored in kgf ("KGF", case ignored), else 0.
int16_t ForceUnitIsKgf(const QString& unit);
int16_t ForceUnitIsKgf();

// A stored force in the display unit: decimals 0 the whole number; 1..4 the value / 10^decimals
// with exactly that many decimals and "." (1234, 3 -> "1.234"); any other decimals "".
QString FormatForce(int32_t value, int decimals);

// The vertical beam position of a lamp (1 left, 2 right) as a ratio of its height: kind 2 far
// beam, other kinds near beam. With the display ratio off, the offset itself; 0 when the lamp
// height is 0.
float BeamHeightRatio(int16_t kind, int lamp);

// One beam offset with its direction letter (language text 341, characters 6..9 = U D L R):
// kind 2 far vertical, 3 and 4 far horizontal, 5 near vertical, 6 near horizontal; other "".
QString HeadlightOffsetText(int16_t kind, int lamp);

// The verdict a station screen shows for its item text ("Sideslip", "Brake", "Suspension" take
// result as passed; "Speed", "smoke", "gas", "light", "sound" are judged here; others pass).
bool ItemVerdict(const QString& item, bool result);
// "Test Result: PASSED" / "Test Result: FAILED" (Portuguese texts when the language is Portuguese).
QString ItemVerdictCaption(bool pass);
// With [OTHER] "Display PassOrFail" set: sets the caption through setCaption, then waits 1500 ms.
void ShowItemVerdict(const std::function<void(const QString&)>& setCaption, const QString& item, bool result);

}  // namespace pellorin
