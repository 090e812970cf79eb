/*
 * Loads the login settings and counts the tries of one login. Each LoginSession calls the injected
 * check once per attempt and writes the purpose's right into the shared Shell state. It clears
 * that right before checking, so a refused or locked-out try never leaves an earlier grant
 * standing.
 */
#include "shell/Login.h"

#include "platform/IniFile.h"
#include "platform/Logs.h"
#include "shell/ShellState.h"

namespace pellorin {

LoginSettings LoadLoginSettings() {
    const QString file = QStringLiteral("\\setup\\SeriesNo.ini");
    LoginSettings s;
    s.defaultUser = ReadIni(QStringLiteral("LOGIN"), QStringLiteral("Default User"), 40, file).trimmed();
    bool ok = false;
    const int n = ReadIni(QStringLiteral("LOGIN"), QStringLiteral("Max Attempts"), 5, file).trimmed().toInt(&ok);
    // Max Attempts is kept only when it parses as 1..20; "0", "25" or "abc" leave the default of
    // 3.
    if (ok && n >= 1 && n <= 20) s.maxAttempts = n;
    return s;
}

LoginSession::LoginSession(LoginPurpose purpose, LoginCheck check, LoginSettings settings)
    : purpose_(purpose), check_(std::move(check)), settings_(std::move(settings)) {}

LoginResult LoginSession::attempt(const QString& user, const QString& password) {
    // A locked session returns at once, without calling the check and without touching any right.
    if (failures_ >= settings_.maxAttempts) return LoginResult::TooManyAttempts;
    auto& shell = Shell();
    // The right is bound by reference: Setup and Service pick their own flag, and any other
    // purpose picks DatabaseRight.
    bool& right = purpose_ == LoginPurpose::Setup     ? shell.SetupRight
                  : purpose_ == LoginPurpose::Service ? shell.ServiceRight
                                                      : shell.DatabaseRight;
    right = false;
    // A session without a check refuses every try, so an unset check counts as a wrong password.
    const std::optional<LoginRow> row = check_ ? check_(user.trimmed(), password) : std::nullopt;
    if (!row) {
        ++failures_;
        WriteDayLog(QStringLiteral("Login refused for \"%1\"").arg(user.trimmed().left(40)));
        // The try that reaches the limit already reports TooManyAttempts: with maxAttempts 3,
        // tries one and two give WrongPassword and the third gives TooManyAttempts.
        return failures_ >= settings_.maxAttempts ? LoginResult::TooManyAttempts : LoginResult::WrongPassword;
    }
    // LoggedIn can still leave the right false when the user's row lacks it.
    right = purpose_ == LoginPurpose::Setup     ? row->SetupRight
            : purpose_ == LoginPurpose::Service ? row->ServiceRight
                                                : row->DatabaseRight;
    WriteDayLog(QStringLiteral("Login of \"%1\"").arg(row->user));
    return LoginResult::LoggedIn;
}

QString LoginResultText(LoginResult result) {
    switch (result) {
    case LoginResult::LoggedIn: return {};
    case LoginResult::WrongPassword: return QStringLiteral("User name or password is wrong.");
    case LoginResult::TooManyAttempts: return QStringLiteral("Too many wrong attempts.");
    }
    return {};
}

}  // namespace pellorin
