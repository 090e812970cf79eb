/*
 * Backs FrmLogin with the Login table. CheckLogin verifies the password through CheckLoginPassword
 * and then reads the three right columns of the user's row. CreateFirstUser only works on an empty
 * table and gives every right to the user it sets up. The file also launches the bench's service
 * program as a detached process.
 */
#include "shell/LoginDatabase.h"

#include <QProcess>
#include <QSqlQuery>

#include "common/ClientDatabase.h"
#include "platform/Logs.h"

namespace pellorin {

std::optional<LoginRow> CheckLogin(const QString& user, const QString& password) {
    // An empty user name is refused before the database is queried.
    if (!ClientDatabaseOpen() || user.isEmpty()) return std::nullopt;
    if (!CheckLoginPassword(user, password)) return std::nullopt;
    QSqlQuery q(ClientConnection());
    if (!q.prepare(QStringLiteral("SELECT SetupRight, ServiceRight, DatabaseRight FROM Login WHERE UserName = ?")))
        return std::nullopt;
    q.addBindValue(user);
    if (!q.exec() || !q.next()) return std::nullopt;
    // Any nonzero column counts as the right being granted.
    return LoginRow{user, q.value(0).toInt() != 0, q.value(1).toInt() != 0, q.value(2).toInt() != 0};
}

bool LoginTableEmpty() {
    // A closed database or a failed count reports "not empty", so CreateFirstUser refuses instead
    // of guessing.
    if (!ClientDatabaseOpen()) return false;
    QSqlQuery q(ClientConnection());
    if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM Login")) || !q.next()) return false;
    return q.value(0).toInt() == 0;
}

bool CreateFirstUser(const QString& user, const QString& password) {
    if (!LoginTableEmpty() || user.trimmed().isEmpty() || password.isEmpty()) return false;
    // The trimmed name is used for both the password and the rights, so both writes address the
    // same row.
    if (!SetLoginPassword(user.trimmed(), password)) return false;
    QSqlQuery q(ClientConnection());
    if (!q.prepare(QStringLiteral("UPDATE Login SET SetupRight = 1, ServiceRight = 1, DatabaseRight = 1 WHERE UserName = ?")))
        return false;
    q.addBindValue(user.trimmed());
    const bool ok = q.exec();
    if (ok) WriteDayLog(QStringLiteral("First user \"%1\" set up").arg(user.trimmed()));
    return ok;
}

bool StartBenchServiceProgram(const QString& command) {
    // The command is split with quoting but is never given to a shell, so pipes or redirections
    // reach the program as plain arguments; a blank command gives no words and returns false.
    QStringList args = QProcess::splitCommand(command);
    if (args.isEmpty()) return false;
    const QString program = args.takeFirst();
    if (!QProcess::startDetached(program, args)) {
        WriteDayLog(QStringLiteral("Two-direction service program could not be started: %1").arg(program));
        return false;
    }
    return true;
}

}  // namespace pellorin
