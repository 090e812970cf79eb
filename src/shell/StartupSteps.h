#pragma once
// The lane's start-up steps, in order: start-up log, screen-resolution folder, log folder,
// tablet link, serial-port list, required files, settings, texts and pictures, first-run
// wizard (when the registry asks for it; the sequence then runs again), channel map and
// calibration, zeroing and sampling, self-check, demo data, database and browser columns,
// autostart entry, serial number and next calibration date. The main screen follows.
#include <QSize>
#include <QString>
#include <functional>

#include "shell/StartupSequence.h"

namespace pellorin {

class TabletLink;

struct StartupContext {
    TabletLink* tablet = nullptr;  // started by its step when [DEPARTMENT] "Tablet" is set
    QString executable;            // for the autostart entry
    QSize screenSize{1440, 900};
    // Shows the first-run wizard; true when it finished and cleared the registry flag.
    std::function<bool()> firstRunWizard;
};

void AddLaneSteps(StartupSequence& sequence, StartupContext& context);

// Demo mode: the simulated lane as the board and the pedal meter.
void InstallDemoLane();
// Takes the demo lane out again (the board is then the unconnected one).
void DropDemoLane();
// EquipmentSerialNo from the registry ("" when none is stored).
QString ReadEquipmentSerialNo();
// CurrentVehicle.NextCalibration from the registry's CalibrationDate: "yyyy-mm-dd", or "Error"
// when the stored value is not a date.
void ReadCalibrationDate();

}  // namespace pellorin
