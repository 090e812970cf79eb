#pragma once
// FrmMain.Tablet: the link to the lane's tablets, a WebSocket server with one connection per
// tablet. A tablet must pair first (PairingKey.h); until then nothing it sends is taken, and a
// wrong answer closes its connection. Paired tablets exchange TabletMessage texts; a text that
// is not an envelope is logged and dropped. Received envelopes are raised by TabletQuery.
#include <QHash>
#include <QObject>
#include <QString>
#include <memory>
#include <optional>

#include "shell/PairingKey.h"

class QWebSocketServer;
class QWebSocket;

namespace pellorin {

struct ShellSettings;

class TabletLink : public QObject {
    Q_OBJECT
public:
    explicit TabletLink(QObject* parent = nullptr);
    ~TabletLink() override;

    // Listens on the settings' port. False (and logged) when the port is 0, no pairing key is
    // set, or the port cannot be opened: the lane then runs without tablets.
    bool start(const ShellSettings& settings);
    void stop();
    bool listening() const;
    quint16 port() const;

    // True while at least one paired tablet is connected.
    bool connected() const;
    bool Connected() const { return connected(); }
    bool IsConnected() const { return connected(); }
    int pairedCount() const;

    // Sends one message to every paired tablet; nothing is returned or confirmed.
    void sendText(const QString& text);
    void SendText(const QString& text) { sendText(text); }
    // Sends one message to one tablet (the id of tabletConnected).
    void sendTextTo(int tablet, const QString& text);
    // Tells the tablets to show screen n (0 main, 2 test start, 3 result, 4 lane, 5..8 stations).
    void showScreen(int n);
    // 0: the tablets show the lane-test screen's messages only; 1: each station's own screen.
    int mode() const { return mode_; }
    int TabletModeQuery() const { return mode_; }
    int Mode() const { return mode_; }
    void setMode(int mode) { mode_ = mode == 1 ? 1 : 0; }
    // A connection that has not paired within this time is closed (10 s).
    void setPairingTimeoutMs(int ms) { pairingTimeoutMs_ = ms; }
    // At exit: tells the tablets the program closes, then closes every connection.
    void closeTablets();

Q_SIGNALS:
    void tabletConnected(int tablet);  // paired
    void tabletDisconnected(int tablet);
    void TabletQuery(const QString& screen, const QString& command, const QString& value);

private:
    struct Peer;
    void onNewConnection();
    void onText(QWebSocket* socket, const QString& text);
    void onClosed(QWebSocket* socket);
    void sendLanguage(QWebSocket* socket);

    std::unique_ptr<QWebSocketServer> server_;
    QHash<QWebSocket*, std::shared_ptr<Peer>> peers_;
    std::optional<PairingKey> key_;
    QString languageFile_;
    int mode_ = 0;
    int nextId_ = 1;
    int pairingTimeoutMs_ = 10000;
};

}  // namespace pellorin
