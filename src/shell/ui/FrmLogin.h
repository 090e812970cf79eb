#pragma once
// FrmLogin: user name and password before setup, service and (when so configured) the
// database. A pass sets the function's right from the user's row.
#include <QDialog>
#include <functional>

#include "shell/Login.h"

class QFormLayout;
class QLineEdit;
class QLabel;
class QPushButton;

namespace pellorin {

class FrmLogin : public QDialog {
    Q_OBJECT
public:
    FrmLogin(LoginPurpose purpose, LoginCheck check, LoginSettings settings, QWidget* parent = nullptr);
    // A lane with no user yet: the first user is created here (every right), then logged in.
    using FirstUserCreator = std::function<bool(const QString& user, const QString& password)>;
    void offerFirstUser(FirstUserCreator create);
    QLineEdit* repeatBox() const { return repeat_; }

    QLineEdit* userBox() const { return user_; }
    QLineEdit* passwordBox() const { return password_; }
    QPushButton* okButton() const { return ok_; }
    QString messageText() const;

private:
    void tryLogin();
    LoginSession session_;
    QLineEdit* user_;
    QLineEdit* password_;
    QLineEdit* repeat_;
    QLabel* title_;
    QLabel* message_;
    FirstUserCreator create_;
    QFormLayout* form_;
    QPushButton* ok_;
};

QString LoginPurposeTitle(LoginPurpose purpose);

}  // namespace pellorin
