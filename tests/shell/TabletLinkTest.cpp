// The tablet link with real WebSocket clients on the loopback address.
#include <QDirIterator>
#include <QFile>
#include <QSignalSpy>
#include <QWebSocket>
#include <gmock/gmock.h>

#include "ShellFixture.h"
#include "common/SharedState.h"
#include "platform/AppPath.h"
#include "shell/MainScreen.h"
#include "shell/PairingKey.h"
#include "shell/ShellSettings.h"
#include "shell/TabletDispatch.h"
#include "shell/TabletLink.h"
#include "shell/TabletMessage.h"
#include "support/PtyPair.h"

namespace pellorin::test {
namespace {

// The link's settings hold only HashPairingSecret of this phrase, never the phrase itself; the
// tablet proves it knows the phrase.
const QString kSecret = QStringLiteral("lane-7 pairing phrase");

// A tablet: connects, keeps every text and binary message it receives.
class Tablet {
public:
    // The handlers are connected before open() so no early message is missed.
    explicit Tablet(quint16 port) {
        QObject::connect(&ws, &QWebSocket::textMessageReceived, [this](const QString& t) { texts << t; });
        QObject::connect(&ws, &QWebSocket::binaryMessageReceived, [this](const QByteArray& b) { binaries << b; });
        QObject::connect(&ws, &QWebSocket::disconnected, [this] { closed = true; });
        ws.open(QUrl(QStringLiteral("ws://127.0.0.1:%1").arg(port)));
    }
    bool waitText(const QString& prefix, int timeoutMs = 3000) {
        // Polls lastWith through WaitUntil and is true once a text with this prefix has arrived
        // within timeoutMs.
        return WaitUntil([&] { return lastWith(prefix).size() > 0; }, timeoutMs);
    }
    QString lastWith(const QString& prefix) const {
        // Searches newest first, so a repeated prefix yields the latest text; the empty result
        // means none has arrived yet.
        for (auto it = texts.crbegin(); it != texts.crend(); ++it)
            if (it->startsWith(prefix)) return *it;
        return {};
    }
    // Sends once the link has spoken (the connection is up).
    void sendWhenUp(const QString& text) {
        // The challenge is the link's first text, so its arrival shows the connection was
        // accepted.
        ASSERT_TRUE(waitText(QStringLiteral("PAIR|CHALLENGE|")));
        ws.sendTextMessage(text);
    }
    // Answers the link's challenge with the given secret.
    void pair(const QString& secret) {
        ASSERT_TRUE(waitText(QStringLiteral("PAIR|CHALLENGE|")));
        // The challenge is PAIR|CHALLENGE|<number>|<hex>|<hex>. The key comes from the secret with
        // the field 3 bytes and the field 2 number. The proof over the field 4 bytes is sent as
        // hex after "PAIR|".
        const QStringList f = lastWith(QStringLiteral("PAIR|CHALLENGE|")).split(QLatin1Char('|'));
        ASSERT_EQ(f.size(), 5);
        const QByteArray key = PairingKeyFromSecret(secret, QByteArray::fromHex(f[3].toLatin1()), f[2].toInt());
        ws.sendTextMessage(QStringLiteral("PAIR|") +
                           QString::fromLatin1(PairingProof(key, QByteArray::fromHex(f[4].toLatin1())).toHex()));
    }
    QWebSocket ws;
    QStringList texts;
    QList<QByteArray> binaries;
    bool closed = false;
};

class TabletLinkTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        // Each test listens on a fresh free loopback port.
        settings.TabletPort = FreePort();
        settings.TabletListenAddress = QStringLiteral("127.0.0.1");
        settings.TabletPairingKey = HashPairingSecret(kSecret, 1000);
        settings.TabletLanguageFile = QStringLiteral("\\Setup\\TabletLanguage.db");
    }
    ShellSettings settings;
    // A fixture member, so within one test every case talks to the same running server.
    TabletLink link;
};

TEST_F(TabletLinkTest, OnlyATabletThatProvesTheSecretIsPaired) {
    ASSERT_TRUE(link.start(settings));
    struct Case {
        const char* name;
        std::function<void(Tablet&)> answer;
        bool paired;
    };
    // Only the right secret pairs. The wrong secret differs in one letter's case, and an envelope,
    // the plain secret and an empty proof are all refused.
    const Case cases[] = {
        {"right secret", [](Tablet& t) { t.pair(kSecret); }, true},
        {"wrong secret", [](Tablet& t) { t.pair(QStringLiteral("lane-7 pairing phrasE")); }, false},
        {"an envelope before pairing", [](Tablet& t) { t.sendWhenUp(QStringLiteral("03|00|00|13")); }, false},
        {"the secret itself", [](Tablet& t) { t.sendWhenUp(QStringLiteral("PAIR|") + kSecret); }, false},
        {"empty proof", [](Tablet& t) { t.sendWhenUp(QStringLiteral("PAIR|")); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The spies are made for each case, so their counts cover this tablet only.
        QSignalSpy queries(&link, &TabletLink::TabletQuery);
        QSignalSpy paired(&link, &TabletLink::tabletConnected);
        Tablet t(link.port());
        c.answer(t);
        if (c.paired) {
            ASSERT_TRUE(t.waitText(QStringLiteral("PAIR|OK")));
            EXPECT_TRUE(link.connected());
            EXPECT_EQ(paired.count(), 1);
            // Waiting for the link to see the close makes the next case start with no tablet
            // connected.
            t.ws.close();
            ASSERT_TRUE(WaitUntil([&] { return !link.connected(); }));
        } else {
            // A refused tablet gets PAIR|REFUSED and is closed by the link, and nothing it sent
            // reaches TabletQuery.
            ASSERT_TRUE(WaitUntil([&] { return t.closed; }));
            EXPECT_EQ(t.lastWith(QStringLiteral("PAIR|")), QStringLiteral("PAIR|REFUSED"));
            EXPECT_FALSE(link.connected());
            EXPECT_EQ(paired.count(), 0);
            EXPECT_EQ(queries.count(), 0);
        }
    }
    // The secret never reaches a log.
    for (const QString& log : {AppFile(QStringLiteral("\\Log")), programDir()}) {
        // Walks every file under both folders, subfolders included, looking for the phrase's UTF-8
        // bytes.
        QDirIterator it(log, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            const QByteArray content = f.readAll();
            EXPECT_FALSE(content.contains(kSecret.toUtf8())) << it.filePath().toStdString();
        }
    }
}

TEST_F(TabletLinkTest, ASilentTabletIsLetGo) {
    // A tablet that never answers the challenge within 100 ms is closed by the link.
    link.setPairingTimeoutMs(100);
    ASSERT_TRUE(link.start(settings));
    Tablet t(link.port());
    ASSERT_TRUE(t.waitText(QStringLiteral("PAIR|CHALLENGE|")));
    ASSERT_TRUE(WaitUntil([&] { return t.closed; }));
    EXPECT_FALSE(link.connected());
}

TEST_F(TabletLinkTest, NoServerWithoutAPortOrAValidKey) {
    // start() must fail and leave nothing listening when the port is 0, or the key is empty, is
    // plain text, or has its last two characters cut off.
    for (const auto& change : std::vector<std::function<void(ShellSettings&)>>{
             [](ShellSettings& s) { s.TabletPort = 0; },
             [](ShellSettings& s) { s.TabletPairingKey.clear(); },
             [](ShellSettings& s) { s.TabletPairingKey = QStringLiteral("plain text secret"); },
             [](ShellSettings& s) { s.TabletPairingKey.chop(2); },
         }) {
        // A copy of the valid settings, so each case breaks exactly one thing.
        ShellSettings s = settings;
        change(s);
        EXPECT_FALSE(link.start(s));
        EXPECT_FALSE(link.listening());
    }
}

TEST_F(TabletLinkTest, MalformedTextsAreDroppedAndTheLinkStaysUp) {
    writeFile(QStringLiteral("\\Setup\\TabletLanguage.db"), QByteArray("language table bytes"));
    ASSERT_TRUE(link.start(settings));
    QSignalSpy queries(&link, &TabletLink::TabletQuery);
    Tablet t(link.port());
    t.pair(kSecret);
    ASSERT_TRUE(t.waitText(QStringLiteral("PAIR|OK")));
    // The tablet language database follows the pairing.
    ASSERT_TRUE(WaitUntil([&] { return !t.binaries.isEmpty(); }));
    // After pairing, the whole language file is sent as one binary message.
    EXPECT_EQ(t.binaries.first(), QByteArray("language table bytes"));

    // Each malformed text is dropped without closing the link.
    for (const char* bad : {"", "hello", "03|04|01", "03|4|01|x", "04|04|01|x", "03|ab|01|x", "03|04||1|x",
                            "03|04|01x"})
        t.ws.sendTextMessage(QString::fromLatin1(bad));
    // The one valid envelope: screen 02, command 02, value "5#AB 123". A count of exactly 1 shows
    // that none of the bad texts got through.
    t.ws.sendTextMessage(QStringLiteral("03|02|02|5#AB 123"));
    ASSERT_TRUE(WaitUntil([&] { return queries.count() > 0; }));
    ASSERT_EQ(queries.count(), 1);
    EXPECT_EQ(queries.at(0).at(0).toString(), QStringLiteral("02"));
    EXPECT_EQ(queries.at(0).at(1).toString(), QStringLiteral("02"));
    EXPECT_EQ(queries.at(0).at(2).toString(), QStringLiteral("5#AB 123"));
    EXPECT_TRUE(link.connected());
    EXPECT_FALSE(t.closed);
}

TEST_F(TabletLinkTest, MainScreenSendsTheFirstDisplayOnConnectAndActivation) {
    ASSERT_TRUE(link.start(settings));
    MainScreen main;
    MainConfig cfg;
    cfg.testOrderEmpty = false;
    cfg.useTablet = true;
    cfg.fristDisplay = QStringLiteral("Welcome");
    cfg.mulitStandard = true;
    cfg.brakeStandardLabels = {QStringLiteral("EU"), QStringLiteral("US"), QStringLiteral("NONE"), QStringLiteral("XX")};
    // The config source captures cfg by reference, so later edits to cfg are seen on the next
    // activate().
    main.setConfigSource([&cfg] { return cfg; });
    main.setTablet(&link);
    main.load();
    main.activate();

    Tablet t(link.port());
    t.pair(kSecret);
    ASSERT_TRUE(t.waitText(QStringLiteral("03|04|01|")));
    EXPECT_EQ(t.lastWith(QStringLiteral("03|04|01|")), QStringLiteral("03|04|01|Welcome"));
    ASSERT_TRUE(t.waitText(QStringLiteral("03|02|MS|")));
    // Labels are joined with a trailing # and stop at "NONE", so "XX" after it is left out.
    EXPECT_EQ(t.lastWith(QStringLiteral("03|02|MS|")), QStringLiteral("03|02|MS|EU#US#"));

    // Cleared so the next wait can only be satisfied by a resend after activation.
    t.texts.clear();
    main.setIsActivate(true);
    main.activate();
    ASSERT_TRUE(t.waitText(QStringLiteral("03|04|01|")));
    EXPECT_EQ(t.lastWith(QStringLiteral("03|04|01|")), QStringLiteral("03|04|01|Welcome"));

    // Texts from the tablet reach the screen registered for them.
    QStringList got;
    main.dispatch().setScreen(QStringLiteral("04"), [&](const QString& c, const QString& v) { got << c + QLatin1Char('/') + v; });
    t.ws.sendTextMessage(QStringLiteral("03|04|07|1#2"));
    ASSERT_TRUE(WaitUntil([&] { return !got.isEmpty(); }));
    EXPECT_EQ(got, QStringList{QStringLiteral("07/1#2")});

    // Tablets switched off in the settings: what a still-connected tablet sends moves nothing.
    cfg.useTablet = false;
    main.setIsActivate(true);
    main.activate();
    got.clear();
    t.ws.sendTextMessage(QStringLiteral("03|04|07|3#4"));
    EXPECT_FALSE(WaitUntil([&] { return !got.isEmpty(); }, 300));

    // At exit the tablets are told, then the link closes.
    main.exitProgram();
    ASSERT_TRUE(WaitUntil([&] { return t.closed; }));
    EXPECT_TRUE(t.texts.contains(QStringLiteral("03|00|CL|")));
}

TEST(TabletMessageTest, ParsesTheEnvelope) {
    struct Case {
        const char* text;
        bool ok;
        const char *screen, *command, *value;
    };
    // The first field must be "03", the screen is two hex digits and the command is two
    // characters. Everything after the third '|' is the value, '|' included. text() rebuilds the
    // input exactly.
    const Case cases[] = {
        {"03|04|01|Drive on", true, "04", "01", "Drive on"},
        {"03|02|08|a#b#c", true, "02", "08", "a#b#c"},
        {"03|00|00|", true, "00", "00", ""},
        {"03|03|0A|x|y", true, "03", "0A", "x|y"},
        {"03|04|01", false, "", "", ""},
        {"03|4|01|x", false, "", "", ""},
        {"02|04|01|x", false, "", "", ""},
        {"03|0x|01|x", false, "", "", ""},
        {"03|04|0|1|", false, "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto m = TabletMessage::parse(QString::fromLatin1(c.text));
        ASSERT_EQ(m.has_value(), c.ok);
        if (!c.ok) continue;
        EXPECT_EQ(m->screen, QLatin1String(c.screen));
        EXPECT_EQ(m->command, QLatin1String(c.command));
        EXPECT_EQ(m->value, QLatin1String(c.value));
        EXPECT_EQ(m->text(), QLatin1String(c.text));
    }
    // The screen number is padded to two digits: 4 becomes "04".
    EXPECT_EQ(TabletText(4, QStringLiteral("01"), QStringLiteral("Go")), QStringLiteral("03|04|01|Go"));
}

TEST(TabletDispatchTest, ShortValuesNeverReachTheScreen) {
    TabletDispatch d;
    QStringList calls;
    // With 3 as the bar, "a#b#c" (three '#'-separated parts) is taken. "a#b" and an empty value
    // are refused and do not fall through to the screen handler either.
    d.setCommand(QStringLiteral("02"), QStringLiteral("08"), 3, [&](const QString& c, const QString& v) { calls << c + v; });
    d.setScreen(QStringLiteral("02"), [&](const QString& c, const QString& v) { calls << QStringLiteral("any:") + c + v; });
    struct Case {
        const char *screen, *command, *value;
        bool taken;
    };
    const Case cases[] = {
        {"02", "08", "a#b#c", true},
        {"02", "08", "a#b", false},
        {"02", "08", "", false},
        {"02", "09", "1", true},   // the screen's other commands
        {"07", "01", "x", false},  // no screen takes it
    };
    for (const Case& c : cases)
        EXPECT_EQ(d.Tablet_TabletQuery(QLatin1String(c.screen), QLatin1String(c.command), QLatin1String(c.value)), c.taken)
            << c.screen << "|" << c.command << "|" << c.value;
    // Only the full value and the screen's other command reach a handler, in the order sent.
    EXPECT_EQ(calls, (QStringList{QStringLiteral("08a#b#c"), QStringLiteral("any:091")}));
}

TEST(TabletMessageTest, BrakeStandardLabelsStopBeforeNone) {
    // Each label is followed by '#'. A "NONE" label ends the list, even when it comes first.
    EXPECT_EQ(BrakeStandardLabels({QStringLiteral("A"), QStringLiteral("B")}), QStringLiteral("A#B#"));
    EXPECT_EQ(BrakeStandardLabels({QStringLiteral("NONE"), QStringLiteral("B")}), QString());
    // Only a label in capitals ends the list.
    EXPECT_EQ(BrakeStandardLabels({QStringLiteral("None"), QStringLiteral("NONE")}), QStringLiteral("None#"));
}

}  // namespace
}  // namespace pellorin::test
