#pragma once
// The Login table of the lane's database behind FrmLogin.
#include <QString>
#include <optional>

#include "shell/Login.h"

namespace pellorin {

// The user's row when the password matches its salted hash; nullopt otherwise (also when the
// database is not open).
std::optional<LoginRow> CheckLogin(const QString& user, const QString& password);
// True when no user is set up yet (a new lane): the login then offers to create the first one.
bool LoginTableEmpty();
// The first user, with every right. Refused once any user exists.
bool CreateFirstUser(const QString& user, const QString& password);

// Starts the two-direction bench's own service program (a command line, run without a shell);
// false when none is configured or it cannot be started.
bool StartBenchServiceProgram(const QString& command);

}  // namespace pellorin
