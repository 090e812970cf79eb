/*
 * Dialog that offers the given languages and picture sets in two combo boxes and hands the chosen
 * texts to FinishFirstRun when Finish is pressed. A successful save accepts the dialog. A failed
 * one keeps it open with a message. Cancel rejects it without saving.
 */
#include "shell/ui/FrmFirstRun.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "shell/FirstRun.h"
#include "shell/ui/ShellStyle.h"

namespace pellorin {

FrmFirstRun::FrmFirstRun(const QStringList& languages, const QStringList& pictureSets, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("FrmFirstRun"));
    setWindowTitle(QStringLiteral("First set-up"));
    setStyleSheet(shellstyle::StyleSheet());
    setMinimumWidth(480);

    auto* title = new QLabel(QStringLiteral("First set-up of this lane computer"), this);
    title->setProperty("role", "heading");
    auto* note = new QLabel(QStringLiteral("Choose the language of the screens and reports, and the picture set."), this);
    note->setProperty("role", "muted");
    note->setWordWrap(true);
    language_ = new QComboBox(this);
    language_->setObjectName(QStringLiteral("cboLanguage"));
    // The lists are shown in the order given; an empty list leaves the box blank, and its
    // currentText is then empty.
    language_->addItems(languages);
    pictures_ = new QComboBox(this);
    pictures_->setObjectName(QStringLiteral("cboPictureSet"));
    pictures_->addItems(pictureSets);
    message_ = new QLabel(this);
    message_->setProperty("role", "error");
    finish_ = new QPushButton(QStringLiteral("Finish"), this);
    // Default button, so Enter in the dialog presses Finish.
    finish_->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);

    auto* form = new QFormLayout;
    form->setVerticalSpacing(12);
    form->addRow(QStringLiteral("Language"), language_);
    form->addRow(QStringLiteral("Picture set"), pictures_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    buttons->addWidget(finish_);
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(28, 24, 28, 22);
    box->addWidget(title);
    box->addWidget(note);
    box->addSpacing(14);
    box->addLayout(form);
    box->addWidget(message_);
    box->addSpacing(8);
    box->addLayout(buttons);

    connect(finish_, &QPushButton::clicked, this, &FrmFirstRun::finish);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void FrmFirstRun::finish() {
    // Only the result of FinishFirstRun decides acceptance; the combos are not checked here first.
    if (FinishFirstRun(language_->currentText(), pictures_->currentText())) {
        accept();
        return;
    }
    // The message is chosen only after a failure: an empty choice, for example when no picture
    // sets were given, reads as a missing choice, and anything else as a save that failed.
    message_->setText(language_->currentText().isEmpty() || pictures_->currentText().isEmpty()
                          ? QStringLiteral("Choose a language and a picture set.")
                          : QStringLiteral("The choices could not be saved."));
}

}  // namespace pellorin
