/*
 * Instruments() keeps one process-wide set of driver pointers and, on its first call, registers a
 * reset hook that sets them back to null; ScaleHeadlightValue converts by tan of about one degree
 * times distance.
 */
#include "common/SharedState.h"
#include "results/InstrumentJudge.h"

#include "platform/Numbers.h"

#include <cmath>

namespace pellorin {

InstrumentJudges& Instruments() {
    static InstrumentJudges judges;
    static const bool hooked = (AddStateResetHook([] { Instruments() = {}; }), true);
    (void)hooked;
    return judges;
}

float ScaleHeadlightValue(int16_t unit, float value, double distance) {
    const double factor = std::tan(3.1415925 / 180.0) * distance;
    if (unit == 1) return float(RoundHalfEven(double(value) * factor, 2));
    if (unit == 0) return factor == 0 ? 0.0f : float(RoundHalfEven(double(value) / factor, 1));
    return 0;
}

}  // namespace pellorin
