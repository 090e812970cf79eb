/*
 * Loads the lane's start-up configuration into the shared state: setup.ini into settings and
 * channel assignments, standard.ini into the limits, the scrambled CH file into the channel map,
 * and cofe.ini into the calibration tables. ReadSetupFile and ReadCofeFile only read files and
 * return values, so either can be run on any file; the Cls_Init methods find the files under the
 * application folder, report problems and write State(). Get_Channel decrypts with the ChannelKey,
 * and Get_Cofe picks the motorcycle tables from IndiaMode and MotorcycleItem, both taken from
 * State().settings, so Get_Setup must run before them. A missing or bad standard.ini or CH file,
 * or brake lift set together with reversal, ends the start by throwing ProgramEnd.
 */
#include "common/ClsInit.h"

#include <type_traits>

#include "common/Messages.h"
#include "common/ProgramEnd.h"
#include "common/Scrambler.h"
#include "common/SharedState.h"
#include "common/StandardFile.h"
#include "platform/AppPath.h"
#include "platform/FileSystem.h"
#include "platform/IniFile.h"
#include "platform/Logs.h"
#include "platform/Numbers.h"

namespace pellorin {

const std::array<InstrumentStepKey, 14> kInstrumentStepKeys{{
    {5, 0, "HEADLIGHT", "Seach location time"},
    {5, 1, "HEADLIGHT", "Trigger time"},
    {6, 0, "EXHAUST", "Finished speed time"},
    {6, 1, "EXHAUST", "Warmup car time"},
    {6, 2, "EXHAUST", "High idle sampling time"},
    {6, 3, "EXHAUST", "Heat exhaust pipe time"},
    {6, 4, "EXHAUST", "Idle sampling time"},
    {6, 5, "EXHAUST", "Standby time"},
    {7, 0, "SMOKE", "Free Acceleration time"},
    {7, 1, "SMOKE", "Decelerate time"},
    {7, 2, "SMOKE", "Trigger Time"},
    {7, 3, "SMOKE", "Test times"},
    {9, 0, "SOUND", "Trigger Value"},
    {9, 1, "SOUND", "Test Time"},
}};

namespace {

// The most station codes an order may hold; a larger "Count" is a bad value.
constexpr int kMaxOrderCount = 64;

// Chooses the IniType that ReadIniValue converts to from the target's C++ type; any type not
// listed here, not only double, falls through to Double.
template <class T>
constexpr IniType TypeOf() {
    if constexpr (std::is_same_v<T, bool>) return IniType::Bool;
    else if constexpr (std::is_same_v<T, uint8_t>) return IniType::Byte;
    else if constexpr (std::is_same_v<T, int16_t>) return IniType::Int16;
    else if constexpr (std::is_same_v<T, int32_t>) return IniType::Int32;
    else if constexpr (std::is_same_v<T, float>) return IniType::Single;
    else return IniType::Double;
}

// Typed reads of one file. A value that does not convert leaves the target as it was and is
// noted in `problems`; "True" and "False" read as -1 and 0 (1 for a byte), the form older
// settings pages wrote.
class Reader {
public:
    // problems is held by reference, so the list must outlive the Reader; ReadSetupFile passes the
    // list inside its own result.
    Reader(QString file, QStringList& problems) : file_(std::move(file)), problems_(problems) {}

    // Returns true when out was set. When the conversion throws, the raw text gets a second
    // chance: "True" gives -1 for signed targets and 1 for uint8_t (where -1 would wrap to 255),
    // and "False" gives 0 for any non-bool target. bool targets skip this step. Any other text
    // leaves out as it was and adds a line to problems.
    template <class T>
    bool num(const char* section, const char* key, T& out, int width = 10) {
        const QString s = QString::fromLatin1(section), k = QString::fromLatin1(key);
        try {
            out = ReadIniValue(s, k, width, file_, TypeOf<T>()).template value<T>();
            return true;
        } catch (const IniConversionError& e) {
            const QString v = e.value.trimmed();
            if constexpr (!std::is_same_v<T, bool>) {
                if (v.compare(u"True", Qt::CaseInsensitive) == 0) {
                    out = std::is_unsigned_v<T> ? T(1) : T(-1);
                    return true;
                }
                if (v.compare(u"False", Qt::CaseInsensitive) == 0) {
                    out = T(0);
                    return true;
                }
            }
            // For example a bad brake scale adds the line [BRAKE] "Scale" = "abc", with the
            // untrimmed text as read.
            problems_ << QStringLiteral("[%1] \"%2\" = \"%3\"").arg(s, k, e.value);
            return false;
        }
    }

    // Trimmed text of at most width + 1 characters.
    QString text(const char* section, const char* key, int width = 255) const {
        return ReadIni(QString::fromLatin1(section), QString::fromLatin1(key), width, file_).trimmed();
    }
    // out is always assigned, whatever ReadIni returns, so the earlier value is not kept; callers
    // that need a default test the field afterwards, as ReadSetupFile does for the PDF paths.
    void text(const char* section, const char* key, QString& out, int width = 255) const {
        out = text(section, key, width);
    }

    // A 1-based channel key kept minus 1 (0 or absent: -1, not wired).
    void channel(const char* section, const char* key, int& out) {
        // Example: a key of 3 stores 2; a key of 0 stores -1, the same as a value that does not
        // convert, which num also notes in problems.
        int16_t v = 0;
        if (num(section, key, v)) out = v - 1;
        else out = -1;
    }

    const QString& file() const { return file_; }

private:
    QString file_;
    // Reader only appends to this list.
    QStringList& problems_;
};

// Returns the count as element 0 followed by the station codes O1 to O<count>, each read with
// width 50, so element 0 always matches the number of codes after it. Example: Count=3 gives {"3",
// O1, O2, O3}; Count=0 or Count=100 gives {"0"}, the second also written to the day log.
QStringList ReadOrder(Reader& r, const char* section) {
    int32_t count = 0;
    // If Count does not convert, count stays 0 and the order comes back empty; num has already
    // listed the bad value.
    r.num(section, "Count", count);
    if (count < 1) return {QStringLiteral("0")};
    if (count > kMaxOrderCount) {
        WriteDayLog(QStringLiteral("[%1] \"Count\" = %2 is more than %3 stations; the order is empty")
                        .arg(QString::fromLatin1(section)).arg(count).arg(kMaxOrderCount));
        return {QStringLiteral("0")};
    }
    QStringList order{QString::number(count)};
    for (int i = 1; i <= count; ++i)
        order << r.text(section, QStringLiteral("O%1").arg(i).toLatin1().constData(), 50);
    return order;
}

// Case-insensitive, so "none" and "NONE" also mean no port; an empty port does not count as None
// here.
bool IsNone(const QString& port) { return port.compare(u"None", Qt::CaseInsensitive) == 0; }

}  // namespace

// Reads every setup.ini value into a fresh Settings and a copy of the given channel map, touching
// no global state, so it can also be used just to check a file. Numbers that fail to convert keep
// the value Settings starts with and are listed in res.problems; many reads are followed by a
// range check that replaces out-of-range values with a default. The headlight and smoke values
// that belong to the limits go into the result itself, for Get_Setup to copy into the limits.
SetupFileResult ReadSetupFile(const QString& file, const ChannelMap& channels) {
    SetupFileResult res;
    // Channels start from the passed map, so channel keys not read here keep their current
    // assignment; each channel key that is read replaces its slot.
    res.channels = channels;
    Settings& s = res.settings;
    ChannelMap& c = res.channels;
    Reader r(file, res.problems);

    // [LANGUAGE]
    r.text("LANGUAGE", "Language", s.Language, 50);
    r.num("LANGUAGE", "Righttoleft", s.Righttoleft);
    // Read again here as a number; Get_Setup has already read it as text to choose how the files
    // are read before this call.
    r.num("LANGUAGE", "Vesion", s.Vesion);

    // [ITEM]
    r.num("ITEM", "Demo", s.Demo);
    r.num("ITEM", "Auto Save Result", s.AutoSaveResult);
    r.num("ITEM", "Input CarInfoFlag", s.InputCarInfoFlag);
    r.num("ITEM", "View Data", s.ViewData);
    r.num("ITEM", "Indonesia AutoSave", s.IndonesiaAutoSave);
    r.num("ITEM", "Indonesia AutoPrint", s.IndonesiaAutoPrint);
    r.num("ITEM", "Motorcycle", s.MotorcycleItem);
    r.num("ITEM", "OnlyTwoWheel", s.OnlyTwoWheel);
    r.num("ITEM", "Show Process Data", s.ShowProcessData);
    r.num("ITEM", "Save PDF", s.SavePdf);
    r.text("ITEM", "Save PDF Path", s.SavePdfPath, 199);
    // A value of 0 to 2 characters, such as "D:", counts as unset and the folder becomes
    // TestData/PDF under the application folder.
    if (s.SavePdfPath.size() < 3) s.SavePdfPath = AppPath() + QStringLiteral("/TestData/PDF");
    r.text("ITEM", "PDF Printer Name", s.PdfPrinterName, 49);
    if (s.PdfPrinterName.size() < 3) s.PdfPrinterName = QString::fromLatin1(kDefaultPdfPrinter);
    // Kept as read, empty included; the database uses its default folder when this names none.
    r.text("ITEM", "Database Path", s.DatabasePath);
    r.text("ITEM", "PDF Work Folder", s.PdfWorkFolder);
    if (s.PdfWorkFolder.isEmpty()) s.PdfWorkFolder = AppPath() + QStringLiteral("/TestData/PdfWork");

    // [DEPARTMENT]
    r.num("DEPARTMENT", "Australia Mode", s.AustraliaMode);
    r.num("DEPARTMENT", "Australia New", s.AustraliaNew);
    r.num("DEPARTMENT", "Drive axle", s.DepartmentDriveAxle);
    r.num("DEPARTMENT", "Enable TempDB", s.EnableTempDB);
    r.num("DEPARTMENT", "ExportXLS", s.ExportXlsEnabled);
    r.num("DEPARTMENT", "India Mode", s.IndiaMode);
    r.num("DEPARTMENT", "India MT Front", s.IndiaMTFront);
    r.channel("DEPARTMENT", "India MT FPressDownCH", c.IndiaMTFPressDownCH);
    r.num("DEPARTMENT", "Indonesia Mode", s.IndonesiaMode);
    r.num("DEPARTMENT", "Quorvel flag", s.LaneSystemLink);
    r.num("DEPARTMENT", "Maintenance Index", s.MaintenanceIndex);
    r.num("DEPARTMENT", "MGVMode", s.MgvMode);
    r.num("DEPARTMENT", "Philippines Mode", s.PhilippinesMode);
    r.num("DEPARTMENT", "Print Graph Type", s.PrintGraphType);
    r.num("DEPARTMENT", "Report GridLine", s.ReportGridLine);
    r.num("DEPARTMENT", "Result Display", s.ResultDisplay);
    r.num("DEPARTMENT", "Two Direction", s.TwoDirection);
    r.num("DEPARTMENT", "Tablet", s.UseTablet);
    r.num("DEPARTMENT", "UpLoad", s.UseUpLoad);
    r.num("DEPARTMENT", "Vehicle Config", s.VehicleConfig);
    r.num("DEPARTMENT", "Remote", s.Remote);
    r.text("DEPARTMENT", "Boot", s.Boot, 2);
    r.num("DEPARTMENT", "Cancel Self Check", s.CancelSelfCheck);
    r.num("DEPARTMENT", "Print Fail Flag", s.PrintFailFlag);
    r.num("DEPARTMENT", "Row Height", s.RowHeight);
    r.num("DEPARTMENT", "Table Print Color", s.TablePrintColor);
    r.num("DEPARTMENT", "Print Scale Left", s.PrintScaleLeft);
    r.num("DEPARTMENT", "Print Scale Top", s.PrintScaleTop);
    r.num("DEPARTMENT", "Camera Enabled", s.CameraEnabled);

    // [FACTORY], [CUSTOM]
    r.text("FACTORY", "Name", s.FactoryName);
    r.text("FACTORY", "Address", s.FactoryAddress);
    r.text("FACTORY", "Telephone", s.FactoryTelephone);
    r.text("FACTORY", "Fax", s.FactoryFax);
    r.text("FACTORY", "Email", s.FactoryEmail);
    r.text("FACTORY", "Web", s.FactoryWeb);
    r.num("CUSTOM", "Number Count", s.NumberCount);
    r.text("CUSTOM", "Number Header", s.NumberHeader, 50);

    // [OTHER]
    r.num("OTHER", "ASA", s.ASA);
    r.num("OTHER", "Display PassOrFail", s.DisplayPassOrFail);
    r.num("OTHER", "EnableLog", s.EnableLog);
    r.num("OTHER", "GSHS Continue", s.GshsContinue);
    r.text("OTHER", "LED Port", s.LedPort, 20);
    r.num("OTHER", "LED MF", s.LedMaker);
    r.num("OTHER", "LED Model", s.LedModel);
    // LedEnabled is 0 only when the port reads None in any case; the maker and model keys do not
    // affect it.
    s.LedEnabled = IsNone(s.LedPort) ? 0 : 1;
    r.num("OTHER", "LED ShowPass", s.LedShowPass);
    r.num("OTHER", "LED Brake Short Text", s.LedBrakeShortText);
    r.text("OTHER", "Manager", s.Manager, 29);
    r.num("OTHER", "Motorcycle Icon", s.MotorcycleIcon);
    r.num("OTHER", "NetVer", s.NetVer);
    r.num("OTHER", "Pedal Model", s.PedalModel);
    r.num("OTHER", "Scroll Display speed", s.ScrollDisplaySpeed);
    // Any speed under 300, including 0, becomes 500; there is no upper bound.
    if (s.ScrollDisplaySpeed < 300) s.ScrollDisplaySpeed = 500;
    r.num("OTHER", "View COM status", s.ViewComStatus);

    // [BRAKE]
    r.num("BRAKE", "AirDownTime", s.AirDownTime);
    // A floor of 500: any smaller value, 0 included, is raised to 500 rather than listed as a
    // problem.
    if (s.AirDownTime < 500) s.AirDownTime = 500;
    r.num("BRAKE", "Ass Out car", s.AssOutCar);
    r.num("BRAKE", "BaxiBrakeTimes", s.BaxiBrakeTimes);
    r.channel("BRAKE", "clamp", c.BrakeClampCH);
    r.channel("BRAKE", "release", c.BrakeReleaseCH);
    r.channel("BRAKE", "clampFront", c.BrakeClampFrontCH);
    r.channel("BRAKE", "releaseFront", c.BrakeReleaseFrontCH);
    r.num("BRAKE", "Brake force trigger", s.BrakeForceTrigger);
    r.num("BRAKE", "Re testing", s.BrakeReTesting);
    r.num("BRAKE", "Scale", s.BrakeScale);
    r.num("BRAKE", "Brake stop eff", s.BrakeStopEff);
    r.num("BRAKE", "Brake test time", s.BrakeTestTime);
    r.num("BRAKE", "Brake Time Flag", s.BrakeTimeFlag);
    r.text("BRAKE", "Unit", s.BrakeUnit, 9);
    r.num("BRAKE", "warmup", s.BrakeWarmup);
    r.num("BRAKE", "with Clamp", s.BrakeWithClamp);
    r.num("BRAKE", "with Lift", s.BrakeWithLift);
    r.num("BRAKE", "DriveAxle", s.DriveAxle);
    // Only 0 is treated as unset and becomes 1; every other value, negatives included, passes
    // through.
    if (s.DriveAxle == 0) s.DriveAxle = 1;
    r.num("BRAKE", "enable Lift delay", s.EnableLiftDelay);
    r.num("BRAKE", "enableReadMaxAD", s.EnableReadMaxAD);
    r.num("BRAKE", "FWDRev", s.FWDRev);
    r.num("BRAKE", "FailedAutoReset", s.FailedAutoReset);
    r.num("BRAKE", "FailedAutoResetTimes", s.FailedAutoResetTimes);
    r.num("BRAKE", "Four Wheel Drive", s.FourWheelDrive);
    r.num("BRAKE", "Friction Eff Display", s.FrictionEffDisplay);
    r.num("BRAKE", "Imbalance Standard Type", s.ImbalanceStandardType);
    r.num("BRAKE", "Jump Next Item", s.JumpNextItem);
    r.num("BRAKE", "Lift Weight", s.LiftWeight);
    r.num("BRAKE", "Manual Trigger", s.ManualTrigger);
    r.num("BRAKE", "Max Brake", s.MaxBrake);
    r.num("BRAKE", "Max Imbalance Flag", s.MaxImbalanceFlag);
    r.num("BRAKE", "Motor Start interval", s.MotorStartInterval);
    r.num("BRAKE", "Mulit Standard", s.MulitStandard);
    r.num("BRAKE", "NeutralTime", s.NeutralTime);
    // Only 1 to 4 are accepted; 0 or 5, for example, becomes 3.
    if (s.NeutralTime < 1 || s.NeutralTime > 4) s.NeutralTime = 3;
    r.num("BRAKE", "Out Car delay", s.OutCarDelay);
    r.text("BRAKE", "Pedal Com Port", s.PedalComPort, 20);
    // An empty port is stored as "None" so later code sees one spelling; PedalPortSet is then 1
    // for any other text.
    if (s.PedalComPort.isEmpty()) s.PedalComPort = QStringLiteral("None");
    s.PedalPortSet = s.PedalComPort.toUpper() == u"NONE" ? 0 : 1;
    r.num("BRAKE", "Pedal force trigger", s.PedalForceTrigger);
    r.num("BRAKE", "Percent to Decimal", s.PercentToDecimal);
    r.num("BRAKE", "Plate Flag", s.PlateFlag);
    r.num("BRAKE", "Roller Pulse", s.RollerPulse);
    r.num("BRAKE", "Test Chassis", s.TestChassis);
    r.num("BRAKE", "Warmup Time", s.WarmupTime);
    r.num("BRAKE", "Wheel protect function", s.WheelProtectFunction);
    r.num("BRAKE", "with Pedal meter", s.WithPedalMeter);

    // [WEIGHT]
    r.num("WEIGHT", "closeINTrigger", s.CloseInTrigger);
    r.num("WEIGHT", "Composite Bench", s.CompositeBench);
    r.num("WEIGHT", "Max Load", s.MaxLoad);
    r.num("WEIGHT", "NoShowWeighLabel", s.NoShowWeighLabel);
    r.num("WEIGHT", "Plate Weight Flag", s.PlateWeightFlag);
    r.num("WEIGHT", "Suspension Motor start time", s.SuspensionMotorStartTime);
    r.num("WEIGHT", "Suspension Test time", s.SuspensionTestTime);
    r.num("WEIGHT", "Weight test time", s.WeightTestTime);
    r.num("WEIGHT", "Suspension Simulator", s.SuspensionSimulator);
    r.num("WEIGHT", "Suspension Test", s.SuspensionTestEnabled);
    r.num("WEIGHT", "Manual Input", s.WeightManualInput);
    r.num("WEIGHT", "Weight trigger", s.WeightTrigger);
    r.text("WEIGHT", "Unit", s.WeightUnit, 10);
    r.num("WEIGHT", "Weight Wheel or Axle", s.WeightWheelOrAxle);

    // [SIDESLIP]
    r.num("SIDESLIP", "Result Fail Reset", s.ResultFailReset);
    r.num("SIDESLIP", "Only Front Axle", s.SideslipOnlyFrontAxle);
    r.num("SIDESLIP", "Range", s.SideslipRange);
    // Held between 5 and 50, but the low side resets to 12 rather than 5: 3 becomes 12, 60 becomes
    // 50.
    if (s.SideslipRange < 5) s.SideslipRange = 12;
    else if (s.SideslipRange > 50) s.SideslipRange = 50;
    r.channel("SIDESLIP", "Start Channel1", c.SideslipStartChannel1);
    r.channel("SIDESLIP", "Start Channel2", c.SideslipStartChannel2);
    r.channel("SIDESLIP", "Stop Channel1", c.SideslipStopChannel1);
    r.channel("SIDESLIP", "Stop Channel2", c.SideslipStopChannel2);
    r.channel("SIDESLIP", "Stop Channel3", c.SideslipStopChannel3);
    r.channel("SIDESLIP", "Stop Channel4", c.SideslipStopChannel4);
    r.num("SIDESLIP", "Start Trigger Val", s.SideslipStartTriggerVal);
    // A floor of 0.2: smaller values, 0 and negatives included, become 0.2.
    if (s.SideslipStartTriggerVal < 0.2f) s.SideslipStartTriggerVal = 0.2f;
    r.num("SIDESLIP", "With Start Flag", s.SideslipWithStartFlag);
    r.num("SIDESLIP", "Stop Flag1", s.SideslipStopFlag1);
    r.num("SIDESLIP", "Stop Flag2", s.SideslipStopFlag2);
    r.num("SIDESLIP", "Test Time", s.SideslipTestTime);
    r.num("SIDESLIP", "Trigger Percent", s.SideslipTriggerPercent);
    r.num("SIDESLIP", "Two Board", s.SideslipTwoBoard);
    r.channel("SIDESLIP", "Two Board ResetCH", c.SideslipTwoBoardResetCh);
    r.channel("SIDESLIP", "Tricycles slip CH", c.TricycleSideslipCH);
    r.text("SIDESLIP", "Unit", s.SideslipUnit, 10);
    r.num("SIDESLIP", "Tricycles slip first", s.TricyclesSlipFirst);
    // Zeroed first so that a value that does not convert stays 0 and the range check below turns
    // it into 1.0, instead of keeping whatever Settings started with.
    s.SideslipScale = 0;
    r.num("SIDESLIP", "Scale", s.SideslipScale);
    // Accepted range 0.5 to 1.0; 0.3 or 1.2, for example, becomes 1.0.
    if (s.SideslipScale < 0.5f || s.SideslipScale > 1.0f) s.SideslipScale = 1.0f;

    // [wheelDeflection]
    r.num("wheelDeflection", "Enable Two Clamp", s.EnableTwoClamp);
    r.num("wheelDeflection", "Enable wheelDeflection", s.WheelDeflectionEnable);
    r.channel("wheelDeflection", "clampCH", c.WheelDeflectionClampCh);
    r.channel("wheelDeflection", "releaseCH", c.WheelDeflectionReleaseCh);
    r.channel("wheelDeflection", "Reset Air CylinderCH", c.WheelDeflectionResetAirCylinderCh);
    r.num("wheelDeflection", "Test Time", s.WheelDeflectionTestTime);
    // Test time outside 2 to 10 becomes 2, and wait time outside 3 to 10 becomes 3, so each lower
    // bound is also its default.
    if (s.WheelDeflectionTestTime < 2 || s.WheelDeflectionTestTime > 10) s.WheelDeflectionTestTime = 2;
    r.num("wheelDeflection", "Wait Time", s.WheelDeflectionWaitTime);
    if (s.WheelDeflectionWaitTime < 3 || s.WheelDeflectionWaitTime > 10) s.WheelDeflectionWaitTime = 3;

    // [MotorcycleLine]
    r.num("MotorcycleLine", "Enable", s.MotorcycleLineEnable);
    r.channel("MotorcycleLine", "Front clampCH", c.MotorcycleLineFrontClampCh);
    r.channel("MotorcycleLine", "Front ReleaseCH", c.MotorcycleLineFrontReleaseCh);
    r.channel("MotorcycleLine", "Rear clampCH", c.MotorcycleLineRearClampCh);
    r.channel("MotorcycleLine", "Rear ReleaseCH", c.MotorcycleLineRearReleaseCh);
    r.channel("MotorcycleLine", "Roller lockCH", c.MotorcycleLineRollerLockCh);
    // The key includes a trailing space and is looked up exactly as written.
    r.channel("MotorcycleLine", "Roller unlockCH ", c.MotorcycleLineRollerUnlockCh);

    // [SPEEDOMETER]
    r.channel("SPEEDOMETER", "Air downCH", c.AirDownCH);
    r.channel("SPEEDOMETER", "Air liftCH", c.AirLiftCH);
    r.num("SPEEDOMETER", "Clamp Split", s.ClampSplit);
    r.num("SPEEDOMETER", "enable 2nd Speed", s.Enable2ndSpeed);
    r.num("SPEEDOMETER", "Enable Multipoint test", s.EnableMultipointTest);
    r.num("SPEEDOMETER", "Lift Down Button", s.LiftDownButton);
    r.num("SPEEDOMETER", "print point", s.PrintPoint);
    // Only -2 to 2 are kept; anything else becomes 0.
    if (s.PrintPoint < -2 || s.PrintPoint > 2) s.PrintPoint = 0;
    r.channel("SPEEDOMETER", "Speed CH2", c.SpeedCH2);
    r.channel("SPEEDOMETER", "Speed MotorCH", c.SpeedMotorCH);
    r.text("SPEEDOMETER", "Out Port", s.SpeedometerOutPort, 20);
    r.num("SPEEDOMETER", "Simulator", s.SpeedometerSimulator);
    r.text("SPEEDOMETER", "Unit", s.SpeedometerUnit, 10);
    r.num("SPEEDOMETER", "with Lift", s.SpeedometerWithLift);
    r.num("SPEEDOMETER", "Start Time", s.SpeedStartTime);
    // Outside 0 to 10000 the start time becomes 0.
    if (s.SpeedStartTime < 0 || s.SpeedStartTime > 10000) s.SpeedStartTime = 0;
    r.num("SPEEDOMETER", "Test Dot", s.SpeedTestDot);
    // Only the first dot has a default (0 becomes 40); dots 2 to 4 are taken as read.
    if (s.SpeedTestDot == 0) s.SpeedTestDot = 40;
    r.num("SPEEDOMETER", "Test Dot2", s.SpeedTestDot2);
    r.num("SPEEDOMETER", "Test Dot3", s.SpeedTestDot3);
    r.num("SPEEDOMETER", "Test Dot4", s.SpeedTestDot4);
    // Zeroed so that a value that does not convert falls to 1 below; accepted range 1 to 4.
    s.TestingPoints = 0;
    r.num("SPEEDOMETER", "Testing Points", s.TestingPoints);
    if (s.TestingPoints > 4 || s.TestingPoints <= 0) s.TestingPoints = 1;
    r.num("SPEEDOMETER", "Up Down Percentage", s.UpDownPercentage);
    // Zeroed so that a value that does not convert becomes 1.0; values under 0.8 also become 1.0,
    // and there is no upper bound.
    s.VfdSpeedScale = 0;
    r.num("SPEEDOMETER", "VFD Speed Scale", s.VfdSpeedScale);
    if (s.VfdSpeedScale < 0.8f) s.VfdSpeedScale = 1.0f;
    r.num("SPEEDOMETER", "with Clamp", s.WithClamp);

    // [TIME]
    r.num("TIME", "Display interval", s.DisplayInterval);
    r.num("TIME", "Stop Brake Time Eff", s.StopBrakeTimeEff);

    // [HEADLIGHT]
    r.num("HEADLIGHT", "Display Ratio", res.DisplayRatio);
    r.num("HEADLIGHT", "Offset Unit", res.OffsetUnit);
    r.num("HEADLIGHT", "Distance of test", res.DistanceOfTest);
    // Zeroed so that a value that does not convert, like 0 itself, becomes 1; any non-zero value,
    // negatives included, is kept.
    s.IntensityUnit = 0;
    r.num("HEADLIGHT", "Intensity Unit", s.IntensityUnit);
    if (s.IntensityUnit == 0) s.IntensityUnit = 1;
    r.num("HEADLIGHT", "UpisPositive", s.UpIsPositive);
    r.num("HEADLIGHT", "LeftisPositive", s.LeftIsPositive);
    r.num("HEADLIGHT", "Low Intensity", s.LowIntensity);
    // Zeroed so that a value that does not convert becomes 10, as does any value under 1.
    s.LowIntensityGb = 0;
    r.num("HEADLIGHT", "Low IntensityGB", s.LowIntensityGb);
    if (s.LowIntensityGb < 1) s.LowIntensityGb = 10;
    r.num("HEADLIGHT", "Motor LRHD Method", s.MotorLrhdMethod);
    r.num("HEADLIGHT", "NotTestOffset", s.NotTestOffset);
    r.num("HEADLIGHT", "OnlyTestOneLight", s.OnlyTestOneLight);
    r.num("HEADLIGHT", "Light Reset", s.LightReset);
    r.text("HEADLIGHT", "Extend Port", s.ExtendPort, 20);
    r.num("HEADLIGHT", "Extend IO", s.ExtendIO);
    // ExtendIO is forced off when the extend port is None, whatever the file says; an empty port
    // leaves it as read.
    if (IsNone(s.ExtendPort)) s.ExtendIO = false;
    r.num("HEADLIGHT", "Reset Position", s.ResetPosition);

    // [EXHAUST], [SMOKE], [SOUND]
    r.num("EXHAUST", "lambda judge close", s.LambdaJudgeClose);
    r.num("EXHAUST", "useFinalCO", s.UseFinalCo);
    r.num("EXHAUST", "Time Trigger", s.ExhaustTimeTrigger);
    r.num("EXHAUST", "Gas Reset", s.GasReset);
    r.num("EXHAUST", "Process method", s.ProcessMethod);
    // Also kept in the result; Get_Setup copies it into the smoke standards.
    r.num("SMOKE", "Only K", res.OnlyK);
    r.num("SMOKE", "Smoke Reset", s.SmokeReset);
    r.num("SMOKE", "Idle", s.SmokeIdle);
    r.num("SMOKE", "Print Idle", s.SmokePrintIdle);
    r.num("SOUND", "Enable Position", s.SoundEnablePosition);
    r.channel("SOUND", "PositionCH", c.SoundPositionCh);

    // The instruments' sections.
    struct Instrument { int item; const char* section; };
    // Reads the keys the four instrument sections share into slot in.item of the per-item arrays;
    // these item numbers match the ones kInstrumentStepKeys and USEEQUIPMENT use for the same
    // sections.
    for (const Instrument in : {Instrument{5, "HEADLIGHT"}, Instrument{6, "EXHAUST"},
                                Instrument{7, "SMOKE"}, Instrument{9, "SOUND"}}) {
        InstrumentSetting& is = s.InstrumentSettings[in.item];
        r.text(in.section, "Current MF", is.Maker, 50);
        r.text(in.section, "Current Model", is.Model, 50);
        r.text(in.section, "Out Port", is.Port, 20);
        r.text(in.section, "Demo Port", is.DemoPort, 20);
        r.text(in.section, "Led Port", is.LedPort, 20);
        r.num(in.section, "Demo", is.Demo);
        int32_t readOut = 0;
        r.num(in.section, "ReadOutTime", readOut);
        // A read-out time of 0, which is also what a value that does not convert leaves, becomes
        // 512 for SMOKE and SOUND only; HEADLIGHT and EXHAUST keep 0.
        if (readOut == 0 && (in.item == 7 || in.item == 9)) readOut = 512;
        s.InstrumentReadOutTimes[in.item] = readOut;
        // SOUND has no trigger keys, and only HEADLIGHT and EXHAUST have an IO stop channel, so
        // the slots not read here keep the values they start with.
        if (in.item != 9) {
            r.num(in.section, "Trigger", s.InstrumentTrigger[in.item]);
            r.channel(in.section, "IO Trigger channel", c.InstrumentIoTriggerChannel[in.item]);
        }
        if (in.item == 5 || in.item == 6)
            r.channel(in.section, "IO Stop channel", c.InstrumentIoStopChannel[in.item]);
    }
    // For example entry {6, 3} reads EXHAUST "Heat exhaust pipe time" into
    // InstrumentStepTimes[6][3].
    for (const InstrumentStepKey& k : kInstrumentStepKeys)
        r.num(k.section, k.key, s.InstrumentStepTimes[k.item][k.step]);

    // [USEEQUIPMENT]: key -> item number (suspension, item 3, has no key).
    struct Equipment { const char* key; int item; };
    // Only the listed items are read; UseEquipment slots not listed, such as 3, keep the values
    // they start with.
    for (const Equipment e : {Equipment{"Sideslip", 1}, Equipment{"Brake", 2},
                              Equipment{"Speedometer", 4}, Equipment{"Headlight", 5},
                              Equipment{"ExhaustGas", 6}, Equipment{"Smoke", 7},
                              Equipment{"Weight", 8}, Equipment{"Sound", 9}, Equipment{"Plate", 12}})
        r.num("USEEQUIPMENT", e.key, s.UseEquipment[e.item]);

    // [TESTORDER], [TESTORDER_REVERSE]
    s.TestOrder = ReadOrder(r, "TESTORDER");
    s.TestOrderReverse = ReadOrder(r, "TESTORDER_REVERSE");
    // mid(1) drops the count at element 0. The flag is set only when EXHAUSTGAS and SMOKE both
    // appear, matched exactly and case-sensitively, among the codes of the forward order; the
    // reverse order is not checked.
    s.GasAndSmokeInOrder = s.TestOrder.mid(1).contains(QStringLiteral("EXHAUSTGAS")) &&
                           s.TestOrder.mid(1).contains(QStringLiteral("SMOKE"));

    // [SCRAMBLER], [SERVICE]
    auto key = [&](const char* name, QString& out, const char* def) {
        r.text("SCRAMBLER", name, out, 100);
        if (out.isEmpty()) out = QString::fromLatin1(def);
    };
    key("Picture Key", s.PictureKey, kDefaultPictureKey);
    key("Channel Key", s.ChannelKey, kDefaultChannelKey);
    key("Calibration Date Key", s.CalibrationDateKey, kDefaultCalibrationDateKey);
    key("Serial Number Key", s.SerialNumberKey, kDefaultSerialNumberKey);
    // Only the stored hash is read, with no default; an empty value stays empty.
    r.text("SERVICE", "Calibration Date Password Hash", s.CalibrationDatePasswordHash, 100);
    return res;
}

// Builds the calibration tables from cofe.ini: for each sensor section, the Point<i> Current and
// Cofe pairs fill Points[1..count], then four brake Scale values, the speed feedback factor and
// the brake compensation factors. Numbers go through Val, except the compensation factors, which
// use toFloat and are logged when they do not parse. LEFTMTBRAKE and LEFTMTLOAD are read, and
// written to the day log, only when motorcycleIndia is set.
Calibration ReadCofeFile(const QString& file, bool motorcycleIndia) {
    Calibration cal;
    // ReadIni takes width + 1 characters: points and "Speed FB" are read with up to 16, "Scale"
    // with up to 6.
    constexpr int kPointWidth = 15, kScaleWidth = 5;
    auto value = [&](const QString& section, const QString& key, int width) {
        // The text is converted with Val and then narrowed to float.
        return static_cast<float>(Val(ReadIni(section, key, width, file)));
    };
    // table is a pointer to member, so one loop can fill any table of Calibration; log is the
    // day-log prefix and also marks the tables read only when motorcycleIndia is set.
    struct Sensor { const char* section; CalibrationTable Calibration::*table; int count; const char* log; };
    const Sensor sensors[] = {
        {"LEFTBRAKE", &Calibration::LeftBrakeCofe, 10, nullptr},
        {"RIGHTBRAKE", &Calibration::RightBrakeCofe, 10, nullptr},
        {"LEFTWEIGHT", &Calibration::LeftWeightCofe, 9, nullptr},
        {"RIGHTWEIGHT", &Calibration::RightWeightCofe, 9, nullptr},
        {"LEFTREARBRAKE", &Calibration::LeftRearBrakeCofe, 10, nullptr},
        {"RIGHTREARBRAKE", &Calibration::RightRearBrakeCofe, 10, nullptr},
        {"LEFTREARWEIGHT", &Calibration::LeftRearWeightCofe, 9, nullptr},
        {"RIGHTREARWEIGHT", &Calibration::RightRearWeightCofe, 9, nullptr},
        {"SIDESLIP", &Calibration::SideslipCofe, 9, nullptr},
        {"PEDAL", &Calibration::PedalCofe, 10, nullptr},
        {"SIDESLIP2", &Calibration::Sideslip2Cofe, 9, nullptr},
        {"LEFTMTBRAKE", &Calibration::LeftMTBrakeCofe, 10, "LB"},
        {"LEFTMTLOAD", &Calibration::LeftMTLoadCofe, 10, "LW"},
    };
    for (const Sensor& sensor : sensors) {
        CalibrationTable& t = cal.*sensor.table;
        // Count is set before the skip, so a skipped motorcycle table still reports 10 points
        // although none were read.
        t.Count = sensor.count;
        if (sensor.log && !motorcycleIndia) continue;
        const QString section = QString::fromLatin1(sensor.section);
        for (int i = 1; i <= sensor.count; ++i) {
            // Points are indexed from 1, so Points must hold at least count + 1 entries (11 for
            // the ten-point tables); slot 0 is not written.
            CalibrationPoint& p = t.Points[static_cast<size_t>(i)];
            p.Current = value(section, QStringLiteral("Point%1 Current").arg(i), kPointWidth);
            p.Cofe = value(section, QStringLiteral("Point%1 Cofe").arg(i), kPointWidth);
            if (sensor.log) {
                const QString prefix = QString::fromLatin1(sensor.log);
                // For example the LEFTMTBRAKE points log as "LBMTCurrent:" and "LBMTCofe:"
                // followed by NumText of the value.
                WriteDayLog(prefix + QStringLiteral("MTCurrent:") + NumText(p.Current));
                WriteDayLog(prefix + QStringLiteral("MTCofe:") + NumText(p.Cofe));
            }
        }
    }
    const char* scales[] = {"LEFTBRAKE", "RIGHTBRAKE", "LEFTREARBRAKE", "RIGHTREARBRAKE"};
    // Scale is read only for the four brake sections, into BrakeCofeScale[0..3] in the order
    // listed.
    for (int i = 0; i < 4; ++i)
        cal.BrakeCofeScale[static_cast<size_t>(i)] = value(QString::fromLatin1(scales[i]), QStringLiteral("Scale"), kScaleWidth);
    cal.SpeedFB = value(QStringLiteral("SPEED"), QStringLiteral("Speed FB"), kPointWidth);

    // [COMPENSATION]: a blank "Right HandBrake" falls back to the misspelt key.
    const QString comp = QStringLiteral("COMPENSATION");
    // Returns true only when the key has text that toFloat parses. Blank text returns false and
    // leaves out as it was; text that does not parse sets out to 0, is logged and returns false.
    auto factor = [&](const QString& key, float& out) {
        const QString t = ReadIni(comp, key, 16, file).trimmed();
        if (t.isEmpty()) return false;
        bool ok = false;
        out = t.toFloat(&ok);
        if (!ok) {
            out = 0;
            WriteDayLog(QStringLiteral("cofe.ini [COMPENSATION] \"%1\" = \"%2\" is not a number").arg(key, t));
        }
        return ok;
    };
    BrakeCompensation& bc = cal.Compensation;
    // Present follows the left front factor alone: it is true when that key parses, whatever the
    // other five hold.
    bc.Present = factor(QStringLiteral("Left Front Brake"), bc.LeftFrontBrake);
    factor(QStringLiteral("Right Front Brake"), bc.RightFrontBrake);
    factor(QStringLiteral("Left Rear Brake"), bc.LeftRearBrake);
    factor(QStringLiteral("Right Rear Brake"), bc.RightRearBrake);
    factor(QStringLiteral("Left HandBrake"), bc.LeftHandBrake);
    // The correct spelling wins when it has any text, even text that does not parse; the other
    // spelling is read only when it is blank.
    if (ReadIni(comp, QStringLiteral("Right HandBrake"), 16, file).trimmed().isEmpty())
        factor(QStringLiteral("Right HnadBrake"), bc.RightHandBrake);
    else
        factor(QStringLiteral("Right HandBrake"), bc.RightHandBrake);
    return cal;
}

// Rebuilds settings, channels and limits from setup.ini and standard.ini and writes them to
// State() only at the end, after every check has passed, so a throw on the way leaves the earlier
// state as it was. The file-reading switch is set first, the limits are loaded with MulitStandard
// from the settings just read, and bad values are reported last as a warning that does not stop
// the start.
void Cls_Init::Get_Setup() {
    const QString setupFile = AppFile(QStringLiteral("\\setup\\setup.ini"));
    // The file interface first: it decides how every later read sees the files.
    const QString vesion =
        ReadIni(QStringLiteral("LANGUAGE"), QStringLiteral("Vesion"), 5, setupFile).trimmed();
    // Eight-bit mode is on for any Vesion text except empty, "0" or "false" in any case; "1" or
    // "2", for example, turns it on.
    SetIniEightBit(!vesion.isEmpty() && vesion != u"0" && vesion.toUpper() != u"FALSE");

    SetupFileResult res = ReadSetupFile(setupFile, State().channels);
    Settings& s = res.settings;

    // Values other steps own survive a reload.
    const Settings& old = State().settings;
    // These fields are not read from setup.ini; without these copies the fresh Settings would
    // reset them on every reload.
    s.InterfaceColumns = old.InterfaceColumns;
    s.CarPlateColorColumnIndex = old.CarPlateColorColumnIndex;
    s.SearchConditions = old.SearchConditions;
    s.OemFolder = old.OemFolder;
    s.ScreenResolution = old.ScreenResolution;
    s.DemoFilesPresent = old.DemoFilesPresent;

    // The limits: required, and judged with, so a missing or bad file ends the start.
    const QString standardFile = AppFile(QStringLiteral("\\Setup\\standard.ini"));
    if (!FileExists(standardFile)) {
        WriteDayLog(QStringLiteral("Get_Setup: missing ") + standardFile);
        ShowMessage(QStringLiteral("Please check:") + standardFile, MbCritical, QStringLiteral("File missing"));
        throw ProgramEnd(QStringLiteral("missing ") + standardFile);
    }
    // Starts from the current limits, then sets the four values taken from setup.ini before
    // standard.ini is loaded.
    Limits limits = State().limits;
    limits.HeadlightLimits.DisplayRatio = res.DisplayRatio;
    limits.HeadlightLimits.OffsetUnit = res.OffsetUnit;
    limits.HeadlightLimits.DistanceOfTest = res.DistanceOfTest;
    limits.SmokeStandards.OnlyK = res.OnlyK;
    QString limitsError;
    // MulitStandard comes from the settings just read, not from State().
    if (!LoadStandardLimits(standardFile, s.MulitStandard, limits, &limitsError)) {
        ShowMessage(QStringLiteral("Limits file error: ") + limitsError + QStringLiteral("\nPlease check:") +
                        standardFile, MbCritical, QStringLiteral("Error"));
        throw ProgramEnd(QStringLiteral("limits file: ") + limitsError);
    }

    // Both non-zero is the only combination checked; either one alone is accepted.
    if (s.BrakeWithLift != 0 && s.AssOutCar != 0) {
        WriteDayLog(QStringLiteral("It can't setup brake lift and reversal available"));
        ShowMessage(QStringLiteral("It can't setup brake lift and reversal available"), MbCritical,
                    QStringLiteral("Error"));
        throw ProgramEnd(QStringLiteral("brake lift and reversal both set"));
    }

    // Bad values do not stop the start: each one is logged, all are shown in one warning, and the
    // values the fields kept are used.
    if (!res.problems.isEmpty()) {
        for (const QString& p : res.problems)
            WriteDayLog(QStringLiteral("setup.ini: ") + p + QStringLiteral(" is not a valid value; the default is used"));
        ShowMessage(QStringLiteral("These settings of %1 are not valid values; their defaults are used:\n")
                            .arg(setupFile) + res.problems.join(u'\n'),
                    MbExclamation, QStringLiteral("Settings"));
    }

    // The only place State() is written; s and limits are moved because neither is used
    // afterwards.
    State().settings = std::move(s);
    State().channels = res.channels;
    State().limits = std::move(limits);
}

// Reads the scrambled CH file with the channel key from the current settings, starting from the
// current channel map; the map is stored only when the file reads and parses with no error,
// otherwise the start ends.
void Cls_Init::Get_Channel() {
    const QString file = AppFile(QStringLiteral("\\setup\\CH"));
    QString error;
    const std::optional<QByteArray> text = ReadScrambledFile(file, State().settings.ChannelKey);
    ChannelMap map = State().channels;
    // A nullopt from ReadScrambledFile counts as an unreadable file; otherwise any message
    // ParseChannelFile puts in error ends the start.
    if (!text) error = QStringLiteral("the file cannot be read");
    else ParseChannelFile(*text, map, &error);
    if (!error.isEmpty()) {
        WriteDayLog(QStringLiteral("Get_Channel: ") + file + QStringLiteral(": ") + error);
        ShowMessage(QStringLiteral("Please check:") + file + QStringLiteral("\n") + error, MbCritical,
                    QStringLiteral("Channel file"));
        throw ProgramEnd(QStringLiteral("channel file: ") + error);
    }
    State().channels = map;
}

void Cls_Init::Get_Cofe() {
    const QString file = AppFile(QStringLiteral("\\calibrator\\cofe.ini"));
    // A missing file is only a warning: ReadCofeFile still runs on the same path and the whole
    // Calibration is replaced.
    if (!FileExists(file)) {
        // Every factor reads 0 then: each sensor reads 0 until it is calibrated.
        WriteDayLog(QStringLiteral("Get_Cofe: missing ") + file);
        ShowMessage(QStringLiteral("Please check:") + file + QStringLiteral("\nThe sensors are not calibrated."),
                    MbExclamation, QStringLiteral("Calibration file"));
    }
    const Settings& s = State().settings;
    // The motorcycle tables are read only when both IndiaMode and MotorcycleItem are non-zero in
    // the settings from the last Get_Setup.
    State().calibration = ReadCofeFile(file, s.IndiaMode && s.MotorcycleItem);
}

}  // namespace pellorin
