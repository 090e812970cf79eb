// The per-item result writer: keys per item and the completion flags of the command file.
#include <QFile>

#include "LaneVehicle.h"
#include "platform/Numbers.h"
#include "results/ItemResult.h"
#include "results/LaneCommand.h"
#include "support/LaneSystemStandIn.h"

namespace pellorin::test {
namespace {

// Reads go through file(), while writes go through LaneResultFilePath(), so the checks assume both
// name the same file.
class ItemResultTest : public LaneVehicleTest {
protected:
    QString file() const { return programDir() + "/TestData/Result/QuorvelResult.zrd"; }
    QString value(const QString& section, const QString& key) const {
        return ReadIni(section, key, 60, file());
    }
    // Tells an absent key apart from one with an empty value, which value() cannot do.
    bool has(const QString& section, const QString& key) const {
        return IniKeys(section, file()).contains(key);
    }
    void write(const char* item, const QString& axle) { WriteItemResult(LaneResultFilePath(), item, axle); }
};

// requestEntry indexes LaneItemRequests. request is a per-axle text of 0 and 1, and axles are
// written in the order listed.
struct FlagCase {
    const char* item;
    int requestEntry;
    const char* request;
    std::vector<int> axles;
    std::vector<const char*> flags;  // "Flag" after each call
};

// Flag is "2" while an asked axle remains and "3" after the last asked axle. For example, "1100"
// with axles 1 and 2 ends at "3" because axle 2 is the last "1", and an axle past the text or an
// empty request completes at once. "Lock" marks a failed write.
TEST_F(ItemResultTest, FlagAfterEachAxleFollowsTheOrder) {
    const FlagCase cases[] = {
        {"BRAKE", Brake, "1111", {1, 2, 3, 4}, {"2", "2", "2", "3"}},
        {"BRAKE", Brake, "11", {1, 2}, {"2", "3"}},
        {"BRAKE", Brake, "11", {3}, {"3"}},            // an axle past the request text
        {"BRAKE", Brake, "", {1}, {"3"}},              // nothing asked
        {"BRAKE", Brake, "1100", {1, 2}, {"2", "3"}},  // the last asked axle completes it
        {"BRAKE", Brake, "0110", {2, 3}, {"2", "3"}},
        {"BRAKE", Brake, "1010", {1, 3}, {"2", "3"}},
        {"SIDESLIP", Sideslip, "11", {1, 2}, {"2", "3"}},
        {"SUSPENSION", Suspension, "11", {1, 2}, {"2", "3"}},
        {"SUSPENSION", Suspension, "11", {3}, {"Lock"}},  // no third suspension axle
        {"SPEEDOMETER", Speedometer, "1", {1}, {"3"}},
        {"HEADLIGHT", Headlight, "11", {1, 2}, {"2", "3"}},
        {"HEADLIGHT", Headlight, "01", {2}, {"3"}},
        {"HEADLIGHT", Headlight, "10", {1}, {"3"}},  // left lamp only
        {"HEADLIGHT", Headlight, "11", {3}, {"Lock"}},
        {"EXHAUSTGAS", Exhaust, "1", {1}, {"3"}},
        {"SMOKE", Smoke, "1", {1}, {"3"}},
        {"SOUNDLEVEL", SoundLevel, "1", {1}, {"3"}},
        {"WEIGHT", Weight, "11", {1, 2}, {"Lock", "Lock"}},  // the weight never completes on its own
        {"SIDESLIP", Sideslip, "1", {10}, {"Lock"}},
        {"TYRES", 0, "", {1}, {"3"}},  // unknown item: no key, complete
    };
    for (const FlagCase& c : cases) {
        SCOPED_TRACE(std::string(c.item) + " \"" + c.request + "\"");
        // Clears every request so each case sees only its own request text.
        State().results.clearLaneRequests();
        State().results.LaneItemRequests[size_t(c.requestEntry)] = c.request;
        for (size_t i = 0; i < c.axles.size(); ++i) {
            // Resetting Flag before each write ensures the value read afterwards was set by that
            // write.
            setCommand("Flag", "0");
            write(c.item, QString::number(c.axles[i]));
            EXPECT_EQ(command("Flag"), c.flags[i]) << "after axle " << c.axles[i];
        }
    }
    // Messages pile up across all cases. The failing cases must show some, and every one must
    // carry this title.
    EXPECT_FALSE(messages.shown().empty());
    for (const auto& m : messages.shown()) EXPECT_EQ(m.title, "Send Result error");
}

// The sixth acceleration's last key is written, but the seventh's first key and the summary key
// are not. Keys written before the failure stay in the file, and the flag is locked.
TEST_F(ItemResultTest, FailureLeavesTheKeysWrittenSoFarAndTheFlagLocked) {
    State().results.LaneItemRequests[Smoke] = "1";
    State().results.SmokeVehicleInfo.AccelerationCount = 7;
    write("SMOKE", "1");
    EXPECT_TRUE(messages.any("Send Result error"));
    EXPECT_EQ(command("Flag"), "Lock");
    EXPECT_TRUE(has("2011", "2011036"));
    EXPECT_FALSE(has("2011", "2011017"));
    EXPECT_FALSE(has("2011", "2011041"));

    Instruments().HeadLight = nullptr;  // no headlight tester: nothing can be judged
    State().results.LaneItemRequests[Headlight] = "11";
    write("HEADLIGHT", "1");
    EXPECT_EQ(command("Flag"), "Lock");
    // The section has no keys at all, so the headlight writer fails before writing anything.
    EXPECT_TRUE(IniKeys("2009", file()).isEmpty());
}

// The parking keys 2006111 and 2006141 appear only on axle 2, where the fixture marks a hand
// brake. Key 200615n follows the pedal meter setting, and kinds 2 and 3 each drop a different set
// of keys.
TEST_F(ItemResultTest, BrakeKeysDependOnVehicleKindParkingBrakeAndPedalMeter) {
    struct Case {
        int kind, axle;
        bool pedalMeter;
        QStringList present, absent;
    };
    const Case cases[] = {
        {1, 1, true, {"2006061", "2006101", "2006151"}, {"2006111", "2006141"}},
        {1, 2, false, {"2006062", "2006102", "2006112", "2006122", "2006132", "2006142"}, {"2006152"}},
        {2, 2, true, {"2006112", "2006142", "2006152"}, {"2006062", "2006102", "2006132"}},
        {3, 1, true, {"2006071"}, {"2006061", "2006101"}},
        {3, 2, true, {"2006062", "2006102", "2006132"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.kind) + " axle " + std::to_string(c.axle));
        // Deleting the file and dropping the INI cache together keep an earlier case's keys from
        // being read back.
        QFile::remove(file());
        IniDropCache();
        State().results.CurrentVehicle.CarKind = int16_t(c.kind);
        State().settings.WithPedalMeter = c.pedalMeter;
        State().results.LaneItemRequests[Brake] = "11";
        write("BRAKE", QString::number(c.axle));
        for (const QString& k : c.present) EXPECT_TRUE(has("2006", k)) << k.toStdString();
        for (const QString& k : c.absent) EXPECT_FALSE(has("2006", k)) << k.toStdString();
    }
}

TEST_F(ItemResultTest, BrakeValuesCarryTheirVerdicts) {
    State().settings.PercentToDecimal = true;
    State().results.LaneItemRequests[Brake] = "11";
    // Weight is written before brake on each axle, in the order the lane runs them.
    write("WEIGHT", "1");
    write("BRAKE", "1");
    write("WEIGHT", "2");
    write("BRAKE", "2");
    // Axle 1: 3200 + 2900 = 6100 N on 1000 kg gives 62, above the limit of 60. Axle 2: 3900 N on
    // 800 kg gives 50 and fails. The pedal forces 450 and 800 are judged against 700.
    const std::pair<const char*, const char*> expected[] = {
        {"2006001", "50"},
        {"2006011", "1|True"},
        {"2006041", "3200"},
        {"2006051", "2900"},
        {"2006061", "9|True"},
        {"2006071", "62|True"},
        {"2006081", "3100"},
        {"2006101", "0.09|True"},
        {"2006151", "450|True"},
        {"2006032", "2|False"},
        {"2006072", "50|False"},
        {"2006112", "900"},
        {"2006132", "11|True"},
        {"2006142", "22|True"},
        {"2006152", "800|False"},
        // totals over both axles from the file: 10000 N on 1800 kg, parking 1700 N
        {"2006201", "57|True"},
        {"2006202", "10|False"},
    };
    for (const auto& [key, text] : expected) EXPECT_EQ(value("2006", key), text) << key;
    EXPECT_EQ(value("2007", "2007030"), "1800");
}

// WriteBrakeTotals reads forces and weights from the file only. Axle 2's parking forces 900 + 800
// = 1700 and the weights 1000 + 800 = 1800 give the totals. Without weights, or with a count of 0,
// each total is -1|False and the weight is 0.
TEST_F(ItemResultTest, BrakeTotalsComeFromTheFileAndLeaveTheResultsAlone) {
    struct Case {
        const char* name;
        int kind;
        int16_t kgf;
        int16_t count;
        bool weighed;
        const char* service;
        const char* parking;  // nullptr: no key
        const char* weight;
    };
    const Case cases[] = {
        {"newtons", 1, 0, 2, true, "57|True", "10|False", "1800"},
        {"kgf", 1, 1, 2, true, "567|True", "96|True", "1800"},
        {"not weighed", 1, 0, 2, false, "-1|False", "-1|False", "0"},
        {"nothing asked", 1, 0, 0, true, "-1|False", "-1|False", "0"},
        {"motorcycle", 2, 0, 2, true, "57|True", nullptr, "1800"},
        {"axles the file lacks count as 0", 1, 0, 4, true, "57|True", "10|False", "1800"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(file());
        IniDropCache();
        State().results.CurrentVehicle.CarKind = int16_t(c.kind);
        State().results.CurrentResults.ForceUnitIsKgf = c.kgf;
        const QString f = LaneResultFilePath();
        for (int a = 1; a <= 2; ++a) {
            const QString n = QString::number(a);
            WriteIni("2006", "200604" + n, a == 1 ? "3200" : "2000", f);
            WriteIni("2006", "200605" + n, a == 1 ? "2900" : "1900", f);
            if (a == 2) WriteIni("2006", "200611" + n, "900", f), WriteIni("2006", "200612" + n, "800", f);
            if (c.weighed)
                WriteIni("2007", "200700" + n, a == 1 ? "500" : "400", f),
                    WriteIni("2007", "200701" + n, a == 1 ? "500" : "400", f);
        }
        // The totals must not change the in-memory results. This copy is compared with them
        // afterwards.
        const RollerResults before = State().results.CurrentResults;
        WriteBrakeTotals(c.count, f);
        EXPECT_EQ(value("2006", "2006201"), c.service);
        if (c.parking)
            EXPECT_EQ(value("2006", "2006202"), c.parking);
        else
            EXPECT_FALSE(has("2006", "2006202"));
        EXPECT_EQ(value("2007", "2007030"), c.weight);
        const RollerResults& after = State().results.CurrentResults;
        EXPECT_EQ(after.LeftBrakeForce, before.LeftBrakeForce);
        EXPECT_EQ(after.RightBrakeForce, before.RightBrakeForce);
        EXPECT_EQ(after.LeftHandBrakeForce, before.LeftHandBrakeForce);
        EXPECT_EQ(after.RightHandBrakeForce, before.RightHandBrakeForce);
        EXPECT_EQ(after.LeftWheelWeight, before.LeftWheelWeight);
        EXPECT_EQ(after.RightWheelWeight, before.RightWheelWeight);
    }
    // None of the cases above may show a message. A count of 10 axles must show one.
    EXPECT_TRUE(messages.shown().empty());
    WriteBrakeTotals(10, LaneResultFilePath());
    EXPECT_TRUE(messages.any("Send total brake result"));
}

// Text is trimmed, and halves round to even: 12.5 gives 12 and 13.5 gives 14. Text that is not a
// number gives 0. A value beyond the 32-bit range throws OverflowError instead.
TEST(NumericTextToLong, NumbersOnly) {
    const std::pair<const char*, int32_t> cases[] = {{"1800", 1800}, {"-40", -40}, {" 7 ", 7},
                                                     {"12.5", 12},   {"13.5", 14}, {"", 0},
                                                     {"12|True", 0}, {"abc", 0}};
    for (const auto& [text, value] : cases) EXPECT_EQ(NumericTextToLong(text), value) << text;
    EXPECT_THROW(NumericTextToLong("3000000000"), OverflowError);
}

// A value that throws OverflowError makes WriteBrakeTotals show its message and write no service
// total.
TEST_F(ItemResultTest, TotalsOfAnUnreadableFileAreNotWritten) {
    WriteIni("2006", "2006041", "3000000000", LaneResultFilePath());
    WriteBrakeTotals(1, LaneResultFilePath());
    EXPECT_TRUE(messages.any("Send total brake result"));
    EXPECT_FALSE(has("2006", "2006201"));
}

// Each axle writes six keys in order, then the bench total and the weight. Axle 1 loads are 400 +
// 420 = 820 and axle 2 loads are 380 + 390 = 770, giving 1590 for both the total and 2007030. Axle
// 2 fails on efficiency 38 below 40 and difference 24 above 15.
TEST_F(ItemResultTest, SuspensionCompletesWithTheBenchLoads) {
    State().results.LaneItemRequests[Suspension] = "11";
    write("SUSPENSION", "1");
    write("SUSPENSION", "2");
    EXPECT_EQ(IniKeys("2007", file()),
              (QStringList{"2007041", "2007051", "2007061", "2007071", "2007081", "2007091", "2007042",
                           "2007052", "2007062", "2007072", "2007082", "2007092", "2007101", "2007030"}));
    EXPECT_EQ(value("2007", "2007091"), "820");
    EXPECT_EQ(value("2007", "2007092"), "770");
    EXPECT_EQ(value("2007", "2007101"), "1590");
    EXPECT_EQ(value("2007", "2007030"), "1590");
    EXPECT_EQ(value("2007", "2007042"), "38|False");
    EXPECT_EQ(value("2007", "2007062"), "24|False");
}

// Point 1 uses the plain keys, with SpeedTestDot 40 as its set speed. Points 2 and 3 add suffixes
// 1 and 2. 38.5 passes the 32.8 to 40 window.
TEST_F(ItemResultTest, SpeedometerWritesEveryPointInOrder) {
    Settings& s = State().settings;
    s.EnableMultipointTest = true;
    s.TestingPoints = 3;
    s.SpeedTestDot2 = 60;
    s.SpeedTestDot3 = 80;
    State().results.CurrentResults.SpeedPoint = {0, 38.5f, 57.25f, 90, 0};
    write("SPEEDOMETER", "1");
    EXPECT_EQ(IniKeys("2008", file()),
              (QStringList{"2008001", "2008002", "20080011", "20080021", "20080012", "20080022"}));
    EXPECT_EQ(value("2008", "2008001"), "38.5|True");
    EXPECT_EQ(value("2008", "2008002"), "40");
    EXPECT_EQ(value("2008", "20080011"), "57.25|False");  // no limits for point 2 in this lane
    EXPECT_EQ(value("2008", "20080022"), "80");
}

TEST_F(ItemResultTest, HeadlightLampTwoKeepsLampOneAndRewritesTheCommonKeys) {
    State().results.LaneItemRequests[Headlight] = "11";
    State().settings.LowIntensity = true;
    // Lamp 1 writes its own keys plus the common keys. Offsets keep their sign, and key 2009015 is
    // given with two decimals.
    write("HEADLIGHT", "1");
    const QStringList lampOne = {"2009001", "2009003", "2009005", "2009007", "2009013", "2009009", "2009011",
                                 "2009015", "2009017", "2009018", "2009019", "2009020", "2009021", "2009022"};
    EXPECT_EQ(IniKeys("2009", file()), lampOne);
    EXPECT_EQ(value("2009", "2009001"), "15300|True");  // times the unit; judged on 153
    EXPECT_EQ(value("2009", "2009009"), "15|False");
    EXPECT_EQ(value("2009", "2009011"), "-20|False");
    EXPECT_EQ(value("2009", "2009015"), "-20.00|False");
    EXPECT_EQ(value("2009", "2009018"), "False");

    State().results.LampResults[1].FarIntensity = 10;  // lamp 1's keys must not be rewritten now
    State().results.HeadlightVehicleInfo.UpIsPositive = true;
    // Lamp 2 adds its own keys (148 × 100 fails the 150 limit) and rewrites common keys such as
    // 2009018, whose flag turns True. This gives 22 keys in all.
    write("HEADLIGHT", "2");
    EXPECT_EQ(value("2009", "2009001"), "15300|True");
    EXPECT_EQ(value("2009", "2009002"), "14800|False");
    EXPECT_EQ(value("2009", "2009006"), "8|True");
    EXPECT_EQ(value("2009", "2009018"), "True");
    EXPECT_EQ(IniKeys("2009", file()).size(), 22);
}

TEST_F(ItemResultTest, OneLampTestWritesTheMeasuredLampsCommonKeysOnly) {
    struct Case {
        int method;  // tLightMethod: 0 left lamp only, 1 right lamp only
        const char* lamp;
        const char* nearKey;
        const char* otherNearKey;
    };
    const Case cases[] = {{0, "1", "2009021", "2009022"}, {1, "2", "2009022", "2009021"}};
    // Index 3 - measured is the other lamp, emptied so only the measured lamp has data. The
    // request text puts a "1" only at that lamp's position.
    for (const Case& c : cases) {
        QFile::remove(file());
        ResultState& r = State().results;
        r.tLightMethod = c.method;
        r.LaneItemRequests[Headlight] = c.method == 0 ? "1" : "01";
        State().settings.LowIntensity = true;
        const int measured = c.method == 0 ? 1 : 2;
        r.LampResults[size_t(3 - measured)] = LampResult{};  // the lamp not tested stays empty
        r.LampResults[size_t(measured)].OffsetIsAngle = 1;
        r.LampResults[size_t(measured)].NearIntensity = 90;
        write("HEADLIGHT", c.lamp);
        EXPECT_EQ(value("2009", "2009017"), "1") << c.method;  // the measured lamp's unit flag
        EXPECT_TRUE(has("2009", c.nearKey)) << c.method;
        EXPECT_FALSE(has("2009", c.otherNearKey)) << c.method;  // no "0|False" for a lamp not tested
    }
}

// Method 3 writes two blocks, 23 keys from 2010001 and 22 keys from 2010101. Method 2 writes only
// the second block, whose first key holds 80 from the fixture's second data set.
TEST_F(ItemResultTest, ExhaustBlocksFollowTheTestMethod) {
    State().results.LaneItemRequests[Exhaust] = "1";
    write("EXHAUSTGAS", "1");
    const QStringList keys = IniKeys("2010", file());
    EXPECT_EQ(keys.size(), 23 + 22);
    EXPECT_EQ(keys.first(), "2010001");
    EXPECT_EQ(keys.at(23), "2010101");
    const std::pair<const char*, const char*> expected[] = {
        {"2010003", "122|True"},  // 122.5 to the even 122
        {"2010013", "1.10|False"}, {"2010023", "1.00|True"}, {"2010024", "3|True"},
        {"2010043", "0.60|True"},  {"2010063", "2500|True"}, {"2010103", "88|True"},
        {"2010111", "0.30"},       {"2010113", "0.36|True"}, {"2010121", "1.02"},
        {"2010123", "1.02|True"},  {"2010133", "1425|True"}, {"2010143", "1.00|True"},
        {"2010153", "25|True"},
    };
    for (const auto& [key, text] : expected) EXPECT_EQ(value("2010", key), text) << key;

    QFile::remove(file());
    IniDropCache();
    State().results.ExhaustVehicleInfo.TestMethod = 2;
    write("EXHAUSTGAS", "1");
    EXPECT_EQ(IniKeys("2010", file()).size(), 22);
    EXPECT_FALSE(has("2010", "2010024"));
    EXPECT_EQ(value("2010", "2010101"), "80");
}

// Three summary keys come first, then three keys per acceleration, ordered by acceleration, then
// the K, N and engine speed summary. The K of 1.29 passes the limit of 2.5, and N is written with
// two decimals.
TEST_F(ItemResultTest, SmokeAccelerationsInOrder) {
    State().results.LaneItemRequests[Smoke] = "1";
    write("SMOKE", "1");
    EXPECT_EQ(IniKeys("2011", file()), (QStringList{"2011001", "2011002", "2011003", "2011011", "2011021",
                                                    "2011031", "2011012", "2011022", "2011032", "2011013",
                                                    "2011023", "2011033", "2011041", "2011042", "2011043"}));
    EXPECT_EQ(value("2011", "2011003"), "2.5");
    EXPECT_EQ(value("2011", "2011031"), "40.50");
    EXPECT_EQ(value("2011", "2011041"), "1.29|True");
    EXPECT_EQ(value("2011", "2011043"), "42.25");  // N has no verdict
}

// One vehicle through the lane with the stand-in answering: every request is answered and
// every result write is handed back, so the order reaches "3" for each item.
TEST_F(ItemResultTest, OrderRunsToCompletionAgainstTheLaneSystem) {
    LaneSystemStandIn lane;
    State().results.LaneItemRequests[Brake] = "11";
    State().results.LaneItemRequests[SoundLevel] = "1";
    for (int axle = 1; axle <= 2; ++axle) {
        const QString n = QString::number(axle);
        // Each item is requested and granted before its result is written, and weight goes before
        // brake on every axle.
        ASSERT_EQ(RequestItemTest("BRAKE", n), ItemRequestAnswer::Test);
        write("WEIGHT", n);
        write("BRAKE", n);
    }
    ASSERT_EQ(RequestItemTest("SOUNDLEVEL", "1"), ItemRequestAnswer::Test);
    write("SOUNDLEVEL", "1");
    EXPECT_EQ(command("Flag"), "3");
    // One request each for brake axle 1, brake axle 2 and sound level.
    EXPECT_EQ(lane.requests().size(), 3u);
    EXPECT_EQ(lane.flagsSeen(), (std::vector<QString>{"1", "2", "Lock", "1", "3", "Lock", "1"}));
    // The totals come out as in BrakeValuesCarryTheirVerdicts, and the sound level of 88.5 passes
    // the limit of 90.
    EXPECT_EQ(value("2007", "2007030"), "1800");
    EXPECT_EQ(value("2006", "2006201"), "57|True");
    EXPECT_EQ(value("2012", "2012001"), "88.5|True");
}

}  // namespace
}  // namespace pellorin::test
