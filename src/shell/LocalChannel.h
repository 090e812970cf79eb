#pragma once
// Local sockets of the program, open to the same user only.
//  - ServiceMessageServer: the service program tells the main screen it has finished with the
//    pedal meter by sending the line "1039"; the main screen then re-opens the pedal port.
//  - SingleInstance: a second start of the program asks the running one to come forward
//    ("raise") and ends.
#include <QObject>
#include <QString>
#include <memory>

class QLocalServer;
class QLocalSocket;

namespace pellorin {

// The message number the service program sends.
constexpr int kServiceDoneMessage = 1039;

// A local server taking short text lines from clients of the same user.
class LineServer : public QObject {
    Q_OBJECT
public:
    explicit LineServer(QObject* parent = nullptr);
    ~LineServer() override;
    // Listens under name; a stale socket of a crashed run is removed first.
    bool listen(const QString& name);
    void close();
    QString fullName() const;

Q_SIGNALS:
    void lineReceived(const QString& line);

private:
    void onConnection();
    std::unique_ptr<QLocalServer> server_;
};

class ServiceMessageServer : public QObject {
    Q_OBJECT
public:
    explicit ServiceMessageServer(QObject* parent = nullptr);
    bool listen(const QString& name);
    void close() { server_.close(); }

Q_SIGNALS:
    // The service program let go of the pedal meter.
    void reopenPedalPort();

private:
    LineServer server_;
};

// Sends one line to a local server; false when nobody listens there.
bool SendLocalLine(const QString& name, const QString& line, int timeoutMs = 1000);

// One program per user and program folder.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(const QString& name, QObject* parent = nullptr);
    // True when another instance answered (it was asked to come forward): this one should end.
    bool otherRunning();
    // Becomes the running instance.
    bool claim();

Q_SIGNALS:
    void raiseRequested();

private:
    QString name_;
    LineServer server_;
};

// The local name for this user and program folder.
QString LocalName(const QString& base, const QString& programFolder);

}  // namespace pellorin
