/*
 * Builds the table of channel file lines. Each entry pairs a ChannelMap member's name, turned into
 * text by the macro, with a pointer to that member, so the names in the source form always match
 * the member names.
 */
#include "common/ChannelMap.h"

namespace pellorin {

// #m turns the member name into the string literal used as the line's name.
#define PELLORIN_LINE(m) ChannelFileLine{#m, &ChannelMap::m}
// The position of each entry is its line in the file; swapping two entries changes which file line
// fills which member and which name the source form expects.
const std::array<ChannelFileLine, kChannelFileLines> kChannelFileLayout{{
    PELLORIN_LINE(LeftBrakeCH),        PELLORIN_LINE(RightBrakeCH),
    PELLORIN_LINE(LeftRearBrakeCH),    PELLORIN_LINE(RightRearBrakeCH),
    PELLORIN_LINE(LeftWeightCH),       PELLORIN_LINE(RightWeightCH),
    PELLORIN_LINE(LeftRearWeightCH),   PELLORIN_LINE(RightRearWeightCH),
    PELLORIN_LINE(MotorcycleBrakeCH),  PELLORIN_LINE(MotorcycleWeightCH),
    PELLORIN_LINE(SideslipCH),         PELLORIN_LINE(PedalForceCH),
    PELLORIN_LINE(LeftWheelInCH),      PELLORIN_LINE(RightWheelInCH),
    PELLORIN_LINE(LeftRollerPulseCH),  PELLORIN_LINE(RightRollerPulseCH),
    PELLORIN_LINE(RollerStopInCH),     PELLORIN_LINE(RemoteControlCH),
    PELLORIN_LINE(SpeedSignalCH),      PELLORIN_LINE(SpeedCH),
    PELLORIN_LINE(LeftBrakeMotorCH),   PELLORIN_LINE(RightBrakeMotorCH),
    PELLORIN_LINE(BrakeMotorDeltaCH),  PELLORIN_LINE(LeftRollerReverseCH),
    PELLORIN_LINE(RightRollerReverseCH), PELLORIN_LINE(LiftUpCH),
    PELLORIN_LINE(LiftDownCH),         PELLORIN_LINE(LeftSuspensionMotorCH),
    PELLORIN_LINE(RightSuspensionMotorCH), PELLORIN_LINE(SpeedLiftUpCH),
    PELLORIN_LINE(SpeedLiftDownCH),    PELLORIN_LINE(IndiaMTFMotorCH),
    PELLORIN_LINE(ScanStopCH),         PELLORIN_LINE(IndiaMTFStartCH),
}};
#undef PELLORIN_LINE

}  // namespace pellorin
