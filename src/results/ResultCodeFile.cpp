/*
 * Formats result values and collects coded keys in a ResultCodeFile, which writes them out one INI
 * section at a time. Each writer function opens its own ResultCodeFile on the given path, puts
 * keys in the order they should appear and then calls flush once; put only queues, so nothing
 * reaches the disk before that call. WriteStationHeader reads the shared settings,
 * WriteVehicleInfo the shared current vehicle, and WriteDbRecordSection and WriteRunState only
 * their arguments.
 */
#include "results/ResultCodeFile.h"

#include "common/SharedState.h"
#include "platform/AppPath.h"
#include "platform/IniFile.h"
#include "platform/Numbers.h"
#include "common/LanguageTexts.h"
#include "common/SharedState.h"

namespace pellorin {

namespace ResultForm {
// Appends a literal slash and n, not a newline character.
QString TextN(const QString& text) { return text + QStringLiteral("/n"); }
QString Number(int64_t value) { return QString::number(value); }
// The true flag selects NumText's single-precision form; the double overload passes false.
QString Number(float value) { return NumText(value, true); }
QString Number(double value) { return NumText(value, false); }
QString F2(double value) { return FormatPattern(value, QStringLiteral("0.00")); }
// Rounds first and formats after, so Rounded(0.125, 2) halves to the even digit and gives 0.12.
QString Rounded(double value, int decimals) { return NumText(RoundHalfEven(value, decimals), false); }
QString Verdict(const QString& value, bool pass) {
    return value + (pass ? QStringLiteral("|True") : QStringLiteral("|False"));
}
QString AlwaysTrue(const QString& value) { return value + QStringLiteral("|True"); }
QString Digit(bool one) { return one ? QStringLiteral("1") : QStringLiteral("0"); }
}  // namespace ResultForm

// The path is resolved once here; every later read and flush uses the resolved form.
ResultCodeFile::ResultCodeFile(const QString& path) : path_(ResolvePath(path)) {}

// Linear search over the sections already queued. A new section goes to the end, so sections are
// written in the order they were first used. The pair is appended without checking for an earlier
// pair with the same key.
void ResultCodeFile::put(const QString& section, const QString& key, const QString& value) {
    for (auto& s : pending_) {
        if (s.first == section) {
            s.second.append({key, value});
            return;
        }
    }
    pending_.append({section, {{key, value}}});
}

// Every section is tried even after one fails, because the write comes before && ok and so is
// never short-circuited. pending_ is cleared either way, so a section that failed is not tried
// again by a later flush.
bool ResultCodeFile::flush() {
    bool ok = true;
    for (const auto& s : pending_) ok = WriteIniSection(s.first, s.second, path_) && ok;
    pending_.clear();
    return ok;
}

void ResultCodeFile::discard() { pending_.clear(); }

// Reads the disk directly, so it sees only keys that have already been flushed.
QString ResultCodeFile::read(const QString& section, const QString& key, int width) const {
    return ReadIni(section, key, width, path_);
}

QString TempResultPath() { return AppFile(QStringLiteral("\\TestData\\Result\\TempResult.zrd")); }

void WriteStationHeader(const QString& file) {
    using namespace ResultForm;
    const Settings& s = State().settings;
    ResultCodeFile f(file);
    // The two-argument put files each key under its first four digits, here [2001].
    f.put(QStringLiteral("2001001"), TextN(s.FactoryName));
    f.put(QStringLiteral("2001002"), TextN(s.FactoryAddress));
    f.put(QStringLiteral("2001003"), TextN(s.FactoryTelephone));
    f.put(QStringLiteral("2001004"), TextN(s.FactoryFax));
    f.put(QStringLiteral("2001005"), TextN(s.FactoryEmail));
    f.put(QStringLiteral("2001006"), TextN(s.FactoryWeb));
    // Not tested for existence.
    f.put(QStringLiteral("2001007"), TextN(AppFile(QStringLiteral("\\Photo\\") + s.OemFolder + QStringLiteral("\\Logo.jpg"))));
    f.flush();
}

void WriteVehicleInfo(const QString& file, const QString& writer) {
    using namespace ResultForm;
    // Not const: an empty fuel type is replaced in the shared record itself, so later readers of
    // the record see the language text too.
    VehicleRecord& v = State().results.CurrentVehicle;
    ResultCodeFile f(file);
    f.put(QStringLiteral("2002001"), TextN(OneLine(v.Custom_Name)));
    f.put(QStringLiteral("2002002"), TextN(OneLine(v.Address)));
    f.put(QStringLiteral("2002003"), TextN(OneLine(v.Company)));
    f.put(QStringLiteral("2002004"), TextN(OneLine(v.Tel)));
    f.put(QStringLiteral("2002005"), TextN(OneLine(v.Fax)));
    f.put(QStringLiteral("2003001"), TextN(OneLine(v.Car_Type)));
    f.put(QStringLiteral("2003002"), TextN(OneLine(v.Car_NO)));
    f.put(QStringLiteral("2003003"), TextN(OneLine(v.Chassis_NO)));
    f.put(QStringLiteral("2003004"), TextN(OneLine(v.Milleage)));
    f.put(QStringLiteral("2003005"), TextN(OneLine(v.Maker)));
    f.put(QStringLiteral("2003006"), TextN(OneLine(v.EnginerNo)));
    f.put(QStringLiteral("2003007"), TextN(OneLine(v.RegisterNo)));
    f.put(QStringLiteral("2003008"), TextN(OneLine(v.CarPlateColor)));
    // TransportNo, TestNo and SpareTestInfo go in without the /n ending, and the test date uses a
    // fixed 24-hour pattern.
    f.put(QStringLiteral("2003009"), OneLine(v.TransportNo));
    if (v.OilType.isEmpty()) v.OilType = LangText(177, QString());
    f.put(QStringLiteral("2003010"), TextN(OneLine(v.OilType)));
    f.put(QStringLiteral("2004001"), Number(int64_t(v.StoredAxleCount)));
    f.put(QStringLiteral("2004002"), v.Test_Date.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    f.put(QStringLiteral("2004003"), TextN(OneLine(v.Operator)));
    f.put(QStringLiteral("2004004"), TextN(OneLine(v.Examiner)));
    f.put(QStringLiteral("2004005"), TextN(OneLine(v.UnitNo)));
    f.put(QStringLiteral("2004006"), TextN(OneLine(v.Note)));
    f.put(QStringLiteral("2004007"), OneLine(v.TestNo));
    f.put(QStringLiteral("2004010"), OneLine(v.SpareTestInfo));
    f.put(QStringLiteral("2004008"), Digit(v.SingleRetest));
    // WriteTestResult reads this flag back and makes no upload copy when it reads "DATABASE".
    f.put(QStringLiteral("WFUN"), QStringLiteral("Flag"), writer);
    f.flush();
}

void WriteDbRecordSection(const QString& file, const QList<QVariant>& fields) {
    ResultCodeFile f(file);
    // All 28 keys are always written: fields past the end of the list, and null fields, become
    // empty text. n is padded to two digits, so n = 7 gives 2013007 and n = 28 gives 2013028.
    for (int n = 1; n <= 28; ++n) {
        const QVariant v = n <= fields.size() ? fields.at(n - 1) : QVariant();
        f.put(QStringLiteral("2013"), QStringLiteral("20130%1").arg(n, 2, 10, QLatin1Char('0')),
              v.isNull() ? QString() : OneLine(v.toString()));
    }
    f.flush();
}

void WriteRunState(const QString& file, int state) {
    ResultCodeFile f(file);
    f.put(QStringLiteral("0001001"), QString::number(state));
    f.flush();
}

}  // namespace pellorin
