/*
 * Reads the browser's column map and search fields from the interface ini file and installs them
 * in the shared settings. ReadInterfaceFile does the reading without touching shared state: each
 * numeric key goes through the Read helper, which turns a conversion failure into a zero value and
 * a problem line, so one bad key never stops the rest. LoadInterfaceColumns resolves the path,
 * reads the file and reports any problems once, in the day log for each key and in one message
 * box. It then overwrites the three settings fields together.
 */
#include "common/InterfaceColumns.h"

#include "common/Messages.h"
#include "common/SharedState.h"
#include "platform/AppPath.h"
#include "platform/FileSystem.h"
#include "platform/IniFile.h"
#include "platform/Logs.h"

namespace pellorin {

namespace {
// On IniConversionError the target is value-initialised (0 for numbers, false for bool) and a line
// [section] "key" = "raw value" is appended, so the caller can list every bad key at once; other
// exceptions pass through.
template <class T>
void Read(const QString& file, const QString& section, const QString& key, IniType type, T& out,
          QStringList& problems) {
    try {
        out = ReadIniValue(section, key, 10, file, type).value<T>();
    } catch (const IniConversionError& e) {
        out = T{};
        problems << QStringLiteral("[%1] \"%2\" = \"%3\"").arg(section, key, e.value);
    }
}
}  // namespace

InterfaceFile ReadInterfaceFile(const QString& file) {
    InterfaceFile f;
    // Sections are numbered from 1 in the file and from 0 in the array: [COLUMN1] fills columns[0]
    // and [COLUMN31] fills columns[30].
    for (int i = 0; i < 31; ++i) {
        const QString section = QStringLiteral("COLUMN%1").arg(i + 1);
        InterfaceColumn& c = f.columns[static_cast<size_t>(i)];
        Read(file, section, QStringLiteral("DB Column Index"), IniType::Int16, c.DbColumnIndex, f.problems);
        Read(file, section, QStringLiteral("Information List Index"), IniType::Byte, c.ListIndex, f.problems);
        Read(file, section, QStringLiteral("Information Must Flag"), IniType::Bool, c.MustFlag, f.problems);
        Read(file, section, QStringLiteral("Width"), IniType::Int32, c.Width, f.problems);
        Read(file, section, QStringLiteral("Language Index"), IniType::Int16, c.LanguageIndex, f.problems);
        // The alias is read as text, so it cannot fail conversion; only surrounding spaces are
        // trimmed.
        c.AliasName = ReadIni(section, QStringLiteral("Alias Name"), 100, file).trimmed();
    }
    Read(file, QStringLiteral("MainTenance"), QStringLiteral("Car Plate Color Column Index"), IniType::Int32,
         f.carPlateColorColumnIndex, f.problems);
    // Condition 1..4 land in searchConditions[1..4]; element 0 is never read and keeps the 0 from
    // value initialisation.
    for (int i = 1; i <= 4; ++i)
        Read(file, QStringLiteral("SEARCH"), QStringLiteral("Condition %1").arg(i), IniType::Int32,
             f.searchConditions[static_cast<size_t>(i)], f.problems);
    return f;
}

void LoadInterfaceColumns() {
    const QString file = AppFile(QStringLiteral("\\Setup\\Interface_Database.ini"));
    // A missing file is only logged; reading still goes on, so every key takes whatever the ini
    // reader yields for an absent file.
    if (!FileExists(file)) WriteDayLog(QStringLiteral("LoadInterfaceColumns: missing ") + file);
    const InterfaceFile f = ReadInterfaceFile(file);
    if (!f.problems.isEmpty()) {
        for (const QString& p : f.problems)
            WriteDayLog(QStringLiteral("Interface_Database.ini: ") + p + QStringLiteral(" is not a number; 0 is used"));
        ShowMessage(QStringLiteral("These values of %1 are not numbers; 0 is used:\n").arg(file) +
                        f.problems.join(u'\n'),
                    MbExclamation, QStringLiteral("Browser columns"));
    }
    // All three fields are replaced even when problems were found, so no values from an earlier
    // load survive.
    Settings& s = State().settings;
    s.InterfaceColumns = f.columns;
    s.CarPlateColorColumnIndex = f.carPlateColorColumnIndex;
    s.SearchConditions = f.searchConditions;
}

}  // namespace pellorin
