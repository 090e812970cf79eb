/*
 * Runs a WebSocket server for tablets with a pairing handshake per connection. Each new socket
 * gets an id, a random 16-byte nonce and a challenge. Its first text must be the matching proof,
 * or it is refused and closed. A paired socket's texts are parsed as TabletMessage and emitted as
 * TabletQuery. peers_ maps each socket to its Peer, and sendText reaches only paired peers. start
 * needs a positive port and a parseable pairing key; stop aborts every socket and drops the
 * server.
 */
#include "shell/TabletLink.h"

#include <QFile>
#include <QHostAddress>
#include <QRandomGenerator>
#include <QTimer>
#include <QWebSocket>
#include <QWebSocketServer>

#include "platform/AppPath.h"
#include "platform/Logs.h"
#include "shell/ShellSettings.h"
#include "shell/TabletMessage.h"

namespace pellorin {

namespace {
// A tablet text is short; anything longer is not ours.
constexpr qint64 kMaxIncoming = 64 * 1024;

QString PeerName(const QWebSocket* s) {
    return s->peerAddress().toString() + QLatin1Char(':') + QString::number(s->peerPort());
}
}  // namespace

// id comes from the link's counter. The nonce lives only until pairing succeeds.
struct TabletLink::Peer {
    int id = 0;
    bool paired = false;
    QByteArray nonce;
};

TabletLink::TabletLink(QObject* parent) : QObject(parent) {}

TabletLink::~TabletLink() { stop(); }

bool TabletLink::start(const ShellSettings& settings) {
    // Stopping first means a second start drops every connected tablet before the settings are
    // applied again.
    stop();
    // Any Mode other than 1 is treated as 0.
    mode_ = settings.TabletMode == 1 ? 1 : 0;
    languageFile_ = settings.TabletLanguageFile;
    // Mode and language file are already stored, but the default port 0 leaves the link without a
    // server.
    if (settings.TabletPort <= 0) {
        WriteAppLog(QStringLiteral("Tablet link: no port set, tablets are not served"));
        return false;
    }
    key_ = PairingKey::parse(settings.TabletPairingKey);
    if (!key_) {
        WriteAppLog(QStringLiteral("Tablet link: no valid pairing key set, tablets are not served"));
        return false;
    }
    server_ = std::make_unique<QWebSocketServer>(QStringLiteral("pellorin"),
                                                 QWebSocketServer::NonSecureMode);
    QHostAddress address(QHostAddress::Any);
    // An empty address keeps Any. Text that setAddress cannot parse, such as a host name, stops
    // the start.
    if (!settings.TabletListenAddress.isEmpty() && !address.setAddress(settings.TabletListenAddress)) {
        WriteAppLog(QStringLiteral("Tablet link: listen address \"%1\" is not an address")
                        .arg(settings.TabletListenAddress));
        server_.reset();
        return false;
    }
    // On a failed listen the server is reset, so listening() and port() report no server.
    if (!server_->listen(address, quint16(settings.TabletPort))) {
        WriteAppLog(QStringLiteral("Tablet link: cannot listen on port %1: %2")
                        .arg(settings.TabletPort)
                        .arg(server_->errorString()));
        server_.reset();
        return false;
    }
    // The connection signal is connected only after listen succeeded, so a failed start never
    // accepts sockets.
    connect(server_.get(), &QWebSocketServer::newConnection, this, &TabletLink::onNewConnection);
    WriteAppLog(QStringLiteral("Tablet link: listening on port %1").arg(server_->serverPort()));
    return true;
}

void TabletLink::stop() {
    // The map is cleared and each socket is disconnected from this before abort, so onClosed finds
    // nothing and tabletDisconnected is not emitted for these sockets.
    const auto sockets = peers_.keys();
    peers_.clear();
    for (QWebSocket* s : sockets) {
        s->disconnect(this);
        s->abort();
        s->deleteLater();
    }
    if (server_) {
        server_->close();
        server_.reset();
    }
}

bool TabletLink::listening() const { return server_ && server_->isListening(); }

quint16 TabletLink::port() const { return server_ ? server_->serverPort() : 0; }

// Unpaired sockets still waiting on the challenge are not counted.
int TabletLink::pairedCount() const {
    int n = 0;
    for (const auto& p : peers_)
        if (p->paired) ++n;
    return n;
}

bool TabletLink::connected() const { return pairedCount() > 0; }

void TabletLink::sendText(const QString& text) {
    for (auto it = peers_.cbegin(); it != peers_.cend(); ++it)
        if (it.value()->paired) it.key()->sendTextMessage(text);
}

// Sends to every paired peer whose id matches. An unknown id sends nothing.
void TabletLink::sendTextTo(int tablet, const QString& text) {
    for (auto it = peers_.cbegin(); it != peers_.cend(); ++it)
        if (it.value()->paired && it.value()->id == tablet) it.key()->sendTextMessage(text);
}

// The screen number is zero-padded to two digits, so 4 becomes "04".
void TabletLink::showScreen(int n) { sendText(TabletText(0, kTabletShowScreen, QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')))); }

void TabletLink::closeTablets() {
    // The close text reaches only paired tablets, but the loop below closes every socket, unpaired
    // ones included.
    sendText(TabletText(0, kTabletClose, QString()));
    // Closing may call onClosed at once, which changes peers_: walk a copy.
    const auto sockets = peers_.keys();
    for (QWebSocket* s : sockets) {
        // Flushing first writes the queued close text before the socket closes.
        s->flush();
        s->close(QWebSocketProtocol::CloseCodeGoingAway);
    }
}

void TabletLink::onNewConnection() {
    // Drains every pending connection, since one signal can stand for several sockets.
    while (QWebSocket* s = server_->nextPendingConnection()) {
        // Parenting to the link deletes any remaining sockets together with it.
        s->setParent(this);
        s->setMaxAllowedIncomingMessageSize(kMaxIncoming);
        auto peer = std::make_shared<Peer>();
        peer->id = nextId_++;
        peer->nonce.resize(16);
        QRandomGenerator::system()->generate(peer->nonce.begin(), peer->nonce.end());
        peers_.insert(s, peer);
        connect(s, &QWebSocket::textMessageReceived, this,
                [this, s](const QString& text) { onText(s, text); });
        connect(s, &QWebSocket::binaryMessageReceived, this, [s](const QByteArray& bytes) {
            WriteDayLog(QStringLiteral("Tablet %1: %2 binary bytes dropped").arg(PeerName(s)).arg(bytes.size()));
        });
        connect(s, &QWebSocket::disconnected, this, [this, s] { onClosed(s); });
        // A tablet that does not answer in time is let go.
        QTimer::singleShot(pairingTimeoutMs_, s, [this, s] {
            const auto it = peers_.find(s);
            if (it == peers_.end() || it.value()->paired) return;
            WriteDayLog(QStringLiteral("Tablet %1 refused: no pairing answer").arg(PeerName(s)));
            peers_.erase(it);
            s->disconnect(this);
            s->close(QWebSocketProtocol::CloseCodePolicyViolated);
            s->deleteLater();
        });
        // The challenge carries only the stored iterations, salt and this socket's nonce, all as
        // hex. The key itself stays here.
        s->sendTextMessage(QStringLiteral("PAIR|CHALLENGE|%1|%2|%3")
                               .arg(key_->iterations)
                               .arg(QString::fromLatin1(key_->salt.toHex()),
                                    QString::fromLatin1(peer->nonce.toHex())));
    }
}

void TabletLink::onText(QWebSocket* s, const QString& text) {
    const auto it = peers_.find(s);
    if (it == peers_.end()) return;
    Peer& peer = *it.value();
    if (!peer.paired) {
        // Only the pairing answer is taken; its content is never logged.
        const QByteArray proof = text.startsWith(QLatin1String("PAIR|"))
                                     ? QByteArray::fromHex(text.mid(5).toLatin1())
                                     : QByteArray();
        if (proof.isEmpty() || !SameBytes(proof, PairingProof(key_->key, peer.nonce))) {
            WriteDayLog(QStringLiteral("Tablet %1 refused: not paired").arg(PeerName(s)));
            s->sendTextMessage(QStringLiteral("PAIR|REFUSED"));
            // The peer is removed and the socket disconnected from this before close, so onClosed
            // does not run for it.
            peers_.erase(it);
            s->disconnect(this);
            s->close(QWebSocketProtocol::CloseCodePolicyViolated);
            s->deleteLater();
            return;
        }
        peer.paired = true;
        // Clearing the nonce makes the challenge single-use for this socket.
        peer.nonce.clear();
        WriteDayLog(QStringLiteral("Tablet %1 paired").arg(PeerName(s)));
        s->sendTextMessage(QStringLiteral("PAIR|OK"));
        // The language file is sent before tabletConnected is emitted, so the tablet has its texts
        // first.
        sendLanguage(s);
        Q_EMIT tabletConnected(peer.id);
        return;
    }
    const auto msg = TabletMessage::parse(text);
    if (!msg) {
        WriteDayLog(QStringLiteral("Tablet %1: malformed text dropped: %2").arg(PeerName(s), text.left(80)));
        return;
    }
    // Only parsed texts from paired sockets reach listeners, split into screen, command and value.
    Q_EMIT TabletQuery(msg->screen, msg->command, msg->value);
}

void TabletLink::onClosed(QWebSocket* s) {
    const auto it = peers_.find(s);
    if (it == peers_.end()) return;
    // Read before erase, because erasing drops this map's reference to the Peer.
    const bool paired = it.value()->paired;
    const int id = it.value()->id;
    peers_.erase(it);
    s->deleteLater();
    // A socket that closes unpaired is removed silently, with no log line and no signal.
    if (paired) {
        WriteDayLog(QStringLiteral("Tablet %1 disconnected").arg(PeerName(s)));
        Q_EMIT tabletDisconnected(id);
    }
}

// The tablets show their texts from the tablet language database, sent whole once paired.
void TabletLink::sendLanguage(QWebSocket* s) {
    // With no language file set, a paired tablet gets no texts.
    if (languageFile_.isEmpty()) return;
    QFile f(ResolvePath(languageFile_));
    if (!f.open(QIODevice::ReadOnly)) {
        WriteDayLog(QStringLiteral("Tablet language file missing: %1").arg(languageFile_));
        return;
    }
    // The whole file goes as one binary message, although binary messages arriving from tablets
    // are dropped.
    s->sendBinaryMessage(f.readAll());
}

}  // namespace pellorin
