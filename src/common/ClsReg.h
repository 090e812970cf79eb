#pragma once
// The program's registry: per-user values under the key Software\Zizor\Pellorin, kept in a
// settings file in the user's configuration folder ($XDG_CONFIG_HOME/pellorin/registry.ini, or
// the file named by PELLORIN_REGISTRY_FILE; tests set their own with SetRegistryFile).
// Value names in use: "OEM" (picture set), "FirstRun" ("1" runs the first-run wizard),
// "InstallPath", "SerialNo" and "CalibrationDate" (both scrambled text), "DBLoginFlag".
#include <QString>
#include <QStringList>
#include <QVariant>

namespace pellorin {

inline constexpr const char* kProgramKey = "Software\\Zizor\\Pellorin";

enum class RegRoot { CurrentUser = 1, LocalMachine = 2 };
enum RegType : int { RegString = 1, RegDword = 4 };

// Value names of the program key.
namespace RegName {
inline constexpr const char* Oem = "OEM";
inline constexpr const char* FirstRun = "FirstRun";
inline constexpr const char* InstallPath = "InstallPath";
inline constexpr const char* SerialNo = "SerialNo";
inline constexpr const char* CalibrationDate = "CalibrationDate";
inline constexpr const char* DbLoginFlag = "DBLoginFlag";
}  // namespace RegName

// The settings file in use; an empty path returns to the default.
void SetRegistryFile(const QString& path);
QString RegistryFile();

class ClsReg {
public:
    // Writes a value, creating the key. Type 1 (string) or 4 (number). False with errNo and
    // errText on failure.
    static bool SetValue(RegRoot root, const QString& subkey, const QString& name, int type,
                         const QVariant& value, int& errNo, QString& errText);
    static bool SetValue(const QString& name, const QString& value);  // program key, string
    // The value as text; def when it is missing.
    static QString GetValue(RegRoot root, const QString& subkey, const QString& name,
                            const QString& def = QString());
    static QString GetValue(const QString& name, const QString& def = QString());  // program key
    static bool DeleteValue(RegRoot root, const QString& subkey, const QString& name);

    // "E" scrambles source with key, "D" unscrambles it (see Scrambler.h); an unknown action
    // or a text that does not unscramble gives "".
    static QString crypt(const QString& action, const QString& key, const QString& source);

    // Appends "None", then each serial port of the system in the order the system lists them.
    // Neither clears the list nor selects anything.
    static void Serical_NO(QStringList& combo);
};

}  // namespace pellorin
