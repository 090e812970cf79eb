#include "app/Plugins.h"

#include "shell/InstrumentDrivers.h"
#include "shell/ui/DockedScreens.h"

namespace pellorin {

void RegisterPlugins() {
    // Instrument drivers, by item: RegisterDriverFactory(5, [] { ... }); for 5, 6, 7 and 9.
    // Docked screens: RegisterDockedScreen(DockedScreen::TestStart, [](QWidget* parent) { ... });
}

}  // namespace pellorin
