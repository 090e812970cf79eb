#pragma once
// Settings and result files in the Windows profile-file form.
//
// Rules kept from the profile API: sections and keys match without regard to case, keys may hold
// blanks, the first match wins, the value is everything after "=" to the end of the line, a key is
// replaced in place, a new key goes to the end of its section, a new section to the end of the
// file, a missing file is created (never its folder); comments and blank lines stay as they are.
//
// Encodings: a file that starts with the UTF-16LE byte-order mark is read and written as
// UTF-16LE with the mark (the wide interface), whichever interface is selected. A file that
// starts with the UTF-8 mark keeps UTF-8 with the mark. Any other file is read and written in
// the lane's 8-bit code page (Windows-1252 unless SetIniCodePage says otherwise); a character
// the code page lacks is written as "?", as the 8-bit interface does. New files take the wide
// form (UTF-16LE with BOM) unless the 8-bit interface is selected ([LANGUAGE] "Vesion").
// Line ends stay as the file has them; new lines take the ending of the file's first line, and
// new files CRLF.
//
// Writes replace the file atomically (temporary file, flush, rename). A section, key or value
// that would break the file's lines (a line break, a key with "=" or starting with "[" or ";",
// a section name with "]") is refused with a day-log line, so outside text cannot add keys.
// Reads are served from a parsed copy of each file. The engine's own writes replace it, and so
// do the FileSystem operations. A change by another program is noticed through a watch on the
// file's folder: the next read compares the file's size, times and inode and parses it again
// when they changed. Code of this program that writes a settings file by other means calls
// IniForget(file) afterwards.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <stdexcept>

namespace pellorin {

// [LANGUAGE] "Vesion": true selects the 8-bit interface (values trimmed), false the wide one.
void SetIniEightBit(bool eightBit);
bool IniEightBit();
// The 8-bit code page ("windows-1252" by default).
void SetIniCodePage(const QString& codecName);

// One value; missing file, section or key gives "". At most width + 1 characters, then cut
// before the first literal "/n", then (8-bit interface) trimmed of blanks. Never throws.
QString ReadIni(const QString& section, const QString& key, int width, const QString& file);

enum class IniType { Text = 0, Int16 = 1, Int32 = 2, Single = 3, Double = 4, Bool = 5, Byte = 6 };

// A value that does not convert to the asked type.
class IniConversionError : public std::runtime_error {
public:
    IniConversionError(const QString& section, const QString& key, const QString& value);
    QString section, key, value;
};

// Typed read: empty gives 0, false or "". A bool is false for "0" or "FALSE" (any case), true
// otherwise. Numbers take the forms the settings pages write: " 12", "-3", ".5", "1.25", "1E3",
// and "True"/"False" (-1/0); integers round halves to even. A value that does not convert, or
// does not fit the type, throws IniConversionError. The QVariant holds qint16, qint32, float,
// double, bool, quint8 or QString.
QVariant ReadIniValue(const QString& section, const QString& key, int width, const QString& file,
                      IniType type);

// Replaces, appends or creates as the profile API does. False on failure, never throws.
bool WriteIni(const QString& section, const QString& key, const QString& value, const QString& file);

// Several keys of one section in one atomic write, in the given order (each as WriteIni would).
bool WriteIniSection(const QString& section, const QList<QPair<QString, QString>>& keyValues,
                     const QString& file);

// The keys of a section in file order, and the section names (empty when missing).
QStringList IniKeys(const QString& section, const QString& file);
QStringList IniSections(const QString& file);

// Drops the parsed copy of one file (after it was written by other means), or every copy.
void IniForget(const QString& file);
void IniDropCache();

}  // namespace pellorin
