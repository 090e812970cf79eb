/*
 * Runs the start-up hardware check against the board and collects fault codes, showing and logging
 * each one through Report as it is found. The order is fixed: the connection first, where a
 * missing board ends the check, then one sample of each wired analog sensor. Every wired output is
 * then read back after all motors are switched off. Last, the roller pulse and roller-stop inputs
 * are watched while idle. Channels set below 0 are passed over in every check after the
 * connection.
 */
#include "hardware/SelfCheck.h"

#include <QString>
#include <array>

#include "common/Messages.h"
#include "common/SharedState.h"
#include "common/Waits.h"
#include "hardware/Board.h"
#include "platform/Logs.h"

namespace pellorin {

namespace {
void Report(std::vector<int>& found, int code, const QString& text) {
    found.push_back(code);
    // The code is padded to three digits: 11 becomes "Error code 011".
    const QString title = QStringLiteral("Error code %1").arg(code, 3, 10, QLatin1Char('0'));
    WriteDayLog(title + ": " + text);
    ShowMessage(text, MbCritical, title);
}
}  // namespace

std::vector<int> Self_Check() {
    std::vector<int> found;
    // Any nonzero value cancels; the empty result then means nothing was checked.
    if (State().settings.CancelSelfCheck != 0) return found;
    if (!Connect_State()) {
        Report(found, 10, QStringLiteral("The acquisition board is not connected."));
        return found;
    }
    const ChannelMap& c = State().channels;
    // Array order sets the codes: entry i reports code 11 + i, so it must match the header's
    // 011..023 list.
    const std::array<std::pair<int, const char*>, 13> sensors = {{
        {c.LeftBrakeCH, "left brake"}, {c.RightBrakeCH, "right brake"},
        {c.LeftRearBrakeCH, "left rear brake"}, {c.RightRearBrakeCH, "right rear brake"},
        {c.MotorcycleBrakeCH, "two-wheeler brake"}, {c.PedalForceCH, "pedal force"},
        {c.LeftWeightCH, "left load"}, {c.RightWeightCH, "right load"},
        {c.LeftRearWeightCH, "left rear load"}, {c.RightRearWeightCH, "right rear load"},
        {c.MotorcycleWeightCH, "two-wheeler load"}, {c.SideslipCH, "sideslip"},
        {c.TricycleSideslipCH, "second sideslip"},
    }};
    for (size_t i = 0; i < sensors.size(); ++i) {
        if (sensors[i].first < 0) continue;
        const int raw = Sampling_(sensors[i].first);
        // Both limits count as faults: raw 5 or 4090 is reported, 6..4089 passes. The channel is
        // shown 1-based.
        if (raw <= kSelfCheckLowRaw || raw >= kSelfCheckHighRaw)
            Report(found, 11 + int(i),
                   QStringLiteral("The %1 sensor (channel %2) reads %3: check the sensor and its cable.")
                       .arg(QString::fromLatin1(sensors[i].second))
                       .arg(sensors[i].first + 1)
                       .arg(raw));
    }

    // All motors go off first so that any output still read on afterwards counts as stuck; every
    // stuck one goes into a single code 24 message.
    Stop_All_Motor();
    const int outputs[] = {c.LeftBrakeMotorCH, c.RightBrakeMotorCH, c.BrakeMotorDeltaCH, c.LeftRollerReverseCH,
                           c.RightRollerReverseCH, c.LiftUpCH, c.LiftDownCH, c.LeftSuspensionMotorCH,
                           c.RightSuspensionMotorCH, c.SpeedLiftUpCH, c.SpeedLiftDownCH, c.IndiaMTFMotorCH,
                           c.IndiaMTFStartCH, c.BrakeClampCH, c.BrakeReleaseCH, c.BrakeClampFrontCH,
                           c.BrakeReleaseFrontCH, c.SpeedMotorCH};
    QStringList stuck;
    for (int ch : outputs)
        if (ch >= 0 && ReadDO(ch)) stuck << QString::number(ch + 1);
    if (!stuck.isEmpty())
        Report(found, 24, QStringLiteral("Output %1 stays on after all outputs were switched off.")
                              .arg(stuck.join(", ")));

    const int left0 = IO_Input(c.LeftRollerPulseCH), right0 = IO_Input(c.RightRollerPulseCH);
    bool pulses = false;
    // Polls every 10 ms for up to kSelfCheckWatchMs and stops at the first level change on either
    // roller.
    for (int t = 0; t < kSelfCheckWatchMs && !pulses; t += 10) {
        Delay(10);
        pulses = (c.LeftRollerPulseCH >= 0 && IO_Input(c.LeftRollerPulseCH) != left0) ||
                 (c.RightRollerPulseCH >= 0 && IO_Input(c.RightRollerPulseCH) != right0);
    }
    if (pulses)
        Report(found, 25, QStringLiteral("A brake roller sends pulses while no motor runs: check the pulse sensors."));
    if (c.RollerStopInCH >= 0 && IO_Input(c.RollerStopInCH))
        Report(found, 26, QStringLiteral("The roller-stop input reports turning rollers while no motor runs."));
    return found;
}

}  // namespace pellorin
