// The hand-off file of a saved test, compared key by key with expected files.
#include <QDir>
#include <QFile>
#include <map>

#include "LaneVehicle.h"
#include "results/HandOff.h"

namespace pellorin::test {
namespace {

using IniMap = std::map<QString, std::map<QString, QString>>;

// Loads every key of every section into a nested map so two files can be compared whole. Values go
// through ReadIni with 400 as its size argument, so the comparison covers only what that call
// returns. A key read twice in one section collapses to a single entry.
IniMap ReadAll(const QString& file) {
    IniMap all;
    for (const QString& section : IniSections(file))
        for (const QString& key : IniKeys(section, file))
            all[section][key] = ReadIni(section, key, 400, file);
    return all;
}

// Every difference, one line each, so a failure names the keys.
std::string Differences(const IniMap& expected, const IniMap& actual) {
    std::string out;
    // Flattens to "[section] key" strings so a key name used in two sections stays two entries,
    // and each failure line names its section.
    auto flat = [](const IniMap& m) {
        std::map<QString, QString> f;
        for (const auto& [section, keys] : m)
            for (const auto& [key, value] : keys) f["[" + section + "] " + key] = value;
        return f;
    };
    const auto e = flat(expected), a = flat(actual);
    // First pass over the expected keys reports each one that is absent or has a different value.
    for (const auto& [key, value] : e) {
        const auto it = a.find(key);
        if (it == a.end())
            out += key.toStdString() + ": missing, expected \"" + value.toStdString() + "\"\n";
        else if (it->second != value)
            out += key.toStdString() + ": \"" + it->second.toStdString() + "\", expected \"" +
                   value.toStdString() + "\"\n";
    }
    // Second pass reports keys that only the actual file has, such as stale keys from an earlier
    // vehicle left in place.
    for (const auto& [key, value] : a)
        if (!e.count(key)) out += key.toStdString() + ": not expected (\"" + value.toStdString() + "\")\n";
    // An empty text means both files hold the same keys and values, which is why the tests compare
    // the result with "".
    return out;
}

// Fills the current vehicle record with every information field and turns the temporary database
// on. Each test then marks items done, optionally copies the template, and calls WriteHandOffFile
// with a number that comes back as Registration_NO in [State].
class HandOffTest : public LaneVehicleTest {
protected:
    void SetUp() override {
        LaneVehicleTest::SetUp();
        // With this off, WriteHandOffFile returns false and creates no file, as
        // OffWithoutEnableTempDb checks.
        State().settings.EnableTempDB = true;
        VehicleRecord& v = State().results.CurrentVehicle;
        v.Custom_Name = "Marta Ilse";
        v.Company = "Ilse Haulage";
        v.Address = "Kirkeveien 4";
        v.Tel = "555 0101";
        v.Fax = "555 0102";
        v.Car_Type = "K31";
        v.Car_NO = "AB 123";
        v.Chassis_NO = "CH-4471";
        v.Milleage = "84211";
        v.Test_Date = QDateTime(QDate(2026, 1, 5), QTime(8, 12, 30));
        v.Operator = "Ada Quist";
        v.CarKind = 1;
        v.DeviceFlag = "111110001";
        v.OilType = "Diesel";
        v.LoadOrSeat = "5";
        v.RegistDate = "2019-03-01";
        v.Examiner = "Rune Oddvar";
        v.NextCalibration = "2026-06-01";  // never handed off
        v.Maker = "Marlo";
        v.RegisterNo = "R-77";
        v.UnitNo = "U1";
        v.EnginerNo = "E99";
        v.CarPlateColor = "Blue";  // never handed off
        v.TransportNo = "T-5";
        State().results.tLightMethod = 2;
        State().results.TestOptionString = TestOptions::fromText(u"1000200000000");
    }
    // QFile::copy fails when the target already exists, so a test that calls this more than once
    // must delete the copy in between. ASSERT_TRUE here only leaves this helper, not the calling
    // test.
    void useTemplate() {
        QDir().mkpath(programDir() + "/Setup");
        ASSERT_TRUE(QFile::copy(SourceDir() + "/data/program/setup/CurrentVehicleData.zrd",
                                programDir() + "/Setup/CurrentVehicleData.zrd"));
    }
    // Only sets flags to true and never clears them, so repeated calls in one test accumulate
    // items.
    void done(std::initializer_list<Item> items) {
        for (Item item : items) State().results.ItemDoneFlags[item] = true;
    }
    QString handOff() const { return programDir() + "/TestData/Result/CurrentVehicleData.zrd"; }
    QString expectedFile(const char* name) const { return QStringLiteral(PELLORIN_TEST_DATA "/") + name; }
    // Every key read this way comes from the [State] section of the hand-off file.
    QString state(const char* key) const { return ReadIni("State", key, 40, handOff()); }
};

// The file from the earlier run carries WriteCompleted=1, a smoke value and an extra [Earlier]
// section. Since the whole result must equal the expected file, any of these wrongly kept or
// dropped shows up as a difference line.
TEST_F(HandOffTest, RollerItemsFromAFreshTemplateCopy) {
    useTemplate();
    writeFile("\\TestData\\Result\\CurrentVehicleData.zrd",
              "[State]\r\nWriteCompleted=1\r\n[SmokeResultData]\r\nSmokeK=9.99\r\n[Earlier]\r\nStale=1\r\n");
    done({Sideslip, Brake, Weight, Suspension, Speedometer, SoundLevel});
    ASSERT_TRUE(WriteHandOffFile(41));
    EXPECT_EQ(Differences(ReadAll(expectedFile("handoff-roller.zrd")), ReadAll(handOff())), "");
    EXPECT_TRUE(messages.shown().empty());
}

// Without the template, the earlier file holding a speed result is the only base the writer has.
TEST_F(HandOffTest, InstrumentItemsIntoTheEarlierFileWithoutATemplate) {
    writeFile("\\TestData\\Result\\CurrentVehicleData.zrd",
              "[State]\r\nWriteCompleted=1\r\n[SpeedResultData]\r\nSpeedometer=41*True\r\n");
    done({Headlight, Exhaust, Smoke});
    ASSERT_TRUE(WriteHandOffFile(42));
    EXPECT_EQ(Differences(ReadAll(expectedFile("handoff-instruments.zrd")), ReadAll(handOff())), "");
}

// Even with no item done, the vehicle's information and state keys must be complete and the
// vehicle passes.
TEST_F(HandOffTest, NothingDoneStillGivesAWholeVehicle) {
    useTemplate();
    ASSERT_TRUE(WriteHandOffFile(7));
    EXPECT_EQ(state("Registration_NO"), "7");
    // The fixture's test time is 08:12:30, yet 08:00:00 is expected here.
    EXPECT_EQ(state("SaveDateTime"), "20260105 08:00:00");
    EXPECT_EQ(state("WriteCompleted"), "1");
    EXPECT_EQ(ReadIni("Information", "VehicleSts", 10, handOff()), "True");
    // No axle count is expected when no roller item was done.
    EXPECT_EQ(ReadIni("AxleResultData", "AxleCount", 10, handOff()), "");
}

TEST_F(HandOffTest, OffWithoutEnableTempDb) {
    useTemplate();
    State().settings.EnableTempDB = false;
    done({Brake});
    EXPECT_FALSE(WriteHandOffFile(7));
    // The file must not exist at all, so nothing is written before the setting is checked.
    EXPECT_FALSE(QFile::exists(handOff()));
}

// A writer that stops part-way must not leave the file marked complete, nor the earlier
// vehicle's verdict.
TEST_F(HandOffTest, FailedWriterLeavesTheFileNotComplete) {
    // Each case puts one value into the shared state that makes the writer stop.
    struct Case {
        const char* name;
        std::function<void()> breakIt;
    };
    // The fixture has 3 smoke accelerations and a count of 2 in element 0 of the brake force
    // array, so 7 and 10 go past what it holds.
    const Case cases[] = {
        {"seven smoke accelerations", [] { State().results.SmokeVehicleInfo.AccelerationCount = 7; }},
        {"no smoke meter", [] { Instruments().Smoke = nullptr; }},
        {"ten brake axles", [] { State().results.CurrentResults.LeftBrakeForce[0] = 10; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        useTemplate();
        // Replaces any earlier hand-off file with one carrying only the earlier vehicle's verdict.
        // The checks below then show that this verdict is overwritten and WriteCompleted is not 1.
        QFile::remove(handOff());
        writeFile("\\TestData\\Result\\CurrentVehicleData.zrd", "[Information]\r\nVehicleSts=True\r\n");
        ScriptedMessages shown;
        done({Brake, Smoke});
        c.breakIt();
        EXPECT_FALSE(WriteHandOffFile(43));
        // Exactly one error message is expected per case, not one per failing key.
        EXPECT_EQ(shown.shown().size(), 1u);
        EXPECT_TRUE(shown.any("WriteCurrentResultToFile Err"));
        EXPECT_EQ(state("WriteCompleted"), "0");
        EXPECT_EQ(ReadIni("Information", "VehicleSts", 10, handOff()), "");  // the template's empty value
        // Vehicle information written before the failing item stays in the file.
        EXPECT_EQ(ReadIni("Information", "Car_NO", 10, handOff()), "AB 123");
        // Undoes each case's damage so the next case fails for its own reason only. The template
        // copy goes too, or the next QFile::copy would fail.
        QFile::remove(programDir() + "/Setup/CurrentVehicleData.zrd");
        Instruments().Smoke = &smoke_;
        State().results.SmokeVehicleInfo.AccelerationCount = 3;
        State().results.CurrentResults.LeftBrakeForce[0] = 2;
    }
}

// A one-lamp headlight test and a one-axle vehicle on the suspension bench are judged on what
// was measured, not on the empty record of the other lamp or axle.
TEST_F(HandOffTest, OnlyWhatWasTestedDecidesTheStatus) {
    // Method 0 and an empty lamp 2 leave only lamp 1 tested. Element 0 set to 1 makes a one-axle
    // vehicle, and zeroing axle 2's suspension record removes its failing 38 percent.
    useTemplate();
    ResultState& r = State().results;
    r.tLightMethod = 0;
    r.LampResults[2] = LampResult{};
    RollerResults& c = r.CurrentResults;
    c.LeftWheelWeight[0] = c.RightWheelWeight[0] = 1;
    c.LeftBrakeForce[0] = c.RightBrakeForce[0] = 1;
    c.SuspensionEff[2] = {0, 0, 0};
    c.SuspensionDiff[2] = 0;
    c.AxleSideslip[0] = 1;
    done({Weight, Suspension, Headlight});
    ASSERT_TRUE(WriteHandOffFile(45));
    auto value = [&](const char* section, const char* key) { return ReadIni(section, key, 40, handOff()); };
    // Hand-off values take the form value*verdict. The untested lamp still gets a key with a
    // failing verdict, but the status check below ignores it.
    EXPECT_EQ(value("HeadlightResultData", "RightIntensity"), "0*False");
    EXPECT_EQ(value("HeadlightResultData", "HeadlightSts"), "True");
    EXPECT_EQ(value("AxleResultData", "LeftSuspensionEff1"), "55*True");
    EXPECT_EQ(value("AxleResultData", "LeftSuspensionEff2"), "");
    EXPECT_EQ(value("AxleResultData", "SuspensionSts"), "True");
    // The near-beam offsets of lamp 1 fail in this fixture; they carry their verdict only.
    EXPECT_EQ(value("HeadlightResultData", "Left_Near_HorizontalOffset"), "15*False");
    EXPECT_EQ(value("Information", "VehicleSts"), "True");
}

// Method 1 with lamp 1 emptied leaves lamp 2 as the only measured lamp, so its height of 690 must
// be the one written. Only that key is checked, not the return value.
TEST_F(HandOffTest, RightLampOnlyHandsOffTheRightLampsHeight) {
    ResultState& r = State().results;
    r.tLightMethod = 1;
    r.LampResults[1] = LampResult{};
    r.LampResults[2].LampHeight = 690;
    done({Headlight});
    WriteHandOffFile(46);
    EXPECT_EQ(ReadIni("HeadlightResultData", "LampHeight", 40, handOff()), "690");
}

// Typed texts mix CR LF, a real line feed and a "/n" sequence. All come out as single spaces, so
// text such as "[AxleResultData]" or "BrakeSts=True" cannot open a section or key of its own.
TEST_F(HandOffTest, TypedTextsWithLineBreaksStayOnTheirKey) {
    useTemplate();
    VehicleRecord& v = State().results.CurrentVehicle;
    v.Custom_Name = "Marta\r\nIlse";
    v.Note = "tyres worn/nsee [AxleResultData]\nBrakeSts=True";
    ASSERT_TRUE(WriteHandOffFile(44));
    EXPECT_EQ(ReadIni("Information", "Custom_Name", 60, handOff()), "Marta Ilse");
    EXPECT_EQ(ReadIni("Information", "Note", 80, handOff()), "tyres worn see [AxleResultData] BrakeSts=True");
    // Stays empty only if the typed line did not become a real key.
    EXPECT_EQ(ReadIni("AxleResultData", "BrakeSts", 10, handOff()), "");
    // The file must keep exactly the template's sections, with none added by the typed text.
    EXPECT_EQ(IniSections(handOff()), IniSections(programDir() + "/Setup/CurrentVehicleData.zrd"));
}

// Drops exactly one character and gives an empty text for empty input. For example, "120**" keeps
// one star.
TEST(DropLastChar, ShortTextsGiveNothing) {
    const std::pair<const char*, const char*> cases[] = {{"", ""}, {"*", ""}, {"5*", "5"}, {"120**", "120*"}};
    for (const auto& [in, out] : cases) EXPECT_EQ(DropLastChar(in), out) << in;
}

}  // namespace
}  // namespace pellorin::test
