// The serial layer on a real pseudo-terminal pair: names, line settings, both directions, the
// receive threshold and the framers.
#include <QSignalSpy>
#include <gtest/gtest.h>

#include "platform/SerialPort.h"
#include "support/PtyPair.h"
#include "support/TestEnvironment.h"

namespace pellorin {
namespace {

using test::PtyPair;
using test::WaitUntil;

class SerialPortTest : public test::LaneTest {};

TEST(LineSettingsTest, ParsesTheControlsSettingsStrings) {
    // Each case gives a "baud,parity,bits,stop" string, whether it parses and, if so, the fields
    // it must produce.
    struct Case { const char* text; bool ok; qint32 baud; QSerialPort::Parity parity; int bits;
                  QSerialPort::StopBits stop; };
    // Parity letters are case-insensitive, spaces around fields are trimmed and "1.5" stop bits
    // are accepted; a missing field, non-numeric or negative baud, an unknown parity letter, 9
    // data bits and 3 stop bits are all rejected.
    const Case cases[] = {
        {"9600,n,8,1", true, 9600, QSerialPort::NoParity, 8, QSerialPort::OneStop},
        {"1200,E,7,2", true, 1200, QSerialPort::EvenParity, 7, QSerialPort::TwoStop},
        {" 300 , o , 8 , 1.5 ", true, 300, QSerialPort::OddParity, 8, QSerialPort::OneAndHalfStop},
        {"9600,n,8", false, 0, QSerialPort::NoParity, 0, QSerialPort::OneStop},
        {"fast,n,8,1", false, 0, QSerialPort::NoParity, 0, QSerialPort::OneStop},
        {"9600,x,8,1", false, 0, QSerialPort::NoParity, 0, QSerialPort::OneStop},
        {"9600,n,9,1", false, 0, QSerialPort::NoParity, 0, QSerialPort::OneStop},
        {"9600,n,8,3", false, 0, QSerialPort::NoParity, 0, QSerialPort::OneStop},
        {"-9600,n,8,1", false, 0, QSerialPort::NoParity, 0, QSerialPort::OneStop},
    };
    for (const auto& c : cases) {
        LineSettings s;
        // 4800 is a sentinel: a rejected string that still wrote any field would change it.
        s.baud = 4800;
        EXPECT_EQ(LineSettings::parse(c.text, s), c.ok) << c.text;
        if (!c.ok) {
            EXPECT_EQ(s.baud, 4800) << "a bad string must leave the settings alone: " << c.text;
            continue;
        }
        EXPECT_EQ(s.baud, c.baud) << c.text;
        EXPECT_EQ(s.parity, c.parity) << c.text;
        EXPECT_EQ(int(s.dataBits), c.bits) << c.text;
        EXPECT_EQ(s.stopBits, c.stop) << c.text;
    }
    // text() writes the parity back as a lowercase letter, so a string in that form survives a
    // parse and text() round trip unchanged.
    LineSettings round;
    ASSERT_TRUE(LineSettings::parse("2400,e,7,2", round));
    EXPECT_EQ(round.text(), "2400,e,7,2");
}

TEST_F(SerialPortTest, ComNamesMapByEnvironmentThenSetupThenDefault) {
    // COM4 and COM5 are both mapped in setup.ini, and COM5 also has an environment override, so
    // the three lookup sources can be told apart.
    writeFile("\\setup\\setup.ini", "[PORTS]\r\nCOM4=/dev/ttyUSB0\r\nCOM5=/dev/ttyUSB9\r\n");
    qputenv("PELLORIN_COM5", "/dev/ttyACM1");
    // A name without a mapping falls to the default: the number minus one on /dev/ttyS,
    // case-insensitive, so COM1 gives ttyS0 and com12 gives ttyS11.
    EXPECT_EQ(ResolveSerialDevice("COM1"), "/dev/ttyS0");
    EXPECT_EQ(ResolveSerialDevice("com12"), "/dev/ttyS11");
    EXPECT_EQ(ResolveSerialDevice("COM4"), "/dev/ttyUSB0");
    // The environment value wins over the setup.ini entry for the same port.
    EXPECT_EQ(ResolveSerialDevice("COM5"), "/dev/ttyACM1");
    // Anything that is not COM followed by a number, a device path or "None", passes through
    // unchanged.
    EXPECT_EQ(ResolveSerialDevice("/dev/pts/7"), "/dev/pts/7");
    EXPECT_EQ(ResolveSerialDevice("None"), "None");
    // The override is removed after the expectations; failed EXPECTs do not return early, so it is
    // always cleared before the next test.
    qunsetenv("PELLORIN_COM5");
    // ComPortNumber gives the number after COM, and 0 when there is none or the name is a device
    // path.
    EXPECT_EQ(ComPortNumber("COM3"), 3);
    EXPECT_EQ(ComPortNumber("COMX"), 0);
    EXPECT_EQ(ComPortNumber("/dev/ttyS2"), 0);

    SerialPort port;
    // setCommPort(4) sets the name "COM4", and devicePath resolves it through the setup.ini
    // mapping written above.
    port.setCommPort(4);
    EXPECT_EQ(port.portName(), "COM4");
    EXPECT_EQ(port.commPort(), 4);
    EXPECT_EQ(port.devicePath(), "/dev/ttyUSB0");
}

TEST_F(SerialPortTest, ListsOnlyPortsWhoseDeviceExists) {
    PtyPair pty;
    ASSERT_TRUE(pty.ok());
    // COM30 points at a device that exists, the pty slave, and COM31 at a path that does not, so
    // only existence decides the listing.
    qputenv("PELLORIN_COM30", pty.slavePath().toLocal8Bit());
    qputenv("PELLORIN_COM31", "/nonexistent/tty");
    const QStringList ports = ListSerialPorts(31);
    // Both overrides are cleared before the expectations, so no failure can leave them set.
    qunsetenv("PELLORIN_COM30");
    qunsetenv("PELLORIN_COM31");
    EXPECT_TRUE(ports.contains("COM30"));
    EXPECT_FALSE(ports.contains("COM31"));
}

TEST_F(SerialPortTest, OpenFailsCleanlyOnAMissingDevice) {
    SerialPort port;
    port.setPortName("/nonexistent/ttyX");
    // On a missing device open() reports false with an error string, setPortOpen(true) throws
    // SerialPortError instead, output fails on the closed port, and a port with no name cannot
    // open either.
    EXPECT_FALSE(port.open());
    EXPECT_FALSE(port.portOpen());
    EXPECT_FALSE(port.errorString().isEmpty());
    EXPECT_THROW(port.setPortOpen(true), SerialPortError);
    EXPECT_FALSE(port.output("x"));
    SerialPort unnamed;
    EXPECT_FALSE(unnamed.open());
}

TEST_F(SerialPortTest, BytesGoOutUnchangedAndComeBackThroughTheInputBuffer) {
    PtyPair pty;
    ASSERT_TRUE(pty.ok());
    SerialPort port;
    port.setPortName(pty.slavePath());
    ASSERT_TRUE(port.setSettings("9600,n,8,1"));
    port.setPortOpen(true);
    ASSERT_TRUE(port.portOpen());

    // Zero bytes and bytes above 7Fh go out as they are.
    const QByteArray frame = QByteArray::fromHex("01060000ff0a0d80");
    ASSERT_TRUE(port.output(frame));
    EXPECT_EQ(pty.read(frame.size()), frame);
    ASSERT_TRUE(port.outputText("AB\r"));
    EXPECT_EQ(pty.read(3), "AB\r");

    QSignalSpy spy(&port, &SerialPort::received);
    // With a threshold of 4, two buffered bytes raise no signal; after five the signal has fired
    // at least once, possibly more if the bytes arrived in several chunks.
    port.setRThreshold(4);
    ASSERT_TRUE(pty.write("xy"));
    ASSERT_TRUE(WaitUntil([&] { return port.inBufferCount() == 2; }));
    EXPECT_EQ(spy.count(), 0) << "below the threshold no receive event";
    ASSERT_TRUE(pty.write("zw!"));
    ASSERT_TRUE(WaitUntil([&] { return port.inBufferCount() == 5; }));
    EXPECT_GE(spy.count(), 1);
    // setInputLen(3) makes input() take three bytes from the front; setInputLen(0) takes
    // everything left, emptying the buffer.
    port.setInputLen(3);
    EXPECT_EQ(port.input(), "xyz");
    port.setInputLen(0);
    EXPECT_EQ(port.input(), "w!");
    EXPECT_EQ(port.inBufferCount(), 0);

    // Once closed, output fails; reopening the same path works because the pty pair is still
    // alive.
    port.setPortOpen(false);
    EXPECT_FALSE(port.portOpen());
    EXPECT_FALSE(port.output("late"));
    // Reopening the same device works (the pair stays alive).
    port.setPortOpen(true);
    EXPECT_TRUE(port.output("again"));
    EXPECT_EQ(pty.read(5), "again");
}

TEST_F(SerialPortTest, InputBufferKeepsTheNewestBytesWhenFull) {
    PtyPair pty;
    ASSERT_TRUE(pty.ok());
    SerialPort port;
    port.setPortName(pty.slavePath());
    // With a four-byte buffer and six bytes written, the two oldest bytes are dropped, leaving
    // "3456".
    port.setInBufferSize(4);
    ASSERT_TRUE(port.open());
    ASSERT_TRUE(pty.write("123456"));
    ASSERT_TRUE(WaitUntil([&] { return port.inBufferCount() == 4; }));
    // An always-false predicate turns WaitUntil into a plain 100 ms wait.
    WaitUntil([] { return false; }, 100);  // let any late chunk arrive
    EXPECT_EQ(port.input(), "3456");
}

// A frame rule of a simple protocol: STX, length byte, payload.
FrameCheck StxLengthRule(std::span<const std::uint8_t> buf, std::size_t& len) {
    if (buf[0] != 0x02) return FrameCheck::Invalid;
    if (buf.size() < 2) return FrameCheck::NeedMore;
    len = 2 + std::size_t(buf[1]);
    return buf.size() >= len ? FrameCheck::Complete : FrameCheck::NeedMore;
}

TEST_F(SerialPortTest, RuleFramerRebuildsWholeRepliesFromChunksAndSkipsNoise) {
    PtyPair pty;
    ASSERT_TRUE(pty.ok());
    SerialPort port;
    port.setPortName(pty.slavePath());
    // 200 is the pause after which an unfinished frame is dropped, as the wait of 450 ms further
    // down relies on.
    port.setFrameRule(StxLengthRule, 200);
    ASSERT_TRUE(port.open());
    QList<QByteArray> frames;
    QObject::connect(&port, &SerialPort::frameReceived, [&](const QByteArray& f) { frames << f; });

    // Noise before the start byte, one reply split in two writes, then two replies in one write.
    ASSERT_TRUE(pty.write(QByteArray::fromHex("ff0002")));
    ASSERT_TRUE(pty.write(QByteArray::fromHex("0203")));
    ASSERT_TRUE(pty.write(QByteArray::fromHex("0401")));
    ASSERT_TRUE(pty.write(QByteArray::fromHex("0201aa0200")));
    ASSERT_TRUE(WaitUntil([&] { return frames.size() >= 3; }));
    ASSERT_EQ(frames.size(), 3);
    EXPECT_EQ(frames[0].toHex(), "02020304");
    EXPECT_EQ(frames[1].toHex(), "0201aa");
    EXPECT_EQ(frames[2].toHex(), "0200");
    // Bytes the framer consumes are emitted as frames and never reach the input buffer.
    EXPECT_EQ(port.inBufferCount(), 0) << "framed bytes stay out of the input buffer";

    // An unfinished reply is dropped after the pause, so the next one is not glued to it.
    ASSERT_TRUE(pty.write(QByteArray::fromHex("0205aa")));
    WaitUntil([] { return false; }, 450);
    ASSERT_TRUE(pty.write(QByteArray::fromHex("0201bb")));
    ASSERT_TRUE(WaitUntil([&] { return frames.size() >= 4; }));
    EXPECT_EQ(frames.last().toHex(), "0201bb");
}

TEST_F(SerialPortTest, GapFramerEndsAReplyAtAPauseOnTheLine) {
    PtyPair pty;
    ASSERT_TRUE(pty.ok());
    SerialPort port;
    port.setPortName(pty.slavePath());
    // With a 150 ms gap, "HEL" and "LO" written 20 ms apart join into "HELLO", while "NEXT" after
    // a 300 ms pause becomes a frame of its own.
    port.setGapFraming(150);
    ASSERT_TRUE(port.open());
    QList<QByteArray> frames;
    QObject::connect(&port, &SerialPort::frameReceived, [&](const QByteArray& f) { frames << f; });
    ASSERT_TRUE(pty.write("HEL"));
    WaitUntil([] { return false; }, 20);
    ASSERT_TRUE(pty.write("LO"));
    ASSERT_TRUE(WaitUntil([&] { return frames.size() >= 1; }));
    WaitUntil([] { return false; }, 300);
    ASSERT_TRUE(pty.write("NEXT"));
    ASSERT_TRUE(WaitUntil([&] { return frames.size() >= 2; }));
    EXPECT_EQ(frames[0], "HELLO");
    EXPECT_EQ(frames[1], "NEXT");
}

}  // namespace
}  // namespace pellorin
