#pragma once
// FrmLogin: user name and password before setup, service and (when so configured) the
// database. A pass sets the function's right from the user's row.
#include <QDialog>

#include "shell/Login.h"

class QLineEdit;
class QLabel;
class QPushButton;

namespace pellorin {

class FrmLogin : public QDialog {
    Q_OBJECT
public:
    FrmLogin(LoginPurpose purpose, LoginCheck check, LoginSettings settings, QWidget* parent = nullptr);

    QLineEdit* userBox() const { return user_; }
    QLineEdit* passwordBox() const { return password_; }
    QPushButton* okButton() const { return ok_; }
    QString messageText() const;

private:
    void tryLogin();
    LoginSession session_;
    QLineEdit* user_;
    QLineEdit* password_;
    QLabel* message_;
    QPushButton* ok_;
};

QString LoginPurposeTitle(LoginPurpose purpose);

}  // namespace pellorin
