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
    // All five demo data files exist.
    bool DemoFilesPresent = false;
};

ShellState& Shell();
void ResetShellState();

}  // namespace pellorin
