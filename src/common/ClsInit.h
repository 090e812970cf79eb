#pragma once
// Start-up loading of the settings, the limits, the channel map and the calibration into the
// shared state. Each loader reads into a copy and assigns it only when the whole step is done,
// so a failure never leaves a half-loaded state behind.
#include <QString>
#include <QStringList>
#include <array>

#include "common/Calibration.h"
#include "common/ChannelFile.h"
#include "common/ChannelMap.h"
#include "common/Settings.h"

namespace pellorin {

// Step-time keys of the instrument sections, by item and step (missing keys read 0).
struct InstrumentStepKey {
    int item;
    int step;
    const char* section;
    const char* key;
};
extern const std::array<InstrumentStepKey, 14> kInstrumentStepKeys;

// What reading setup.ini gives: the settings, the channels its keys name, and one line per key
// that did not convert (that key keeps its default).
struct SetupFileResult {
    Settings settings;
    ChannelMap channels;
    QStringList problems;
    // setup.ini fields of the limit records.
    uint8_t DisplayRatio = 0, OffsetUnit = 0, OnlyK = 0;
    int16_t DistanceOfTest = 0;
};
// Reads `file` (a setup.ini) with every default and clamp; `channels` gives the channel-file
// members to keep. Never throws.
SetupFileResult ReadSetupFile(const QString& file, const ChannelMap& channels = ChannelMap());

// Reads a cofe.ini. motorcycleIndia: IndiaMode and MotorcycleItem (loads [LEFTMTBRAKE] and
// [LEFTMTLOAD] and logs them). Never throws; a missing key reads 0.
Calibration ReadCofeFile(const QString& file, bool motorcycleIndia);

class Cls_Init {
public:
    // \setup\setup.ini into State().settings and the setup.ini channels, and \Setup\standard.ini
    // into State().limits. Sets the INI interface from [LANGUAGE] "Vesion" first. Ends the
    // program (message, then ProgramEnd) when standard.ini is missing or unreadable, and when
    // [BRAKE] "with Lift" and "Ass Out car" are both set.
    static void Get_Setup();
    // \setup\CH (scrambled) into State().channels. Unreadable or incomplete: message, ProgramEnd.
    static void Get_Channel();
    // \calibrator\cofe.ini into State().calibration.
    static void Get_Cofe();
};

}  // namespace pellorin
