/*
 * Reads the tablet link, auxiliary port and service program keys from the setup file into a
 * ShellSettings value, and keeps one process-wide ShellSettings that callers fill by assigning
 * LoadShellSettings' result. A text value falls back to its default when it is blank after
 * trimming. A number also falls back, with a day-log line, when it does not parse or lies outside
 * its range.
 */
#include "shell/ShellSettings.h"

#include "platform/IniFile.h"
#include "platform/Logs.h"


namespace pellorin {

namespace {
const QString kSetupFile = QStringLiteral("\\setup\\setup.ini");

// Whitespace is trimmed first, so a key holding only spaces gives the fallback just as a missing
// key does.
QString Text(const QString& section, const QString& key, const QString& fallback) {
    const QString v = ReadIni(section, key, 255, kSetupFile).trimmed();
    return v.isEmpty() ? fallback : v;
}

int Number(const QString& section, const QString& key, int fallback, int lo, int hi) {
    const QString raw = ReadIni(section, key, 10, kSetupFile).trimmed();
    if (raw.isEmpty()) return fallback;
    bool ok = false;
    const int v = raw.toInt(&ok);
    // Example: Port = "70000" parses but exceeds 65535, so the line is logged and 0 is kept; "abc"
    // fails toInt and is handled the same way.
    if (!ok || v < lo || v > hi) {
        WriteDayLog(QStringLiteral("[%1] \"%2\" = \"%3\" is not a number in %4..%5, %6 kept")
                        .arg(section, key, raw).arg(lo).arg(hi).arg(fallback));
        return fallback;
    }
    return v;
}
}  // namespace

ShellSettings LoadShellSettings() {
    ShellSettings s;
    const QString tl = QStringLiteral("TABLETLINK");
    s.TabletPort = Number(tl, QStringLiteral("Port"), 0, 0, 65535);
    s.TabletListenAddress = Text(tl, QStringLiteral("Listen Address"), QString());
    s.TabletPairingKey = Text(tl, QStringLiteral("Pairing Key"), QString());
    s.TabletMode = Number(tl, QStringLiteral("Mode"), 0, 0, 1);
    s.TabletLanguageFile =
        Text(tl, QStringLiteral("Language File"), QStringLiteral("\\Setup\\TabletLanguage.db"));

    const QString aux = QStringLiteral("AUXPORT");
    s.AsaPort = Text(aux, QStringLiteral("Port"), QStringLiteral("None"));
    s.AsaLine = Text(aux, QStringLiteral("Settings"), QStringLiteral("9600,n,8,1"));

    const QString svc = QStringLiteral("SERVICEPROGRAM");
    s.TwoDirectionServiceCommand = Text(svc, QStringLiteral("Two Direction Command"), QString());
    s.ServiceSocketName = Text(svc, QStringLiteral("Socket Name"), QStringLiteral("pellorin-service"));
    return s;
}

// Built with the struct's defaults on first use, not loaded; it holds the file's values only after
// LoadShellSettings' result is assigned to it, as the tablet link step does.
ShellSettings& TheShellSettings() {
    static ShellSettings settings;
    return settings;
}

}  // namespace pellorin
