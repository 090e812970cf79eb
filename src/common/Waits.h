#pragma once
// Waits of the test procedures: they let events run and end early when AbortTest is set.
#include <stdexcept>

namespace pellorin {

// Waits ms on the clock; returns at once, and normally, when AbortTest is or becomes set:
// callers test AbortTest themselves.
void Delay(int ms);
// The same on the high-resolution counter.
void DelayPrecise(double ms);

// Error 119: the running test was ended (abort). Test procedures raise it; the test screens
// catch it where a station ends.
class Error119 : public std::runtime_error {
public:
    Error119() : std::runtime_error("119: the running test was ended") {}
    static constexpr int kCode = 119;
};
// Raises Error119 when AbortTest is set.
void CheckAbort();

}  // namespace pellorin
