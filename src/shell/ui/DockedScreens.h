#pragma once
// The screens the main screen shows in its docking area (start screen, settings, service,
// browser) plug in here, one factory per screen, registered once at program start. A screen
// that closes itself calls FrmMain::undock (its unload), so the main screen redoes its
// activation.
#include <QWidget>
#include <functional>

#include "shell/MainScreen.h"

namespace pellorin {

using DockedScreenFactory = std::function<QWidget*(QWidget* parent)>;
void RegisterDockedScreen(DockedScreen screen, DockedScreenFactory factory);
QWidget* MakeDockedScreen(DockedScreen screen, QWidget* parent);  // null when none registered
QString DockedScreenTitle(DockedScreen screen);

}  // namespace pellorin
