/*
 * Builds the hand-off file that an outside reader picks up after a test. WriteHandOffFile copies
 * the template over the previous file and writes the [State] keys with WriteCompleted at 0. It
 * then writes the vehicle's [Information] keys and the result sections of each finished item
 * through a handoff::Pass. The Pass records whether every key was written. WriteCompleted turns to
 * 1 only when every step succeeded.
 */
#include "results/HandOff.h"

#include "common/Messages.h"
#include "common/SharedState.h"
#include "platform/AppPath.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "platform/IniFile.h"
#include "platform/Logs.h"
#include "platform/Numbers.h"
#include "results/HandOffSections.h"
#include "results/LaneCommand.h"

namespace pellorin {

QString HandOffFilePath() {
    return AppFile(QStringLiteral("\\TestData\\Result\\CurrentVehicleData.zrd"));
}
QString HandOffTemplatePath() {
    return AppFile(QStringLiteral("\\Setup\\CurrentVehicleData.zrd"));
}

namespace handoff {

// A failed key does not stop the pass; it only clears allWritten, so the remaining keys are still
// attempted.
void Pass::key(const QString& section, const QString& key, const QString& value) {
    if (!WriteIni(section, key, value, file_)) allWritten_ = false;
}

QString Num(double v) {
    return NumText(v, true);
}
QString Int(qint64 v) {
    return QString::number(v);
}
// Always two decimals, with halves rounded away from zero by FormatPattern; for example, 3 becomes
// "3.00".
QString Dec2(double v) {
    return FormatPattern(v, QStringLiteral("0.00"));
}
QString VerdictText(bool pass) {
    return pass ? QStringLiteral("True") : QStringLiteral("False");
}
// Attaches the verdict to a value, so Judged("12.5", true) gives "12.5*True".
QString Judged(const QString& value, bool pass) {
    return value + QLatin1Char('*') + VerdictText(pass);
}
QString AxleList::text() const {
    return DropLastChar(text_);
}

// Halves round to even, so 2.5 gives 2 and 9.5 gives 10, which throws because only nine axles have
// records. A negative count gives 0.
int AxleCount(double n) {
    const double count = RoundHalfEven(n);
    if (count > 9) throw SectionError("axle count " + std::to_string(int(count)) + " beyond the records");
    return count < 0 ? 0 : int(count);
}

}  // namespace handoff

// Text of fewer than two characters becomes empty; "1,2," becomes "1,2".
QString DropLastChar(const QString& text) {
    return text.size() < 2 ? QString() : text.left(text.size() - 1);
}

bool WriteCurrentVehicleInfo(const QString& file) {
    // A test date that is not valid is written as an empty value, not as a formatted date.
    const VehicleRecord& v = State().results.CurrentVehicle;
    const QString testDate =
        v.Test_Date.isValid() ? v.Test_Date.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : QString();
    // Texts typed on the start screen or taken from a tablet or an order: one line each.
    const std::pair<const char*, QString> keys[] = {
        {"Custom_Name", v.Custom_Name},
        {"Company", v.Company},
        {"Address", v.Address},
        {"Tel", v.Tel},
        {"Fax", v.Fax},
        {"Car_Type", v.Car_Type},
        {"Car_NO", v.Car_NO},
        {"Chassis_NO", v.Chassis_NO},
        {"Milleage", v.Milleage},
        {"Test_Date", testDate},
        {"Operator", v.Operator},
        {"Note", v.Note},
        {"CarKind", QString::number(v.CarKind)},
        {"DeviceFlag", v.DeviceFlag},
        {"OilType", v.OilType},
        {"LoadOrSeat", v.LoadOrSeat},
        {"RegistDate", v.RegistDate},
        {"ComplateDate", v.ComplateDate},
        {"Examiner", v.Examiner},
        {"NextCalibration", QString()},
        {"Maker", v.Maker},
        {"RegisterNo", v.RegisterNo},
        {"UnitNo", v.UnitNo},
        {"EnginerNo", v.EnginerNo},
        {"CarPlateColor", QString()},
        {"TransportNo", v.TransportNo},
    };
    bool all = true;
    // Every key is attempted even after one fails; the result is false if any write failed.
    for (const auto& [key, value] : keys)
        if (!WriteIni(QStringLiteral("Information"), QLatin1String(key), OneLineValue(value), file))
            all = false;
    return all;
}

bool WriteCurrentResultToFile(const QString& file) {
    handoff::Pass pass(file);
    const PerItem<bool>& done = State().results.ItemDoneFlags;
    try {
        // A finished Plate item brings the sideslip, brake and weight sections with it, and weight
        // is also told whether suspension was tested.
        if (done[Sideslip] || done[Plate]) handoff::WriteSideslip(pass);
        if (done[Brake] || done[Plate]) handoff::WriteBrake(pass);
        if (done[Weight] || done[Plate]) handoff::WriteWeight(pass, done[Suspension]);
        if (done[Speedometer]) handoff::WriteSpeed(pass);
        if (done[Headlight]) handoff::WriteHeadlight(pass);
        if (done[Exhaust]) handoff::WriteGas(pass);
        if (done[Smoke]) handoff::WriteSmoke(pass);
        if (done[SoundLevel]) handoff::WriteSound(pass);
        // Written last and only when no section writer threw, so a failed pass leaves VehicleSts
        // out of this run.
        pass.key(QStringLiteral("Information"), QStringLiteral("VehicleSts"),
                 handoff::VerdictText(pass.vehicleVerdict()));
    } catch (const std::exception& e) {
        // Sections written before the exception stay in the file, but the false result keeps
        // WriteCompleted at 0.
        ShowMessage(QString::fromStdString(e.what()), MbCritical,
                    QStringLiteral("WriteCurrentResultToFile Err"));
        return false;
    }
    return pass.allWritten();
}

bool WriteHandOffFile(int32_t recordNumber) {
    // With the setting off, nothing is written and the call reports failure.
    if (!State().settings.EnableTempDB) return false;
    const QString file = HandOffFilePath();
    bool complete = true;
    auto failed = [&](const QString& what) {
        complete = false;
        ShowMessage(what, MbOk, QStringLiteral("Hand-off file"));
    };

    FileSystem::CreateFolder(AppFile(QStringLiteral("\\TestData\\Result")));
    const QString templateFile = HandOffTemplatePath();
    // Without a template, keys are written into whatever file is already at the path.
    if (FileExists(templateFile)) {
        try {
            // A failed delete or copy is shown to the user and clears complete, but the writing
            // carries on.
            if (FileExists(file)) FileSystem::DeleteFile(file);
            FileSystem::CopyFile(templateFile, file);
        } catch (const std::exception& e) {
            failed(QString::fromStdString(e.what()));
        }
        IniDropCache();  // the file was replaced behind the engine's back
    }

    const auto state = [&](const char* key, const QString& value) {
        if (!WriteIni(QStringLiteral("State"), QLatin1String(key), value, file)) complete = false;
    };
    state("Registration_NO", QString::number(recordNumber));
    state("SaveDateTime", TheClock().currentDateTime().toString(QStringLiteral("yyyyMMdd HH:mm:ss")));
    // Marked incomplete before any other key is written, so a reader polling during the write
    // never sees an unfinished file as done.
    state("WriteCompleted", QStringLiteral("0"));
    try {
        if (!WriteCurrentVehicleInfo(file)) complete = false;
    } catch (const std::exception& e) {
        failed(QString::fromStdString(e.what()));
    }
    // Runs even if the vehicle information failed, so the file holds as much of the test as could
    // be written.
    if (!WriteCurrentResultToFile(file)) complete = false;

    // Only a file that holds the whole test is marked complete; otherwise the outside reader
    // would take a half-written file, or the previous vehicle's verdict, for this one.
    if (!complete) {
        WriteDayLog(QStringLiteral("Hand-off file not complete: WriteCompleted stays 0"));
        return false;
    }
    state("WriteCompleted", QStringLiteral("1"));
    return complete;
}

}  // namespace pellorin
