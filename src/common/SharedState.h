#pragma once
// The lane program's shared state: settings, channel map, calibration, limits, texts, the current
// vehicle and its results, and the test flags. One instance, reached through State(); only the
// user-interface thread touches it. Tests reset it per case with ResetSharedState().
#include "common/Calibration.h"
#include "common/ChannelMap.h"
#include "common/LanguageTexts.h"
#include "common/Settings.h"
#include "results/records/Limits.h"
#include "results/records/Records.h"

namespace pellorin {

struct SharedState {
    Settings settings;
    ChannelMap channels;
    Calibration calibration;
    LanguageTexts texts;
    Limits limits;
    ResultState results;  // CurrentVehicle, CurrentResults, flags, instrument records
};

SharedState& State();
// A fresh state; also runs every reset hook (tests start each case from it).
void ResetSharedState();
// Module state kept outside SharedState (the hardware's zeros and devices, the instrument
// registry, the shell's values) registers its reset here when it is first made, so that
// ResetSharedState() clears it too.
void AddStateResetHook(void (*reset)());

}  // namespace pellorin
