#pragma once
// The one place where instrument drivers and docked screens plug into the shell.
namespace pellorin {
// Registers each instrument driver factory (RegisterDriverFactory) and each screen shown in the
// main screen's docking area (RegisterDockedScreen).
void RegisterPlugins();
}  // namespace pellorin
