#include "shell/ShellState.h"

namespace pellorin {

ShellState& Shell() {
    static ShellState state;
    return state;
}

void ResetShellState() { Shell() = ShellState(); }

}  // namespace pellorin
