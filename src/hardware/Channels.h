#pragma once
// The lane's channel readers: raw board samples, less the channel's zero, through the sensor's
// calibration table. No board failure reaches the caller: whatever a reader returns is used.
// Channel numbers come from State().channels, tables from State().calibration, switches from
// State().settings.
#include <QString>
#include <cstdint>
#include <utility>

#include "common/Calibration.h"

namespace pellorin {

// The raw AD value of each sensor at no load, subtracted by the readers. Written by the zeroing,
// the service screen's zero button and the start screen's plate zeroing.
struct ChannelZeros {
    int32_t ZeroLeftBrake = 0, ZeroRightBrake = 0, ZeroLeftRearBrake = 0, ZeroRightRearBrake = 0;
    int32_t ZeroMotorcycleBrake = 0, ZeroPedal = 0;
    int32_t ZeroLeftWeight = 0, ZeroRightWeight = 0, ZeroLeftRearWeight = 0, ZeroRightRearWeight = 0;
    int32_t ZeroMotorcycleWeight = 0, ZeroSideslip = 0, ZeroTricycleSideslip = 0;
};
ChannelZeros& Zeros();
// Zeros, speed record and input timers back to their start values (tests).
void ResetHardwareState();

// (raw - zero) x f. f is point 1's factor, moved toward point 2's in proportion while raw lies
// at or above point 1's raw value and below point 2's, the table has two points or more and
// point 2's raw value is below 4095. asFloat false rounds to a whole number (halves to even).
float ApplyCalibration(const CalibrationTable& table, int32_t zero, int32_t raw, bool asFloat);

// Brake forces: 8 samples averaged (1 with NetVer) into raw, calibrated, x the sensor's scale,
// rounded, never below 0. Passing a zero value as raw makes the present reading that zero.
int32_t ReadLeftBrakeForce(int32_t& raw);
int32_t ReadRightBrakeForce(int32_t& raw);
int32_t ReadLeftRearBrakeForce(int32_t& raw);
int32_t ReadRightRearBrakeForce(int32_t& raw);
// The two-wheeler's brake (its own table and zero, the first scale factor).
int32_t ReadMotorcycleBrakeForce(int32_t& raw);
// Left and right brake forces in one pass.
void ReadBrakePair(int32_t& left, int32_t& right);
// The four plate brake forces: 5 samples each, own table and zero, no scale, rounded, >= 0.
void ReadFourBrakes(int32_t& frontLeft, int32_t& frontRight, int32_t& rearLeft, int32_t& rearRight);
// The peak the board held since its sampling was last started, calibrated and scaled, >= 0,
// written to the day log. which != 0: the left brake; 0: the two-wheeler brake.
int32_t GetLeftMaxBrake(int which);
int32_t GetRightMaxBrake();

// Wheel loads: 8 samples averaged (NetVer: the middle of 3 samples 10 ms apart), calibrated,
// >= 0; the raw value goes back through raw. The second argument has no effect.
int32_t ReadLeftWeight(int32_t& raw, int32_t unused = 0);
int32_t ReadRightWeight(int32_t& raw, int32_t unused = 0);
// The plain mean of count samples (0 counts as 1).
int32_t ReadLeftWeightMean(int32_t& raw, int32_t count);
int32_t ReadRightWeightMean(int32_t& raw, int32_t count);
// The rear load cells and the two-wheeler scale: plain mean of 8 samples, own zero and table.
int32_t ReadLeftRearWeight(int32_t& raw);
int32_t ReadRightRearWeight(int32_t& raw);
int32_t ReadMotorcycleWeight(int32_t& raw);

// The pedal force: the serial pedal meter when one is configured and fitted, else the pedal
// channel; whole number, >= 0.
int32_t ReadPedalForce();
// Sideslip in m/km, signed, not clamped: one sample, zero, table, x [SIDESLIP] "Scale".
float ReadSideslip(int32_t& raw);
// The second sideslip channel ("Tricycles slip CH"): its own table and zero, no scale.
float ReadTricycleSideslip(int32_t& raw);

// Up to 5 rounds of 8 samples per sensor; a round is steady when no average moved more than
// kZeroBand from the round before. The last averages become the zeros. Skipped (false) when
// NetVer is set and the board is not connected; false as well when no round was steady.
bool ZeroAllChannels();
inline constexpr int32_t kZeroBand = 6;
inline constexpr int kZeroRounds = 5;

// Milliseconds since the rotation-pulse input of roller which (1 left, 2 right) last changed
// level, as seen by the calls; reset restarts the roller's timing at the present time.
double PositionInputSteadyTime(bool reset, int which);

// Speed of the speedometer rollers.
struct SpeedDistance {
    float speed = 0;      // km/h
    double distance = 0;  // m
    double time = 0;      // s
};
// NetVer and connected: the board's own speed; else level changes of SpeedCH counted for at
// least 500 ms: changes / 2 x SpeedFB / ms x 3.6, rounded to 0.1 km/h.
float ReadRollerSpeed();
// The same count; adds the distance and time to the running record and returns a copy of it.
SpeedDistance ReadRollerSpeedDistance();
void ResetSpeedDistance();
// The board's speed of a channel as km/h "0.00"; "0" below 1 km/h.
QString GetBoardSpeed(int32_t channel);
inline constexpr int kSpeedCountMs = 500;

// Stops the board's sampling and starts it again: the first board, or both when it reports a
// second one; then 200 ms.
void RestartAutoSampling(bool firstOnly);
// Off channel off, on channel on, 500 ms, on channel off.
void PulseOutput(int32_t onChannel, int32_t offChannel);
// Opens the motorcycle-line and wheel-deflection clamps the settings enable: clamp outputs
// off, release outputs pulsed for 250 ms.
void ReleaseClamps();
// Lets the serial pedal meter go.
void ReleasePedalMeter();

}  // namespace pellorin
