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
// Round to n decimals, halves to even, on the decimal digits of the value (0.125 -> 0.12).
double RoundHalfEven(double v, int decimals);
// Conversions to 16/32-bit integers: halves to even, OverflowError outside the range.
int16_t CInt16(double v);
int32_t CInt32(double v);
uint8_t CByte(double v);

// Fixed patterns as the original's format function: "0.00", "0.0", "#0.00", "00.0", "#00",
// "0000", "0000000#", "#", "#.##", "##0.##", ...; halves away from zero. "0" shows a place
// always, and every place after the first "0" too; "#" only where significant; "," in the
// whole part groups thousands ("#0,0": 1234 -> "1,234"). Text around the number part is kept.
// A pattern with only "#" after the point drops the point when nothing follows it ("#.##": 2 ->
// "2", 0.5 -> ".5", 0 -> "0"). A value that rounds to zero has no minus sign. A value that a
// single holds exactly is taken with the single's digits (62.35f -> "62.4" with "0.0").
QString FormatPattern(double v, const QString& pattern);
// The general conversion of a number to text, as CStr does: shortest form, at most 7 significant
// digits for a single and 15 for a double (0.5 -> "0.5", 12 -> "12", -1.25 -> "-1.25").
QString NumText(double v, bool single = true);
// The "Str" form: a leading blank when not negative, no 0 before the point (" .5", "-.5", " 12").
QString StrText(double v, bool single = true);
// The leading number of a text ("Val"): "." decimal point, blanks skipped, no number gives 0.
double Val(const QString& text);

// A text on one line of a file or log: each line break (CR LF, CR or LF) becomes a blank.
QString OneLine(const QString& text);

int16_t MakeWord(uint8_t hi, uint8_t lo);
uint8_t HighByte(int v);
uint8_t LowByte(int v);

// Sorts values in place (ascending) and returns the mean of indexes n..size-1-n, 0 when empty.
float TrimmedMean(std::vector<float>& values, int n);
float TrimmedMeanVar(std::vector<float>& values, int n);

}  // namespace pellorin
