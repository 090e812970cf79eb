/*
 * Login dialog over a LoginSession: the session checks each user and password pair and counts
 * attempts, while the dialog only collects the input and shows LoginResultText. offerFirstUser
 * switches it into creating the first user, and tryLogin then creates that user before logging in
 * with the same entries. Acceptance means logged in; rejection comes from Cancel or from too many
 * attempts.
 */
#include "shell/ui/FrmLogin.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "shell/ui/ShellStyle.h"

namespace pellorin {

QString LoginPurposeTitle(LoginPurpose purpose) {
    switch (purpose) {
    case LoginPurpose::Setup: return QStringLiteral("Setup login");
    case LoginPurpose::Service: return QStringLiteral("Service login");
    case LoginPurpose::Database: return QStringLiteral("Database login");
    }
    // A value outside the three cases gives an empty title.
    return {};
}

FrmLogin::FrmLogin(LoginPurpose purpose, LoginCheck check, LoginSettings settings, QWidget* parent)
    : QDialog(parent), session_(purpose, std::move(check), std::move(settings)) {
    setObjectName(QStringLiteral("FrmLogin"));
    setWindowTitle(LoginPurposeTitle(purpose));
    setStyleSheet(shellstyle::StyleSheet());
    setModal(true);
    setMinimumWidth(420);

    title_ = new QLabel(LoginPurposeTitle(purpose), this);
    title_->setProperty("role", "heading");
    user_ = new QLineEdit(session_.settings().defaultUser, this);
    user_->setObjectName(QStringLiteral("Txt_User"));
    user_->setMaxLength(40);
    password_ = new QLineEdit(this);
    password_->setObjectName(QStringLiteral("Txt_Password"));
    password_->setEchoMode(QLineEdit::Password);
    password_->setMaxLength(64);
    repeat_ = new QLineEdit(this);
    repeat_->setObjectName(QStringLiteral("Txt_Repeat"));
    repeat_->setEchoMode(QLineEdit::Password);
    repeat_->setMaxLength(64);
    message_ = new QLabel(this);
    message_->setWordWrap(true);
    message_->setProperty("role", "error");
    ok_ = new QPushButton(QStringLiteral("OK"), this);
    ok_->setObjectName(QStringLiteral("cmdOK"));
    ok_->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cmdCancel"));

    auto* form = new QFormLayout;
    form->setVerticalSpacing(12);
    form->addRow(QStringLiteral("User"), user_);
    form->addRow(QStringLiteral("Password"), password_);
    form->addRow(QStringLiteral("Repeat password"), repeat_);
    // Hidden until offerFirstUser, so a normal login asks for the password once.
    form->setRowVisible(repeat_, false);
    form_ = form;
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    buttons->addWidget(ok_);
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(28, 24, 28, 22);
    box->addWidget(title_);
    box->addSpacing(14);
    box->addLayout(form);
    box->addWidget(message_);
    box->addSpacing(8);
    box->addLayout(buttons);

    connect(ok_, &QPushButton::clicked, this, &FrmLogin::tryLogin);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    (user_->text().isEmpty() ? user_ : password_)->setFocus();
}

QString FrmLogin::messageText() const { return message_->text(); }

void FrmLogin::offerFirstUser(FirstUserCreator create) {
    create_ = std::move(create);
    title_->setText(QStringLiteral("Set up the first user"));
    // The message label doubles as the explanatory note here, in the muted role.
    message_->setProperty("role", "muted");
    message_->setText(QStringLiteral("No user is set up on this lane computer yet. The first user gets every right."));
    form_->setRowVisible(repeat_, true);
    user_->setFocus();
}

void FrmLogin::tryLogin() {
    if (create_) {
        // Checks run in order: name and length first, then the repeat; a mismatch clears only the
        // repeat box, so the password stays typed.
        if (user_->text().trimmed().isEmpty() || password_->text().size() < 6) {
            message_->setText(QStringLiteral("Enter a user name and a password of at least 6 characters."));
            return;
        }
        if (password_->text() != repeat_->text()) {
            message_->setText(QStringLiteral("The two passwords differ."));
            repeat_->clear();
            return;
        }
        if (!create_(user_->text().trimmed(), password_->text())) {
            message_->setText(QStringLiteral("The user could not be saved."));
            return;
        }
        // Clearing the creator makes later presses plain logins, even if the attempt below fails.
        create_ = nullptr;
        repeat_->clear();
    }
    // In first-user mode this logs in with the user just created.
    const LoginResult r = session_.attempt(user_->text(), password_->text());
    // Cleared after every attempt, right or wrong, so no password stays in the box.
    password_->clear();
    if (r == LoginResult::LoggedIn) {
        accept();
        return;
    }
    message_->setText(LoginResultText(r));
    // The session reports the limit; the message is set before reject, so messageText still holds
    // it afterwards.
    if (r == LoginResult::TooManyAttempts) {
        reject();
        return;
    }
    password_->setFocus();
}

}  // namespace pellorin
