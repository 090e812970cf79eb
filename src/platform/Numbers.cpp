/*
 * Converts between doubles, integers and text through Decimal, a string of significant digits with
 * a decimal point position, so that rounding works on the digits a value was written with rather
 * than on its binary form. ToDecimal produces the digits, RoundDecimal rounds them half to even or
 * half away from zero, and FromDecimal or IntegerDigits and FractionDigits turn them back into a
 * double or text. The integer casts round half to even and throw OverflowError outside their
 * range. Val parses leniently; the rest split bytes, average trimmed samples and flatten line
 * breaks.
 */
#include "platform/Numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

namespace pellorin {

namespace {

// A finite number as decimal digits: value = 0.d1d2d3... x 10^point, digits without
// leading or trailing zeros (empty for zero).
struct Decimal {
    bool negative = false;
    std::string digits;
    int point = 0;
};

// Significant digits of a "d.ddde+xx" text.
int SignificantDigits(const char* text) {
    int n = 0;
    for (const char* p = text; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9') ++n;
    return n;
}

// A value that is exactly a single and whose shortest single form has at most the single's 7
// digits is taken with those digits (62.35f reads as 62.35, not 62.3499985); any other value
// with 15 significant digits. So halves written in the source or the files stay halves.
Decimal ToDecimal(double v) {
    Decimal d;
    d.negative = std::signbit(v);
    v = std::fabs(v);
    if (v == 0.0) return d;
    char buf[64];
    const float f = static_cast<float>(v);
    bool done = false;
    // isfinite excludes doubles beyond single range, whose cast is infinite; the equality keeps
    // only values a single holds exactly.
    if (std::isfinite(f) && static_cast<double>(f) == v) {
        const auto res = std::to_chars(buf, buf + sizeof buf - 1, f, std::chars_format::scientific);
        *res.ptr = '\0';
        done = SignificantDigits(buf) <= 7;
    }
    if (!done) {
        // Precision 14 after the point gives 15 significant digits: 0.1 prints as
        // "1.00000000000000e-01" and is trimmed below to digits "1" with point 0.
        const auto res = std::to_chars(buf, buf + sizeof buf - 1, v, std::chars_format::scientific, 14);
        *res.ptr = '\0';
    }
    // buf: "d.ddddde[+-]xx" or "de[+-]xx"
    std::string mant;
    const char* p = buf;
    for (; *p && *p != 'e'; ++p)
        if (*p != '.') mant.push_back(*p);
    const int exp10 = (*p == 'e') ? std::atoi(p + 1) : 0;
    const size_t first = mant.find_first_not_of('0');
    if (first == std::string::npos) return d;
    const size_t last = mant.find_last_not_of('0');
    d.digits = mant.substr(first, last - first + 1);
    // Scientific text has a non-zero leading digit, so first is 0 and point is exp10 + 1: 62.35f
    // gives "6.235e+01", digits "6235", point 2, that is 0.6235 x 10^2.
    d.point = exp10 + 1 - static_cast<int>(first);
    return d;
}

// Locale-free: the C library's own conversions follow the machine's decimal separator.
double ParseDouble(const std::string& text) {
    double v = 0;
    const char* b = text.data();
    if (!text.empty() && *b == '+') ++b;
    // from_chars rejects a leading "+", hence the skip; with no number or an out-of-range result
    // it leaves v at 0.
    std::from_chars(b, text.data() + text.size(), v);
    return v;
}

enum class Half { Even, AwayFromZero };

// Rounds to `decimals` places; afterwards digits hold at most point + decimals digits.
void RoundDecimal(Decimal& d, int decimals, Half half) {
    const int keep = d.point + decimals;
    if (static_cast<int>(d.digits.size()) <= keep) return;
    // The first digit lies two or more places past the last kept one, e.g. 0.004 (point -2) to one
    // place gives keep -1, so the result is zero.
    if (keep < 0) {
        d.digits.clear();
        d.point = 0;
        return;
    }
    const char next = d.digits[keep];
    const bool rest = d.digits.find_first_not_of('0', keep + 1) != std::string::npos;
    bool up = false;
    // 1.25 (digits "125", point 1) to one place: keep 2, next '5', nothing after it; Even looks at
    // the kept '2', even, and gives 1.2, while AwayFromZero gives 1.3.
    if (next > '5' || (next == '5' && rest)) {
        up = true;
    } else if (next == '5') {
        // With keep 0 there is no kept digit and it counts as even: 0.05 to one place gives 0
        // under Even and 0.1 under AwayFromZero.
        const bool lastOdd = keep > 0 && ((d.digits[keep - 1] - '0') % 2 == 1);
        up = half == Half::AwayFromZero || lastOdd;
    }
    d.digits.resize(keep);
    if (up) {
        int i = keep - 1;
        while (i >= 0 && d.digits[i] == '9') d.digits[i--] = '0';
        // The carry ran through every digit: 9.95 to one place becomes "00", then "100" with point
        // 2, trimmed below to digits "1", that is 10.
        if (i < 0) {
            d.digits.insert(d.digits.begin(), '1');
            ++d.point;
        } else {
            ++d.digits[i];
        }
    }
    // Dropping trailing zeros keeps the Decimal rule; all zeros means the value rounded to zero.
    const size_t last = d.digits.find_last_not_of('0');
    if (last == std::string::npos) {
        d.digits.clear();
        d.point = 0;
    } else {
        d.digits.resize(last + 1);
    }
}

double FromDecimal(const Decimal& d) {
    if (d.digits.empty()) return d.negative ? -0.0 : 0.0;
    // Parsing text such as "0.6235e2" lets the library pick the nearest double to the decimal
    // digits; a zero keeps its sign.
    const std::string text = (d.negative ? "-0." : "0.") + d.digits + "e" + std::to_string(d.point);
    return ParseDouble(text);
}

// Integer digits (at least "0" when empty) and the fraction digits of a rounded decimal.
std::string IntegerDigits(const Decimal& d) {
    // Places beyond the stored digits are filled with zeros: digits "1", point 3 give "100"; point
    // 0 or below gives empty.
    if (d.point <= 0) return {};
    std::string s = d.digits.substr(0, std::min<size_t>(d.point, d.digits.size()));
    s.append(std::max(0, d.point - static_cast<int>(d.digits.size())), '0');
    return s;
}

std::string FractionDigits(const Decimal& d) {
    std::string s;
    // A negative point supplies the leading fraction zeros: digits "5", point -2 give "005"
    // (0.005); digits "125", point 1 give "25".
    if (d.point < 0) s.append(-d.point, '0');
    if (static_cast<int>(d.digits.size()) > std::max(d.point, 0)) s += d.digits.substr(std::max(d.point, 0));
    return s;
}

void Check(double v, double lo, double hi, const char* what) {
    // NaN and infinity fail too, so every caller gets OverflowError for them.
    if (!std::isfinite(v) || v < lo || v > hi)
        throw OverflowError(std::string("overflow: ") + std::to_string(v) + " does not fit " + what);
}

}  // namespace

double RoundHalfEven(double v) {
    if (!std::isfinite(v)) return v;
    return std::nearbyint(v);  // the default rounding mode is to nearest, ties to even
}

double RoundHalfEven(double v, int decimals) {
    if (!std::isfinite(v)) return v;
    if (decimals <= 0) return RoundHalfEven(v);
    // The written digits are rounded: 2.675 reads as "2675", and with '7' odd the tie goes up to
    // 2.68; decimals of zero or less round to a whole number.
    Decimal d = ToDecimal(v);
    RoundDecimal(d, decimals, Half::Even);
    return FromDecimal(d);
}

int16_t CInt16(double v) {
    const double r = RoundHalfEven(v);
    // Rounding comes before the range test: 32767.5 rounds to 32768 and throws, while -32768.5
    // rounds to -32768 and fits.
    Check(r, -32768.0, 32767.0, "a 16-bit integer");
    return static_cast<int16_t>(r);
}

int32_t CInt32(double v) {
    const double r = RoundHalfEven(v);
    Check(r, -2147483648.0, 2147483647.0, "a 32-bit integer");
    return static_cast<int32_t>(r);
}

uint8_t CByte(double v) {
    const double r = RoundHalfEven(v);
    // -0.4 rounds to -0.0, which is not below 0.0, so it passes and gives 0.
    Check(r, 0.0, 255.0, "a byte");
    return static_cast<uint8_t>(r);
}

QString FormatPattern(double v, const QString& pattern) {
    // Literal text around the number part is kept; the number part is made of 0 # . ,
    const auto isNum = [](QChar c) { return c == '0' || c == '#' || c == '.' || c == ','; };
    // The number part runs from the first to the last of 0 # . , so "Total: 0.0 kg" keeps "Total:
    // " and " kg" around "0.0".
    qsizetype first = 0;
    while (first < pattern.size() && !isNum(pattern[first])) ++first;
    qsizetype last = pattern.size();
    while (last > first && !isNum(pattern[last - 1])) --last;
    const QString prefix = pattern.left(first);
    const QString suffix = pattern.mid(last);
    const QString num = pattern.mid(first, last - first);
    if (!std::isfinite(v)) return prefix + NumText(v, false) + suffix;

    const qsizetype dot = num.indexOf('.');
    const QString intPart = dot < 0 ? num : num.left(dot);
    const QString fracPart = dot < 0 ? QString() : num.mid(dot + 1);
    // Every place from the first "0" on is shown ("0000000#" gives eight digits).
    QString places = intPart;
    places.remove(',');
    const qsizetype firstZero = places.indexOf('0');
    const int minInt = firstZero < 0 ? 0 : static_cast<int>(places.size() - firstZero);
    const bool grouped = intPart.contains(',');
    int maxFrac = 0, minFrac = 0;
    for (QChar c : fracPart) {
        // A '0' makes every fraction place up to it required: "#0" shows two places always, "0#"
        // one required and one optional.
        if (c == '0') minFrac = ++maxFrac;
        else if (c == '#') ++maxFrac;
    }

    Decimal d = ToDecimal(v);
    // Patterns round half away from zero: 0.125 with "0.00" gives 0.13, where RoundHalfEven would
    // give 0.12.
    RoundDecimal(d, maxFrac, Half::AwayFromZero);
    std::string ip = IntegerDigits(d);
    std::string fp = FractionDigits(d);
    fp.resize(std::max<size_t>(fp.size(), minFrac), '0');
    if (static_cast<int>(ip.size()) < minInt) ip.insert(0, minInt - ip.size(), '0');
    // "#,##0.00" of 1234.5: minInt 1, minFrac 2, digits "1234" and "5" padded to "50", one comma
    // inserted at index 1, giving "1,234.50".
    if (grouped)
        for (int i = static_cast<int>(ip.size()) - 3; i > 0; i -= 3) ip.insert(i, 1, ',');
    std::string out = ip;
    if (!fp.empty()) out += "." + fp;
    if (out.empty()) out = "0";  // "#" and "#.##" of zero
    // A value that rounds to zero shows no sign.
    if (d.negative && !d.digits.empty()) out.insert(0, 1, '-');
    return prefix + QString::fromStdString(out) + suffix;
}

QString NumText(double v, bool single) {
    if (std::isnan(v)) return QStringLiteral("NaN");
    if (std::isinf(v)) return v < 0 ? QStringLiteral("-Infinity") : QStringLiteral("Infinity");
    const int precision = single ? 7 : 15;
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf - 1, v, std::chars_format::scientific, precision - 1);
    *res.ptr = '\0';
    Decimal d;
    {
        std::string mant;
        const char* p = buf;
        if (*p == '-') {
            d.negative = true;
            ++p;
        }
        for (; *p && *p != 'e'; ++p)
            if (*p != '.') mant.push_back(*p);
        const int exp10 = (*p == 'e') ? std::atoi(p + 1) : 0;
        const size_t lastNz = mant.find_last_not_of('0');
        // An all-zero mantissa is zero of either sign, shown as "0" with no minus.
        if (lastNz == std::string::npos) return QStringLiteral("0");
        d.digits = mant.substr(0, lastNz + 1);
        d.point = exp10 + 1;
    }
    const int exp10 = d.point - 1;
    std::string out;
    // Scientific only outside the fixed range: 15000000 is "15000000" as a double but "1.5E+07" as
    // a single; 0.0001 stays fixed, 0.00001 becomes "1E-05".
    if (exp10 < -4 || exp10 >= precision) {
        // 1.5E+07, 1E-06
        out = d.digits.substr(0, 1);
        if (d.digits.size() > 1) out += "." + d.digits.substr(1);
        char e[16];
        std::snprintf(e, sizeof e, "E%c%02d", exp10 < 0 ? '-' : '+', std::abs(exp10));
        out += e;
    } else {
        std::string ip = IntegerDigits(d);
        const std::string fp = FractionDigits(d);
        out = ip.empty() ? "0" : ip;
        if (!fp.empty()) out += "." + fp;
    }
    if (d.negative) out.insert(0, 1, '-');
    return QString::fromStdString(out);
}

QString StrText(double v, bool single) {
    QString t = NumText(v, single);
    // Non-negative values get a leading blank and a zero before the point is dropped: 0.5 gives "
    // .5", -0.25 gives "-.25", 12 gives " 12".
    const bool negative = t.startsWith('-');
    if (negative) t.remove(0, 1);
    if (t.startsWith(QLatin1String("0."))) t.remove(0, 1);
    return (negative ? QStringLiteral("-") : QStringLiteral(" ")) + t;
}

double Val(const QString& text) {
    std::string s;
    s.reserve(text.size());
    qsizetype i = 0;
    const auto skipBlanks = [&] {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r'))
            ++i;
    };
    skipBlanks();
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) s.push_back(text[i++].toLatin1());
    bool digits = false, dot = false;
    // Blanks, tabs and line breaks are skipped between digits too, and a second point or any other
    // character ends the number: "1 2.5.3" reads 12.5.
    for (;; ++i) {
        skipBlanks();
        if (i >= text.size()) break;
        const QChar c = text[i];
        if (c >= '0' && c <= '9') {
            s.push_back(c.toLatin1());
            digits = true;
        } else if (c == '.' && !dot) {
            s.push_back('.');
            dot = true;
        } else {
            break;
        }
    }
    // No digit at all, as in "", "-" or ".", gives 0.
    if (!digits) return 0.0;
    // An exponent counts only when digits follow it ("1E3", "2.5e-2").
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E' || text[i] == 'd' || text[i] == 'D')) {
        // D works as the exponent letter too; "2D2" reads 200, and "1E" reads 1 since no digits
        // follow.
        qsizetype j = i + 1;
        std::string e = "e";
        if (j < text.size() && (text[j] == '-' || text[j] == '+')) e.push_back(text[j++].toLatin1());
        bool expDigits = false;
        while (j < text.size() && text[j] >= '0' && text[j] <= '9') {
            e.push_back(text[j++].toLatin1());
            expDigits = true;
        }
        if (expDigits) s += e;
    }
    return ParseDouble(s);
}

int16_t MakeWord(uint8_t hi, uint8_t lo) {
    // The 16 bits are taken as signed: hi 0xFF, lo 0xFE give -2.
    return static_cast<int16_t>(static_cast<uint16_t>((hi << 8) | lo));
}

uint8_t HighByte(int v) { return static_cast<uint8_t>((v >> 8) & 0xFF); }

uint8_t LowByte(int v) { return static_cast<uint8_t>(v & 0xFF); }

float TrimmedMean(std::vector<float>& values, int n) {
    // Sorts the caller's vector in place, then averages what is left after dropping n values at
    // each end: {5, 1, 9, 3} with n 1 averages 3 and 5 to 4.
    std::sort(values.begin(), values.end());
    const long long lo = std::max(n, 0);
    const long long hi = static_cast<long long>(values.size()) - 1 - lo;
    // Fewer than 2n + 1 values leave nothing and give 0; a negative n trims nothing.
    if (hi < lo) return 0.0f;
    double sum = 0;
    for (long long i = lo; i <= hi; ++i) sum += values[static_cast<size_t>(i)];
    return static_cast<float>(sum / static_cast<double>(hi - lo + 1));
}

float TrimmedMeanVar(std::vector<float>& values, int n) { return TrimmedMean(values, n); }

QString OneLine(const QString& text) {
    QString out = text;
    // CRLF is replaced first so the pair becomes one blank, not two.
    out.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    out.replace(QLatin1Char('\r'), QLatin1Char(' '));
    out.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return out;
}

}  // namespace pellorin
