/*
 * Waits that end early once AbortTest is set: each passes Aborted to the clock's wait as its stop
 * test, DelayPrecise spins the last fraction of a millisecond, and CheckAbort turns the flag into
 * Error119.
 */
#include "common/Waits.h"

#include <cmath>

#include "common/SharedState.h"
#include "platform/Clock.h"

namespace pellorin {

namespace {
bool Aborted() { return State().results.AbortTest; }
}  // namespace

void Delay(int ms) {
    if (Aborted()) return;
    TheClock().wait(ms, Aborted);
}

void DelayPrecise(double ms) {
    // NaN also returns here, because NaN > 0 is false.
    if (Aborted() || !(ms > 0)) return;
    Clock& clock = TheClock();
    if (clock.isSimulated()) {
        // A simulated clock gets the wait rounded up with no spin, so 2.3 ms waits 3.
        clock.wait(static_cast<qint64>(std::ceil(ms)), Aborted);
        return;
    }
    const double end = clock.preciseMs() + ms;
    clock.wait(static_cast<qint64>(std::floor(ms)), Aborted);
    // The last fraction of a millisecond on the high-resolution counter.
    while (!Aborted() && clock.preciseMs() < end) {
    }
}

void CheckAbort() {
    if (Aborted()) throw Error119();
}

}  // namespace pellorin
