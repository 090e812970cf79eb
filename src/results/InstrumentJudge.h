#pragma once
// What the result writers and the item verdicts ask of the serial instrument drivers. The
// drivers implement these interfaces and register themselves while their station is enabled;
// a judgement whose driver is absent is not made (the writers leave that instrument's section
// out).
#include <QString>
#include <cstdint>

namespace pellorin {

class HeadlightJudge {
public:
    virtual ~HeadlightJudge() = default;
    // 1 far intensity, 2 far vertical, 3 left lamp far horizontal, 4 right lamp far horizontal,
    // 5 near vertical, 6 near horizontal, 7 near intensity; any other item false.
    virtual bool HeadLight_If(int16_t item, double value) = 0;
    // unit 1: angle -> cm at the test distance; unit 0: cm -> angle; other units 0.
    virtual float ScaleValue(int16_t unit, float value) = 0;
};

class ExhaustJudge {
public:
    virtual ~ExhaustJudge() = default;
    // 0 idle HC, 1 idle CO, 2 lambda, 3 high-idle HC, 4 high-idle CO; any other item false.
    virtual bool ExGas_If(int16_t item, double value) = 0;
};

class SmokeJudge {
public:
    virtual ~SmokeJudge() = default;
    // 0 light-absorption coefficient K, 1 opacity N; any other item false.
    virtual bool Smoke_If(int16_t item, double value) = 0;
};

// The result table's way to the tablets (the tablet link implements it).
class TabletOutput {
public:
    virtual ~TabletOutput() = default;
    virtual bool isConnected() const = 0;
    virtual void sendText(const QString& text) = 0;
};

// The drivers present; nullptr when the station is not enabled. Not owned.
struct InstrumentJudges {
    HeadlightJudge* HeadLight = nullptr;
    ExhaustJudge* ExhaustGas = nullptr;
    SmokeJudge* Smoke = nullptr;
    TabletOutput* Tablet = nullptr;
};
InstrumentJudges& Instruments();

// ScaleValue worked out from a test distance (m), for when no headlight driver is present:
// unit 1 value x tan(1 degree) x distance to 2 decimals, unit 0 value / that to 1 decimal.
float ScaleHeadlightValue(int16_t unit, float value, double distance);

}  // namespace pellorin
