// The calibration file: points, scales, speed factor, the compensation keys and the motorcycle
// sections with their log lines.
#include "ConfigTestSupport.h"
#include "common/SharedState.h"
#include "platform/AppPath.h"
#include "platform/IniFile.h"

namespace pellorin::test {
namespace {

class CalibrationTest : public ConfigTest {};

// Each section tries one reading rule: a unit after the number ("1534 kN"), exponent form
// ("1E-2"), a weight point past nine, a Cofe with no number, a Scale for the right rear brake, and
// two motorcycle sections read only in India mode.
const QByteArray kCofe =
    "[LEFTBRAKE]\nPoint1 Current=10\nPoint1 Cofe=2.5\nPoint2 Current=1534 kN\nPoint2 Cofe=3.516174\n"
    "Point10 Current=4000\nPoint10 Cofe=1E-2\nScale=1.25\n"
    "[RIGHTREARBRAKE]\nScale=0.5\n"
    "[LEFTWEIGHT]\nPoint9 Current=900\nPoint9 Cofe=0.9\nPoint10 Current=1000\nPoint10 Cofe=1\n"
    "[SIDESLIP2]\nPoint3 Cofe=abc\n"
    "[LEFTMTBRAKE]\nPoint1 Current=11\nPoint1 Cofe=1.5\nScale=9\n"
    "[LEFTMTLOAD]\nPoint10 Current=77\nPoint10 Cofe=0.25\n"
    "[SPEED]\nSpeed FB=9.948377\n";

TEST_F(CalibrationTest, PointsScalesAndSpeedFactor) {
    writeFile("\\calibrator\\cofe.ini", kCofe);
    // The false second argument leaves India motorcycle mode off, so the MT sections and their log
    // lines are skipped.
    const Calibration c = ReadCofeFile(AppFile("\\calibrator\\cofe.ini"), false);
    // LEFTBRAKE counts 10 points although only points 1, 2 and 10 are given, while the weight
    // curve counts 9 and drops its point 10.
    EXPECT_EQ(c.LeftBrakeCofe.Count, 10);
    EXPECT_EQ(c.LeftWeightCofe.Count, 9);
    EXPECT_FLOAT_EQ(c.LeftBrakeCofe.point(1).Current, 10);
    EXPECT_FLOAT_EQ(c.LeftBrakeCofe.point(1).Cofe, 2.5f);
    EXPECT_FLOAT_EQ(c.LeftBrakeCofe.point(2).Current, 1534) << "the leading number of the text";
    EXPECT_FLOAT_EQ(c.LeftBrakeCofe.point(2).Cofe, 3.516174f);
    EXPECT_FLOAT_EQ(c.LeftBrakeCofe.point(10).Cofe, 0.01f);
    EXPECT_FLOAT_EQ(c.LeftBrakeCofe.point(3).Current, 0);
    EXPECT_FLOAT_EQ(c.LeftWeightCofe.point(9).Cofe, 0.9f);
    EXPECT_FLOAT_EQ(c.LeftWeightCofe.point(10).Current, 0) << "weights have nine points";
    EXPECT_FLOAT_EQ(c.Sideslip2Cofe.point(3).Cofe, 0) << "no leading number reads 0";
    // Scale slots follow the brake: [0] comes from LEFTBRAKE, [3] from RIGHTREARBRAKE, and [1],
    // which has no section, reads 0.
    EXPECT_FLOAT_EQ(c.BrakeCofeScale[0], 1.25f);
    EXPECT_FLOAT_EQ(c.BrakeCofeScale[1], 0);
    EXPECT_FLOAT_EQ(c.BrakeCofeScale[3], 0.5f);
    EXPECT_FLOAT_EQ(c.SpeedFB, 9.948377f);
    EXPECT_FLOAT_EQ(c.LeftMTBrakeCofe.point(1).Current, 0) << "only in India motorcycle mode";
    EXPECT_FALSE(dayLog().contains("MTCurrent"));
}

TEST_F(CalibrationTest, IndiaMotorcycleSectionsAreLoadedAndLogged) {
    writeFile("\\calibrator\\cofe.ini", kCofe);
    const Calibration c = ReadCofeFile(AppFile("\\calibrator\\cofe.ini"), true);
    EXPECT_FLOAT_EQ(c.LeftMTBrakeCofe.point(1).Cofe, 1.5f);
    EXPECT_FLOAT_EQ(c.LeftMTLoadCofe.point(10).Current, 77);
    EXPECT_FLOAT_EQ(c.BrakeCofeScale[0], 1.25f) << "the motorcycle section's Scale is not loaded";
    const QString log = dayLog();
    for (const char* line : {"LBMTCurrent:11", "LBMTCofe:1.5", "LWMTCurrent:77", "LWMTCofe:0.25"})
        EXPECT_TRUE(log.contains(line)) << line;
}

// Points and "Speed FB" are read with up to 16 characters, "Scale" with up to 6: a longer
// hand-typed value is cut there before its leading number is taken.
TEST_F(CalibrationTest, ReadLengths) {
    struct Case { const char* section; const char* key; const char* text; float expected; };
    // Worked cuts: "1234567890123456789" keeps its first 16 digits. "1000000000000000000" keeps
    // "1000000000000000", which is 1e15. The 17-digit Speed FB loses its last digit. The Scale
    // "0.987654" keeps six characters, "0.9876", while "1.25" fits whole.
    const Case cases[] = {
        {"LEFTBRAKE", "Point1 Current", "1234567890123456789", 1234567890123456.0f},
        {"PEDAL", "Point10 Cofe", "1000000000000000000", 1e15f},
        {"SPEED", "Speed FB", "99483771234567890", 9948377123456789.0f},
        {"LEFTBRAKE", "Scale", "0.987654", 0.9876f},
        {"LEFTBRAKE", "Scale", "1.25", 1.25f},
    };
    for (const Case& c : cases) {
        writeFile("\\calibrator\\cofe.ini", QByteArray("[") + c.section + "]\n" + c.key + "=" + c.text + "\n");
        // Drops the cached INI text so the read sees the file just written, not the previous
        // case's.
        IniDropCache();
        const Calibration cal = ReadCofeFile(AppFile("\\calibrator\\cofe.ini"), false);
        const QByteArray key(c.key);
        // Picks the one field each case's key lands in; any other key reads LEFTBRAKE point 1's
        // current.
        const float got = key == "Scale" ? cal.BrakeCofeScale[0]
                          : key == "Speed FB" ? cal.SpeedFB
                          : key == "Point10 Cofe" ? cal.PedalCofe.point(10).Cofe
                                                  : cal.LeftBrakeCofe.point(1).Current;
        EXPECT_FLOAT_EQ(got, c.expected) << c.section << " " << c.key << "=" << c.text;
    }
}

TEST_F(CalibrationTest, CompensationAndItsMisspeltKey) {
    struct Case { const char* keys; float right; bool present; };
    // The correct "Right HandBrake" wins when it holds a number (0.9 over 0.7); when it is blank
    // or absent, the misspelt "Right HnadBrake" is read instead. Present follows "Left Front
    // Brake" alone: blank or not a number makes it false even when a right value was read.
    const Case cases[] = {
        {"Left Front Brake=1.1\nRight HandBrake=0.9\nRight HnadBrake=0.7\n", 0.9f, true},
        {"Left Front Brake=1.1\nRight HandBrake= \nRight HnadBrake=0.7\n", 0.7f, true},
        {"Left Front Brake=1.1\nRight HnadBrake=0.7\n", 0.7f, true},
        {"Left Front Brake=\nRight HandBrake=0.9\n", 0.9f, false},
        {"Left Front Brake=x\n", 0, false},
    };
    for (const Case& c : cases) {
        writeFile("\\calibrator\\cofe.ini", QByteArray("[COMPENSATION]\n") + c.keys);
        IniDropCache();
        const BrakeCompensation b = ReadCofeFile(AppFile("\\calibrator\\cofe.ini"), false).Compensation;
        EXPECT_FLOAT_EQ(b.RightHandBrake, c.right) << c.keys;
        EXPECT_EQ(b.Present, c.present) << c.keys;
    }
}

TEST_F(CalibrationTest, GetCofe) {
    // The default program folder supplies cofe.ini, which Get_Cofe loads into the shared state
    // without a message.
    copyDefaultProgram();
    Cls_Init::Get_Cofe();
    EXPECT_FLOAT_EQ(State().calibration.LeftBrakeCofe.point(1).Cofe, 1);
    EXPECT_FLOAT_EQ(State().calibration.BrakeCofeScale[2], 1);
    EXPECT_TRUE(State().calibration.Compensation.Present);
    EXPECT_TRUE(messages.shown().empty());

    QFile::remove(AppFile("\\calibrator\\cofe.ini"));
    IniDropCache();
    Cls_Init::Get_Cofe();
    // Without the file, a message names cofe.ini, the day log records the missing file, and the
    // shared calibration reads 0 where the default file gave 1.
    EXPECT_TRUE(messages.any("cofe.ini"));
    EXPECT_TRUE(dayLog().contains("Get_Cofe: missing"));
    EXPECT_FLOAT_EQ(State().calibration.LeftBrakeCofe.point(1).Cofe, 0);
}

}  // namespace
}  // namespace pellorin::test
