#include "common/SharedState.h"

#include <memory>

namespace pellorin {

namespace {
std::unique_ptr<SharedState>& Instance() {
    static std::unique_ptr<SharedState> state = std::make_unique<SharedState>();
    return state;
}
}  // namespace

SharedState& State() { return *Instance(); }

void ResetSharedState() { Instance() = std::make_unique<SharedState>(); }

}  // namespace pellorin
