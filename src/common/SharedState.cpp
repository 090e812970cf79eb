#include "common/SharedState.h"

#include <memory>
#include <vector>

namespace pellorin {

namespace {
std::unique_ptr<SharedState>& Instance() {
    static std::unique_ptr<SharedState> state = std::make_unique<SharedState>();
    return state;
}
}  // namespace

SharedState& State() { return *Instance(); }

static std::vector<void (*)()>& Hooks() {
    static std::vector<void (*)()> hooks;
    return hooks;
}

void ResetSharedState() {
    Instance() = std::make_unique<SharedState>();
    // By index: a reset may make another module's state, which registers its hook here.
    for (size_t i = 0; i < Hooks().size(); ++i) Hooks()[i]();
}

void AddStateResetHook(void (*reset)()) { Hooks().push_back(reset); }

}  // namespace pellorin
