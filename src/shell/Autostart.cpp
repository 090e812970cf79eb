/*
 * Keeps the session autostart entry in step with the boot setting. AutostartFile builds the path
 * under XDG_CONFIG_HOME or ~/.config. AutostartEntry builds the desktop entry text with the
 * executable path escaped for an Exec key. ApplyAutostart either removes the file or writes it
 * through QSaveFile, so a failed write leaves any earlier entry untouched.
 */
#include "shell/Autostart.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include "platform/Logs.h"

namespace pellorin {

QString AutostartFile() {
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty()) base = QDir::homePath() + QStringLiteral("/.config");
    // Example: with XDG_CONFIG_HOME unset and home /home/lane, this gives
    // /home/lane/.config/autostart/Mirdale.desktop.
    return base + QStringLiteral("/autostart/Mirdale.desktop");
}

QString AutostartEntry(const QString& executable) {
    // Inside double quotes the characters " ` $ \ take a backslash; a reserved "%" doubles.
    QString quoted;
    for (const QChar c : executable) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        // Percent signs are doubled so they aren't read as Exec field codes.
        if (c == QLatin1Char('%')) quoted += QLatin1Char('%');
        quoted += c;
    }
    // The key file's own escape turns every backslash into two.
    quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    return QStringLiteral(
               "[Desktop Entry]\n"
               "Type=Application\n"
               "Name=Mirdale\n"
               "Comment=Inspection lane control program\n"
               "Exec=\"%1\"\n"
               "Terminal=false\n"
               "X-GNOME-Autostart-enabled=true\n")
        .arg(quoted);
}

bool ApplyAutostart(bool boot, const QString& executable) {
    const QString file = AutostartFile();
    if (!boot) {
        // A missing entry counts as already removed and returns true.
        if (QFile::exists(file) && !QFile::remove(file)) {
            WriteAppLog(QStringLiteral("Autostart entry %1 could not be removed").arg(file));
            return false;
        }
        return true;
    }
    // The mkpath result is ignored; a folder that can't be made shows up as a failed open below.
    QDir().mkpath(QFileInfo(file).path());
    QSaveFile f(file);
    // Nothing replaces the target unless open, write and commit all succeed, and any one failure
    // is logged.
    if (!f.open(QIODevice::WriteOnly) || f.write(AutostartEntry(executable).toUtf8()) < 0 || !f.commit()) {
        WriteAppLog(QStringLiteral("Autostart entry %1 could not be written").arg(file));
        return false;
    }
    return true;
}

}  // namespace pellorin
