/*
 * Stores the program's registry-style values in an INI file through QSettings. Each call opens the
 * file that RegistryFile names, turns root and subkey into a settings group, and works inside that
 * group. Writers sync at once and take their result from the settings status. The short overloads
 * address the program key under the current user.
 */
#include "common/ClsReg.h"

#include <QDir>
#include <QFileInfo>
#include <QSerialPortInfo>
#include <QSettings>
#include <QStandardPaths>

#include "common/Scrambler.h"

namespace pellorin {

namespace {
// Path set by SetRegistryFile; while it is non-empty it wins over the environment variable and the
// default location.
QString& OverrideFile() {
    static QString file;
    return file;
}

// Backslashes become slashes and trailing slashes go, so "Software\Zizor\Pellorin\" under
// CurrentUser gives the group "Software/Zizor/Pellorin"; LocalMachine keys get a "Machine/" prefix
// so both roots stay apart in one file.
QString Group(RegRoot root, const QString& subkey) {
    QString g = subkey;
    g.replace(u'\\', u'/');
    while (g.endsWith(u'/')) g.chop(1);
    return root == RegRoot::LocalMachine ? QStringLiteral("Machine/") + g : g;
}
}  // namespace

void SetRegistryFile(const QString& path) { OverrideFile() = path; }

QString RegistryFile() {
    if (!OverrideFile().isEmpty()) return OverrideFile();
    const QString env = qEnvironmentVariable("PELLORIN_REGISTRY_FILE");
    if (!env.isEmpty()) return env;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/pellorin/registry.ini");
}

bool ClsReg::SetValue(RegRoot root, const QString& subkey, const QString& name, int type,
                      const QVariant& value, int& errNo, QString& errText) {
    errNo = 0;
    errText.clear();
    // An empty name or a type other than string or DWORD fails with errNo 87 before the file is
    // touched.
    if (name.isEmpty() || (type != RegString && type != RegDword)) {
        errNo = 87;  // invalid parameter
        errText = QStringLiteral("invalid value name or type");
        return false;
    }
    const QString file = RegistryFile();
    // The file's folder is created first; failure gives errNo 3 and nothing is written.
    if (!QDir().mkpath(QFileInfo(file).path())) {
        errNo = 3;
        errText = QStringLiteral("cannot create the folder of ") + file;
        return false;
    }
    QSettings reg(file, QSettings::IniFormat);
    reg.beginGroup(Group(root, subkey));
    // DWORD values are stored as 64-bit integers and strings as text; GetValue reads either back
    // as text.
    reg.setValue(name, type == RegDword ? QVariant(value.toLongLong()) : QVariant(value.toString()));
    reg.endGroup();
    reg.sync();
    if (reg.status() != QSettings::NoError) {
        errNo = 5;  // access denied
        errText = QStringLiteral("cannot write ") + file;
        return false;
    }
    return true;
}

bool ClsReg::SetValue(const QString& name, const QString& value) {
    int errNo = 0;
    QString errText;
    return SetValue(RegRoot::CurrentUser, QString::fromLatin1(kProgramKey), name, RegString, value,
                    errNo, errText);
}

QString ClsReg::GetValue(RegRoot root, const QString& subkey, const QString& name, const QString& def) {
    QSettings reg(RegistryFile(), QSettings::IniFormat);
    reg.beginGroup(Group(root, subkey));
    // contains tells a missing name from one stored empty, so def is returned only when the name
    // is absent.
    return reg.contains(name) ? reg.value(name).toString() : def;
}

QString ClsReg::GetValue(const QString& name, const QString& def) {
    return GetValue(RegRoot::CurrentUser, QString::fromLatin1(kProgramKey), name, def);
}

bool ClsReg::DeleteValue(RegRoot root, const QString& subkey, const QString& name) {
    QSettings reg(RegistryFile(), QSettings::IniFormat);
    reg.beginGroup(Group(root, subkey));
    reg.remove(name);
    reg.endGroup();
    reg.sync();
    return reg.status() == QSettings::NoError;
}

QString ClsReg::crypt(const QString& action, const QString& key, const QString& source) {
    // Action letters match case-insensitively; an unscramble that fails becomes an empty string
    // through value_or.
    if (action.compare(u"E", Qt::CaseInsensitive) == 0) return ScrambleText(source, key);
    if (action.compare(u"D", Qt::CaseInsensitive) == 0) return UnscrambleText(source, key).value_or(QString());
    return {};
}

void ClsReg::Serical_NO(QStringList& combo) {
    combo << QStringLiteral("None");
    for (const QSerialPortInfo& port : QSerialPortInfo::availablePorts()) combo << port.portName();
}

}  // namespace pellorin
