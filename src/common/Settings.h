#pragma once
// Every setting of \setup\setup.ini, one member per key, named after the key. Cls_Init::Get_Setup
// fills them at start-up (a missing key reads 0, false or ""); the settings screens rewrite them.
// The channel keys of the sections live in ChannelMap, the limits' setup.ini fields
// (DisplayRatio, OffsetUnit, DistanceOfTest, OnlyK) in the limit records.
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

namespace pellorin {

// One instrument section ([HEADLIGHT], [EXHAUST], [SMOKE], [SOUND]).
struct InstrumentSetting {
    QString Maker;     // "Current MF"
    QString Model;     // "Current Model"
    QString Port;      // "Out Port"; "None" = not fitted
    QString DemoPort;  // "Demo Port"
    QString LedPort;   // "Led Port"
    int16_t Demo = 0;  // "Demo": non-zero runs against the simulator on DemoPort; -1 is special for
                       // the exhaust probe wait
};

// One browser column of \Setup\Interface_Database.ini ([COLUMN1]..[COLUMN31]).
struct InterfaceColumn {
    int16_t DbColumnIndex = 0;  // "DB Column Index": Client_Info column shown
    uint8_t ListIndex = 0;      // "Information List Index": row of the vehicle grid, 0 = none
    bool MustFlag = false;      // "Information Must Flag": mandatory entry (writable at run time)
    int32_t Width = 0;          // "Width" in pixels; 0 = no list column
    int16_t LanguageIndex = 0;  // "Language Index": caption text number
    QString AliasName;          // "Alias Name": caption instead of the text
};

// Keys of the scrambled files and values. Built-in keys would be fixed secrets, so each is a
// setting of [SCRAMBLER]; the defaults are the keys the default program folder is made with.
inline constexpr const char* kDefaultPictureKey = "PELLORIN-PICTURES";
inline constexpr const char* kDefaultChannelKey = "PELLORIN-CHANNELS";
inline constexpr const char* kDefaultCalibrationDateKey = "LANECALDATE";  // 11 capital letters
inline constexpr const char* kDefaultSerialNumberKey = "LANESERIALNO";

struct Settings {
    // [LANGUAGE]
    QString Language;          // "Language": language column; set to the column actually loaded
    bool Righttoleft = false;  // "Righttoleft"; LoadLanguage overwrites it (Persian)
    bool Vesion = false;       // "Vesion": 8-bit file interface

    // [ITEM]
    uint8_t Demo = 0;                  // "Demo": program-wide demo mode
    bool AutoSaveResult = false;       // "Auto Save Result"
    bool InputCarInfoFlag = false;     // "Input CarInfoFlag"
    bool ViewData = false;             // "View Data"
    bool IndonesiaAutoSave = false;    // "Indonesia AutoSave"
    bool IndonesiaAutoPrint = false;   // "Indonesia AutoPrint"
    bool MotorcycleItem = false;       // "Motorcycle"
    bool OnlyTwoWheel = false;         // "OnlyTwoWheel"
    bool ShowProcessData = false;      // "Show Process Data"
    bool SavePdf = false;              // "Save PDF"
    QString SavePdfPath;               // "Save PDF Path" (200); < 3 chars -> AppPath\TestData\PDF
    QString PdfPrinterName;            // "PDF Printer Name" (50); < 3 chars -> kDefaultPdfPrinter
    QString DatabasePath;              // "Database Path"; "" or "NONE" is \Database\data\ (the opener)
    QString PdfWorkFolder;             // "PDF Work Folder"; "" -> AppPath\TestData\PdfWork

    // [DEPARTMENT]
    bool AustraliaMode = false;          // "Australia Mode"
    bool AustraliaNew = false;           // "Australia New"
    uint8_t DepartmentDriveAxle = 0;     // "Drive axle"; the start screen sets it per test
    bool EnableTempDB = false;           // "Enable TempDB"
    bool ExportXlsEnabled = false;       // "ExportXLS"
    bool IndiaMode = false;              // "India Mode"
    bool IndiaMTFront = false;           // "India MT Front"
    bool IndonesiaMode = false;          // "Indonesia Mode"
    bool LaneSystemLink = false;         // "Quorvel flag"
    int32_t MaintenanceIndex = 0;        // "Maintenance Index"
    bool MgvMode = false;                // "MGVMode"
    bool PhilippinesMode = false;        // "Philippines Mode"
    uint8_t PrintGraphType = 0;          // "Print Graph Type"
    bool ReportGridLine = false;         // "Report GridLine"
    uint8_t ResultDisplay = 0;           // "Result Display"
    bool TwoDirection = false;           // "Two Direction"
    bool UseTablet = false;              // "Tablet"
    bool UseUpLoad = false;              // "UpLoad"
    bool VehicleConfig = false;          // "Vehicle Config"
    uint8_t Remote = 0;                  // "Remote"
    QString Boot;                        // "Boot": "1" = start with the session, "0" = not
    int16_t CancelSelfCheck = 0;         // "Cancel Self Check": 0 = the self-check runs
    uint8_t PrintFailFlag = 0;           // "Print Fail Flag"
    int32_t RowHeight = 0;               // "Row Height", twips
    int32_t TablePrintColor = 0;         // "Table Print Color"
    float PrintScaleLeft = 0;            // "Print Scale Left", inches
    float PrintScaleTop = 0;             // "Print Scale Top", inches
    bool CameraEnabled = false;          // "Camera Enabled": the vehicle-photo feature

    // [FACTORY]
    QString FactoryName, FactoryAddress, FactoryTelephone, FactoryFax, FactoryEmail, FactoryWeb;

    // [CUSTOM]
    int32_t NumberCount = 0;  // "Number Count"; the saves write it back
    QString NumberHeader;     // "Number Header": prefix of the shown test number

    // [OTHER]
    bool ASA = false;                  // "ASA"
    bool DisplayPassOrFail = false;    // "Display PassOrFail"
    bool EnableLog = false;            // "EnableLog"
    bool GshsContinue = false;         // "GSHS Continue"
    QString LedPort;                   // "LED Port"; "None" = no board
    int16_t LedMaker = 0;              // "LED MF"
    int16_t LedModel = 0;              // "LED Model"; 64 = fixed text, plate as the second line
    int16_t LedEnabled = 0;            // 1 when "LED Port" is not "None"; cleared when it can't open
    bool LedShowPass = false;          // "LED ShowPass"
    bool LedBrakeShortText = false;    // "LED Brake Short Text": brake result without "E:"/"D:"
    QString Manager;                   // "Manager" (30)
    bool MotorcycleIcon = false;       // "Motorcycle Icon"
    bool NetVer = false;               // "NetVer"
    int16_t PedalModel = 0;            // "Pedal Model"
    int32_t ScrollDisplaySpeed = 0;    // "Scroll Display speed"; < 300 -> 500
    bool ViewComStatus = false;        // "View COM status"

    // [BRAKE]
    int32_t AirDownTime = 0;           // "AirDownTime", ms; < 500 -> 500
    uint8_t AssOutCar = 0;             // "Ass Out car": rollers can run in reverse
    int32_t BaxiBrakeTimes = 0;        // "BaxiBrakeTimes"
    int16_t BrakeForceTrigger = 0;     // "Brake force trigger"
    uint8_t BrakeReTesting = 0;        // "Re testing"
    float BrakeScale = 0;              // "Scale": display divisor (not BrakeCofeScale)
    uint8_t BrakeStopEff = 0;          // "Brake stop eff", %
    float BrakeTestTime = 0;           // "Brake test time", s
    bool BrakeTimeFlag = false;        // "Brake Time Flag"
    QString BrakeUnit;                 // "Unit" (10): N, DAN, KGF, KN without regard to case
    uint8_t BrakeWarmup = 0;           // "warmup"
    bool BrakeWithClamp = false;       // "with Clamp"
    uint8_t BrakeWithLift = 0;         // "with Lift"
    int16_t DriveAxle = 1;             // "DriveAxle": drive axle offered first; 0 or absent -> 1
    bool EnableLiftDelay = false;      // "enable Lift delay"
    bool EnableReadMaxAD = false;      // "enableReadMaxAD"
    bool FWDRev = false;               // "FWDRev"
    int32_t FailedAutoReset = 0;       // "FailedAutoReset"
    int32_t FailedAutoResetTimes = 0;  // "FailedAutoResetTimes"
    bool FourWheelDrive = false;       // "Four Wheel Drive"; the start screen rewrites it per test
    bool FrictionEffDisplay = false;   // "Friction Eff Display"
    int32_t ImbalanceStandardType = 0; // "Imbalance Standard Type"
    bool JumpNextItem = false;         // "Jump Next Item"
    int32_t LiftWeight = 0;            // "Lift Weight"
    bool ManualTrigger = false;        // "Manual Trigger"
    int32_t MaxBrake = 0;              // "Max Brake"
    bool MaxImbalanceFlag = false;     // "Max Imbalance Flag"
    float MotorStartInterval = 0;      // "Motor Start interval", s
    bool MulitStandard = false;        // "Mulit Standard": brake sets 0..10
    int32_t NeutralTime = 0;           // "NeutralTime", s; outside 1..4 -> 3
    int32_t OutCarDelay = 0;           // "Out Car delay", s
    QString PedalComPort;              // "Pedal Com Port"; missing or empty -> "None"
    int32_t PedalPortSet = 0;          // 1 when PedalComPort is neither "" nor "NONE" (any case)
    int16_t PedalForceTrigger = 0;     // "Pedal force trigger"
    bool PercentToDecimal = false;     // "Percent to Decimal"
    uint8_t PlateFlag = 0;             // "Plate Flag": 0 rollers, 1/2 plate tester
    int16_t RollerPulse = 0;           // "Roller Pulse"
    bool TestChassis = false;          // "Test Chassis"
    float WarmupTime = 0;              // "Warmup Time", s
    uint8_t WheelProtectFunction = 0;  // "Wheel protect function"
    uint8_t WithPedalMeter = 0;        // "with Pedal meter"; 0 when the pedal library is missing

    // [WEIGHT]
    int16_t CloseInTrigger = 0;          // "closeINTrigger"
    uint8_t CompositeBench = 0;          // "Composite Bench"
    int32_t MaxLoad = 0;                 // "Max Load"
    bool NoShowWeighLabel = false;       // "NoShowWeighLabel"
    uint8_t PlateWeightFlag = 0;         // "Plate Weight Flag" 0..5
    float SuspensionMotorStartTime = 0;  // "Suspension Motor start time", s
    float SuspensionTestTime = 0;        // "Suspension Test time", s
    float WeightTestTime = 0;            // "Weight test time", s
    uint8_t SuspensionSimulator = 0;     // "Suspension Simulator"
    uint8_t SuspensionTestEnabled = 0;   // "Suspension Test"
    int32_t WeightManualInput = 0;       // "Manual Input" 0/1/2
    int16_t WeightTrigger = 0;           // "Weight trigger"
    QString WeightUnit;                  // "Unit"
    uint8_t WeightWheelOrAxle = 0;       // "Weight Wheel or Axle": 0 wheel, 1 axle

    // [SIDESLIP] (its channels are in ChannelMap)
    bool ResultFailReset = false;        // "Result Fail Reset"
    bool SideslipOnlyFrontAxle = false;  // "Only Front Axle"
    int32_t SideslipRange = 0;           // "Range"; < 5 -> 12, > 50 -> 50
    float SideslipStartTriggerVal = 0;   // "Start Trigger Val"; < 0.2 -> 0.2
    uint8_t SideslipWithStartFlag = 0;   // "With Start Flag"
    uint8_t SideslipStopFlag1 = 0;       // "Stop Flag1"
    uint8_t SideslipStopFlag2 = 0;       // "Stop Flag2"
    int32_t SideslipTestTime = 0;        // "Test Time", whole s; above 1 opens the trigger window
    float SideslipTriggerPercent = 0;    // "Trigger Percent", as written
    bool SideslipTwoBoard = false;       // "Two Board"
    QString SideslipUnit;                // "Unit"
    bool TricyclesSlipFirst = false;     // "Tricycles slip first"
    float SideslipScale = 1.0f;          // "Scale"; outside 0.5..1 -> 1.0

    // [wheelDeflection]
    bool EnableTwoClamp = false;          // "Enable Two Clamp"
    bool WheelDeflectionEnable = false;   // "Enable wheelDeflection"
    int32_t WheelDeflectionTestTime = 0;  // "Test Time", s; outside 2..10 -> 2
    int32_t WheelDeflectionWaitTime = 0;  // "Wait Time", s; outside 3..10 -> 3

    // [MotorcycleLine]
    bool MotorcycleLineEnable = false;  // "Enable"

    // [SPEEDOMETER]
    bool ClampSplit = false;             // "Clamp Split"
    bool Enable2ndSpeed = false;         // "enable 2nd Speed"
    bool EnableMultipointTest = false;   // "Enable Multipoint test"
    bool LiftDownButton = false;         // "Lift Down Button"
    int32_t PrintPoint = 0;              // "print point"; outside -2..2 -> 0
    QString SpeedometerOutPort;          // "Out Port"
    uint8_t SpeedometerSimulator = 0;    // "Simulator"
    QString SpeedometerUnit;             // "Unit"
    uint8_t SpeedometerWithLift = 0;     // "with Lift"
    int32_t SpeedStartTime = 0;          // "Start Time", ms; outside 0..10000 -> 0
    int16_t SpeedTestDot = 0;            // "Test Dot", km/h; absent or 0 -> 40
    int16_t SpeedTestDot2 = 0, SpeedTestDot3 = 0, SpeedTestDot4 = 0;  // "Test Dot2".."Test Dot4"
    int16_t TestingPoints = 1;           // "Testing Points" 1..4; > 4 or <= 0 -> 1
    float UpDownPercentage = 0;          // "Up Down Percentage"
    float VfdSpeedScale = 1.0f;          // "VFD Speed Scale"; < 0.8 -> 1.0
    bool WithClamp = false;              // "with Clamp"

    // [TIME]
    uint8_t DisplayInterval = 0;   // "Display interval", s
    uint8_t StopBrakeTimeEff = 0;  // "Stop Brake Time Eff", %

    // [HEADLIGHT] (DisplayRatio, OffsetUnit, DistanceOfTest: fields of HeadlightLimits)
    int16_t IntensityUnit = 1;      // "Intensity Unit"; 0 or empty -> 1
    bool UpIsPositive = false;      // "UpisPositive"
    bool LeftIsPositive = false;    // "LeftisPositive"
    bool LowIntensity = false;      // "Low Intensity"
    int16_t LowIntensityGb = 10;    // "Low IntensityGB"; < 1 or absent -> 10
    int16_t MotorLrhdMethod = 0;    // "Motor LRHD Method"
    bool NotTestOffset = false;     // "NotTestOffset"
    bool OnlyTestOneLight = false;  // "OnlyTestOneLight"
    bool LightReset = false;        // "Light Reset"
    QString ExtendPort;             // "Extend Port"
    bool ExtendIO = false;          // "Extend IO"; false when "Extend Port" is "None"
    int32_t ResetPosition = 0;      // "Reset Position": set on a new headlight driver

    // [EXHAUST]
    bool LambdaJudgeClose = false;   // "lambda judge close"
    bool UseFinalCo = false;         // "useFinalCO"
    int16_t ExhaustTimeTrigger = 0;  // "Time Trigger"
    bool GasReset = false;           // "Gas Reset"
    int16_t ProcessMethod = 0;       // "Process method": set on a new exhaust driver

    // [SMOKE] (OnlyK: a field of SmokeStandards)
    bool SmokeReset = false;      // "Smoke Reset"
    int32_t SmokeIdle = 0;        // "Idle", rpm
    bool SmokePrintIdle = false;  // "Print Idle"

    // [SOUND] (its position channel is in ChannelMap)
    bool SoundEnablePosition = false;  // "Enable Position"

    // Instruments by item number: 5 headlight, 6 exhaust gas, 7 smoke, 9 sound level.
    std::array<InstrumentSetting, 14> InstrumentSettings{};
    std::array<int32_t, 14> InstrumentReadOutTimes{};  // "ReadOutTime", ms; smoke, sound 0 -> 512
    std::array<bool, 14> InstrumentTrigger{};          // "Trigger" (5, 6, 7)
    // "…time" keys per item and step (see kInstrumentStepKeys in ClsInit.h); missing 0.
    std::array<std::array<int16_t, 6>, 14> InstrumentStepTimes{};
    int16_t stepTime(int item, int step) const {
        return item >= 0 && item < 14 && step >= 0 && step < 6 ? InstrumentStepTimes[item][step] : 0;
    }

    // [USEEQUIPMENT]: stations in use by item number; non-zero = in use.
    std::array<uint8_t, 13> UseEquipment{};

    // [TESTORDER], [TESTORDER_REVERSE]: element 0 the count as text, 1..n the station codes.
    QStringList TestOrder{QStringLiteral("0")};
    QStringList TestOrderReverse{QStringLiteral("0")};
    bool GasAndSmokeInOrder = false;  // TestOrder holds both "EXHAUSTGAS" and "SMOKE"

    // [SCRAMBLER]: keys of the scrambled files and registry values ("" -> the default).
    QString PictureKey = QString::fromLatin1(kDefaultPictureKey);                  // "Picture Key"
    QString ChannelKey = QString::fromLatin1(kDefaultChannelKey);                  // "Channel Key"
    QString CalibrationDateKey = QString::fromLatin1(kDefaultCalibrationDateKey);  // "Calibration Date Key"
    QString SerialNumberKey = QString::fromLatin1(kDefaultSerialNumberKey);        // "Serial Number Key"
    // [SERVICE] "Calibration Date Password Hash": SHA-256 (hex) of the lower-case password that
    // guards the next-calibration-date update; empty = no password set yet.
    QString CalibrationDatePasswordHash;

    // \Setup\Interface_Database.ini: browser columns 0..30 and their search fields.
    std::array<InterfaceColumn, 31> InterfaceColumns{};
    int32_t CarPlateColorColumnIndex = 0;      // [MainTenance] "Car Plate Color Column Index"; 0 none
    std::array<int32_t, 5> SearchConditions{};  // [SEARCH] "Condition 1".."Condition 4" (1-based)

    // Program-wide values set by the start-up sequence.
    QString MultiStdPath = QStringLiteral("\\setup\\MultiStd\\");  // vehicle-type files; AppFile it
    QString OemFolder;          // picture set under \photo\ (registry "OEM")
    QString ScreenResolution;   // "1600x900", "1440x900", "1366x768" or "1920x1080"
    bool DemoFilesPresent = false;  // all five demo data files exist
};

inline constexpr const char* kDefaultPdfPrinter = "Microsoft Print to PDF";

}  // namespace pellorin
