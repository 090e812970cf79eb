#pragma once
// Number and text helpers with the rules of the original platform.
// Texts written to files always use "." as the decimal separator, whatever the locale.
#include <QString>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace pellorin {

class OverflowError : public std::overflow_error {
public:
    using std::overflow_error::overflow_error;
};

// Round to a whole number, halves to even (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
double RoundHalfEven(double v);
// Round to n decimals, halves to even.
double RoundHalfEven(double v, int decimals);
// Conversions to 16/32-bit integers: halves to even, OverflowError outside the range.
int16_t CInt16(double v);
int32_t CInt32(double v);
uint8_t CByte(double v);

// Fixed patterns as the original's format function: "0.00", "0.0", "#0.00", "00.0", "#00",
// "0000", "0", "#", "#.##", ...; halves away from zero.
QString FormatPattern(double v, const QString& pattern);
// The general conversion of a number to text, as CStr does: shortest form, at most 7 significant
// digits for a single and 15 for a double (0.5 -> "0.5", 12 -> "12", -1.25 -> "-1.25").
QString NumText(double v, bool single = true);
// The "Str" form: a leading blank when not negative, no 0 before the point (" .5", "-.5", " 12").
QString StrText(double v, bool single = true);
// The leading number of a text ("Val"): "." decimal point, blanks skipped, no number gives 0.
double Val(const QString& text);

int16_t MakeWord(uint8_t hi, uint8_t lo);
uint8_t HighByte(int v);
uint8_t LowByte(int v);

// Sorts values in place (ascending) and returns the mean of indexes n..size-1-n, 0 when empty.
float TrimmedMean(std::vector<float>& values, int n);
float TrimmedMeanVar(std::vector<float>& values, int n);

}  // namespace pellorin
