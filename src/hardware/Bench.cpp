/*
 * Each call picks the two-direction device when the setting is on and a device exists, else the
 * lane's own channels through the board's free functions. Roles map to channels only on the lane
 * path; the device takes the role number itself.
 */
#include "hardware/Bench.h"

#include "common/SharedState.h"
#include "hardware/Board.h"
#include "hardware/Channels.h"
#include "hardware/TwoDirection.h"

namespace pellorin {

namespace {
// Null when the setting is off or no device is there.
Cls_TwoDirection* TwoDir() { return State().settings.TwoDirection ? TwoDirectionDevice() : nullptr; }

// Roles without a channel here give -1, so Start_Motor and Stop_Motor do nothing for them.
int RoleChannel(int role) {
    const ChannelMap& c = State().channels;
    switch (role) {
    case 0: return c.LeftBrakeMotorCH;
    case 1: return c.RightBrakeMotorCH;
    case 2: return c.BrakeMotorDeltaCH;
    case 4: return c.LeftRollerReverseCH;
    case 5: return c.RightRollerReverseCH;
    default: return -1;
    }
}
}  // namespace

void StartMotorRole(int16_t role) {
    if (Cls_TwoDirection* dev = TwoDir()) {
        // The reverse output goes on before the brake motor itself.
        if (dev->drivingDirection() == 1 && (role == 0 || role == 1)) dev->StartMotor(3);
        dev->StartMotor(role);
        return;
    }
    Start_Motor(RoleChannel(role));
}

void StopMotorRole(int16_t role) {
    if (Cls_TwoDirection* dev = TwoDir()) {
        dev->StopMotor(role);
        // The motor-reverse output started with roles 0 and 1 goes off with the last of them;
        // the test procedures never stop role 3 themselves.
        if (dev->drivingDirection() == 1 && (role == 0 || role == 1)) {
            const auto& c = dev->channels(1);
            // Read after this role was stopped, so role 3 goes off only when both motors read off.
            if (!ReadDO(c.LeftMotorCH) && !ReadDO(c.RightMotorCH)) dev->StopMotor(3);
        }
        return;
    }
    Stop_Motor(RoleChannel(role));
}

// Both paths write the raw sample into raw.
int32_t BenchLeftBrake(int32_t& raw) {
    if (Cls_TwoDirection* dev = TwoDir()) return dev->Left_Brake(raw);
    return ReadLeftBrakeForce(raw);
}

int32_t BenchRightBrake(int32_t& raw) {
    if (Cls_TwoDirection* dev = TwoDir()) return dev->Right_Brake(raw);
    return ReadRightBrakeForce(raw);
}

int32_t BenchLeftLoad(int32_t& raw) {
    if (Cls_TwoDirection* dev = TwoDir()) return dev->LeftLoad(raw);
    return ReadLeftWeight(raw);
}

int32_t BenchRightLoad(int32_t& raw) {
    if (Cls_TwoDirection* dev = TwoDir()) return dev->RightLoad(raw);
    return ReadRightWeight(raw);
}

float BenchSideslip(int32_t& raw) {
    if (Cls_TwoDirection* dev = TwoDir()) return dev->Sideslip(raw);
    return ReadSideslip(raw);
}

int32_t BenchPedalForce() {
    if (Cls_TwoDirection* dev = TwoDir()) return dev->PedalForce();
    return ReadPedalForce();
}

// Left (roller 1) is updated before right (roller 2); restart resets both.
std::pair<bool, bool> PositionInputsSteady(bool restart) {
    const double left = PositionInputSteadyTime(restart, 1);
    const double right = PositionInputSteadyTime(restart, 2);
    // The limit is exclusive: exactly 500 ms is not steady.
    return {left > kRollerSteadyMs, right > kRollerSteadyMs};
}

}  // namespace pellorin
