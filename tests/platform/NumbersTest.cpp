// Number and text helpers: rounding, patterns, number texts, integer conversions, bytes, means.
#include <QLocale>
#include <cmath>
#include <gtest/gtest.h>

#include "platform/Numbers.h"
#include "Printers.h"
#include "support/TestEnvironment.h"

namespace pellorin {
namespace {

TEST(Numbers, RoundsHalvesToEven) {
    // Only exact decimal halves go to the even neighbour. 2.675 becomes 2.68 because 7 is odd, and
    // 1.005 becomes 1.0 because 0 is even. The float 62.35f is stored a little under 62.35 yet
    // still gives 62.4, so the value is rounded as its short decimal form and not its binary one.
    const struct {
        double v;
        int decimals;
        double expected;
    } cases[] = {
        {2.5, 0, 2},     {3.5, 0, 4},      {-2.5, 0, -2},   {-3.5, 0, -4},      {0.5, 0, 0},
        {1.5, 0, 2},     {2.4999, 0, 2},   {2.5001, 0, 3},  {0.125, 2, 0.12},   {0.375, 2, 0.38},
        {-0.125, 2, -0.12}, {1.005, 2, 1.0}, {2.675, 2, 2.68}, {62.35f, 1, 62.4}, {62.25f, 1, 62.2},
        {9.995, 2, 10.0}, {1234.5678, 3, 1234.568},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.v) + " to " + std::to_string(c.decimals));
        EXPECT_DOUBLE_EQ(RoundHalfEven(c.v, c.decimals), c.expected);
    }
}

TEST(Numbers, FormatsPatternsWithHalvesAwayFromZero) {
    // A '0' forces a digit and a '#' shows one only if needed. "#.##" drops the leading zero (0.5
    // gives ".5") and a bare point (2 gives "2"), but 0 still prints "0". -0.004 rounds to zero
    // and loses its sign. A comma groups by threes, and the zeros around it set the minimum width:
    // "#0,00" gives "005". Trailing text such as " kg" is copied. 16777217.5 gives 16777218, so
    // the value is not cut to float precision.
    const struct {
        double v;
        const char* pattern;
        const char* expected;
    } cases[] = {
        {0.125, "0.00", "0.13"},     {2.5, "0", "3"},          {-2.5, "0", "-3"},
        {0.5, "#", "1"},             {0.4, "#", "0"},          {1.005, "0.00", "1.01"},
        {-0.004, "0.00", "0.00"},    {-1.25, "0.0", "-1.3"},   {62.35f, "0.0", "62.4"},
        {5.25, "00.0", "05.3"},      {7, "#00", "07"},         {1234, "#00", "1234"},
        {12, "0000", "0012"},        {3.14159, "#0.00", "3.14"}, {0.999, "#0.00", "1.00"},
        {99.95, "#0.0", "100.0"},    {42, "#000", "042"},      {0.5, "#.##", ".5"},
        {1.256, "#.##", "1.26"},     {2, "#.##", "2"},         {0, "#.##", "0"},
        {12.5, "##0.##", "12.5"},    {0.1, "0.000", "0.100"},  {2004007, "0000000#", "02004007"},
        {25, "000#", "0025"},        {1234, "#0,0", "1,234"},  {5, "#0,00", "005"},
        {1234, "#0,0000", "01,234"}, {1234567, "#0,0", "1,234,567"}, {12.5, "0.0 kg", "12.5 kg"},
        {123456792.0, "0", "123456792"}, {16777217.5, "0", "16777218"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.v) + " \"" + c.pattern + "\"");
        EXPECT_EQ(FormatPattern(c.v, c.pattern), c.expected);
    }
}

TEST(Numbers, NumberTextsUseThePointWhateverTheLocale) {
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    std::setlocale(LC_ALL, "de_DE.UTF-8");  // may be missing on the machine: then a no-op
    // With single set, 7 significant digits are kept: 12345678 becomes 1.234568E+07, 0.00001
    // becomes 1E-05, and 0.1f+0.2f prints 0.3. Without it, up to 15 are kept. StrText puts a blank
    // where the minus sign would go and drops the 0 before the point.
    const struct {
        double v;
        bool single;
        const char* num;
        const char* str;
    } cases[] = {
        {0.5, true, "0.5", " .5"},        {-0.5, true, "-0.5", "-.5"},     {12, true, "12", " 12"},
        {0, true, "0", " 0"},             {-1.25, true, "-1.25", "-1.25"}, {0.1f, true, "0.1", " .1"},
        {0.1f + 0.2f, true, "0.3", " .3"}, {1234567, true, "1234567", " 1234567"},
        {12345678, true, "1.234568E+07", " 1.234568E+07"}, {0.00001, true, "1E-05", " 1E-05"},
        {0.0001, true, "0.0001", " .0001"}, {0.1 + 0.2, false, "0.3", " .3"},
        {1.0 / 3, false, "0.333333333333333", " .333333333333333"}, {-3, false, "-3", "-3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.num);
        EXPECT_EQ(NumText(c.v, c.single), c.num);
        EXPECT_EQ(StrText(c.v, c.single), c.str);
    }
    // FormatPattern and Val also keep the point under the German locale set above.
    EXPECT_EQ(FormatPattern(1.5, "0.00"), "1.50");
    EXPECT_DOUBLE_EQ(Val("1.5"), 1.5);
    // Both locales are put back so later tests run under "C".
    std::setlocale(LC_ALL, "C");
    QLocale::setDefault(QLocale::c());
}

TEST(Numbers, ValTakesTheLeadingNumber) {
    // Val skips leading blanks and tabs, ignores blanks inside the number ("1 2" gives 12) and
    // stops at the first character that cannot continue it. A comma, a second point or an "E" with
    // no digits ends the number. Text with no number gives 0.
    const struct {
        const char* text;
        double expected;
    } cases[] = {
        {"12", 12},     {" 12.5kg", 12.5}, {"-.5", -0.5},   {".5", 0.5}, {"1 2", 12},  {"abc", 0},
        {"", 0},        {"1,5", 1},        {"1e3", 1000},   {"2E", 2},   {"3.4.5", 3.4}, {"+7", 7},
        {"\t 8 |True", 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_DOUBLE_EQ(Val(c.text), c.expected);
    }
}

TEST(Numbers, IntegerConversionsRaiseInsteadOfWrapping) {
    // The value is first rounded half to even and then range-checked. 32766.5 gives 32766 and -0.5
    // gives 0, but 32767.5 rounds to 32768 and -0.51 to -1, so both raise OverflowError. NaN and
    // infinity raise too.
    EXPECT_EQ(CInt16(32767.4), 32767);
    EXPECT_EQ(CInt16(32766.5), 32766);
    EXPECT_EQ(CInt16(-32768.5), -32768);
    EXPECT_EQ(CInt32(-2147483648.0), INT32_MIN);
    EXPECT_EQ(CByte(254.5), 254);
    EXPECT_EQ(CByte(-0.5), 0);
    const double int16Bad[] = {32767.5, 32768, -32769, 1e10, NAN, INFINITY};
    for (double v : int16Bad) EXPECT_THROW(CInt16(v), OverflowError) << v;
    const double int32Bad[] = {2147483647.5, -2147483649.0, NAN};
    for (double v : int32Bad) EXPECT_THROW(CInt32(v), OverflowError) << v;
    const double byteBad[] = {255.5, 256, -0.51, -1};
    for (double v : byteBad) EXPECT_THROW(CByte(v), OverflowError) << v;
}

TEST(Numbers, ByteHelpers) {
    // MakeWord reads high and low as one signed 16-bit word, so 0xFFFF is -1 and 0x8000 is -32768.
    EXPECT_EQ(MakeWord(0xFF, 0xFF), -1);
    EXPECT_EQ(MakeWord(0x80, 0x00), -32768);
    EXPECT_EQ(MakeWord(0x12, 0x34), 0x1234);
    const struct {
        int v;
        int hi, lo;
    } cases[] = {{0x1234, 0x12, 0x34}, {-1, 0xFF, 0xFF}, {-256, 0xFF, 0x00}, {255, 0, 0xFF}, {0x10000, 0, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(HighByte(c.v), c.hi) << c.v;
        EXPECT_EQ(LowByte(c.v), c.lo) << c.v;
        EXPECT_EQ(MakeWord(HighByte(c.v), LowByte(c.v)), static_cast<int16_t>(c.v & 0xFFFF)) << c.v;
    }
}

TEST(Numbers, TrimmedMeanSortsAndDropsBothEnds) {
    // The vector is sorted in place and one value is dropped from each end: 1 3 5 7 9 leaves 3 5
    // 7, whose mean is 5.
    std::vector<float> v{9, 1, 5, 3, 7};
    EXPECT_FLOAT_EQ(TrimmedMean(v, 1), 5.0f);
    EXPECT_EQ(v, (std::vector<float>{1, 3, 5, 7, 9}));  // the caller's array is sorted
    std::vector<float> w{4, 100, 2, -50};
    // Sorted, w is -50 2 4 100. Dropping one from each end leaves 2 and 4 (mean 3), and dropping
    // none gives 56/4 = 14.
    EXPECT_FLOAT_EQ(TrimmedMean(w, 1), 3.0f);
    EXPECT_FLOAT_EQ(TrimmedMean(w, 0), 14.0f);
    EXPECT_FLOAT_EQ(TrimmedMean(w, -1), 14.0f);  // a negative count drops nothing
    std::vector<float> few{1, 2};
    // Dropping one from each end of two values leaves nothing, and the result is 0.
    EXPECT_FLOAT_EQ(TrimmedMean(few, 1), 0.0f);
    std::vector<float> none;
    // TrimmedMeanVar gives 0 for no values and the value itself for one.
    EXPECT_FLOAT_EQ(TrimmedMeanVar(none, 0), 0.0f);
    std::vector<float> one{6};
    EXPECT_FLOAT_EQ(TrimmedMeanVar(one, 0), 6.0f);
}

}  // namespace
}  // namespace pellorin
