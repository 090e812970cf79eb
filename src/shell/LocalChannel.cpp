/*
 * Turns Qt local sockets into a line-based channel between processes of the same user. LineServer
 * listens under a name, takes every pending connection, splits the bytes it receives into trimmed
 * UTF-8 lines and emits each one as lineReceived. ServiceMessageServer and SingleInstance each own
 * a LineServer and react to one particular line. SendLocalLine is the blocking client that reaches
 * such a server, and LocalName builds the name that both ends must agree on.
 */
#include "shell/LocalChannel.h"

#include <QCryptographicHash>
#include <QLocalServer>
#include <QLocalSocket>

#include "platform/Logs.h"

#include <unistd.h>

namespace pellorin {

namespace {
// Byte limit for one line: readLine never reads more than this at once, and a client that holds
// more than this without a line end is cut off.
constexpr qint64 kMaxLine = 256;
}

LineServer::LineServer(QObject* parent) : QObject(parent) {}

LineServer::~LineServer() { close(); }

bool LineServer::listen(const QString& name) {
    // Closing first means a second listen replaces the earlier server instead of keeping two.
    close();
    server_ = std::make_unique<QLocalServer>();
    // The access option has to be set before listen, because it applies to the socket that listen
    // creates.
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(name);
    if (!server_->listen(name)) {
        WriteAppLog(QStringLiteral("Local socket %1: %2").arg(name, server_->errorString()));
        // On failure the server is dropped, so fullName returns an empty string and close has
        // nothing to close.
        server_.reset();
        return false;
    }
    connect(server_.get(), &QLocalServer::newConnection, this, &LineServer::onConnection);
    return true;
}

void LineServer::close() {
    if (server_) server_->close();
    server_.reset();
}

QString LineServer::fullName() const { return server_ ? server_->fullServerName() : QString(); }

void LineServer::onConnection() {
    // One newConnection signal can stand for several clients, so every pending one is taken here.
    while (QLocalSocket* s = server_->nextPendingConnection()) {
        // A client socket is deleted once it disconnects, so finished clients do not pile up.
        connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
        connect(s, &QLocalSocket::readyRead, this, [this, s] {
            while (s->canReadLine()) {
                // Each complete line is decoded and trimmed, so the '\n' and any '\r' or spaces
                // around it are gone before a receiver compares it.
                const QString line = QString::fromUtf8(s->readLine(kMaxLine)).trimmed();
                Q_EMIT lineReceived(line);
            }
            // Once every complete line has been read, the bytes left over form an unfinished line;
            // more than kMaxLine of them means the sender never ended its line.
            if (s->bytesAvailable() > kMaxLine) {
                WriteDayLog(QStringLiteral("Local socket: over-long text dropped"));
                s->abort();
            }
        });
    }
}

ServiceMessageServer::ServiceMessageServer(QObject* parent) : QObject(parent) {
    connect(&server_, &LineServer::lineReceived, this, [this](const QString& line) {
        // The comparison is on the trimmed line, so only the exact decimal text of
        // kServiceDoneMessage triggers the reopen.
        if (line == QString::number(kServiceDoneMessage)) {
            WriteDayLog(QStringLiteral("Service program finished: pedal port re-opened"));
            Q_EMIT reopenPedalPort();
        } else {
            // Only the first 40 characters of an unknown line are logged.
            WriteDayLog(QStringLiteral("Service message \"%1\" ignored").arg(line.left(40)));
        }
    });
}

bool ServiceMessageServer::listen(const QString& name) { return server_.listen(name); }

// Blocking: connect, write the line with '\n' so the server's canReadLine sees it complete, then
// wait for the write. Each of the two waits can take up to timeoutMs, and the result is false when
// nobody answers or the bytes are not written in time.
bool SendLocalLine(const QString& name, const QString& line, int timeoutMs) {
    QLocalSocket s;
    s.connectToServer(name);
    if (!s.waitForConnected(timeoutMs)) return false;
    s.write(line.toUtf8() + '\n');
    const bool ok = s.waitForBytesWritten(timeoutMs);
    s.disconnectFromServer();
    return ok;
}

SingleInstance::SingleInstance(const QString& name, QObject* parent) : QObject(parent), name_(name) {
    connect(&server_, &LineServer::lineReceived, this, [this](const QString& line) {
        if (line == QLatin1String("raise")) Q_EMIT raiseRequested();
    });
}

// Asking the running instance to come forward also serves as the existence test: the send only
// succeeds when something listens under name_.
bool SingleInstance::otherRunning() { return SendLocalLine(name_, QStringLiteral("raise"), 500); }

bool SingleInstance::claim() { return server_.listen(name_); }

// Example: base "pellorin", uid 1000 and any folder give "pellorin-1000-" followed by the first 10
// hex digits of the SHA-1 of the folder path, so different users or folders never share a name.
QString LocalName(const QString& base, const QString& programFolder) {
    const QByteArray h = QCryptographicHash::hash(programFolder.toUtf8(), QCryptographicHash::Sha1).toHex().left(10);
    return QStringLiteral("%1-%2-%3").arg(base).arg(::getuid()).arg(QString::fromLatin1(h));
}

}  // namespace pellorin
