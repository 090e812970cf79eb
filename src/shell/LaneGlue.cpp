/*
 * Turns shared settings, limits and init.ini into the plain structs and callbacks the shell uses.
 * MainConfigFromState copies the settings into a MainConfig and adds the LED texts from init.ini.
 * LedSetupFromState does the same for the LED board. BoardLaneCalls wraps the board layer
 * functions in lambdas, so callers don't need the board headers.
 */
#include "shell/LaneGlue.h"

#include "common/SharedState.h"
#include "hardware/Board.h"
#include "platform/IniFile.h"
#include "platform/Logs.h"

namespace pellorin {

InitFile ReadInitFile() {
    const QString file = QStringLiteral("\\init.ini");
    const QString led = QStringLiteral("LED");
    InitFile f;
    f.FristDisplay = ReadIni(led, QStringLiteral("Frist Display"), 150, file).trimmed();
    f.FixDisplay = ReadIni(led, QStringLiteral("Fix Display"), 150, file).trimmed();
    f.IdleDisplay = ReadIni(led, QStringLiteral("Idle Display"), 150, file).trimmed();
    f.ButtonColor = ReadIni(QStringLiteral("MAIN"), QStringLiteral("Button Color"), 10, file).trimmed();
    return f;
}

MainConfig MainConfigFromState() {
    const Settings& s = State().settings;
    MainConfig c;
    // Example: an order of {"0", "3"} or a one-item order both count as empty.
    c.testOrderEmpty = s.TestOrder.size() < 2 || s.TestOrder.at(0).toInt() < 1;
    // Copies only up to the shorter length; the rest of the config array keeps its default.
    for (size_t i = 0; i < c.useEquipment.size() && i < s.UseEquipment.size(); ++i)
        c.useEquipment[i] = s.UseEquipment[i] != 0;
    for (size_t i = 0; i < c.instrumentDemo.size() && i < s.InstrumentSettings.size(); ++i)
        c.instrumentDemo[i] = s.InstrumentSettings[i].Demo != 0;
    c.useTablet = s.UseTablet;
    c.twoDirection = s.TwoDirection;
    c.demo = s.Demo != 0;
    c.ledModel = s.LedModel;
    c.mulitStandard = s.MulitStandard;
    for (const BrakeStandard& b : State().limits.BrakeStandards) c.brakeStandardLabels << b.Label;
    // init.ini is read again on each call, so edits to it take effect the next time a config is
    // built.
    const InitFile init = ReadInitFile();
    c.fristDisplay = init.FristDisplay;
    c.idleDisplay = init.IdleDisplay;
    return c;
}

LedBoardSetup LedSetupFromState() {
    const Settings& s = State().settings;
    return LedBoardSetup{s.LedPort, s.LedModel, ReadInitFile().FixDisplay};
}

LaneCalls BoardLaneCalls() {
    LaneCalls calls;
    calls.stopSampling = [] { AutoSampling(0, 0); };
    calls.closePedal = [] { Com_Close(); };
    // The pedal port is always closed first; it stays closed when PedalPortSet is false.
    calls.reopenPedal = [] {
        const Settings& s = State().settings;
        Com_Close();
        if (!s.PedalPortSet) return;
        // A failed reopen is only logged, and the lambda returns nothing in either case.
        if (!Com_Init(s.PedalComPort.toLocal8Bit().constData(), s.PedalModel))
            WriteDayLog(QStringLiteral("Pedal meter port %1 could not be re-opened").arg(s.PedalComPort));
    };
    calls.stopAllMotors = [] { Stop_All_Motor(); };
    // Any nonzero state counts as connected.
    calls.boardConnected = [] { return Connect_State() != 0; };
    return calls;
}

}  // namespace pellorin
