// The LED board and the auxiliary (ASA) port on pseudo-terminal pairs.
#include <QSignalSpy>
#include <gmock/gmock.h>

#include "ShellFixture.h"
#include "shell/AsaPort.h"
#include "shell/LedBoard.h"
#include "shell/MainScreen.h"
#include "shell/ui/FrmLedDisplay.h"
#include "support/PtyPair.h"

namespace pellorin::test {
namespace {

class SerialDevicesTest : public ShellTest {
protected:
    PtyPair pty;
};

TEST_F(SerialDevicesTest, LedBoardIsMadeOnlyOnAListedPort) {
    ASSERT_TRUE(pty.ok());
    struct Case {
        QString port;
        QStringList listed;
        bool made;
        bool asked;  // the missing-port message
    };
    const Case cases[] = {
        {QStringLiteral("None"), {}, false, false},
        {QStringLiteral("COM9"), {QStringLiteral("COM1")}, false, true},
        {QStringLiteral(""), {QStringLiteral("COM1")}, false, true},
        {pty.slavePath(), {pty.slavePath()}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.port.toStdString());
        ScriptedMessages shown;
        int16_t enabled = 1;
        auto board = MakeLedBoard(LedBoardSetup{c.port, 1, QString()}, c.listed, enabled);
        EXPECT_EQ(board != nullptr, c.made);
        EXPECT_EQ(enabled, c.made ? 1 : 0);
        if (c.asked) {
            ASSERT_EQ(shown.shown().size(), 1u);
            EXPECT_EQ(shown.shown()[0].text, QStringLiteral("Please check if the LED port exists : ") + c.port);
            EXPECT_EQ(shown.shown()[0].title, QStringLiteral("LED Port Err"));
        } else {
            EXPECT_TRUE(shown.shown().empty());
        }
    }
}

TEST_F(SerialDevicesTest, LedBoardFramesReachTheLine) {
    ASSERT_TRUE(pty.ok());
    int16_t enabled = 0;
    // Model 64: the fixed text first, then on.
    auto board = MakeLedBoard(LedBoardSetup{pty.slavePath(), 64, QStringLiteral("  Lane 2  ")},
                              {pty.slavePath()}, enabled);
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(pty.read(-1), QByteArray("\x02" "FLane 2\x03" "\x02" "O1\x03"));

    QSignalSpy mirrored(board.get(), &LedBoard::textShown);
    FrmLedDisplay window;
    window.follow(board.get());
    // A control character in a text cannot end the frame early.
    board->show(1, 64, 3, QStringLiteral("Drive\x03 on"), QStringLiteral("AB 123"));
    EXPECT_EQ(pty.read(-1), QByteArray("\x02" "S3\x1F" "Drive on\x1F" "AB 123\x03"));
    ASSERT_EQ(mirrored.count(), 1);
    EXPECT_EQ(mirrored.at(0).at(0).toString(), QStringLiteral("Drive\x03 on"));
    // The on-screen window shows what the board shows.
    EXPECT_EQ(window.text(), QStringLiteral("Drive\x03 on"));
    EXPECT_EQ(window.second(), QStringLiteral("AB 123"));

    board->show(1, 0, 3, QStringLiteral("Brems\u00e9"), QString());
    EXPECT_EQ(pty.read(-1), QByteArray("\x02" "S3\x1F") + QStringLiteral("Brems\u00e9").toUtf8() + QByteArray("\x1F\x03"));
    board->switchOn(false);
    EXPECT_EQ(pty.read(-1), QByteArray("\x02" "O0\x03"));
}

TEST_F(SerialDevicesTest, SavedSettingsRemakeTheLedBoard) {
    ASSERT_TRUE(pty.ok());
    LedBoardSetup setup{pty.slavePath(), 0, QString()};
    int16_t enabled = 0;
    MainScreen main;
    main.setLedBoardMaker([&] { return MakeLedBoard(setup, {pty.slavePath()}, enabled); });
    QSignalSpy changed(&main, &MainScreen::ledBoardChanged);
    main.load();
    ASSERT_NE(main.ledBoard(), nullptr);
    EXPECT_EQ(enabled, 1);
    pty.drain();

    // The settings screen saves "LED Port" = "None": the board is released, nothing is left.
    setup.LedPort = QStringLiteral("None");
    main.RemakeLedBoard();
    EXPECT_EQ(main.ledBoard(), nullptr);
    EXPECT_EQ(enabled, 0);
    EXPECT_EQ(changed.last().at(0).value<LedBoard*>(), nullptr);
    main.activate();  // no board: the start text goes nowhere, and nothing fails
    EXPECT_TRUE(pty.read(-1, 200).isEmpty());

    // And back on its port.
    setup.LedPort = pty.slavePath();
    main.RemakeLedBoard();
    ASSERT_NE(main.ledBoard(), nullptr);
    EXPECT_EQ(pty.read(-1), LedBoard::switchFrame(true));
}

TEST_F(SerialDevicesTest, AsaPortAnswersEachRequestByte) {
    ASSERT_TRUE(pty.ok());
    AsaPort port;
    QSignalSpy stops(&port, &AsaPort::stopRequested);
    ASSERT_TRUE(port.open(pty.slavePath(), QStringLiteral("9600,n,8,1"), 42));
    EXPECT_EQ(pty.read(4), QByteArray("\x04\x0A\x2A\x0D", 4));

    // Forces ready: sent once, little-endian, then the flag is down and a poll gets zeros.
    Asa().AsaLeftForce = 1234;
    Asa().AsaRightForce = -5;
    Asa().AsaValuesReady = true;
    pty.write(QByteArray("\x05", 1));
    EXPECT_EQ(pty.read(8), QByteArray("\xD2\x04\x00\x00\xFB\xFF\xFF\xFF", 8));
    EXPECT_FALSE(Asa().AsaValuesReady);
    pty.write(QByteArray("\x05", 1));
    EXPECT_EQ(pty.read(8), QByteArray(8, '\0'));

    // Two requests in one delivery get two answers.
    Asa().AsaValuesReady = true;
    pty.write(QByteArray("\x01\x02", 2));
    EXPECT_EQ(pty.read(16), QByteArray("\xD2\x04\x00\x00\xFB\xFF\xFF\xFF", 8) + QByteArray(8, '\0'));

    // The stop byte: no answer, the brake loops are told.
    pty.write(QByteArray("\x0D", 1));
    ASSERT_TRUE(WaitUntil([&] { return Asa().BrakeStopRequest; }));
    EXPECT_EQ(stops.count(), 1);
    EXPECT_TRUE(pty.read(-1, 300).isEmpty());
}

TEST(AsaPortTest, OpenCommandKeepsTheRollerPulseInOneByte) {
    struct Case {
        int pulse;
        char sent;
    };
    for (const Case& c : {Case{0, '\x00'}, Case{60, '\x3C'}, Case{255, '\xFF'}, Case{300, '\xFF'}, Case{-1, '\x00'}})
        EXPECT_EQ(AsaPort::openCommand(c.pulse), (QByteArray("\x04\x0A", 2) + c.sent + '\x0D')) << c.pulse;
}

}  // namespace
}  // namespace pellorin::test
