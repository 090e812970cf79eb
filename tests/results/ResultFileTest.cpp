/*
 * Exercises the writers of a lane's result file: the station and vehicle headers, the per-item
 * result sections, the upload copy and the text sent to a tablet. Each test fills the shared state
 * the fixture prepares and calls the writers on the temporary result path. It then reads the file
 * back as a flat list of section, key and value through Entries, either against an expected file
 * under the test data folder or key by key through raw. Values are checked as written text, so
 * formats like "value|True" and rounding are compared directly. Cases that loop over one file
 * remove it and drop the INI cache first, so keys from the previous case cannot survive.
 */
#include "common/Messages.h"
#include "results/Judge.h"
#include "results/ResultCodeFile.h"
#include "results/TestResultWriter.h"
#include "platform/AppPath.h"
#include "platform/IniFile.h"
#include "ResultsFixture.h"

#include <QStringDecoder>
#include <optional>
#include <QTextStream>

namespace pellorin::test {
namespace {

// One key line of an INI text; the defaulted equality lets whole lists of entries be compared with
// a single EXPECT_EQ.
struct Entry {
    QString section, key, value;
    bool operator==(const Entry&) const = default;
};
// Lets gtest print an entry in failure messages as "[section] key=value".
std::ostream& operator<<(std::ostream& os, const Entry& e) {
    return os << "[" << e.section.toStdString() << "] " << e.key.toStdString() << "=" << e.value.toStdString();
}

// Every key of an INI text, in file order.
std::vector<Entry> Entries(const QByteArray& bytes) {
    // A file that starts with the UTF-16LE byte-order mark is decoded without those two bytes; any
    // other file is read as Latin-1, so each byte becomes one character.
    const QString text = bytes.startsWith("\xFF\xFE") ? QStringDecoder(QStringDecoder::Utf16LE).decode(bytes.mid(2))
                                                       : QString::fromLatin1(bytes);
    std::vector<Entry> out;
    QString section;
    // Splitting on newline and then stripping carriage returns gives the same entries for CRLF and
    // LF files; a line that is neither a section header nor contains '=' is skipped.
    for (QString line : text.split(QLatin1Char('\n'))) {
        line.remove(QLatin1Char('\r'));
        // A header without ']' makes indexOf return -1, so the length is -2 and mid keeps the
        // whole rest of the line. Keys seen before any header get an empty section.
        if (line.startsWith(QLatin1Char('['))) section = line.mid(1, line.indexOf(QLatin1Char(']')) - 1);
        else if (line.contains(QLatin1Char('='))) {
            // Only the first '=' splits, so "A=B=C" gives key A and value "B=C"; a line ending in
            // '=' gives an empty value, not a missing one.
            const int eq = int(line.indexOf(QLatin1Char('=')));
            out.push_back({section, line.left(eq), line.mid(eq + 1)});
        }
    }
    return out;
}

// Base limits and a vehicle record shared by every result-file test; each test overrides only what
// its case needs.
class ResultFileTest : public ResultsTest {
protected:
    void SetUp() override {
        ResultsTest::SetUp();
        // Turned on for each test here and off again in TearDown, so the setting does not leak
        // into other fixtures.
        SetIniEightBit(true);
        // The writers put the result file in this folder, which has to exist before any test
        // writes.
        ASSERT_TRUE(QDir().mkpath(programDir() + QStringLiteral("/TestData/Result")));
        Limits& l = State().limits;
        BrakeStandard& b = l.BrakeStandards[0];
        // Per-axle limit arrays are indexed from 1 for axle 1; only axles 1 and 2 are set,
        // matching the stored axle count of 2 below.
        b.BrakeEfficiency[1] = 60;
        b.BrakeEfficiency[2] = 20;
        b.BrakeUnbalance[1] = 20;
        b.BrakeUnbalance[2] = 24;
        for (int a = 1; a <= 2; ++a) {
            b.HandBrakeEfficiency[a] = 20;
            b.HandBrakeUnbalance[a] = 30;
            b.FrictionEfficiency[a] = 5;
            b.PedalForce[a] = 700;
            l.SideslipMaxLimits[a] = 5;
            l.SideslipMinLimits[a] = -5;
            l.SuspensionEfficiencyLimits[a] = 40;
            l.SuspensionUnbalanceLimits[a] = 15;
        }
        b.TotalEfficiency = 50;
        b.HandBrakeTotalEfficiency = 20;
        l.SpeedLowerLimit = 32.8f;
        l.SpeedUpperLimit = 40;
        l.SoundMin = 90;
        l.SoundMax = 118;
        Settings& s = State().settings;
        s.FrictionEffDisplay = true;
        s.SpeedTestDot = 40;
        s.FactoryName = QStringLiteral("North Lane Inspection");
        s.FactoryAddress = QStringLiteral("1 Test Road");
        s.OemFolder = QStringLiteral("Default");
        VehicleRecord& v = State().results.CurrentVehicle;
        v.TestNo = QStringLiteral("A00000042");
        v.Custom_Name = QStringLiteral("Ann Owner");
        v.Car_NO = QStringLiteral("AB-123");
        v.Car_Type = QStringLiteral("Saloon");
        v.TransportNo = QStringLiteral("T-9");
        v.Operator = QStringLiteral("Lee");
        v.Test_Date = QDateTime(QDate(2026, 12, 16), QTime(10, 30));
        v.StoredAxleCount = 2;
    }
    void TearDown() override {
        SetIniEightBit(false);
        ResultsTest::TearDown();
    }
    // Writes in the order a lane does: station header, vehicle info tagged LOGIN, then results.
    // WriteTestResult depends on the tag the vehicle writer leaves, as CompletionFlagAndUploadCopy
    // shows.
    void writeHeaderAndResult() {
        WriteStationHeader(TempResultPath());
        WriteVehicleInfo(TempResultPath(), QStringLiteral("LOGIN"));
        WriteTestResult(TempResultPath());
    }
    // The raw value of a key of the current result file; nullopt when absent.
    std::optional<QString> raw(const QString& key) {
        for (const Entry& e : Entries(readFile(QStringLiteral("\\TestData\\Result\\TempResult.zrd"))))
            if (e.key == key) return e.value;
        return std::nullopt;
    }
    bool anyKeyStarting(const QString& prefix) {
        for (const Entry& e : Entries(readFile(QStringLiteral("\\TestData\\Result\\TempResult.zrd"))))
            if (e.key.startsWith(prefix)) return true;
        return false;
    }
    // The written file against tests/results/data/<name>; "{APP}" there stands for the program folder.
    void expectFile(const QString& lanePath, const QString& name) {
        // PELLORIN_TEST_DATA is a string literal, joined to the slash by literal concatenation.
        QFile f(QStringLiteral(PELLORIN_TEST_DATA "/") + name);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
        QByteArray expected = f.readAll();
        // Expected files spell the program folder as {APP} so they do not depend on where the test
        // runs; programDir is turned into Latin-1 bytes to match the raw file bytes.
        expected.replace("{APP}", programDir().toLatin1());
        const std::vector<Entry> want = Entries(expected), got = Entries(readFile(lanePath));
        // Walks to the longer list so a missing or extra entry is reported. Each ASSERT_LT stops
        // at the first length mismatch, which keeps want[i] and got[i] in range for its message
        // and for EXPECT_EQ. Order is part of the check: the same key written in another place
        // fails.
        for (size_t i = 0; i < std::max(want.size(), got.size()); ++i) {
            ASSERT_LT(i, got.size()) << "missing " << want[i];
            ASSERT_LT(i, want.size()) << "extra " << got[i];
            EXPECT_EQ(got[i], want[i]) << "entry " << i;
        }
    }
};

// Two-axle car, parking brake on axle 2, sideslip, brake, weight, suspension and speed; tablets on.
TEST_F(ResultFileTest, TwoAxleCarWithParkingBrakeOnAxle2) {
    ResultState& rs = State().results;
    RollerResults& r = rs.CurrentResults;
    // Element 0 of these per-axle arrays holds the number of axles with data
    // (FaultPartWayWritesNoResultKeys shows a count of 10 refused as above 9); elements 1 and 2
    // are axles 1 and 2.
    r.LeftBrakeForce = {2, 3200, 1500};
    r.RightBrakeForce = {2, 3000, 1400};
    // Count 1 with a zero on axle 1: only axle 2 has parking-brake force, matching the hand-brake
    // flag set on axle 2 below.
    r.LeftHandBrakeForce = {1, 0, 1700};
    r.RightHandBrakeForce = {1, 0, 1600};
    r.LeftDrag = {0, 60, 50};
    r.RightDrag = {0, 70, 40};
    r.LeftForceAtMaxDiff = {0, 3100, 1450};
    r.RightForceAtMaxDiff = {0, 2950, 1400};
    r.LeftWheelWeight = {2, 450, 350};
    r.RightWheelWeight = {2, 440, 340};
    r.AxleSideslip = {2, 2.5f, -1.2f};
    r.SuspensionEff = {{{0, 0, 0}, {0, 62, 58}, {0, 55, 51}}};
    r.SuspensionDiff = {0, 6, 7};
    r.SuspensionLeftLoad = {0, 400, 380};
    r.SuspensionRightLoad = {0, 420, 390};
    r.SpeedPoint[1] = 38.5f;
    rs.AxleTestStates[2].HandBrake = true;
    for (Item i : {Sideslip, Brake, Suspension, Speedometer, Weight}) rs.ItemDoneFlags[i] = true;
    State().settings.UseTablet = true;
    FakeTablet tablet;
    Instruments().Tablet = &tablet;
    // Created because the upload copy is checked below; in the motorcycle case, which does not
    // create it, the folder is still absent after writing.
    ASSERT_TRUE(QDir().mkpath(programDir() + QStringLiteral("/TestData/Result/Upload")));

    writeHeaderAndResult();

    expectFile(QStringLiteral("\\TestData\\Result\\TempResult.zrd"), QStringLiteral("two-axle-car.zrd"));
    // The upload copy is made before the table is kept in the file.
    expectFile(QStringLiteral("\\TestData\\Result\\Upload\\A00000042.zrd"), QStringLiteral("two-axle-car-upload.zrd"));
    // Exactly one send per result write, and the text sent equals the string stored under
    // TABLET/SendString, read back here with a 2000-character limit.
    ASSERT_EQ(tablet.sent.size(), 1u);
    EXPECT_EQ(tablet.sent[0], ReadIni(QStringLiteral("TABLET"), QStringLiteral("SendString"), 2000, TempResultPath()));
    // A successful write shows no message box.
    EXPECT_TRUE(messages.shown().empty());
}

// Motorcycle: left-wheel loads, one brake per axle, left lamp only, sound level; tablets off.
TEST_F(ResultFileTest, Motorcycle) {
    ResultState& rs = State().results;
    RollerResults& r = rs.CurrentResults;
    // CarKind 2 selects the motorcycle layout described above the test.
    rs.CurrentVehicle.CarKind = 2;
    BrakeStandard& b = State().limits.BrakeStandards[0];
    b.BrakeUnbalance = {0, 100, 100};  // one wheel per axle is all unbalance
    // Axle 2 needs 40 here; its left force of 1000 is checked against this value.
    b.BrakeEfficiency[2] = 40;
    b.HandBrakeTotalEfficiency = 0;
    r.LeftBrakeForce = {2, 900, 1000};
    // An all-zero right side is a vehicle with one wheel per axle; the left values carry the whole
    // axle.
    r.RightBrakeForce = {2, 0, 0};
    r.LeftDrag = {0, 20, 0};
    r.LeftWheelWeight = {2, 110, 140};
    r.RightWheelWeight = {2, 0, 0};
    for (Item i : {Brake, Weight, Headlight, SoundLevel}) rs.ItemDoneFlags[i] = true;
    rs.tLightMethod = 0;
    rs.HeadlightVehicleInfo.IntensityUnit = 100;
    rs.HeadlightVehicleInfo.UpIsPositive = true;
    State().settings.LowIntensity = true;
    State().limits.HeadlightLimits.DisplayRatio = 1;
    State().limits.HeadlightLimits.DistanceOfTest = 10;
    LampResult& lamp = rs.LampResults[1];
    lamp.FarIntensity = 180;
    lamp.NearIntensity = 90;
    lamp.LampHeight = 80;
    lamp.FarVertical = -5;
    lamp.FarHorizontal = 2.5f;
    lamp.NearVertical = -10;
    lamp.NearHorizontal = -3;
    rs.SoundLevelResult = 96.5f;
    FakeHeadlight light;
    // Only item 1 has a threshold: a value of 150 or more passes. Every other item passes whatever
    // its value.
    light.judge = [](int16_t item, double v) { return item != 1 || v >= 150; };
    Instruments().HeadLight = &light;
    FakeTablet tablet;  // connected, but tablets are not in use
    Instruments().Tablet = &tablet;

    writeHeaderAndResult();

    expectFile(QStringLiteral("\\TestData\\Result\\TempResult.zrd"), QStringLiteral("motorcycle.zrd"));
    // UseTablet stays false from the fixture, so even a connected tablet receives nothing.
    EXPECT_TRUE(tablet.sent.empty());
    // Nothing here creates the upload folder, and the writer must not create it either.
    EXPECT_FALSE(QFileInfo::exists(programDir() + QStringLiteral("/TestData/Result/Upload")));
}

// Car with roller results only: pedal meter, two speed points, unbalance as a fraction, a weak
// rear axle; the instrument drivers are present but nothing was measured with them.
TEST_F(ResultFileTest, CarWithNoInstrumentResults) {
    ResultState& rs = State().results;
    RollerResults& r = rs.CurrentResults;
    Settings& s = State().settings;
    s.WithPedalMeter = 1;
    // Unbalance is written as a fraction instead of a percent; the expected file holds the
    // resulting values.
    s.PercentToDecimal = true;
    s.EnableMultipointTest = true;
    s.TestingPoints = 2;
    s.SpeedTestDot2 = 60;
    State().limits.SpeedLowerLimit2 = 50;
    State().limits.SpeedUpperLimit2 = 60;
    r.LeftBrakeForce = {2, 3300, 600};
    r.RightBrakeForce = {2, 2700, 300};
    r.AxlePedalForce = {0, 450, 700};
    r.LeftWheelWeight = {2, 480, 420};
    r.RightWheelWeight = {2, 470, 410};
    r.SpeedPoint[1] = 32.8f;
    r.SpeedPoint[2] = 61;  // fails, but only point 1 counts
    r.ForceUnitIsKgf = 0;
    for (Item i : {Brake, Weight, Speedometer}) rs.ItemDoneFlags[i] = true;
    FakeHeadlight light;
    FakeExhaust gas;
    FakeSmoke smoke;
    // All three judging fakes are installed with a null fourth driver; their items are not marked
    // done, so none of them should be asked to judge anything.
    Instruments() = {&light, &gas, &smoke, nullptr};
    // Upper-case folder name: the copy is expected in this exact folder, which matters on file
    // systems that tell case apart.
    ASSERT_TRUE(QDir().mkpath(programDir() + QStringLiteral("/TestData/Result/UPLOAD")));

    writeHeaderAndResult();

    expectFile(QStringLiteral("\\TestData\\Result\\TempResult.zrd"), QStringLiteral("car-rollers-only.zrd"));
    // Only the headlight fake records calls, so it alone can prove that no judgement was asked
    // for.
    EXPECT_TRUE(light.calls.empty());
    EXPECT_TRUE(QFileInfo::exists(programDir() + QStringLiteral("/TestData/Result/UPLOAD/A00000042.zrd")));
}

TEST_F(ResultFileTest, NothingTestedIsNotAPass) {
    State().settings.UseTablet = true;
    FakeTablet tablet;
    Instruments().Tablet = &tablet;
    // No headers and no item flags: the file must hold just the three entries below, in this
    // order.
    WriteTestResult(TempResultPath());
    const std::vector<Entry> got = Entries(readFile(QStringLiteral("\\TestData\\Result\\TempResult.zrd")));
    // Kept verbatim as the expected tablet text for a result with nothing tested.
    const QString table = QStringLiteral("2,7|,2#T63,2#T64,2|,2#T66,2#T127,2#T67,2#T66,2#T127,2#T67,2|");
    const std::vector<Entry> want = {{QStringLiteral("2004"), QStringLiteral("2004009"), QStringLiteral("0")},
                                     {QStringLiteral("2004"), QStringLiteral("2004011"), QStringLiteral("1")},
                                     {QStringLiteral("TABLET"), QStringLiteral("SendString"), table}};
    // 2004009 reads 0 here, while it reads 1 in the passing cases below; 2004011 still reads 1.
    EXPECT_EQ(got, want);
}

TEST_F(ResultFileTest, ItemsSelectTheSections) {
    // For each set of done items, the keys that must appear and the keys that must not.
    struct Case {
        std::vector<Item> done;
        std::vector<const char*> present, absent;
    } cases[] = {
        {{Plate}, {"2005001", "2006041", "2007001", "2006201"}, {"2007041", "2008001"}},
        {{Suspension}, {}, {"2007041", "2007030", "2007101"}},  // suspension is written with the weight only
        {{Weight, Suspension}, {"2007030", "2007041", "2007101"}, {"2006201"}},
        {{Speedometer}, {"2008001", "2008002"}, {"20080011"}},
        {{SoundLevel}, {"2012001"}, {"2009001"}},
        {{Headlight, Exhaust, Smoke}, {}, {"2009001", "2010101", "2011001"}},  // no drivers present
    };
    // Non-zero axle counts give the sideslip, brake and weight sections axles to write when their
    // items are done.
    State().results.CurrentResults.AxleSideslip[0] = 1;
    State().results.CurrentResults.LeftBrakeForce[0] = 1;
    State().results.CurrentResults.LeftWheelWeight[0] = 2;
    for (const Case& c : cases) {
        // Each case starts from an absent file and an empty INI cache, so keys written by the
        // previous case cannot satisfy a present check.
        QFile::remove(TempResultPath());
        IniDropCache();
        // Every done flag is cleared before the case's own are set.
        State().results.ItemDoneFlags = {};
        for (Item i : c.done) State().results.ItemDoneFlags[i] = true;
        WriteTestResult(TempResultPath());
        for (const char* k : c.present) EXPECT_TRUE(raw(QLatin1String(k))) << k;
        for (const char* k : c.absent) EXPECT_FALSE(raw(QLatin1String(k))) << k;
    }
    // Headlight was marked done with no driver installed; the writer notes this in the day log.
    EXPECT_TRUE(dayLog().contains(QStringLiteral("no headlight driver")));
}

TEST_F(ResultFileTest, OneAxleVehicleIsJudgedOnItsOwnSuspensionAxle) {
    ResultState& rs = State().results;
    // Count 1: a single-axle vehicle, whose only suspension axle is axle 1.
    rs.CurrentResults.LeftWheelWeight = {1, 300};
    rs.CurrentResults.RightWheelWeight = {1, 310};
    rs.CurrentResults.SuspensionEff[1] = {0, 50, 48};
    rs.CurrentResults.SuspensionDiff[1] = 4;
    rs.CurrentResults.SuspensionLeftLoad[1] = 300;
    rs.CurrentResults.SuspensionRightLoad[1] = 310;
    rs.ItemDoneFlags[Weight] = rs.ItemDoneFlags[Suspension] = true;
    WriteTestResult(TempResultPath());
    // 50 against the efficiency limit of 40 from SetUp passes, and no key for a second axle is
    // written.
    EXPECT_EQ(raw(QStringLiteral("2007041")), QStringLiteral("50|True"));
    EXPECT_FALSE(raw(QStringLiteral("2007042")));
    // 610 is the sum of the axle's two loads, 300 + 310.
    EXPECT_EQ(raw(QStringLiteral("2007101")), QStringLiteral("610"));
    EXPECT_EQ(raw(QStringLiteral("2004009")), QStringLiteral("1"));
}

TEST_F(ResultFileTest, RightLampOnlyIsJudgedOnTheRightLamp) {
    ResultState& rs = State().results;
    rs.ItemDoneFlags[Headlight] = true;
    // Lamp method 1 with results only in lamp slot 2; the checks below expect right-lamp keys and
    // no left-lamp ones.
    rs.tLightMethod = 1;
    rs.LampResults[2].FarIntensity = 150;
    rs.LampResults[2].FarHorizontal = 20;  // inside the right lamp's window only
    rs.LampResults[2].OffsetIsAngle = 1;
    FakeHeadlight light;
    // Item 1 passes at 150 or more, item 3 at 10 or less; all other items pass.
    light.judge = [](int16_t item, double v) { return item == 1 ? v >= 150 : (item == 3 ? v <= 10 : true); };
    Instruments().HeadLight = &light;
    WriteTestResult(TempResultPath());
    EXPECT_EQ(raw(QStringLiteral("2009002")), QStringLiteral("150|True"));
    EXPECT_EQ(raw(QStringLiteral("2009006")), QStringLiteral("20|True"));
    // 2009017 is expected to read 1 in this one-lamp case.
    EXPECT_EQ(raw(QStringLiteral("2009017")), QStringLiteral("1"));
    for (const char* k : {"2009001", "2009003", "2009005", "2009007", "2009013"}) EXPECT_FALSE(raw(QLatin1String(k))) << k;
    EXPECT_EQ(raw(QStringLiteral("2004009")), QStringLiteral("1"));
}

TEST_F(ResultFileTest, ExhaustBlocksMeansAndVerdicts) {
    ResultState& rs = State().results;
    rs.ItemDoneFlags[Exhaust] = true;
    FakeExhaust gas;
    // Item 2 passes only inside 0.97 to 1.03; every other item passes at 200 or less.
    gas.judge = [](int16_t item, double v) { return item == 2 ? (v >= 0.97 && v <= 1.03) : v <= 200; };
    Instruments().ExhaustGas = &gas;
    // Each written value is the mean of a Min/Max pair, rounded as the side comments show.
    ExhaustModeResult idle;
    idle.HcMin = 120;
    idle.HcMax = 125;   // 122.5 to the even 122
    idle.CoMin = 0.21f;
    idle.CoMax = 0.24f;  // 0.225 -> 0.22
    idle.LambdaMin = 1.0f;
    idle.LambdaMax = 1.1f;  // 1.05: outside, but lambda does not count
    idle.Co2Min = 30000;
    idle.Co2Max = 30001;  // wide sums: 30000.5
    idle.EngineSpeedMin = idle.EngineSpeedMax = 32000;
    // A copy of the idle block with different HC bounds, so the two HC keys can be told apart.
    ExhaustModeResult high = idle;
    high.HcMin = 121;
    high.HcMax = 126;  // 123.5 -> 124
    struct { int method; const char* hcIdle; const char* hcHigh; bool methodKey; } cases[] = {
        {1, "122|True", nullptr, false}, {2, "122|True", nullptr, false}, {3, "122|True", "124|True", true}};
    for (const auto& c : cases) {
        QFile::remove(TempResultPath());
        IniDropCache();
        rs.ExhaustVehicleInfo.TestMethod = c.method;
        rs.ExhaustData = {};
        // Method 1 keeps its block in slot 1; methods 2 and 3 use slot 2, and method 3 adds the
        // high-idle block in slot 3.
        rs.ExhaustData[c.method == 1 ? 1 : 2] = idle;
        if (c.method == 3) rs.ExhaustData[3] = high;
        WriteTestResult(TempResultPath());
        EXPECT_EQ(raw(QStringLiteral("2010103")), QString::fromLatin1(c.hcIdle)) << c.method;
        // The high-idle HC key exists only for method 3; the other methods must leave it absent.
        EXPECT_EQ(raw(QStringLiteral("2010003")), c.hcHigh ? std::optional(QString::fromLatin1(c.hcHigh)) : std::nullopt);
        EXPECT_EQ(raw(QStringLiteral("2010024")).has_value(), c.methodKey);
        EXPECT_EQ(raw(QStringLiteral("2010113")), QStringLiteral("0.22|True"));
        EXPECT_EQ(raw(QStringLiteral("2010123")), QStringLiteral("1.05|False"));
        EXPECT_EQ(raw(QStringLiteral("2010133")), QStringLiteral("30000.5|True"));
        EXPECT_EQ(raw(QStringLiteral("2010163")), QStringLiteral("32000|True"));
        // The failing lambda verdict does not stop 2004009 from reading 1.
        EXPECT_EQ(raw(QStringLiteral("2004009")), QStringLiteral("1")) << c.method;
    }
    // The loop ends on method 3, so the method key is left holding 3.
    EXPECT_EQ(raw(QStringLiteral("2010024")), QStringLiteral("3"));
}

TEST_F(ResultFileTest, SmokeKeysAndTheKLimitInUse) {
    ResultState& rs = State().results;
    rs.ItemDoneFlags[Smoke] = true;
    FakeSmoke smoke;
    // Item 0 passes at 2.5 or less, all other items at 40 or less.
    smoke.judge = [](int16_t item, double v) { return item == 0 ? v <= 2.5 : v <= 40; };
    Instruments().Smoke = &smoke;
    // With StandardIndex 1 the limit written to 2011003 is the second entry, 3.0, written as "3".
    State().limits.SmokeStandards.KLimit = {2.5f, 3.0f};
    rs.SmokeVehicleInfo.StandardIndex = 1;
    rs.SmokeVehicleInfo.AccelerationCount = 3;
    SmokeResult& d = rs.SmokeData;
    // Three accelerations, matching AccelerationCount; the values of the third are checked below
    // in their fixed formats.
    d.AccelK = {1.1f, 1.2f, 1.3f};
    d.AccelN = {30, 31, 32.5f};
    d.AccelEngineSpeed = {4000, 4100, 4200};
    d.K = 2.5f;
    d.N = 60;  // over its limit, without verdict
    d.OilTemp = -1;
    WriteTestResult(TempResultPath());
    EXPECT_EQ(raw(QStringLiteral("2011003")), QStringLiteral("3"));
    // K and N values carry two decimals, while engine speed is written as a whole number.
    EXPECT_EQ(raw(QStringLiteral("2011013")), QStringLiteral("1.30"));
    EXPECT_EQ(raw(QStringLiteral("2011023")), QStringLiteral("4200"));
    EXPECT_EQ(raw(QStringLiteral("2011033")), QStringLiteral("32.50"));
    EXPECT_FALSE(raw(QStringLiteral("2011014")));
    EXPECT_EQ(raw(QStringLiteral("2011041")), QStringLiteral("2.50|True"));
    EXPECT_EQ(raw(QStringLiteral("2011043")), QStringLiteral("60.00"));
    // A negative oil temperature is written as it is.
    EXPECT_EQ(raw(QStringLiteral("2011002")), QStringLiteral("-1"));
    EXPECT_EQ(raw(QStringLiteral("2004009")), QStringLiteral("1"));

    rs.SmokeVehicleInfo.ManualKLimit = 1.5f;  // typed by the operator
    d.K = 2.6f;
    // Written over the same file without removing it; the checks expect the new values to replace
    // the old ones.
    WriteTestResult(TempResultPath());
    // The operator's limit replaces the standard's in 2011003, written as 1.5.
    EXPECT_EQ(raw(QStringLiteral("2011003")), QStringLiteral("1.5"));
    EXPECT_EQ(raw(QStringLiteral("2011041")), QStringLiteral("2.60|False"));
    // K 2.6 fails item 0 of the lambda, and 2004009 follows with 0.
    EXPECT_EQ(raw(QStringLiteral("2004009")), QStringLiteral("0"));
}

TEST_F(ResultFileTest, FaultPartWayWritesNoResultKeys) {
    // Each case marks one item done with an out-of-range count; the message must name the bound
    // that was broken.
    struct { std::function<void(ResultState&)> setUp; const char* what; } cases[] = {
        {[](ResultState& rs) { rs.ItemDoneFlags[Brake] = true; rs.CurrentResults.LeftBrakeForce[0] = 10; }, "above 9"},
        {[](ResultState& rs) { rs.ItemDoneFlags[Sideslip] = true; rs.CurrentResults.AxleSideslip[0] = 9.6f; }, "above 9"},
        {[](ResultState& rs) { rs.ItemDoneFlags[Smoke] = true; rs.SmokeVehicleInfo.AccelerationCount = 7; }, "above 6"},
    };
    FakeSmoke smoke;
    for (const auto& c : cases) {
        QFile::remove(TempResultPath());
        IniDropCache();
        // Clears the shared state between cases so one case's flags and values do not reach the
        // next.
        ResetSharedState();
        Instruments().Smoke = &smoke;
        ResultState& rs = State().results;
        rs.ItemDoneFlags[Weight] = true;  // written before the fault, and dropped with it
        rs.CurrentResults.LeftWheelWeight[0] = 1;
        c.setUp(rs);
        WriteTestResult(TempResultPath());
        // The fault is reported once as a critical message box titled "Write test result" that
        // names the bound.
        ASSERT_FALSE(messages.shown().empty());
        EXPECT_EQ(messages.shown().back().title, QStringLiteral("Write test result"));
        EXPECT_EQ(messages.shown().back().style, MbCritical);
        EXPECT_TRUE(messages.shown().back().text.contains(QLatin1String(c.what))) << messages.shown().back().text.toStdString();
        // Neither the summary key nor the weight key written before the fault is left in the file.
        EXPECT_FALSE(raw(QStringLiteral("2004009")));
        EXPECT_FALSE(raw(QStringLiteral("2007001")));
    }
}

TEST_F(ResultFileTest, CompletionFlagAndUploadCopy) {
    ResultState& rs = State().results;
    ASSERT_TRUE(QDir().mkpath(programDir() + QStringLiteral("/TestData/Result/Upload")));
    const QString upload = programDir() + QStringLiteral("/TestData/Result/Upload/A00000042.zrd");
    // Writer tag, broken flag and test number, against whether the upload copy appears and what
    // 2004011 reads.
    struct { const char* writer; bool broken; const char* testNo; bool copy; const char* completed; } cases[] = {
        {"LOGIN", false, "A00000042", true, "1"},
        {"LOGIN", true, "A00000042", true, "0"},
        {"DATABASE", false, "A00000042", false, "1"},  // a reopened stored test
        {"database", false, "A00000042", true, "1"},   // case counts
        {"LOGIN", false, "../../Setup/standard", false, "1"},  // a test number that names another file
    };
    for (const auto& c : cases) {
        // The copy and the result file are removed each case, so a copy left from an earlier case
        // cannot count.
        QFile::remove(upload);
        QFile::remove(TempResultPath());
        IniDropCache();
        rs.TestBroken = c.broken;
        rs.CurrentVehicle.TestNo = QString::fromLatin1(c.testNo);
        WriteVehicleInfo(TempResultPath(), QString::fromLatin1(c.writer));
        WriteTestResult(TempResultPath());
        EXPECT_EQ(QFileInfo::exists(upload), c.copy) << c.writer << " " << c.testNo;
        EXPECT_EQ(raw(QStringLiteral("2004011")), QString::fromLatin1(c.completed));
    }
    // A test number with ".." parts must not make the copy land outside the upload folder.
    EXPECT_FALSE(QFileInfo::exists(programDir() + QStringLiteral("/Setup/standard.zrd")));
    // None of these cases is an error, so no message box appears.
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(ResultFileTest, SideslipRowHasOneGroupPerSideslipAxle) {
    ResultState& rs = State().results;
    State().settings.UseTablet = true;
    FakeTablet tablet;
    Instruments().Tablet = &tablet;
    rs.ItemDoneFlags[Sideslip] = true;
    rs.ItemDoneFlags[Speedometer] = true;
    State().settings.EnableMultipointTest = true;
    State().settings.TestingPoints = 3;
    // One sideslip axle at -5, on the edge of the limit from SetUp.
    rs.CurrentResults.AxleSideslip = {1, -5.0f};
    rs.CurrentResults.SpeedPoint = {0, 40, 0, 70};  // point 3 fails; the row shows point 1
    WriteTestResult(TempResultPath());
    ASSERT_EQ(tablet.sent.size(), 1u);
    // The row text is checked only at its start and its end.
    EXPECT_TRUE(tablet.sent[0].startsWith(QStringLiteral("4,7|")));
    EXPECT_TRUE(tablet.sent[0].endsWith(QStringLiteral("|T77,2#-5,1|T79,2#40,1|"))) << tablet.sent[0].toStdString();
    // Point 3 still has its own key, with its failing verdict.
    EXPECT_EQ(raw(QStringLiteral("20080012")), QStringLiteral("70|False"));
    tablet.connected = false;  // a lost link leaves the table empty
    WriteTestResult(TempResultPath());
    // The table key is written but empty, and no second text is sent.
    EXPECT_EQ(raw(QStringLiteral("SendString")), QString());
    EXPECT_EQ(tablet.sent.size(), 1u);
}

TEST_F(ResultFileTest, HeaderWriters) {
    VehicleRecord& v = State().results.CurrentVehicle;
    // A "/n" typed into a field; ReadIni below returns only the part before it.
    v.Custom_Name = QStringLiteral("Ann/nOwner");
    v.Note = QStringLiteral("two\r\nlines\nof note");  // typed in a box that takes line breaks
    WriteVehicleInfo(TempResultPath(), QStringLiteral("LOGIN"));
    // Both CRLF and LF become single spaces, and the stored value ends with "/n".
    EXPECT_EQ(raw(QStringLiteral("2004006")), QStringLiteral("two lines of note/n"));
    // All nine keys of section 2004 are written even when most fields are empty.
    EXPECT_EQ(IniKeys(QStringLiteral("2004"), TempResultPath()).size(), 9);  // the section is all there
    // The unset oil type gets text 177, and the record itself changes, not only the file.
    EXPECT_EQ(v.OilType, QStringLiteral("T177"));  // kept in the record
    // ReadIni returns the text before the first "/n", which here lies inside the name itself.
    EXPECT_EQ(ReadIni(QStringLiteral("2002"), QStringLiteral("2002001"), 255, TempResultPath()), QStringLiteral("Ann"));
    EXPECT_EQ(ReadIni(QStringLiteral("2003"), QStringLiteral("2003010"), 255, TempResultPath()), QStringLiteral("T177"));
    v.OilType = QStringLiteral("Diesel");
    // A second write tagged DATABASE rewrites the same keys: the section keeps 10 keys and Flag
    // records the tag.
    WriteVehicleInfo(TempResultPath(), QStringLiteral("DATABASE"));
    EXPECT_EQ(raw(QStringLiteral("2003010")), QStringLiteral("Diesel/n"));
    EXPECT_EQ(raw(QStringLiteral("Flag")), QStringLiteral("DATABASE"));
    EXPECT_EQ(IniKeys(QStringLiteral("2003"), TempResultPath()).size(), 10);  // rewritten in place

    QList<QVariant> fields;
    // 28 fields f1 to f28, with field 5 null.
    for (int n = 1; n <= 28; ++n) fields << (n == 5 ? QVariant() : QVariant(QStringLiteral("f%1").arg(n)));
    // Index 6 is field 7, so the text lands in key 2013007 with its line break turned into a
    // space.
    fields[6] = QStringLiteral("rust\nat sill");
    WriteDbRecordSection(TempResultPath(), fields);
    const QStringList keys = IniKeys(QStringLiteral("2013"), TempResultPath());
    ASSERT_EQ(keys.size(), 28);
    EXPECT_EQ(keys.first(), QStringLiteral("2013001"));
    EXPECT_EQ(keys.last(), QStringLiteral("2013028"));
    EXPECT_EQ(raw(QStringLiteral("2013005")), QString());  // a null field does not end the section
    EXPECT_EQ(raw(QStringLiteral("2013028")), QStringLiteral("f28"));
    EXPECT_EQ(raw(QStringLiteral("2013007")), QStringLiteral("rust at sill"));

    // Run state 3 is written to key 0001001.
    WriteRunState(TempResultPath(), 3);
    EXPECT_EQ(raw(QStringLiteral("0001001")), QStringLiteral("3"));
}

}  // namespace
}  // namespace pellorin::test
