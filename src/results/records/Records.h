#pragma once
// The current vehicle, its results and the test flags.
namespace pellorin {
struct ResultState {
    bool AbortTest = false;  // the common abort flag
};
}  // namespace pellorin
