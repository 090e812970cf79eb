#pragma once
// The real message box behind ShowMessage, installed by the shell at start.
#include <QString>

class QMessageBox;

namespace pellorin {

// Builds (does not run) the box a style asks for: buttons, icon, default and escape buttons,
// modality. Each button carries its return code in the property "code".
QMessageBox* MakeMessageBox(const QString& text, int style, const QString& title);
// Shows the box modally and returns the code of the button pressed.
int ShowMessageBox(const QString& text, int style, const QString& title);
// Installs ShowMessageBox as the ShowMessage handler.
void InstallMessageBoxHandler();

}  // namespace pellorin
