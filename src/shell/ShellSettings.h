#pragma once
// Settings of the shell that the lane's settings pages do not edit: the tablet link, the
// auxiliary (ASA) serial port and the service program. Read from their own sections at the end
// of \setup\setup.ini; every default is the safe one (no tablet can pair, no port is opened).
#include <QString>

namespace pellorin {

struct ShellSettings {
    // [TABLETLINK]
    int TabletPort = 0;               // "Port": TCP port of the tablet server, 0 = no server
    QString TabletListenAddress;      // "Listen Address": "" = every interface
    QString TabletPairingKey;         // "Pairing Key": salted hash of the pairing secret, "" = none
    int TabletMode = 0;               // "Mode": 0 lane screen only, 1 per-station tablet screens
    QString TabletLanguageFile;       // "Language File": the texts sent to a tablet once paired

    // [AUXPORT]
    QString AsaPort = QStringLiteral("None");          // "Port": "None" = no stop device
    QString AsaLine = QStringLiteral("9600,n,8,1");    // "Settings"

    // [SERVICEPROGRAM]
    QString TwoDirectionServiceCommand;  // "Two Direction Command": outside service program
    QString ServiceSocketName;           // "Socket Name": local socket of the service program
};

// Reads the sections from \setup\setup.ini; a missing or bad key keeps its default (logged).
ShellSettings LoadShellSettings();

// The loaded settings (LoadShellSettings at start-up fills them; tests set them directly).
ShellSettings& TheShellSettings();

}  // namespace pellorin
