#pragma once
// The system's printers as the report dispatch uses them.
#include <QString>

namespace pellorin {

// The system's default printer: "" when its name has fewer than 3 characters, else the name up to
// the first comma, trimmed.
QString GetDefaultPrinter();
// The first printer with that name becomes the program's printer and the user's default printer
// (CUPS); an unknown name changes nothing. True when the printer was found.
bool SetDefaultPrinter(const QString& name);
// The printer reports go to ("" = the system default).
QString ProgramPrinter();

// The rule of GetDefaultPrinter on a raw entry ("name,driver,port").
QString DefaultPrinterFromEntry(const QString& entry);

}  // namespace pellorin
