#pragma once
// The test screen's view of the bench: roller outputs by role and the bench readings, from the
// two-direction bench when the lane has one ([DEPARTMENT] "Two Direction"), else from the
// lane's own channels. The test screen's members of the same names forward here.
#include <cstdint>
#include <utility>

namespace pellorin {

// Roles: 0 left brake motor, 1 right brake motor, 2 motor delta (wheel protection), 4 left
// roller reverse, 5 right roller reverse; other roles do nothing. On a two-direction lane
// driving in reverse, roles 0 and 1 first start the motor-reverse output (role 3), and stopping
// the last of them stops it too.
void StartMotorRole(int16_t role);
void StopMotorRole(int16_t role);

int32_t BenchLeftBrake(int32_t& raw);
int32_t BenchRightBrake(int32_t& raw);
int32_t BenchLeftLoad(int32_t& raw);
int32_t BenchRightLoad(int32_t& raw);
float BenchSideslip(int32_t& raw);
int32_t BenchPedalForce();

// Per brake roller: true when its pulse input has not changed for more than 500 ms (the roller
// stands). restart first sets both change times to now.
std::pair<bool, bool> PositionInputsSteady(bool restart);
inline constexpr double kRollerSteadyMs = 500;

}  // namespace pellorin
