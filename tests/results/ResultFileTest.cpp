#include "results/Judge.h"
#include "results/ResultCodeFile.h"
#include "results/TestResultWriter.h"
#include "platform/AppPath.h"
#include "platform/IniFile.h"
#include "ResultsFixture.h"

#include <QStringDecoder>
#include <QTextStream>

namespace pellorin::test {
namespace {

struct Entry {
    QString section, key, value;
    bool operator==(const Entry&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Entry& e) {
    return os << "[" << e.section.toStdString() << "] " << e.key.toStdString() << "=" << e.value.toStdString();
}

// Every key of an INI text, in file order.
std::vector<Entry> Entries(const QByteArray& bytes) {
    const QString text = bytes.startsWith("\xFF\xFE") ? QStringDecoder(QStringDecoder::Utf16LE).decode(bytes.mid(2))
                                                       : QString::fromLatin1(bytes);
    std::vector<Entry> out;
    QString section;
    for (QString line : text.split(QLatin1Char('\n'))) {
        line.remove(QLatin1Char('\r'));
        if (line.startsWith(QLatin1Char('['))) section = line.mid(1, line.indexOf(QLatin1Char(']')) - 1);
        else if (line.contains(QLatin1Char('='))) {
            const int eq = int(line.indexOf(QLatin1Char('=')));
            out.push_back({section, line.left(eq), line.mid(eq + 1)});
        }
    }
    return out;
}

class ResultFileTest : public ResultsTest {
protected:
    void SetUp() override {
        ResultsTest::SetUp();
        SetIniEightBit(true);
        ASSERT_TRUE(QDir().mkpath(programDir() + QStringLiteral("/TestData/Result")));
        Limits& l = State().limits;
        BrakeStandard& b = l.BrakeStandards[0];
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
    void writeHeaderAndResult() {
        WriteStationHeader(TempResultPath());
        WriteVehicleInfo(TempResultPath(), QStringLiteral("LOGIN"));
        WriteTestResult(TempResultPath());
    }
    // The written file against tests/results/data/<name>; "{APP}" there stands for the program folder.
    void expectFile(const QString& lanePath, const QString& name) {
        QFile f(QStringLiteral(PELLORIN_TEST_DATA "/") + name);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
        QByteArray expected = f.readAll();
        expected.replace("{APP}", programDir().toLatin1());
        const std::vector<Entry> want = Entries(expected), got = Entries(readFile(lanePath));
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
    r.LeftBrakeForce = {2, 3200, 1500};
    r.RightBrakeForce = {2, 3000, 1400};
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
    ASSERT_TRUE(QDir().mkpath(programDir() + QStringLiteral("/TestData/Result/Upload")));

    writeHeaderAndResult();

    expectFile(QStringLiteral("\\TestData\\Result\\TempResult.zrd"), QStringLiteral("two-axle-car.zrd"));
    // The upload copy is made before the table is kept in the file.
    expectFile(QStringLiteral("\\TestData\\Result\\Upload\\A00000042.zrd"), QStringLiteral("two-axle-car-upload.zrd"));
    ASSERT_EQ(tablet.sent.size(), 1u);
    EXPECT_EQ(tablet.sent[0], ReadIni(QStringLiteral("TABLET"), QStringLiteral("SendString"), 2000, TempResultPath()));
    EXPECT_TRUE(messages.shown().empty());
}

// Motorcycle: left-wheel loads, one brake per axle, left lamp only, sound level; tablets off.
TEST_F(ResultFileTest, Motorcycle) {
    ResultState& rs = State().results;
    RollerResults& r = rs.CurrentResults;
    rs.CurrentVehicle.CarKind = 2;
    BrakeStandard& b = State().limits.BrakeStandards[0];
    b.BrakeUnbalance = {0, 100, 100};  // one wheel per axle is all unbalance
    b.BrakeEfficiency[2] = 40;
    b.HandBrakeTotalEfficiency = 0;
    r.LeftBrakeForce = {2, 900, 1000};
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
    light.judge = [](int16_t item, double v) { return item != 1 || v >= 150; };
    Instruments().HeadLight = &light;
    FakeTablet tablet;  // connected, but tablets are not in use
    Instruments().Tablet = &tablet;

    writeHeaderAndResult();

    expectFile(QStringLiteral("\\TestData\\Result\\TempResult.zrd"), QStringLiteral("motorcycle.zrd"));
    EXPECT_TRUE(tablet.sent.empty());
    EXPECT_FALSE(QFileInfo::exists(programDir() + QStringLiteral("/TestData/Result/Upload")));
}

// Car with roller results only: pedal meter, two speed points, unbalance as a fraction, a weak
// rear axle; the instrument drivers are present but nothing was measured with them.
TEST_F(ResultFileTest, CarWithNoInstrumentResults) {
    ResultState& rs = State().results;
    RollerResults& r = rs.CurrentResults;
    Settings& s = State().settings;
    s.WithPedalMeter = 1;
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
    Instruments() = {&light, &gas, &smoke, nullptr};
    ASSERT_TRUE(QDir().mkpath(programDir() + QStringLiteral("/TestData/Result/UPLOAD")));

    writeHeaderAndResult();

    expectFile(QStringLiteral("\\TestData\\Result\\TempResult.zrd"), QStringLiteral("car-rollers-only.zrd"));
    EXPECT_TRUE(light.calls.empty());
    EXPECT_TRUE(QFileInfo::exists(programDir() + QStringLiteral("/TestData/Result/UPLOAD/A00000042.zrd")));
}

}  // namespace
}  // namespace pellorin::test
