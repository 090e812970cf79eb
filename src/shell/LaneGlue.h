#pragma once
// What the shell reads of the shared state and the program folder, in one place: the main
// screen's settings view, the LED board's set-up, init.ini, and the board calls of the exit
// sequence and the board check.
#include <QString>

#include "shell/LedBoard.h"
#include "shell/MainScreen.h"

namespace pellorin {

// \init.ini [LED] (read only).
struct InitFile {
    QString FristDisplay;  // "Frist Display": the LED start text, also sent to the tablets
    QString FixDisplay;    // "Fix Display": the fixed text of model 64 boards
    QString IdleDisplay;   // "Idle Display": shown when the program ends
    QString ButtonColor;   // [MAIN] "Button Color": menu tile colour, "#rrggbb" ("" = standard)
};
InitFile ReadInitFile();

MainConfig MainConfigFromState();
LedBoardSetup LedSetupFromState();
// The board layer's calls (AutoSampling, Com_Close, Com_Init, Stop_All_Motor, Connect_State).
LaneCalls BoardLaneCalls();

}  // namespace pellorin
