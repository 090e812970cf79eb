/*
 * Builds the lane's start-up sequence as lambdas added in a fixed order, and supplies the
 * demo-lane, serial-number and calibration-date helpers. The steps share data through State(),
 * Shell(), TheShellSettings() and the StartupContext. Several lambdas capture the context by
 * reference, so it must outlive the sequence's run. A missing standard.ini or an unfinished
 * first-run wizard ends the program through ProgramEnd. A finished wizard throws RestartSequence,
 * so every step runs again from the start-up log onwards.
 */
#include "shell/StartupSteps.h"

#include <QDate>

#include "common/ClientDatabase.h"
#include "common/ClsInit.h"
#include "common/Fonts.h"
#include "common/ClsReg.h"
#include "common/InterfaceColumns.h"
#include "common/LanguageTexts.h"
#include "common/Messages.h"
#include "common/ProgramEnd.h"
#include "common/SharedState.h"
#include "hardware/Board.h"
#include "hardware/Channels.h"
#include "hardware/ClsDEMO.h"
#include "hardware/SelfCheck.h"
#include "hardware/HardwareStartUp.h"
#include "hardware/TwoDirection.h"
#include "hardware/SimulatedLane.h"
#include "platform/AppPath.h"
#include "platform/FileSystem.h"
#include "platform/IniFile.h"
#include "platform/Logs.h"
#include "platform/SerialPort.h"
#include "shell/Autostart.h"
#include "shell/ShellSettings.h"
#include "shell/ShellState.h"
#include "shell/TabletLink.h"

namespace pellorin {

namespace {
// The critical message is shown before ProgramEnd is thrown, because the sequence only logs the
// exception and rethrows it.
void CheckRequiredFiles() {
    // The limits are needed before anything else: without them the settings pages would
    // create an empty limits file.
    const QString standard = AppFile(QStringLiteral("\\Setup\\standard.ini"));
    if (!FileExists(standard)) {
        ShowMessage(QStringLiteral("Please check:") + standard, MbCritical, QStringLiteral("File missing"));
        throw ProgramEnd(QStringLiteral("missing ") + standard);
    }
    // Kept in the settings so that the demo data step logs an unreadable demo set only when all
    // the files were there.
    State().settings.DemoFilesPresent = ClsDEMO::DemoFilesPresent();
    if (!State().settings.DemoFilesPresent) WriteAppLog(QStringLiteral("Demo files: not all five present"));
}
}  // namespace

namespace {
// The demo lane while it is the installed board (the board slot owns it).
SimulatedLane*& DemoLane() {
    // Non-null only between InstallDemoLane and DropDemoLane, which lets DropDemoLane tell a demo
    // board from any other.
    static SimulatedLane* lane = nullptr;
    return lane;
}
}  // namespace

void InstallDemoLane() {
    // A new lane on the clock of this run, wired as the channel map and read back through the
    // calibration tables.
    DropDemoLane();
    // Dropping first clears the pedal meter and board slots of an earlier demo lane before the new
    // one takes them.
    DemoLane() = &InstallSimulatedLane();
}

void DropDemoLane() {
    // With no demo lane installed, the return leaves a board installed by other code in place.
    if (!DemoLane()) return;
    // Both slots are emptied before the pointer is cleared, so neither is left referring to the
    // demo lane.
    InstallPedalMeterRef(nullptr);
    InstallBoard(nullptr);
    DemoLane() = nullptr;
}

QString ReadEquipmentSerialNo() {
    const QString stored = ClsReg::GetValue(QString::fromLatin1(RegName::SerialNo));
    if (stored.isEmpty()) return {};
    // An empty registry value gives "" without calling crypt. Otherwise the stored text goes
    // through ClsReg::crypt in mode "D" with the serial-number key from State().settings.
    return ClsReg::crypt(QStringLiteral("D"), State().settings.SerialNumberKey, stored);
}

void ReadCalibrationDate() {
    const QString stored = ClsReg::GetValue(QString::fromLatin1(RegName::CalibrationDate));
    const QString text = stored.isEmpty()
                             ? QString()
                             : ClsReg::crypt(QStringLiteral("D"), State().settings.CalibrationDateKey, stored).trimmed();
    QDate date;
    // The forms are tried in order, and the first valid parse wins. A dotted text fails the first
    // two forms and matches the third, and is then written with dashes. An empty text matches none
    // of them.
    for (const char* form : {"yyyy-MM-dd", "yyyy/MM/dd", "yyyy.MM.dd", "yyyyMMdd"}) {
        date = QDate::fromString(text, QString::fromLatin1(form));
        if (date.isValid()) break;
    }
    // A missing registry value and an unreadable one both end here as "Error".
    State().results.CurrentVehicle.NextCalibration =
        date.isValid() ? date.toString(QStringLiteral("yyyy-MM-dd")) : QStringLiteral("Error");
}

// ctx is captured by reference, so screenSize, tablet, firstRunWizard and executable are read when
// each step runs, not when the step is added.
void AddLaneSteps(StartupSequence& seq, StartupContext& ctx) {
    seq.add(QStringLiteral("start-up log"), [] {
        WriteAppLog(QStringLiteral("Pellorin starts in ") + AppPath());
    });
    seq.add(QStringLiteral("screen resolution"), [&ctx] {
        State().settings.ScreenResolution = ReduceScreenResolution(ctx.screenSize.width(), ctx.screenSize.height());
        WriteAppLog(QStringLiteral("Screen %1x%2, pictures of %3")
                        .arg(ctx.screenSize.width())
                        .arg(ctx.screenSize.height())
                        .arg(State().settings.ScreenResolution));
    });
    seq.add(QStringLiteral("log folder"), [] {
        if (!FileSystem::CreateFolder(AppFile(QStringLiteral("\\Log"))))
            WriteAppLog(QStringLiteral("The log folder could not be made"));
    });
    seq.add(QStringLiteral("tablet link"), [&ctx] {
        // Loaded even when there is no tablet link, so TheShellSettings is filled on every run
        // that reaches this step.
        TheShellSettings() = LoadShellSettings();
        if (!ctx.tablet) return;
        // Tablets can start motors: the server runs only on a lane that uses them.
        const QString useTablet =
            ReadIni(QStringLiteral("DEPARTMENT"), QStringLiteral("Tablet"), 10, QStringLiteral("\\setup\\setup.ini")).trimmed();
        // Only an empty value, "0" or any spelling of "False" keeps the server off. Any other
        // value, such as "1", starts it. A false return from start is logged by the link itself.
        if (useTablet.isEmpty() || useTablet == QLatin1String("0") || useTablet.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
            return;
        ctx.tablet->start(TheShellSettings());
    });
    seq.add(QStringLiteral("serial ports"), [] {
        Shell().SerialPorts = ListSerialPorts();
        WriteAppLog(QStringLiteral("Serial ports: ") + (Shell().SerialPorts.isEmpty() ? QStringLiteral("none") : Shell().SerialPorts.join(QLatin1Char(' '))));
    });
    seq.add(QStringLiteral("required files"), [] { CheckRequiredFiles(); });
    seq.add(QStringLiteral("settings"), [] { Cls_Init::Get_Setup(); });
    seq.add(QStringLiteral("language texts and pictures"), [] {
        LoadLanguage();
        const QStringList unmapped = MapLaneFonts();
        if (!unmapped.isEmpty()) WriteAppLog(QStringLiteral("Fonts not found: ") + unmapped.join(QStringLiteral(", ")));
        // Any non-empty flag other than "0" requires the login, for example "1" or "2".
        const QString flag = ClsReg::GetValue(QString::fromLatin1(RegName::DbLoginFlag)).trimmed();
        Shell().DbLoginRequired = !(flag.isEmpty() || flag == QLatin1String("0"));
    });
    seq.add(QStringLiteral("first-run wizard"), [&ctx] {
        // The wizard runs only when the trimmed FirstRun value is exactly "1".
        if (ClsReg::GetValue(QString::fromLatin1(RegName::FirstRun)).trimmed() != QLatin1String("1")) return;
        // A context without a wizard callback counts as an unfinished set-up and ends the program.
        if (!ctx.firstRunWizard || !ctx.firstRunWizard()) {
            ShowMessage(QStringLiteral("The first set-up of this lane computer was not finished."), MbExclamation);
            throw ProgramEnd(QStringLiteral("first-run set-up not finished"));
        }
        // The wizard's callback clears the flag before returning true, so on the next pass this
        // step returns at the first check and the sequence carries on.
        throw RestartSequence();
    });
    seq.add(QStringLiteral("channel map and calibration"), [] {
        Cls_Init::Get_Channel();
        Cls_Init::Get_Cofe();
        // The bench files are always loaded, but a failure is logged only when the settings use
        // the two-direction bench.
        if (!LoadTwoDirectionDevice() && State().settings.TwoDirection)
            WriteAppLog(QStringLiteral("Two-direction bench files could not be read"));
    });
    seq.add(QStringLiteral("zeroing and sampling"), [] {
        // Nothing moves at start-up: whatever an earlier run left switched on goes off, on the
        // board itself before a demo lane takes its place.
        Stop_All_Motor();
        // Demo mode: the simulated lane stands in for the board and the pedal meter.
        if (State().settings.Demo != 0) InstallDemoLane();
        // The demo lane is installed first, so the zeroing and sampling run on whichever board is
        // then in place.
        if (!ZeroAndStartSampling()) WriteAppLog(QStringLiteral("Zeroing: no steady round, last averages kept"));
        // The serial pedal meter's port, once the settings name it.
        const Settings& s = State().settings;
        // The port is opened only when the settings name one and the pedal meter is in use. The
        // port name is passed in the local 8-bit encoding.
        if (s.PedalPortSet && s.WithPedalMeter && !Com_Init(s.PedalComPort.toLocal8Bit().constData(), s.PedalModel))
            WriteAppLog(QStringLiteral("Pedal meter port %1 could not be opened").arg(s.PedalComPort));
    });
    seq.add(QStringLiteral("self-check"), [] {
        // Any nonzero CancelSelfCheck skips the check entirely.
        if (State().settings.CancelSelfCheck != 0) return;
        const std::vector<int> faults = Self_Check();
        // Each code is zero-padded to three digits, so 7 is logged as "007".
        for (int code : faults) WriteAppLog(QStringLiteral("Self-check: error code %1").arg(code, 3, 10, QLatin1Char('0')));
    });
    seq.add(QStringLiteral("demo data"), [] {
        // LoadDemoData always runs. Its failure is logged only in demo mode with all the demo
        // files present.
        if (!LoadDemoData() && State().settings.Demo != 0 && State().settings.DemoFilesPresent)
            WriteAppLog(QStringLiteral("Demo files could not be read"));
    });
    seq.add(QStringLiteral("database and browser columns"), [] {
        // A database that cannot be opened is only logged, and the browser columns are still
        // loaded.
        if (!OpenClientDatabase()) WriteAppLog(QStringLiteral("The database could not be opened"));
        LoadInterfaceColumns();
    });
    seq.add(QStringLiteral("autostart entry"), [&ctx] {
        // Autostart is switched on only when Boot trims to "1". Any other value passes false.
        ApplyAutostart(State().settings.Boot.trimmed() == QLatin1String("1"), ctx.executable);
    });
    seq.add(QStringLiteral("serial number and next calibration"), [] {
        Shell().EquipmentSerialNo = ReadEquipmentSerialNo();
        ReadCalibrationDate();
    });
}

}  // namespace pellorin
