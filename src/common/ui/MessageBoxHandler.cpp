/*
 * Turns a ShowMessage style into a QMessageBox. MessageBoxFor decodes the style into an icon,
 * buttons, and default and escape codes. MakeMessageBox builds the box and stores each code on its
 * button. ShowMessageBox runs the box and reads the code back from the clicked button.
 * InstallMessageBoxHandler makes ShowMessageBox the handler that ShowMessage calls.
 */
#include "common/ui/MessageBoxHandler.h"

#include "common/Messages.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace pellorin {

namespace {
QMessageBox::StandardButton StandardFor(int code)
{
    switch (code) {
    case IdOk: return QMessageBox::Ok;
    case IdCancel: return QMessageBox::Cancel;
    case IdAbort: return QMessageBox::Abort;
    case IdRetry: return QMessageBox::Retry;
    case IdIgnore: return QMessageBox::Ignore;
    case IdYes: return QMessageBox::Yes;
    case IdNo: return QMessageBox::No;
    default: return QMessageBox::NoButton;
    }
}

QMessageBox::Icon IconFor(MessageBoxLayout::Icon icon)
{
    switch (icon) {
    case MessageBoxLayout::Icon::Critical: return QMessageBox::Critical;
    case MessageBoxLayout::Icon::Question: return QMessageBox::Question;
    case MessageBoxLayout::Icon::Exclamation: return QMessageBox::Warning;
    case MessageBoxLayout::Icon::Information: return QMessageBox::Information;
    case MessageBoxLayout::Icon::None: break;
    }
    return QMessageBox::NoIcon;
}
}  // namespace

QMessageBox* MakeMessageBox(const QString& text, int style, const QString& title)
{
    const MessageBoxLayout layout = MessageBoxFor(style);
    auto* box = new QMessageBox(QApplication::activeWindow());
    // ShowMessageBox deletes the box itself after reading the clicked button, so closing must not
    // delete it first.
    box->setAttribute(Qt::WA_DeleteOnClose, false);
    box->setWindowTitle(title.isEmpty() ? ProgramTitle() : title);
    box->setText(text);
    box->setIcon(IconFor(layout.icon));
    for (int code : layout.buttons) {
        QAbstractButton* b = box->addButton(StandardFor(code));
        b->setProperty("code", code);
        if (code == layout.defaultButton)
            if (auto* push = qobject_cast<QPushButton*>(b)) box->setDefaultButton(push);
        if (code == layout.escapeButton) box->setEscapeButton(b);
    }
    if (layout.escapeButton == 0) box->setEscapeButton(static_cast<QAbstractButton*>(nullptr));
    box->setWindowModality(Qt::ApplicationModal);
    // A system-modal style only keeps the box above other windows; the modality stays
    // application-wide.
    if (layout.systemModal) box->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    return box;
}

int ShowMessageBox(const QString& text, int style, const QString& title)
{
    QMessageBox* box = MakeMessageBox(text, style, title);
    box->exec();
    // When no button was clicked, for example because the box was closed another way, the style's
    // default code is returned.
    int code = MessageBoxFor(style).defaultButton;
    if (QAbstractButton* clicked = box->clickedButton()) code = clicked->property("code").toInt();
    delete box;
    return code;
}

void InstallMessageBoxHandler() { SetMessageHandler(&ShowMessageBox); }

}  // namespace pellorin
