// The inverter's Modbus frames, byte for byte, as the inverter reads them on its serial line.
#include <gtest/gtest.h>

#include "common/Messages.h"
#include "hardware/Inverter.h"
#include "platform/SerialPort.h"
#include "support/PtyPair.h"
#include "support/TestEnvironment.h"

namespace pellorin {
namespace {

class InverterTest : public test::LaneTest {};

TEST(ModbusCrcTest, CheckValueAndTableFormAgree) {
    // 0x4B37 is the published check value of the Modbus CRC-16 over the ASCII digits 1 to 9.
    EXPECT_EQ(ModbusCrc16("123456789"), 0x4B37);
    // The tables must be built before ModbusCrcByTable is called; they are built once here, ahead
    // of the loop.
    InitModbusCrcTables();
    // The table form over a prefix (last index inclusive) gives the bitwise CRC, low byte first.
    const QByteArray frames[] = {QByteArray::fromHex("010610000007"), QByteArray::fromHex("0103000a0001ffee"),
                                 QByteArray("123456789"), QByteArray(1, '\0')};
    // Every prefix of every frame is compared, including a lone zero byte and frames that already
    // end in CRC-like bytes, so the two forms must agree on any length from one byte up.
    for (const QByteArray& f : frames)
        for (int last = 0; last < f.size(); ++last) {
            uint8_t first = 0, second = 0;
            // first receives the low CRC byte and second the high byte, the order in which Modbus
            // puts the CRC on the wire.
            ModbusCrcByTable(f, last, first, second);
            const uint16_t crc = ModbusCrc16(f.left(last + 1));
            EXPECT_EQ(first, crc & 0xFF) << f.toHex().constData() << " last " << last;
            EXPECT_EQ(second, crc >> 8) << f.toHex().constData() << " last " << last;
        }
}

TEST_F(InverterTest, FramesArriveByteForByteOnTheLine) {
    // The port writes to the pty's slave side and the test reads the raw bytes from the other
    // side, so what is compared is exactly what left the serial layer.
    test::PtyPair pty;
    ASSERT_TRUE(pty.ok());
    SerialPort port;
    port.setPortName(pty.slavePath());
    ASSERT_TRUE(port.setSettings("9600,n,8,1"));
    port.setPortOpen(true);

    // Each expected frame is eight bytes: address 01, function 06, a two-byte register, a two-byte
    // value, then the CRC low byte first.
    struct Case { const char* name; std::function<void()> send; const char* hex; };
    const Case cases[] = {
        {"prepare", [&] { BpqiPrepareStart(port); }, "010610000007ccc8"},
        {"run", [&] { BpqiRun(port); }, "0106100000014cca"},
        {"stop", [&] { BpqiStop(port); }, "0106100000054d09"},
        {"setpoint 0", [&] { BpqiSetSpeed(0, port); }, "01063000000086ca"},
        {"setpoint 5000, high byte first", [&] { BpqiSetSpeed(5000, port); }, "0106300013888b9c"},
        {"setpoint 1000", [&] { BpqiSetSpeed(1000, port); }, "0106300003e88674"},
    };
    for (const auto& c : cases) {
        // Exactly eight bytes are read per case, so a missing or extra byte from one send shifts
        // every later comparison and fails it too.
        c.send();
        EXPECT_EQ(pty.read(8).toHex(), QByteArray(c.hex)) << c.name;
    }
    // A successful send must not raise any message box.
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(InverterTest, NothingIsSentWhileThePortIsClosed) {
    test::PtyPair pty;
    ASSERT_TRUE(pty.ok());
    SerialPort port;
    port.setPortName(pty.slavePath());
    // BpqiRun goes to a port that was never opened, and BpqiStop to one that was opened and closed
    // again; the single expected frame shows that neither produced any bytes.
    BpqiRun(port);  // never opened
    port.setPortOpen(true);
    port.setPortOpen(false);
    BpqiStop(port);  // closed again
    port.setPortOpen(true);
    BpqiSetSpeed(1, port);
    // 470a is the CRC of the frame with value 1; any byte from the earlier closed-port calls would
    // appear ahead of it in the read.
    EXPECT_EQ(pty.read(0, 300).toHex(), QByteArray("010630000001470a")) << "only the frame sent while open";
    EXPECT_TRUE(messages.shown().empty());
}

}  // namespace
}  // namespace pellorin

namespace pellorin {
namespace {

TEST_F(InverterTest, ASendThatFailsShowsTheErrorAndGoesNoFurther) {
    SerialPort port;
    {
        // The PtyPair lives only inside this block, so its end closes the far side while the port
        // stays open on the slave path.
        test::PtyPair pty;
        ASSERT_TRUE(pty.ok());
        port.setPortName(pty.slavePath());
        port.setPortOpen(true);
    }  // the far end hangs up
    // The send fails on the hung-up line; exactly one message with the MbCritical style bit must
    // appear, and no further message follows.
    BpqiStop(port);
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].style & MbCritical, MbCritical);
}

}  // namespace
}  // namespace pellorin
