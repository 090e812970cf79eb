/*
 * Checks the result text and verdict helpers against fixed tables of inputs: force formatting and
 * unit lookup, the headlight beam height ratio and offset texts, and the pass or fail verdict of
 * each station item. The fixture's State() and Instruments() hold the limits, results and fake
 * drivers these functions read, so each case writes them before calling. The fakes record each
 * judge call, which lets the tests check which items were judged and with which values.
 */
#include "results/ValueTexts.h"
#include "ResultsFixture.h"

namespace pellorin::test {
namespace {

TEST(ForceTexts, FormatForceByDecimals) {
    // The integer holds the force times ten to the power of decimals: 1234 with 3 decimals is
    // 1.234, and 5 with 3 is 0.005, padded with zeros. Decimals of 5 or below 0 give an empty
    // text, and the smallest int32 with 1 decimal keeps its sign without overflowing.
    struct { int32_t value; int decimals; const char* text; } cases[] = {
        {1234, 0, "1234"}, {1234, 1, "123.4"}, {1234, 3, "1.234"}, {5, 3, "0.005"}, {1234, 4, "0.1234"},
        {-5, 3, "-0.005"}, {-1234, 1, "-123.4"}, {0, 2, "0.00"}, {1234, 5, ""}, {1234, -1, ""},
        {2147483647, 4, "214748.3647"}, {-2147483647 - 1, 1, "-214748364.8"}};
    for (const auto& c : cases)
        EXPECT_EQ(FormatForce(c.value, c.decimals), QString::fromLatin1(c.text)) << c.value << " " << c.decimals;
}

TEST(ForceTexts, UnitDecimalsAndKgfFlag) {
    // Units match in any letter case: kgf takes 0 decimals but raises the flag, daN takes 1, kN
    // takes 3, and an unknown or empty unit gives 0 with no flag.
    struct { const char* unit; int decimals; int kgf; } cases[] = {
        {"N", 0, 0}, {"n", 0, 0}, {"KGF", 0, 1}, {"kgf", 0, 1}, {"DAN", 1, 0}, {"dan", 1, 0},
        {"KN", 3, 0}, {"kN", 3, 0}, {"lbf", 0, 0}, {"", 0, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(ForceUnitDecimals(QString::fromLatin1(c.unit)), c.decimals) << c.unit;
        EXPECT_EQ(ForceUnitIsKgf(QString::fromLatin1(c.unit)), c.kgf) << c.unit;
    }
}

TEST_F(ResultsTest, ForceUnitOfTheLane) {
    // The calls without a unit read BrakeUnit, so changing the setting between calls changes their
    // answer.
    State().settings.BrakeUnit = QStringLiteral("dan");
    EXPECT_EQ(ForceUnitDecimals(), 1);
    EXPECT_EQ(ForceUnitIsKgf(), 0);
    State().settings.BrakeUnit = QStringLiteral("Kgf");
    EXPECT_EQ(ForceUnitIsKgf(), 1);
}

TEST_F(ResultsTest, BeamHeightRatio) {
    FakeHeadlight driver;
    driver.scaled = 70;  // an angle of the lamp converted to cm
    // With the ratio on, the result is the height plus the offset over the height, rounded to one
    // decimal: (700 + 50) / 700 is 1.0714, shown as 1.1. With up not positive the offset is
    // subtracted, (700 - 50) / 700 giving 0.9.
    struct { int ratio; bool up; int16_t angle; bool withDriver; float near, far, height; int16_t kind; float expected; } cases[] = {
        {1, true, 0, false, 50, 0, 700, 5, 1.1f},    // 1.0714
        {1, false, 0, false, 50, 0, 700, 5, 0.9f},   // 0.9286
        {1, true, 0, false, 0, -50, 700, 2, 0.9f},   // kind 2 reads the far beam
        {1, true, 0, false, 50, -50, 700, 3, 1.1f},  // any other kind reads the near beam
        {0, true, 0, false, 50, 0, 700, 5, 50.0f},   // ratio off: the offset itself
        {1, true, 0, false, 50, 0, 0, 5, 0.0f},      // no lamp height
        {1, true, 1, true, 1, 0, 700, 5, 1.1f},      // angles go through the driver's scale
        {1, true, 1, false, 1, 0, 700, 5, 1.0f},     // without a driver: 1 degree at 10 m is 0.17 cm
    };
    for (const auto& c : cases) {
        State().limits.HeadlightLimits.DisplayRatio = uint8_t(c.ratio);
        State().limits.HeadlightLimits.DistanceOfTest = 10;
        State().results.HeadlightVehicleInfo.UpIsPositive = c.up;
        // With a driver, an angle is converted by its scale, so (700 + 70) / 700 is 1.1; without
        // one it is converted over the test distance, too small to move the ratio from 1.0.
        Instruments().HeadLight = c.withDriver ? &driver : nullptr;
        LampResult& lamp = State().results.LampResults[2];
        lamp.NearVertical = c.near;
        lamp.FarVertical = c.far;
        lamp.LampHeight = c.height;
        lamp.OffsetIsAngle = c.angle;
        EXPECT_FLOAT_EQ(BeamHeightRatio(c.kind, 2), c.expected) << c.ratio << c.up << c.angle << " kind " << c.kind;
    }
    // Lamp 3 was never filled, so its zero height gives 0.
    EXPECT_EQ(BeamHeightRatio(2, 3), 0.0f);
}

TEST_F(ResultsTest, HeadlightOffsetTexts) {
    LampResult& lamp = State().results.LampResults[1];
    HeadlightCarInfo& info = State().results.HeadlightVehicleInfo;
    // Kinds 2 and 5 give U or D, kinds 3, 4 and 6 give L or R, and other kinds give an empty text.
    // The number has no sign, a flag that is not positive flips the letter, and zero counts as
    // negative, showing the letter alone.
    struct { int16_t kind; float value; bool positive; const char* text; } cases[] = {
        {2, 12.5f, true, "12.5U"}, {2, -3, true, "3D"}, {2, 0, true, "D"}, {2, 12.5f, false, "12.5D"},
        {2, -3, false, "3U"}, {5, 1, true, "1U"}, {3, 4, true, "4L"}, {4, -4, true, "4R"},
        {6, 4, false, "4R"}, {6, 0, false, "L"}, {7, 4, true, ""}, {1, 4, true, ""}};
    for (const auto& c : cases) {
        // All four offsets get the same value, so each kind reads the case's value whichever field
        // it uses.
        lamp = LampResult{};
        lamp.FarVertical = lamp.NearVertical = lamp.FarHorizontal = lamp.NearHorizontal = c.value;
        info.UpIsPositive = info.LeftIsPositive = c.positive;
        EXPECT_EQ(HeadlightOffsetText(c.kind, 1), QString::fromLatin1(c.text)) << c.kind << " " << c.value;
    }
}

TEST_F(ResultsTest, ItemVerdictsOfTheStationScreens) {
    Limits& l = State().limits;
    ResultState& rs = State().results;
    l.SpeedLowerLimit = 32.8f;
    l.SpeedUpperLimit = 40;
    l.SoundMin = 90;
    l.SoundMax = 118;
    rs.CurrentResults.SpeedPoint[1] = 40;
    rs.SoundLevelResult = 118;
    // Brake and Sideslip return the flag passed in, and a text naming no judged item passes. Speed
    // at 40 and sound at 118 pass because both upper limits are inclusive.
    EXPECT_FALSE(ItemVerdict(QStringLiteral("Brake"), false));
    EXPECT_TRUE(ItemVerdict(QStringLiteral("Sideslip"), true));
    EXPECT_TRUE(ItemVerdict(QStringLiteral("weight"), false));  // not a judged item text
    EXPECT_TRUE(ItemVerdict(QStringLiteral("Speed"), false));
    EXPECT_TRUE(ItemVerdict(QStringLiteral("sound"), false));
    rs.SoundLevelResult = 118.5f;
    // Above the maximum, the measured value fails the item even though true is passed.
    EXPECT_FALSE(ItemVerdict(QStringLiteral("sound"), true));
    EXPECT_TRUE(ItemVerdict(QStringLiteral("speed"), false));  // case counts: not the speed item

    FakeSmoke smoke;
    // The fake passes item 0 up to 2.5 and any other item up to 40.
    smoke.judge = [](int16_t item, double v) { return item == 0 ? v <= 2.5 : v <= 40; };
    EXPECT_FALSE(ItemVerdict(QStringLiteral("smoke"), true));  // no driver
    Instruments().Smoke = &smoke;
    rs.SmokeData.K = 2.5f;
    rs.SmokeData.N = 41;
    // K is at its limit but N 41 is over 40, so smoke fails; at N 40 it passes with false passed
    // in.
    EXPECT_FALSE(ItemVerdict(QStringLiteral("smoke"), true));
    rs.SmokeData.N = 40;
    EXPECT_TRUE(ItemVerdict(QStringLiteral("smoke"), false));

    FakeExhaust gas;
    Instruments().ExhaustGas = &gas;
    // TestMethod 2 selects ExhaustData[2], whose HC mean (100 + 121) / 2 is the 110.5 judged
    // second.
    rs.ExhaustVehicleInfo.TestMethod = 2;
    rs.ExhaustData[2].HcMin = 100;
    rs.ExhaustData[2].HcMax = 121;
    EXPECT_TRUE(ItemVerdict(QStringLiteral("gas"), false));
    ASSERT_EQ(gas.calls.size(), 3u);  // CO, HC, lambda means of the method's record
    EXPECT_EQ(gas.calls[1], (std::pair<int16_t, double>{0, 110.5}));
    gas.judge = [](int16_t item, double) { return item != 2; };
    EXPECT_FALSE(ItemVerdict(QStringLiteral("gas"), true));
}

TEST_F(ResultsTest, HeadlightVerdictJudgesTheMeasuredLampsOnly) {
    FakeHeadlight light;
    Instruments().HeadLight = &light;
    ResultState& rs = State().results;
    rs.LampResults[2].FarIntensity = 150;
    rs.LampResults[2].FarHorizontal = 8;
    light.judge = [](int16_t item, double v) { return item != 1 || v >= 150; };
    // Method 0 judges lamp 1 with items 1, 2, 3, method 1 lamp 2 with 1, 2, 4, method 2 both in
    // that order; FarOnly 0 adds the near items 6 and 5. Judging goes on after a failure, as
    // method 2's six calls show.
    struct { int method; char farOnly; std::vector<int16_t> items; bool pass; } cases[] = {
        {1, '1', {1, 2, 4}, true},                  // right lamp only, its own offset item
        {1, '0', {1, 2, 4, 6, 5}, true},            // with the near beam
        {0, '1', {1, 2, 3}, false},                 // left lamp only: lamp 1 is empty
        {2, '1', {1, 2, 3, 1, 2, 4}, false},
    };
    for (const auto& c : cases) {
        rs.tLightMethod = c.method;
        rs.TestOptionString.set(TestOptions::FarOnly, QLatin1Char(c.farOnly));
        light.calls.clear();
        EXPECT_EQ(ItemVerdict(QStringLiteral("light"), true), c.pass) << c.method;
        std::vector<int16_t> items;
        for (const auto& call : light.calls) items.push_back(call.item);
        EXPECT_EQ(items, c.items) << c.method << c.farOnly;
    }
}

TEST_F(ResultsTest, ShowItemVerdictCaptionAndWait) {
    QString caption;
    auto set = [&caption](const QString& text) { caption = text; };
    // The setter is called only while DisplayPassOrFail is on; the text follows the verdict and
    // the Language setting.
    ShowItemVerdict(set, QStringLiteral("Brake"), false);
    EXPECT_TRUE(caption.isEmpty());  // "Display PassOrFail" off

    State().settings.DisplayPassOrFail = true;
    ShowItemVerdict(set, QStringLiteral("Brake"), false);
    EXPECT_EQ(caption, QStringLiteral("Test Result: FAILED"));
    ShowItemVerdict(set, QStringLiteral("weight"), false);
    EXPECT_EQ(caption, QStringLiteral("Test Result: PASSED"));
    State().settings.Language = QStringLiteral("Portuguese");
    ShowItemVerdict(set, QStringLiteral("Brake"), true);
    EXPECT_EQ(caption, QStringLiteral("Resultados dos ensaios: Qualificado"));
    ShowItemVerdict(set, QStringLiteral("Brake"), false);
    EXPECT_EQ(caption, QStringLiteral("Resultados dos ensaios: Falha"));
}

}  // namespace
}  // namespace pellorin::test
