/*
 * Keeps one ShellState per process and registers its reset with the shared state's reset hooks.
 */
#include "common/SharedState.h"
#include "shell/ShellState.h"

namespace pellorin {

ShellState& Shell() {
    static ShellState state;
    // The comma expression runs AddStateResetHook exactly once, when the first Shell() call
    // initialises this static.
    static const bool hooked = (AddStateResetHook(&ResetShellState), true);
    (void)hooked;
    return state;
}

void ResetShellState() { Shell() = ShellState(); }

}  // namespace pellorin
