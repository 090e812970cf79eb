#pragma once
// FrmLogin's logic: a user name and password checked against the Login table, and the right
// of the function asked for taken from the user's row. \setup\SeriesNo.ini holds the login
// settings ([LOGIN] "Default User", the name offered first, and "Max Attempts").
#include <QString>
#include <functional>
#include <optional>

#include "shell/MainScreen.h"

namespace pellorin {

struct LoginRow {
    QString user;
    bool SetupRight = false;
    bool ServiceRight = false;
    bool DatabaseRight = false;
};

// Looks the user up and checks the password (salted hash); nullopt when either is wrong.
using LoginCheck = std::function<std::optional<LoginRow>(const QString& user, const QString& password)>;

struct LoginSettings {
    QString defaultUser;
    int maxAttempts = 3;
};
LoginSettings LoadLoginSettings();  // \setup\SeriesNo.ini

// A login that passes opens the function; the right only decides what the user may change
// there (the settings screens' editing controls, the service screen's Save, the browser's data
// functions).
enum class LoginResult { LoggedIn, WrongPassword, TooManyAttempts };

class LoginSession {
public:
    LoginSession(LoginPurpose purpose, LoginCheck check, LoginSettings settings);

    // One try. A pass sets the purpose's right in the shared state from the user's row; a
    // wrong user or password leaves it false. After maxAttempts wrong tries every further try
    // gives TooManyAttempts.
    LoginResult attempt(const QString& user, const QString& password);
    LoginPurpose purpose() const { return purpose_; }
    const LoginSettings& settings() const { return settings_; }
    int failures() const { return failures_; }

private:
    LoginPurpose purpose_;
    LoginCheck check_;
    LoginSettings settings_;
    int failures_ = 0;
};

// The text shown for a result (empty for LoggedIn).
QString LoginResultText(LoginResult result);

}  // namespace pellorin
