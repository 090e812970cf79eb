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
    return {};
}

FrmLogin::FrmLogin(LoginPurpose purpose, LoginCheck check, LoginSettings settings, QWidget* parent)
    : QDialog(parent), session_(purpose, std::move(check), std::move(settings)) {
    setObjectName(QStringLiteral("FrmLogin"));
    setWindowTitle(LoginPurposeTitle(purpose));
    setStyleSheet(shellstyle::StyleSheet());
    setModal(true);
    setMinimumWidth(420);

    auto* title = new QLabel(LoginPurposeTitle(purpose), this);
    title->setProperty("role", "heading");
    user_ = new QLineEdit(session_.settings().defaultUser, this);
    user_->setObjectName(QStringLiteral("Txt_User"));
    user_->setMaxLength(40);
    password_ = new QLineEdit(this);
    password_->setObjectName(QStringLiteral("Txt_Password"));
    password_->setEchoMode(QLineEdit::Password);
    password_->setMaxLength(64);
    message_ = new QLabel(this);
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
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    buttons->addWidget(ok_);
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(28, 24, 28, 22);
    box->addWidget(title);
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

void FrmLogin::tryLogin() {
    const LoginResult r = session_.attempt(user_->text(), password_->text());
    password_->clear();
    if (r == LoginResult::LoggedIn) {
        accept();
        return;
    }
    message_->setText(LoginResultText(r));
    if (r == LoginResult::TooManyAttempts) {
        reject();
        return;
    }
    password_->setFocus();
}

}  // namespace pellorin
