/*
 * The program's printer choice lives in one function-local static string, empty until
 * SetDefaultPrinter accepts a name. GetDefaultPrinter and ProgramPrinter read it, and
 * GetDefaultPrinter falls back to the system default passed through DefaultPrinterFromEntry.
 * SetDefaultPrinter checks the name against the installed printers, stores it, then asks the
 * lpoptions tool to make it the user's default.
 */
#include "common/ui/Printers.h"

#include "platform/Logs.h"

#include <QPrinterInfo>
#include <QProcess>
#include <QStandardPaths>

namespace pellorin {

namespace {
QString& Chosen()
{
    static QString name;
    return name;
}
}  // namespace

QString DefaultPrinterFromEntry(const QString& entry)
{
    // Only the first 127 characters count; e.g. " HP,drv,port " trims to "HP,drv,port" (11
    // characters) and gives "HP".
    const QString text = entry.left(127).trimmed();
    if (text.size() < 3) return {};
    return text.section(QLatin1Char(','), 0, 0);
}

QString GetDefaultPrinter()
{
    // A name chosen in the program wins over the system default.
    if (!Chosen().isEmpty()) return Chosen();
    return DefaultPrinterFromEntry(QPrinterInfo::defaultPrinterName());
}

bool SetDefaultPrinter(const QString& name)
{
    const QStringList names = QPrinterInfo::availablePrinterNames();
    // The match is exact and case-sensitive.
    if (!names.contains(name)) return false;
    Chosen() = name;
    // The name is one of the system's own printers and goes as one argument, never through a shell.
    const QString lpoptions = QStandardPaths::findExecutable(QStringLiteral("lpoptions"));
    // Without lpoptions only the program's own choice changes.
    if (!lpoptions.isEmpty()) {
        const int rc = QProcess::execute(lpoptions, {QStringLiteral("-d"), name});
        // A failing lpoptions is only logged; the program's printer stays set and the result is
        // still true.
        if (rc != 0) WriteDayLog(QStringLiteral("SetDefaultPrinter: lpoptions failed for ") + name);
    }
    return true;
}

QString ProgramPrinter() { return Chosen(); }

}  // namespace pellorin
