#pragma once
// The acquisition board's channel numbers: from the channel file \setup\CH and from the channel
// keys of \setup\setup.ini. Both hold 1-based numbers; memory holds them minus 1 (0-based), so
// a 0 in a file becomes -1: not wired.
//
// The channel file, once unscrambled, is plain text with one whole number per line (CR LF or
// LF), in this order (line 33 is ScanStopCH):
//    1 LeftBrakeCH          analog   left roller brake force
//    2 RightBrakeCH         analog   right roller brake force
//    3 LeftRearBrakeCH      analog   left rear (plate) brake force
//    4 RightRearBrakeCH     analog   right rear (plate) brake force
//    5 LeftWeightCH         analog   left wheel load
//    6 RightWeightCH        analog   right wheel load
//    7 LeftRearWeightCH     analog   left rear (plate) load
//    8 RightRearWeightCH    analog   right rear (plate) load
//    9 MotorcycleBrakeCH    analog   two-wheeler brake force
//   10 MotorcycleWeightCH   analog   two-wheeler load
//   11 SideslipCH           analog   sideslip plate travel
//   12 PedalForceCH         analog   pedal force
//   13 LeftWheelInCH        input    wheel in position, left brake roller
//   14 RightWheelInCH       input    wheel in position, right brake roller
//   15 LeftRollerPulseCH    input    rotation pulses, left brake roller
//   16 RightRollerPulseCH   input    rotation pulses, right brake roller
//   17 RollerStopInCH       input    0 when the rollers have stopped
//   18 RemoteControlCH      input    remote control / start push-button
//   19 SpeedSignalCH        input    take-reading push-button of the speed test
//   20 SpeedCH              input    speed pulses of the speedometer roller
//   21 LeftBrakeMotorCH     output   left brake roller motor
//   22 RightBrakeMotorCH    output   right brake roller motor
//   23 BrakeMotorDeltaCH    output   wheel protection ([BRAKE] "Wheel protect function")
//   24 LeftRollerReverseCH  output   left roller in reverse
//   25 RightRollerReverseCH output   right roller in reverse
//   26 LiftUpCH             output   brake bench lift up
//   27 LiftDownCH           output   brake bench lift down
//   28 LeftSuspensionMotorCH  output left suspension plate motor
//   29 RightSuspensionMotorCH output right suspension plate motor
//   30 SpeedLiftUpCH        output   speed bench lift up
//   31 SpeedLiftDownCH      output   speed bench lift down
//   32 IndiaMTFMotorCH      output   two-wheeler roller motor
//   33 ScanStopCH           input    0 when a brake measurement with "Scan Roller" 2 is to stop
//   34 IndiaMTFStartCH      output   two-wheeler roller start
#include <array>
#include <cstdint>

namespace pellorin {

struct ChannelMap {
    // From the channel file (order above).
    int LeftBrakeCH = -1, RightBrakeCH = -1, LeftRearBrakeCH = -1, RightRearBrakeCH = -1;
    int LeftWeightCH = -1, RightWeightCH = -1, LeftRearWeightCH = -1, RightRearWeightCH = -1;
    int MotorcycleBrakeCH = -1, MotorcycleWeightCH = -1, SideslipCH = -1, PedalForceCH = -1;
    int LeftWheelInCH = -1, RightWheelInCH = -1, LeftRollerPulseCH = -1, RightRollerPulseCH = -1;
    int RollerStopInCH = -1, RemoteControlCH = -1, SpeedSignalCH = -1, SpeedCH = -1;
    int LeftBrakeMotorCH = -1, RightBrakeMotorCH = -1, BrakeMotorDeltaCH = -1;
    int LeftRollerReverseCH = -1, RightRollerReverseCH = -1, LiftUpCH = -1, LiftDownCH = -1;
    int LeftSuspensionMotorCH = -1, RightSuspensionMotorCH = -1;
    int SpeedLiftUpCH = -1, SpeedLiftDownCH = -1;
    int IndiaMTFMotorCH = -1, ScanStopCH = -1, IndiaMTFStartCH = -1;

    // From setup.ini keys, each kept minus 1.
    int BrakeClampCH = -1, BrakeReleaseCH = -1;            // [BRAKE] "clamp", "release"
    int BrakeClampFrontCH = -1, BrakeReleaseFrontCH = -1;  // [BRAKE] "clampFront", "releaseFront"
    int IndiaMTFPressDownCH = -1;                          // [DEPARTMENT] "India MT FPressDownCH"
    int SideslipStartChannel1 = -1, SideslipStartChannel2 = -1;  // [SIDESLIP] digital inputs
    int SideslipStopChannel1 = -1, SideslipStopChannel2 = -1;    //   "Start/Stop Channel1/2"
    int SideslipStopChannel3 = -1, SideslipStopChannel4 = -1;    // analog "Stop Channel3/4"
    int SideslipTwoBoardResetCh = -1;                      // [SIDESLIP] "Two Board ResetCH"
    int TricycleSideslipCH = -1;                           // [SIDESLIP] "Tricycles slip CH"
    int WheelDeflectionClampCh = -1, WheelDeflectionReleaseCh = -1;  // [wheelDeflection]
    int WheelDeflectionResetAirCylinderCh = -1;            //   "clampCH", "releaseCH", "Reset Air CylinderCH"
    int MotorcycleLineFrontClampCh = -1, MotorcycleLineFrontReleaseCh = -1;  // [MotorcycleLine]
    int MotorcycleLineRearClampCh = -1, MotorcycleLineRearReleaseCh = -1;
    int MotorcycleLineRollerLockCh = -1, MotorcycleLineRollerUnlockCh = -1;
    int AirDownCH = -1, AirLiftCH = -1;                    // [SPEEDOMETER] "Air downCH", "Air liftCH"
    int SpeedCH2 = -1, SpeedMotorCH = -1;                  // [SPEEDOMETER] "Speed CH2", "Speed MotorCH"
    int SoundPositionCh = -1;                              // [SOUND] "PositionCH"
    // By item number: "IO Trigger channel" (5, 6, 7) and "IO Stop channel" (5, 6); no setting
    // fills smoke's stop channel.
    std::array<int, 14> InstrumentIoTriggerChannel{};
    std::array<int, 14> InstrumentIoStopChannel{};
};

// The lines of the channel file, in file order, as member pointers with their names.
struct ChannelFileLine {
    const char* name;
    int ChannelMap::*member;
};
inline constexpr int kChannelFileLines = 34;
extern const std::array<ChannelFileLine, kChannelFileLines> kChannelFileLayout;

}  // namespace pellorin
