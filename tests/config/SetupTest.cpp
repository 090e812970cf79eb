// Loading \setup\setup.ini: the default folder, the clamps and defaults, channel keys, the
// station orders, bad values and the checks that end the program.
#include <functional>

#include "ConfigTestSupport.h"
#include "common/Messages.h"
#include "common/ProgramEnd.h"
#include "common/SharedState.h"
#include "platform/AppPath.h"
#include "platform/IniFile.h"

namespace pellorin::test {
namespace {

using Getter = std::function<double(const SetupFileResult&)>;
// S and C wrap a member of the settings or channels as a getter returning double. One case table
// can then mix int, float and bool members, including indexed ones such as
// InstrumentReadOutTimes[7].
#define S(member) [](const SetupFileResult& r) { return static_cast<double>(r.settings.member); }
#define C(member) [](const SetupFileResult& r) { return static_cast<double>(r.channels.member); }

class SetupTest : public ConfigTest {};

// Reads the default program folder's setup.ini through Get_Setup into the shared state and checks
// a sample of each kind of value.
TEST_F(SetupTest, DefaultFolderLoadsIntoTheSharedState) {
    copyDefaultProgram();
    Cls_Init::Get_Setup();
    const Settings& s = State().settings;
    // Google Test evaluates the streamed text only when the expectation fails, that is when a
    // message exists, so front() is never reached on an empty list.
    EXPECT_TRUE(messages.shown().empty()) << messages.shown().front().text.toStdString();

    struct Row { const char* what; double got, expected; };
    // Float settings are compared with double(1.2f) rather than 1.2, since a float widened to
    // double is not exactly 1.2. The channel rows show the minus-one rule: key 10 gives 9 and key
    // 0 gives -1.
    const Row rows[] = {
        {"Demo", double(s.Demo), 1},
        {"Vesion", double(s.Vesion), 0},
        {"BrakeWithLift", double(s.BrakeWithLift), 1},
        {"AssOutCar", double(s.AssOutCar), 0},
        {"MaxBrake", double(s.MaxBrake), 30000},
        {"BrakeTestTime", double(s.BrakeTestTime), 5},
        {"SideslipTriggerPercent", double(s.SideslipTriggerPercent), double(1.2f)},
        {"SpeedTestDot", double(s.SpeedTestDot), 40},
        {"UseEquipment brake", double(s.UseEquipment[2]), 1},
        {"UseEquipment smoke", double(s.UseEquipment[7]), 0},
        {"LedEnabled ('None')", double(s.LedEnabled), 0},
        {"PedalPortSet ('None')", double(s.PedalPortSet), 0},
        {"smoke read-out time", double(s.InstrumentReadOutTimes[7]), 512},
        {"headlight trigger time", double(s.stepTime(5, 1)), 5},
        {"exhaust standby time", double(s.stepTime(6, 5)), 10},
        {"sound test time", double(s.stepTime(9, 1)), 5},
        {"sideslip start channel 1 (key 10)", double(State().channels.SideslipStartChannel1), 9},
        {"clamp not wired (key 0)", double(State().channels.BrakeClampCH), -1},
        {"HeadlightLimits.DistanceOfTest", double(State().limits.HeadlightLimits.DistanceOfTest), 100},
    };
    for (const Row& r : rows) EXPECT_EQ(r.got, r.expected) << r.what;

    EXPECT_EQ(s.Language, "English");
    EXPECT_EQ(s.BrakeUnit, "DAN");
    // A station order starts with its count as text, "8", followed by that many station names.
    EXPECT_EQ(s.TestOrder, (QStringList{"8", "BSA", "SIDESLIPSA", "WEIGHTSA", "BRAKESA", "ESA",
                                        "SPEEDOMETER", "HEADLIGHT", "EXHAUSTGAS"}));
    // An order with no stations is just its count, "0".
    EXPECT_EQ(s.TestOrderReverse, QStringList{"0"});
    EXPECT_FALSE(s.GasAndSmokeInOrder);
    EXPECT_EQ(s.SavePdfPath, AppPath() + "/TestData/PDF");
    EXPECT_EQ(s.PdfPrinterName, "Microsoft Print to PDF");
    EXPECT_EQ(s.ChannelKey, kDefaultChannelKey);
    // Vesion reads 0 in the default file, and the eight-bit INI mode follows it.
    EXPECT_FALSE(IniEightBit());
    EXPECT_FALSE(State().limits.BrakeStandards.empty());
}

// The load-time rules, each with values on both sides of its bound and the absent key.
TEST_F(SetupTest, ClampsAndDefaults) {
    // Sideslip Test Time rounds half to even: 2.5 gives 2 and 3.5 gives 4. Read-out times fall
    // back to 512 for smoke and sound but stay 0 for the exhaust.
    struct Case { const char* section; const char* key; const char* value; Getter get; double expected; };
    // Some keys clamp to the bound they cross, so Range 51 becomes 50. Others drop to one fixed
    // value on either side: Scale 0.4 and 1.1 both give 1, Wait Time 2 and 11 both give 3. An
    // empty or zero value often takes a default: Test Dot 40, Low IntensityGB 10, DriveAxle 1.
    const Case cases[] = {
        {"SIDESLIP", "Start Trigger Val", "0.1", S(SideslipStartTriggerVal), double(0.2f)},
        {"SIDESLIP", "Start Trigger Val", "0.3", S(SideslipStartTriggerVal), double(0.3f)},
        {"SIDESLIP", "Range", "4", S(SideslipRange), 12},
        {"SIDESLIP", "Range", "5", S(SideslipRange), 5},
        {"SIDESLIP", "Range", "51", S(SideslipRange), 50},
        {"SIDESLIP", "Range", "", S(SideslipRange), 12},
        {"SIDESLIP", "Scale", "0.4", S(SideslipScale), 1},
        {"SIDESLIP", "Scale", "0.5", S(SideslipScale), 0.5},
        {"SIDESLIP", "Scale", "1.1", S(SideslipScale), 1},
        {"SIDESLIP", "Test Time", "2.5", S(SideslipTestTime), 2},
        {"SIDESLIP", "Test Time", "3.5", S(SideslipTestTime), 4},
        {"wheelDeflection", "Wait Time", "2", S(WheelDeflectionWaitTime), 3},
        {"wheelDeflection", "Wait Time", "10", S(WheelDeflectionWaitTime), 10},
        {"wheelDeflection", "Wait Time", "11", S(WheelDeflectionWaitTime), 3},
        {"wheelDeflection", "Test Time", "1", S(WheelDeflectionTestTime), 2},
        {"wheelDeflection", "Test Time", "7", S(WheelDeflectionTestTime), 7},
        {"wheelDeflection", "Test Time", "11", S(WheelDeflectionTestTime), 2},
        {"SPEEDOMETER", "Test Dot", "", S(SpeedTestDot), 40},
        {"SPEEDOMETER", "Test Dot", "0", S(SpeedTestDot), 40},
        {"SPEEDOMETER", "Test Dot", "60", S(SpeedTestDot), 60},
        {"SPEEDOMETER", "VFD Speed Scale", "0.7", S(VfdSpeedScale), 1},
        {"SPEEDOMETER", "VFD Speed Scale", "0.9", S(VfdSpeedScale), double(0.9f)},
        {"SPEEDOMETER", "Start Time", "-1", S(SpeedStartTime), 0},
        {"SPEEDOMETER", "Start Time", "10000", S(SpeedStartTime), 10000},
        {"SPEEDOMETER", "Start Time", "10001", S(SpeedStartTime), 0},
        {"SPEEDOMETER", "Testing Points", "0", S(TestingPoints), 1},
        {"SPEEDOMETER", "Testing Points", "4", S(TestingPoints), 4},
        {"SPEEDOMETER", "Testing Points", "5", S(TestingPoints), 1},
        {"SPEEDOMETER", "print point", "-2", S(PrintPoint), -2},
        {"SPEEDOMETER", "print point", "3", S(PrintPoint), 0},
        {"HEADLIGHT", "Low IntensityGB", "", S(LowIntensityGb), 10},
        {"HEADLIGHT", "Low IntensityGB", "0", S(LowIntensityGb), 10},
        {"HEADLIGHT", "Low IntensityGB", "1", S(LowIntensityGb), 1},
        {"HEADLIGHT", "Intensity Unit", "", S(IntensityUnit), 1},
        {"HEADLIGHT", "Intensity Unit", "100", S(IntensityUnit), 100},
        {"BRAKE", "AirDownTime", "499", S(AirDownTime), 500},
        {"BRAKE", "AirDownTime", "800", S(AirDownTime), 800},
        {"BRAKE", "NeutralTime", "0", S(NeutralTime), 3},
        {"BRAKE", "NeutralTime", "4", S(NeutralTime), 4},
        {"BRAKE", "NeutralTime", "5", S(NeutralTime), 3},
        {"BRAKE", "DriveAxle", "", S(DriveAxle), 1},
        {"BRAKE", "DriveAxle", "0", S(DriveAxle), 1},
        {"BRAKE", "DriveAxle", "2", S(DriveAxle), 2},
        {"OTHER", "Scroll Display speed", "299", S(ScrollDisplaySpeed), 500},
        {"OTHER", "Scroll Display speed", "300", S(ScrollDisplaySpeed), 300},
        {"SMOKE", "ReadOutTime", "", S(InstrumentReadOutTimes[7]), 512},
        {"SOUND", "ReadOutTime", "0", S(InstrumentReadOutTimes[9]), 512},
        {"EXHAUST", "ReadOutTime", "", S(InstrumentReadOutTimes[6]), 0},
        {"SOUND", "ReadOutTime", "300", S(InstrumentReadOutTimes[9]), 300},
    };
    for (const Case& c : cases) {
        // Each case is a one-key file, so every other setting keeps its default.
        const QByteArray ini = QByteArray("[") + c.section + "]\n" + c.key + "=" + c.value + "\n";
        const SetupFileResult r = readSetup(ini);
        EXPECT_EQ(c.get(r), c.expected) << c.section << " " << c.key << "=" << c.value;
        // Clamping and defaulting are silent: none of these values is reported as a problem.
        EXPECT_TRUE(r.problems.isEmpty()) << c.section << " " << c.key;
    }
}

// Keys spelt alike in several sections each feed their own section's setting.
TEST_F(SetupTest, SameKeyInSeveralSections) {
    // "Unit", "Scale", "with Lift", "with Clamp", "Test Time", "Out Port", "Demo" and "Trigger"
    // recur across sections with different values. A lookup that ignored the section would
    // therefore put a wrong number in some row.
    const SetupFileResult r = readSetup(
        "[ITEM]\nDemo=2\n"
        "[BRAKE]\nUnit=KN\nScale=10\nwith Lift=3\nwith Clamp=1\n"
        "[WEIGHT]\nUnit=kG\n"
        "[SIDESLIP]\nUnit=m/km\nScale=0.75\nTest Time=6\n"
        "[wheelDeflection]\nTest Time=8\n"
        "[SPEEDOMETER]\nUnit=km/h\nwith Lift=4\nwith Clamp=0\nOut Port=COM5\n"
        "[HEADLIGHT]\nOut Port=COM6\nDemo=5\nTrigger=1\n"
        "[EXHAUST]\nOut Port=COM7\nDemo=-1\nTrigger=0\n"
        "[SOUND]\nTest Time=9\nOut Port=COM8\n");
    const Settings& s = r.settings;
    EXPECT_EQ(s.BrakeUnit, "KN");
    EXPECT_EQ(s.WeightUnit, "kG");
    EXPECT_EQ(s.SideslipUnit, "m/km");
    EXPECT_EQ(s.SpeedometerUnit, "km/h");
    EXPECT_EQ(s.SpeedometerOutPort, "COM5");
    struct Row { const char* what; double got, expected; };
    // Instrument arrays are indexed by station: 5 holds the headlight, 6 the exhaust and 9 the
    // sound, matching the ports COM6, COM7 and COM8 below.
    const Row rows[] = {
        {"[ITEM] Demo", double(s.Demo), 2},
        {"[BRAKE] Scale", double(s.BrakeScale), 10},
        {"[SIDESLIP] Scale", double(s.SideslipScale), 0.75},
        {"[BRAKE] with Lift", double(s.BrakeWithLift), 3},
        {"[SPEEDOMETER] with Lift", double(s.SpeedometerWithLift), 4},
        {"[BRAKE] with Clamp", double(s.BrakeWithClamp), 1},
        {"[SPEEDOMETER] with Clamp", double(s.WithClamp), 0},
        {"[SIDESLIP] Test Time", double(s.SideslipTestTime), 6},
        {"[wheelDeflection] Test Time", double(s.WheelDeflectionTestTime), 8},
        {"[SOUND] Test Time", double(s.stepTime(9, 1)), 9},
        {"[HEADLIGHT] Demo", double(s.InstrumentSettings[5].Demo), 5},
        {"[EXHAUST] Demo", double(s.InstrumentSettings[6].Demo), -1},
        {"[HEADLIGHT] Trigger", double(s.InstrumentTrigger[5]), 1},
        {"[EXHAUST] Trigger", double(s.InstrumentTrigger[6]), 0},
    };
    for (const Row& row : rows) EXPECT_EQ(row.got, row.expected) << row.what;
    EXPECT_EQ(s.InstrumentSettings[5].Port, "COM6");
    EXPECT_EQ(s.InstrumentSettings[6].Port, "COM7");
    EXPECT_EQ(s.InstrumentSettings[9].Port, "COM8");
    EXPECT_TRUE(r.problems.isEmpty()) << r.problems.join(" | ").toStdString();
}

// Text rules: "" and short values take their defaults; ports named "None" switch features off.
TEST_F(SetupTest, TextDefaultsAndPortRules) {
    // First file: a two-character PDF path and an empty printer name take their defaults. An empty
    // pedal port becomes "None" and switches the pedal port off. Extend Port "None" turns ExtendIO
    // off although Extend IO is 1.
    SetupFileResult r = readSetup("[ITEM]\nSave PDF Path=ab\nPDF Printer Name=\n"
                                  "[BRAKE]\nPedal Com Port=\n[OTHER]\nLED Port=\n"
                                  "[HEADLIGHT]\nExtend Port=None\nExtend IO=1\n");
    EXPECT_EQ(r.settings.SavePdfPath, AppPath() + "/TestData/PDF");
    EXPECT_EQ(r.settings.PdfPrinterName, "Microsoft Print to PDF");
    EXPECT_EQ(r.settings.PedalComPort, "None");
    EXPECT_EQ(r.settings.PedalPortSet, 0);
    EXPECT_EQ(r.settings.LedEnabled, 1) << "an absent LED port is not \"None\"";
    EXPECT_FALSE(r.settings.ExtendIO);

    // Second file: given values are kept, "None" on the LED port switches LEDs off, and a named
    // extend port lets Extend IO=1 through.
    r = readSetup("[ITEM]\nSave PDF Path=/srv/pdf\n[BRAKE]\nPedal Com Port=COM3\n"
                  "[OTHER]\nLED Port=None\n[HEADLIGHT]\nExtend Port=COM4\nExtend IO=1\n");
    EXPECT_EQ(r.settings.SavePdfPath, "/srv/pdf");
    EXPECT_EQ(r.settings.PedalComPort, "COM3");
    EXPECT_EQ(r.settings.PedalPortSet, 1);
    EXPECT_EQ(r.settings.LedEnabled, 0);
    EXPECT_TRUE(r.settings.ExtendIO);

    // An empty Channel Key takes the default key; a given Picture Key is kept as written.
    r = readSetup("[SCRAMBLER]\nChannel Key=\nPicture Key=OWN\n");
    EXPECT_EQ(r.settings.ChannelKey, kDefaultChannelKey);
    EXPECT_EQ(r.settings.PictureKey, "OWN");
}

// Texts with a stated length are cut there.
TEST_F(SetupTest, TextLengths) {
    using TextGetter = std::function<QString(const Settings&)>;
    struct Case { const char* section; const char* key; int length; TextGetter get; };
    const Case cases[] = {
        {"ITEM", "Save PDF Path", 200, [](const Settings& s) { return s.SavePdfPath; }},
        {"ITEM", "PDF Printer Name", 50, [](const Settings& s) { return s.PdfPrinterName; }},
        {"OTHER", "Manager", 30, [](const Settings& s) { return s.Manager; }},
        {"BRAKE", "Unit", 10, [](const Settings& s) { return s.BrakeUnit; }},
    };
    for (const Case& c : cases) {
        // Each value is five characters over the stated length; Save PDF Path, for one, gets 205
        // and keeps 200.
        const QByteArray value(c.length + 5, 'x');
        const QString got = c.get(readSetup(QByteArray("[") + c.section + "]\n" + c.key + "=" + value + "\n").settings);
        EXPECT_EQ(got, QString(c.length, u'x')) << c.section << " " << c.key;
    }
}

// Channel keys are 1-based in the file and kept minus 1 in memory.
TEST_F(SetupTest, ChannelKeysAreKeptMinusOne) {
    struct Case { const char* section; const char* key; Getter get; };
    const Case cases[] = {
        {"BRAKE", "clamp", C(BrakeClampCH)},
        {"BRAKE", "releaseFront", C(BrakeReleaseFrontCH)},
        {"DEPARTMENT", "India MT FPressDownCH", C(IndiaMTFPressDownCH)},
        {"SIDESLIP", "Stop Channel4", C(SideslipStopChannel4)},
        {"SIDESLIP", "Two Board ResetCH", C(SideslipTwoBoardResetCh)},
        {"SIDESLIP", "Tricycles slip CH", C(TricycleSideslipCH)},
        {"wheelDeflection", "Reset Air CylinderCH", C(WheelDeflectionResetAirCylinderCh)},
        {"MotorcycleLine", "Roller unlockCH ", C(MotorcycleLineRollerUnlockCh)},
        {"SPEEDOMETER", "Speed CH2", C(SpeedCH2)},
        {"SPEEDOMETER", "Air liftCH", C(AirLiftCH)},
        {"SOUND", "PositionCH", C(SoundPositionCh)},
        {"HEADLIGHT", "IO Trigger channel", C(InstrumentIoTriggerChannel[5])},
        {"EXHAUST", "IO Stop channel", C(InstrumentIoStopChannel[6])},
        {"SMOKE", "IO Trigger channel", C(InstrumentIoTriggerChannel[7])},
    };
    for (const Case& c : cases) {
        const QByteArray head = QByteArray("[") + c.section + "]\n" + c.key + "=";
        // 7 in the file gives 6 in memory; 0 gives -1, the value for a channel that is not wired.
        EXPECT_EQ(c.get(readSetup(head + "7\n")), 6) << c.section << " " << c.key;
        EXPECT_EQ(c.get(readSetup(head + "0\n")), -1) << c.section << " " << c.key;
    }
}

TEST_F(SetupTest, StationOrders) {
    struct Case { const char* ini; QStringList order; bool gasAndSmoke; };
    // A Count of 0, below 0, or 1000 leaves the order at {"0"} and ignores the names. With Count
    // 2, O3 is not read; with Count 3 and no O3, the missing name is kept as "".
    // GasAndSmokeInOrder is true with both EXHAUSTGAS and SMOKE listed and false with SMOKE alone.
    const Case cases[] = {
        {"", {"0"}, false},
        {"[TESTORDER]\nCount=0\nO1=BSA\n", {"0"}, false},
        {"[TESTORDER]\nCount=-2\n", {"0"}, false},
        {"[TESTORDER]\nCount=1000\nO1=BSA\n", {"0"}, false},
        {"[TESTORDER]\nCount=2\nO1=EXHAUSTGAS\nO2=SMOKE\nO3=SOUND\n", {"2", "EXHAUSTGAS", "SMOKE"}, true},
        {"[TESTORDER]\nCount=3\nO1=SMOKE\nO2=HEADLIGHT\n", {"3", "SMOKE", "HEADLIGHT", ""}, false},
    };
    for (const Case& c : cases) {
        const SetupFileResult r = readSetup(c.ini);
        EXPECT_EQ(r.settings.TestOrder, c.order) << c.ini;
        EXPECT_EQ(r.settings.GasAndSmokeInOrder, c.gasAndSmoke) << c.ini;
    }
    // The reverse order follows the same layout in its own section.
    EXPECT_EQ(readSetup("[TESTORDER_REVERSE]\nCount=1\nO1=SPEEDOMETER\n").settings.TestOrderReverse,
              (QStringList{"1", "SPEEDOMETER"}));
}

// Values that do not convert keep their default and are reported; the rest loads. "True" and
// "False" in number keys read as the settings pages of old wrote them.
TEST_F(SetupTest, ValuesThatDoNotConvert) {
    const SetupFileResult r = readSetup(
        "[BRAKE]\nMax Brake=12a\nBrake test time=5\nAirDownTime=lots\nwith Lift=True\n"
        "[SIDESLIP]\nRange=x\nStart Channel1=abc\n[WEIGHT]\nMax Load=True\nPlate Weight Flag=300\n"
        "[SPEEDOMETER]\nTest Dot=False\n");
    // "12a" is not read as its leading 12: the whole value is refused and the default 0 is kept.
    EXPECT_EQ(r.settings.MaxBrake, 0);
    EXPECT_EQ(r.settings.BrakeTestTime, 5.0f);
    EXPECT_EQ(r.settings.AirDownTime, 500) << "the clamp still applies to the default";
    EXPECT_EQ(r.settings.SideslipRange, 12);
    // An unconvertible channel key keeps the not-wired value -1.
    EXPECT_EQ(r.channels.SideslipStartChannel1, -1);
    EXPECT_EQ(r.settings.BrakeWithLift, 1);
    // "True" gives -1 for Max Load, while with Lift=True ends as 1.
    EXPECT_EQ(r.settings.MaxLoad, -1);
    EXPECT_EQ(r.settings.PlateWeightFlag, 0);
    // Test Dot=False reads as 0, and the Test Dot rule then turns 0 into 40.
    EXPECT_EQ(r.settings.SpeedTestDot, 40);
    EXPECT_EQ(r.problems.size(), 5) << r.problems.join(" | ").toStdString();
    EXPECT_TRUE(r.problems.join(" ").contains("[BRAKE] \"Max Brake\" = \"12a\""));
}

TEST_F(SetupTest, BadValuesAreShownLoggedAndTheRestIsUsed) {
    copyDefaultProgram();
    // The letter O in "3O000" makes the value fail to convert.
    setKey("BRAKE", "Max Brake", "3O000");
    Cls_Init::Get_Setup();
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_TRUE(messages.any("Max Brake"));
    // A conversion problem is shown with the exclamation style rather than as a critical error,
    // and loading goes on.
    EXPECT_EQ(messages.shown()[0].style, MbExclamation);
    EXPECT_TRUE(dayLog().contains("\"Max Brake\" = \"3O000\""));
    // The bad key keeps its default 0, while Demo still comes from the file as 1.
    EXPECT_EQ(State().settings.MaxBrake, 0);
    EXPECT_EQ(State().settings.Demo, 1);
}

// Each check that ends the program shows its message and leaves the shared state untouched.
TEST_F(SetupTest, ChecksThatEndTheProgram) {
    // spoil breaks the default folder in one way; an empty title means the title is not checked.
    struct Case {
        const char* what;
        std::function<void(SetupTest&)> spoil;
        const char* text;
        const char* title;
    };
    const Case cases[] = {
        {"lift and reversal", [](SetupTest& t) { t.setKey("BRAKE", "Ass Out car", "1"); },
         "It can't setup brake lift and reversal available", "Error"},
        {"standard.ini missing", [](SetupTest&) { QFile::remove(AppFile("\\Setup\\standard.ini")); },
         "standard.ini", ""},
        {"bad limit", [](SetupTest& t) { t.setKey("SIDESLIP", "Sideslip Max Value Axle 1", "five",
                                                  "\\Setup\\standard.ini"); },
         "Sideslip Max Value Axle 1", "Error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a fresh copy of the default folder, so only its own spoiling is in
        // effect.
        copyDefaultProgram();
        c.spoil(*this);
        // ResetSharedState runs after spoiling, then Demo is set to 7, so a 7 after the throw
        // shows nothing of the failed load reached the shared state.
        ResetSharedState();
        State().settings.Demo = 7;
        const size_t before = messages.shown().size();
        EXPECT_THROW(Cls_Init::Get_Setup(), ProgramEnd);
        // Each failed load adds exactly one new message.
        ASSERT_EQ(messages.shown().size(), before + 1);
        const auto& m = messages.shown().back();
        EXPECT_TRUE(m.text.contains(c.text)) << m.text.toStdString();
        if (*c.title) {
            EXPECT_EQ(m.title, c.title);
        }
        // Only the bits under 0xF0 are compared with MbCritical, so other bits of the style may
        // vary.
        EXPECT_EQ(m.style & 0xF0, MbCritical);
        EXPECT_EQ(State().settings.Demo, 7);
    }
}

// "Vesion" chooses the file interface before anything else is read, and a reload keeps the
// values that other start-up steps set.
TEST_F(SetupTest, VesionAndReload) {
    copyDefaultProgram();
    setKey("LANGUAGE", "Vesion", "0");
    // Eight-bit mode is switched on first, so its coming back false proves Get_Setup set it from
    // Vesion 0.
    SetIniEightBit(true);
    Cls_Init::Get_Setup();
    EXPECT_FALSE(IniEightBit());
    EXPECT_FALSE(State().settings.Vesion);

    // These values come from other start-up steps; the reload with Vesion 1 and a new Max Brake
    // must leave them as they are.
    State().settings.OemFolder = "Blue";
    State().settings.ScreenResolution = "1920x1080";
    State().settings.InterfaceColumns[7].ListIndex = 7;
    State().channels.ScanStopCH = 32;
    setKey("LANGUAGE", "Vesion", "1");
    setKey("BRAKE", "Max Brake", "25000");
    Cls_Init::Get_Setup();
    EXPECT_TRUE(IniEightBit());
    EXPECT_EQ(State().settings.MaxBrake, 25000);
    EXPECT_EQ(State().settings.OemFolder, "Blue");
    EXPECT_EQ(State().settings.ScreenResolution, "1920x1080");
    EXPECT_EQ(State().settings.InterfaceColumns[7].ListIndex, 7);
    EXPECT_EQ(State().channels.ScanStopCH, 32) << "the channel file's members are not the loader's";
}

}  // namespace
}  // namespace pellorin::test
