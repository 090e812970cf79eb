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
    switch (style & 0x0F) {
    case MbYesNo:
    case MbYesNoCancel: return (style & MbDefaultButton2) ? IdNo : IdYes;
    case MbRetryCancel: return IdRetry;
    case MbAbortRetryIgnore: return IdAbort;
    default: return IdOk;
    }
}
}  // namespace

int ShowMessage(const QString& text, int style, const QString& title) {
    const QString shownTitle = title.isEmpty() ? Title() : title;
    if (Handler()) return Handler()(text, style, shownTitle);
    WriteDayLog(shownTitle + ": " + text);
    return DefaultAnswer(style);
}

MessageHandler SetMessageHandler(MessageHandler handler) {
    MessageHandler previous = std::move(Handler());
    Handler() = std::move(handler);
    return previous;
}

QString ProgramTitle() { return Title(); }
void SetProgramTitle(const QString& title) { Title() = title; }

}  // namespace pellorin
