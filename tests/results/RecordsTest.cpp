/*
 * Checks how a new test run is cleared and how per-test records are stored and turned into text.
 * Resetting clears only part of ResultState, and the test-process ini keeps its key order. The
 * curve arrays map axle, channel and sample onto one flat buffer in a fixed order. The tested-item
 * and option strings hold one character per position, and missing characters read as '0'.
 */
#include "platform/IniFile.h"
#include "results/records/Records.h"
#include "ResultsFixture.h"

namespace pellorin::test {
namespace {

TEST_F(ResultsTest, ResetClearsResultsButKeepsPlateFlagAndInstrumentRecords) {
    ResultState& rs = State().results;
    rs.CurrentResults.LeftBrakeForce = {2, 100, 200};
    rs.CurrentResults.BrakeNote[1] = QStringLiteral(" HB-Vehicle left rollers.");
    rs.CurrentResults.WheelStopFlag[2][1] = QStringLiteral("1");
    rs.ItemDoneFlags.fill(true);
    rs.ManualDataFlags[Headlight] = true;
    rs.AxleTestStates[2].HandBrake = true;
    rs.LampResults[1].FarIntensity = 150;
    rs.ExhaustData[1].HcMax = 90;
    rs.SoundLevelResult = 95;

    // The reset clears CurrentResults, item done flags 1 to 10 and the lamp results. It keeps
    // flags 0 and 11 to 13, the manual data flags, the axle states, the exhaust data and the sound
    // level.
    ResetCurrentResults();

    EXPECT_EQ(rs.CurrentResults.LeftBrakeForce[0], 0);
    EXPECT_EQ(rs.CurrentResults.BrakeNote[1], QString());
    EXPECT_EQ(rs.CurrentResults.WheelStopFlag[2][1], QString());
    for (int i = 1; i <= 10; ++i) EXPECT_FALSE(rs.ItemDoneFlags[size_t(i)]) << i;
    for (int i : {0, 11, 12, 13}) EXPECT_TRUE(rs.ItemDoneFlags[size_t(i)]) << i;
    EXPECT_TRUE(rs.ManualDataFlags[Headlight]);
    EXPECT_TRUE(rs.AxleTestStates[2].HandBrake);
    EXPECT_EQ(rs.LampResults[1].FarIntensity, 0);
    EXPECT_EQ(rs.ExhaustData[1].HcMax, 90);
    EXPECT_EQ(rs.SoundLevelResult, 95);
}

TEST_F(ResultsTest, ResetTestProcessWritesTheStateKeysInOrder) {
    writeFile(QStringLiteral("\\TestData\\TestProcess.ini"), "[State]\nTotalAxles=3\nTesting=1\n");
    // Keys already in the file keep their places, and the four others follow in this order.
    // TotalAxles and Testing are rewritten to 0, and the call returns 0.
    EXPECT_EQ(ResetTestProcess(), 0);
    const QString file = programDir() + QStringLiteral("/TestData/TestProcess.ini");
    EXPECT_EQ(IniKeys(QStringLiteral("State"), file),
              (QStringList{"TotalAxles", "Testing", "Start_Time", "Finished_Time", "Currently_Testing_Project",
                           "Currently_Testing_Project_Finished"}));
    EXPECT_EQ(ReadIni(QStringLiteral("State"), QStringLiteral("TotalAxles"), 5, file), QStringLiteral("0"));
    EXPECT_EQ(ReadIni(QStringLiteral("State"), QStringLiteral("Testing"), 5, file), QStringLiteral("0"));
}

TEST(Records, CurveStorageFollowsTheCurveFileOrder) {
    BrakeCurveArray brake;
    EXPECT_EQ(brake.sampleBound(), 5000);
    struct { int a, k, c, s; size_t index; } cases[] = {
        {1, 0, 1, 0, 0}, {2, 0, 1, 0, 1}, {1, 1, 1, 0, 9}, {1, 0, 2, 0, 18}, {1, 0, 1, 1, 72}, {9, 1, 4, 3, 3 * 72 + 71}};
    for (const auto& c : cases) {
        brake.at(c.a, c.k, c.c, c.s) = 1.0 + double(c.index);
        EXPECT_EQ(brake.raw()[c.index], 1.0 + double(c.index)) << c.a << c.k << c.c << c.s;
    }
    // Growing the bound keeps earlier samples and zeroes new ones. The bound itself is a valid
    // index (6000), but 6001 raises out_of_range, and a smaller request keeps 6000.
    brake.ensureSampleBound(6000);
    EXPECT_EQ(brake.at(9, 1, 4, 3), 1.0 + 3 * 72 + 71);  // growing keeps the content
    EXPECT_EQ(brake.at(1, 0, 1, 6000), 0.0);
    brake.ensureSampleBound(10);
    EXPECT_EQ(brake.sampleBound(), 6000);  // never shrinks
    EXPECT_THROW(brake.at(1, 0, 1, 6001), std::out_of_range);

    SuspensionCurveArray suspension;
    EXPECT_EQ(suspension.sampleBound(), 600);
    suspension.at(2, 3, 1) = 7;
    // The layout here is (third x 4 + second - 1) x 2 + first - 1, so (2, 3, 1) lands at 13.
    EXPECT_EQ(suspension.raw()[(1 * 4 + 2) * 2 + 1], 7);
    suspension.clear();
    EXPECT_EQ(suspension.at(2, 3, 1), 0);
}

TEST(Records, TestedItemsAndOptionsThroughText) {
    PerItem<bool> flags{};
    flags[Brake] = flags[Suspension] = flags[SoundLevel] = true;
    // Each item is one character in item order, '1' when tested. decode reads any other character,
    // and any missing one, as not tested, and ignores characters past the item count.
    EXPECT_EQ(TestedItems::encode(flags), QStringLiteral("101000001"));
    EXPECT_EQ(TestedItems::decode(QStringLiteral("101000001")), flags);
    PerItem<bool> shortText{};
    shortText[Brake] = true;
    EXPECT_EQ(TestedItems::decode(QStringLiteral("1x")), shortText);  // other characters and missing ones: not tested
    EXPECT_EQ(TestedItems::decode(QStringLiteral("1000000000")), shortText);

    TestOptions o;
    // The option text is always 13 characters. fromText pads a short text with '0' and drops
    // characters past 13, so "00000000031234" keeps its '3' in the AccelCount place.
    EXPECT_EQ(o.text(), QStringLiteral("0000000000000"));
    o.set(TestOptions::FarOnly, QLatin1Char('1'));
    o.set(TestOptions::ManualSmoke, QLatin1Char('1'));
    EXPECT_EQ(o.text(), QStringLiteral("0010000000001"));
    EXPECT_EQ(TestOptions::fromText(o.text()).text(), o.text());
    EXPECT_EQ(TestOptions::fromText(QStringLiteral("11")).text(), QStringLiteral("1100000000000"));
    EXPECT_EQ(TestOptions::fromText(QStringLiteral("00000000031234")).at(TestOptions::AccelCount), QLatin1Char('3'));
    EXPECT_EQ(TestOptions::fromText(QStringLiteral("00000000031234")).text().size(), 13);
}

TEST(Records, CountsAndLaneRequests) {
    ResultState rs;
    // Element 0 holds the axle count. sideslipAxleCount rounds 2.5 half to even, giving 2, and
    // brakeAxleCount caps 12 at 9.
    rs.CurrentResults.AxleSideslip[0] = 2.5f;  // halves to even
    EXPECT_EQ(rs.CurrentResults.sideslipAxleCount(), 2);
    rs.CurrentResults.LeftBrakeForce[0] = 12;
    EXPECT_EQ(rs.CurrentResults.brakeAxleCount(), 9);
    rs.LaneItemRequests[Headlight] = QStringLiteral("01");
    // The position is 1-based. Position 2 of "01" is '1', and a position past the text gives a
    // null QChar.
    EXPECT_EQ(rs.laneRequestChar(Headlight, 2), QLatin1Char('1'));
    EXPECT_EQ(rs.laneRequestChar(Headlight, 3), QChar());
    rs.clearLaneRequests();
    EXPECT_TRUE(rs.LaneItemRequests[Headlight].isEmpty());
}

}  // namespace
}  // namespace pellorin::test
