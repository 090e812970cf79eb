#pragma once
// The program's message box. Logic never opens a box itself: it calls ShowMessage, which the
// screens answer with a real box and tests answer through a scripted handler.
#include <QString>
#include <functional>
#include <vector>

namespace pellorin {

// Styles of the original message box (combinable): buttons in the low bits, icon, modality.
enum MessageStyle : int {
    MbOk = 0, MbOkCancel = 1, MbAbortRetryIgnore = 2, MbYesNoCancel = 3, MbYesNo = 4,
    MbRetryCancel = 5, MbCritical = 16, MbQuestion = 32, MbExclamation = 48, MbInformation = 64,
    MbDefaultButton2 = 256, MbDefaultButton3 = 512, MbSystemModal = 4096, MbTaskModal = 8192,
};
// Style 0 is an OK box. Report failure paths that want OK and Cancel pass MbOkCancel.
// Return codes.
enum MessageResult : int { IdOk = 1, IdCancel = 2, IdAbort = 3, IdRetry = 4, IdIgnore = 5, IdYes = 6, IdNo = 7 };

// How a style shows: the buttons (as the codes they return, left to right), the icon, the button
// that Enter presses, the code Escape gives (0: Escape does nothing) and whether the box stays
// above every window.
struct MessageBoxLayout {
    enum class Icon { None, Critical, Question, Exclamation, Information };
    std::vector<int> buttons;
    Icon icon = Icon::None;
    int defaultButton = IdOk;
    int escapeButton = IdOk;
    bool systemModal = false;
};
MessageBoxLayout MessageBoxFor(int style);

// Shows text; an empty title becomes the program's title. Returns the button pressed.
int ShowMessage(const QString& text, int style = 0, const QString& title = QString());

using MessageHandler = std::function<int(const QString& text, int style, const QString& title)>;
// Installs the handler that shows (or answers) messages; returns the previous one.
// With no handler installed, messages go to the day log and the default button is returned.
MessageHandler SetMessageHandler(MessageHandler handler);

// The program's title, used for an empty title.
QString ProgramTitle();
void SetProgramTitle(const QString& title);

}  // namespace pellorin
