#pragma once
// Values the start-up and the main screen keep for the rest of the program.
#include <QString>
#include <QStringList>

namespace pellorin {

struct ShellState {
    // Rights of the user who logged in last, per function.
    bool SetupRight = false;
    bool ServiceRight = false;
    bool DatabaseRight = false;
    // Registry "DBLoginFlag": the database function asks for a login first.
    bool DbLoginRequired = false;
    // The start-up list of serial ports ("COMn" names whose device exists).
    QStringList SerialPorts;
    // The lane equipment's serial number (registry "SerialNo", unscrambled), "" when none.
    QString EquipmentSerialNo;
    // The lines of the exhaust-gas and sound-level demo files, 1-based (element 0 empty),
    // filled by the main screen's activation for the demo simulators.
    QStringList DemoExhaustLines;
    QStringList DemoSoundLines;
};

ShellState& Shell();
void ResetShellState();

}  // namespace pellorin
