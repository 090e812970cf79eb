/*
 * Tests the standard-limit loaders. LoadStandardLimits reads a whole standard file into a Limits
 * value, either every brake set or just one, and on a bad value fails, leaving the target
 * unchanged and naming the key in the error and the day log. LoadStandardFile reloads the shared
 * limits from a vehicle-type file, or from the lane's Setup/standard.ini when that file is absent,
 * touching only brake set 0, the chosen set and some of their fields. ReloadTest fills those
 * fields with 11 first, so reloaded and kept fields can be told apart.
 */
#include "common/StandardFile.h"
#include "results/Judge.h"
#include "ResultsFixture.h"

namespace pellorin::test {
namespace {

// Points at the copy kept in the source tree's data folder.
QString DefaultStandardFile() { return SourceDir() + QStringLiteral("/data/program/setup/standard.ini"); }

TEST_F(ResultsTest, DefaultStandardFileLoadsEveryKey) {
    Limits l;
    // Set before loading to show that a field the standard file does not carry survives the load.
    l.HeadlightLimits.DistanceOfTest = 10;  // a setup.ini field: kept
    QString error;
    // true loads every brake set; false, used below, loads only one.
    ASSERT_TRUE(LoadStandardLimits(DefaultStandardFile(), true, l, &error)) << error.toStdString();
    ASSERT_EQ(l.BrakeStandards.size(), 11u);
    const BrakeStandard& b = l.BrakeStandards[0];
    EXPECT_EQ(b.Label, QStringLiteral("General"));
    EXPECT_EQ(b.BrakeEfficiency[1], 60);
    EXPECT_EQ(b.BrakeEfficiency[2], 20);
    EXPECT_EQ(b.BrakeUnbalance[9], 24);
    EXPECT_EQ(b.PedalForce[3], 700);
    EXPECT_FLOAT_EQ(b.BrakeTime[9], 0.6f);
    EXPECT_FLOAT_EQ(b.FrictionEfficiency[1], 5.0f);
    EXPECT_EQ(b.TotalEfficiency, 50);
    EXPECT_EQ(b.DynamicHandBrakeTotalEfficiency, 20);
    EXPECT_EQ(b.UnbalanceOther, 30);
    EXPECT_EQ(l.BrakeStandards[6].Label, QStringLiteral("Motorcycle"));
    EXPECT_EQ(l.BrakeStandards[6].BrakeUnbalance[1], 100);
    for (const BrakeStandard& set : l.BrakeStandards) EXPECT_FALSE(set.Label.isEmpty());
    EXPECT_FLOAT_EQ(l.sideslipMax(9), 5.0f);
    EXPECT_FLOAT_EQ(l.sideslipMin(1), -5.0f);
    EXPECT_EQ(l.SuspensionEfficiencyLimits[2], 40);
    EXPECT_EQ(l.speedWindow(1), (std::pair{32.8f, 40.0f}));
    EXPECT_EQ(l.speedWindow(4), (std::pair{83.3f, 100.0f}));
    EXPECT_EQ(l.HeadlightLimits.TwoLampLightIntensity, 150);
    EXPECT_EQ(l.HeadlightLimits.NearLightOffsetOfRight, 35);
    EXPECT_EQ(l.HeadlightLimits.DistanceOfTest, 10);
    EXPECT_EQ(l.ExhaustStandards.IdleHc[9], 1200);
    EXPECT_FLOAT_EQ(l.ExhaustStandards.RambdaLower, 0.97f);
    EXPECT_TRUE(l.ExhaustStandards.Name[10].isEmpty());  // entry 10 is never loaded
    EXPECT_FLOAT_EQ(l.SmokeStandards.KLimit[0], 1.5f);
    EXPECT_FLOAT_EQ(l.SoundMax, 118.0f);

    Limits single;
    ASSERT_TRUE(LoadStandardLimits(DefaultStandardFile(), false, single));
    EXPECT_EQ(single.BrakeStandards.size(), 1u);
}

TEST_F(ResultsTest, BadValuePartWayLeavesTheLimitsAsTheyWere) {
    // Each file has a good value before the bad one: out of range, not a number, or a lone minus
    // sign.
    struct { const char* line; const char* key; } cases[] = {
        {"[BRAKE0]\nBrake Efficiency Axle 1=70\nBrake Efficiency Axle 2=300\n", "Brake Efficiency Axle 2"},
        {"[BRAKE0]\nBrake Efficiency Axle 1=70\n[SIDESLIP]\nSideslip Max Value Axle 4=wide\n", "Sideslip Max Value Axle 4"},
        {"[BRAKE0]\nBrake Efficiency Axle 1=70\n[SOUND]\nMin=-\n", "Min"},
    };
    for (const auto& c : cases) {
        writeFile(QStringLiteral("\\Setup\\standard.ini"), c.line);
        Limits l;
        // Starting values unlike both the file and the defaults, so any partial load would show.
        l.BrakeStandards[0].BrakeEfficiency[1] = 11;
        l.SoundMax = 99;
        QString error;
        EXPECT_FALSE(LoadStandardLimits(QStringLiteral("\\Setup\\standard.ini"), false, l, &error)) << c.key;
        EXPECT_EQ(l.BrakeStandards[0].BrakeEfficiency[1], 11) << c.key;
        EXPECT_EQ(l.SoundMax, 99) << c.key;
        EXPECT_TRUE(error.contains(QLatin1String(c.key))) << error.toStdString();
        // The bad key is also named in the day log.
        EXPECT_TRUE(dayLog().contains(QLatin1String(c.key))) << c.key;
    }
}

class ReloadTest : public ResultsTest {
protected:
    void SetUp() override {
        ResultsTest::SetUp();
        // The lane's own standard file, used when no vehicle-type file exists.
        writeFile(QStringLiteral("\\Setup\\standard.ini"),
                  "[BRAKE0]\nBrake Efficiency Axle 1=61\nBrake Total Efficiency=51\n"
                  "[SIDESLIP]\nSideslip Max Value Axle 1=4\n[SPEEDOMETER]\nSpeed Upper Limit=45\nSpeed Lower Limit=30\n"
                  "[SOUND]\nMax=110\nMin=85\n");
        Limits& l = State().limits;
        // Eleven brake sets filled with 11, so each reloaded field is told apart from a kept one.
        l.BrakeStandards.assign(11, BrakeStandard{});
        for (BrakeStandard& b : l.BrakeStandards) {
            b.BrakeEfficiency.fill(11);
            b.HandBrakeUnbalance.fill(11);
            b.TotalEfficiency = 11;
            b.PedalForce.fill(11);
        }
        l.SideslipMaxLimits.fill(7);
        l.SideslipMinLimits.fill(-6);
        l.HeadlightLimits.FourLampLightIntensity = 111;
        l.HeadlightLimits.DisplayRatio = 1;
        l.SuspensionEfficiencyLimits = {0, 40, 40};
    }
    QString vehicleFile() const { return programDir() + QStringLiteral("/setup/MultiStd/Van.ini"); }
};

TEST_F(ReloadTest, VehicleTypeFileChangesTheSetTheJudgementReads) {
    writeFile(QStringLiteral("\\setup\\MultiStd\\Van.ini"),
              "[FLAG]\nX=1\n[BRAKE]\nBrake Efficiency Axle 1=55\nBrake Efficiency Axle 2=25\nHandBrake Unblance Axle 2=33\n"
              "Brake Total Efficiency=45\nBrake Efficiency Axle 3=99\n"
              "[SIDESLIP]\nSideslip Max Value Axle 1=5\nSideslip Max Value Axle 2=9\n"
              "[SPEEDOMETER]\nSpeed Upper Limit=42\nSpeed Lower Limit=38\n"
              "[HEADLIGHT]\nTwo-lamp light intensity=120\nFour-lamp light intensity=90\n[SOUND]\nMax=100\n");
    Limits& l = State().limits;
    // Set 3 is the chosen set; the reload is expected in it and in set 0, and in no other set.
    l.BrakeStandardIndex = 3;
    ASSERT_TRUE(LoadStandardFile(vehicleFile()));
    for (int set : {0, 3}) {
        const BrakeStandard& b = l.BrakeStandards[size_t(set)];
        EXPECT_EQ(b.BrakeEfficiency[1], 55) << set;
        EXPECT_EQ(b.BrakeEfficiency[2], 25) << set;
        EXPECT_EQ(b.HandBrakeUnbalance[2], 33) << set;
        EXPECT_EQ(b.TotalEfficiency, 45) << set;
        EXPECT_EQ(b.BrakeEfficiency[3], 11) << set;  // axles 3..9 are not reloaded
        EXPECT_EQ(b.PedalForce[1], 11) << set;
    }
    EXPECT_EQ(l.BrakeStandards[5].BrakeEfficiency[1], 11);
    EXPECT_FLOAT_EQ(l.sideslipMax(1), 5);
    EXPECT_FLOAT_EQ(l.sideslipMin(1), -5);  // symmetric, whatever the minimum was
    EXPECT_FLOAT_EQ(l.sideslipMax(2), 7);
    EXPECT_EQ(l.HeadlightLimits.TwoLampLightIntensity, 120);
    // Four-lamp intensity is not reloaded: the file's 90 is ignored and 111 stays.
    EXPECT_EQ(l.HeadlightLimits.FourLampLightIntensity, 111);
    EXPECT_EQ(l.HeadlightLimits.DisplayRatio, 1);
    EXPECT_FLOAT_EQ(l.SoundMax, 100);
    EXPECT_FLOAT_EQ(l.SoundMin, 0);  // a missing key reads as 0
    EXPECT_EQ(l.SuspensionEfficiencyLimits[1], 40);

    // the judgement reads the reloaded window
    State().results.CurrentResults.SpeedPoint[1] = 37;
    // 37 is below the reloaded lower limit of 38.
    EXPECT_FALSE(JudgeSpeedPoint(1));
}

TEST_F(ReloadTest, FileWithoutBrakeSectionZeroesTheReloadedBrakeFields) {
    writeFile(QStringLiteral("\\setup\\MultiStd\\Van.ini"), "[FLAG]\nX=1\n");
    ASSERT_TRUE(LoadStandardFile(vehicleFile()));
    const BrakeStandard& b = State().limits.BrakeStandards[0];
    // With no [BRAKE] section, each reloaded brake field becomes 0 instead of keeping 11.
    EXPECT_EQ(b.BrakeEfficiency[1], 0);
    EXPECT_EQ(b.BrakeEfficiency[2], 0);
    EXPECT_EQ(b.HandBrakeUnbalance[1], 0);
    EXPECT_EQ(b.TotalEfficiency, 0);
    EXPECT_EQ(b.BrakeEfficiency[3], 11);
}

TEST_F(ReloadTest, MissingVehicleFileReloadsFromTheLanesFile) {
    // Falls back to Setup/standard.ini; the sideslip minimum mirrors that file's maximum of 4.
    ASSERT_TRUE(LoadStandardFile(programDir() + QStringLiteral("/setup/MultiStd/Nothing.ini")));
    const Limits& l = State().limits;
    EXPECT_EQ(l.BrakeStandards[0].BrakeEfficiency[1], 61);
    EXPECT_EQ(l.BrakeStandards[0].TotalEfficiency, 51);
    EXPECT_FLOAT_EQ(l.sideslipMin(1), -4);
    EXPECT_EQ(l.speedWindow(1), (std::pair{30.0f, 45.0f}));
    EXPECT_FLOAT_EQ(l.SoundMin, 85);
}

TEST_F(ReloadTest, WithoutVehicleFileTheChosenSetGetsItsOwnLimitsBack) {
    writeFile(QStringLiteral("\\Setup\\standard.ini"),
              "[BRAKE0]\nBrake Efficiency Axle 1=61\nBrake Total Efficiency=51\n"
              "[BRAKE3]\nBrake Efficiency Axle 1=63\nBrake Total Efficiency=53\n");
    writeFile(QStringLiteral("\\setup\\MultiStd\\Van.ini"), "[BRAKE]\nBrake Efficiency Axle 1=55\n");
    Limits& l = State().limits;
    l.BrakeStandardIndex = 3;
    ASSERT_TRUE(LoadStandardFile(vehicleFile()));
    ASSERT_EQ(l.BrakeStandards[3].BrakeEfficiency[1], 55);
    // the next vehicle has no type file: set 3 is judged by standard 3 again, not by set 0
    ASSERT_TRUE(LoadStandardFile(programDir() + QStringLiteral("/setup/MultiStd/Nothing.ini")));
    EXPECT_EQ(l.BrakeStandards[0].BrakeEfficiency[1], 61);
    // Set 3 is reloaded from [BRAKE3], not copied from set 0.
    EXPECT_EQ(l.BrakeStandards[3].BrakeEfficiency[1], 63);
    EXPECT_EQ(l.BrakeStandards[3].TotalEfficiency, 53);
    EXPECT_EQ(l.BrakeStandards[3].BrakeEfficiency[3], 11);  // axles 3..9 keep their values
    EXPECT_EQ(l.BrakeStandards[3].PedalForce[1], 11);
}

TEST_F(ReloadTest, BadValueInVehicleFileChangesNothing) {
    writeFile(QStringLiteral("\\setup\\MultiStd\\Van.ini"),
              "[BRAKE]\nBrake Efficiency Axle 1=55\nHandBrake Efficiency Axle 2=256\n[SOUND]\nMax=100\n");
    // 256 is out of range, so the whole load fails and even the earlier good value is not kept.
    EXPECT_FALSE(LoadStandardFile(vehicleFile()));
    EXPECT_EQ(State().limits.BrakeStandards[0].BrakeEfficiency[1], 11);
    // Sound max keeps the 0 it had before; the file's 100 is not applied.
    EXPECT_FLOAT_EQ(State().limits.SoundMax, 0);
    // The failure is shown once and also logged, both naming the key.
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_TRUE(messages.shown()[0].text.contains(QStringLiteral("HandBrake Efficiency Axle 2")));
    EXPECT_TRUE(dayLog().contains(QStringLiteral("HandBrake Efficiency Axle 2")));
}

}  // namespace
}  // namespace pellorin::test
