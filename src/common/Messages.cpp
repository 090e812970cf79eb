/*
 * Sends every message box through one replaceable handler and describes how each style code shows.
 * The handler and the program title are function-local statics shared by all callers. ShowMessage
 * fills in the title, then either asks the installed handler or, with none installed, logs the
 * message and returns the default button that MessageBoxFor works out for the style.
 */
#include "common/Messages.h"

#include "platform/Logs.h"

namespace pellorin {

namespace {
MessageHandler& Handler() {
    static MessageHandler handler;
    return handler;
}
QString& Title() {
    static QString title = QStringLiteral("Pellorin");
    return title;
}

int DefaultAnswer(int style) {
    return MessageBoxFor(style).defaultButton;
}
}  // namespace

MessageBoxLayout MessageBoxFor(int style) {
    MessageBoxLayout box;
    // The low four bits choose the buttons; any value not listed shows a single OK.
    switch (style & 0x0F) {
    case MbOkCancel: box.buttons = {IdOk, IdCancel}; box.escapeButton = IdCancel; break;
    case MbAbortRetryIgnore: box.buttons = {IdAbort, IdRetry, IdIgnore}; box.escapeButton = 0; break;
    case MbYesNoCancel: box.buttons = {IdYes, IdNo, IdCancel}; box.escapeButton = IdCancel; break;
    case MbYesNo: box.buttons = {IdYes, IdNo}; box.escapeButton = 0; break;
    case MbRetryCancel: box.buttons = {IdRetry, IdCancel}; box.escapeButton = IdCancel; break;
    default: box.buttons = {IdOk}; box.escapeButton = IdOk; break;
    }
    // The icon is one code read from the next four bits; any other value shows no icon.
    switch (style & 0xF0) {
    case MbCritical: box.icon = MessageBoxLayout::Icon::Critical; break;
    case MbQuestion: box.icon = MessageBoxLayout::Icon::Question; break;
    case MbExclamation: box.icon = MessageBoxLayout::Icon::Exclamation; break;
    case MbInformation: box.icon = MessageBoxLayout::Icon::Information; break;
    default: break;
    }
    // Default button 3 wins over 2, and an index past the last button falls back to the first:
    // MbYesNo | MbDefaultButton3 defaults to IdYes.
    const std::size_t which = (style & MbDefaultButton3) ? 2 : (style & MbDefaultButton2) ? 1 : 0;
    box.defaultButton = box.buttons[which < box.buttons.size() ? which : 0];
    // Either modality flag makes the box stay above every window.
    box.systemModal = (style & (MbSystemModal | MbTaskModal)) != 0;
    return box;
}

int ShowMessage(const QString& text, int style, const QString& title) {
    const QString shownTitle = title.isEmpty() ? Title() : title;
    if (Handler()) return Handler()(text, style, shownTitle);
    WriteDayLog(shownTitle + ": " + text);
    return DefaultAnswer(style);
}

MessageHandler SetMessageHandler(MessageHandler handler) {
    // The old handler is moved out before the new one goes in, so a caller can put it back later,
    // e.g. a test installs a scripted handler and then restores the previous one.
    MessageHandler previous = std::move(Handler());
    Handler() = std::move(handler);
    return previous;
}

QString ProgramTitle() { return Title(); }
void SetProgramTitle(const QString& title) { Title() = title; }

}  // namespace pellorin
