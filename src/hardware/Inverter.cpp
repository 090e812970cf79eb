/*
 * Builds Modbus RTU write-single-register frames for the inverter and sends them over a serial
 * port. Two CRC routines are kept: a bitwise one that the frame builder uses, and a table-driven
 * one whose tables live in a function-local struct filled on first use. The four command functions
 * differ only in register and value, and each goes through Send, which drops the frame while the
 * port is closed.
 */
#include "hardware/Inverter.h"

#include <array>

#include "common/Messages.h"
#include "platform/SerialPort.h"

namespace pellorin {

namespace {
constexpr uint8_t kSlave = 1;
constexpr uint16_t kCommandRegister = 0x1000;
constexpr uint16_t kSpeedRegister = 0x3000;
constexpr uint16_t kPrepare = 7, kRun = 1, kStop = 5;

struct CrcTables {
    std::array<uint8_t, 256> hi{};
    std::array<uint8_t, 256> lo{};
    bool filled = false;
};
CrcTables& Tables() {
    static CrcTables tables;
    return tables;
}

void Send(SerialPort& port, const QByteArray& frame) {
    if (!port.portOpen()) return;
    if (!port.output(frame))
        ShowMessage(port.errorString().isEmpty() ? QStringLiteral("Inverter frame not sent")
                                                 : port.errorString(),
                    MbCritical);
}
}  // namespace

uint16_t ModbusCrc16(const QByteArray& bytes) {
    uint16_t crc = 0xFFFF;
    for (const char c : bytes) {
        crc ^= uint8_t(c);
        // Each byte is folded in bit by bit: the register shifts right and is XORed with A001h
        // whenever the bit shifted out was 1.
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? uint16_t((crc >> 1) ^ 0xA001) : uint16_t(crc >> 1);
    }
    return crc;
}

void InitModbusCrcTables() {
    // For each value of the running low byte, what it contributes to the next low and high bytes.
    auto& t = Tables();
    // Entry i is the register after shifting the single byte i through eight rounds from zero; its
    // low and high bytes are stored in separate tables.
    for (int i = 0; i < 256; ++i) {
        uint16_t crc = uint16_t(i);
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? uint16_t((crc >> 1) ^ 0xA001) : uint16_t(crc >> 1);
        t.lo[size_t(i)] = uint8_t(crc & 0xFF);
        t.hi[size_t(i)] = uint8_t(crc >> 8);
    }
    t.filled = true;
}

void ModbusCrcByTable(const QByteArray& bytes, int lastIndex, uint8_t& first, uint8_t& second) {
    auto& t = Tables();
    if (!t.filled) InitModbusCrcTables();
    uint8_t lo = 0xFF, hi = 0xFF;
    // lastIndex is capped at the last byte; a negative value covers no byte and leaves both
    // outputs at FFh.
    const int last = std::min<int>(lastIndex, int(bytes.size()) - 1);
    for (int i = 0; i <= last; ++i) {
        // The incoming byte combined with the running low byte selects the entry, and the old high
        // byte moves down into the low byte.
        const uint8_t index = uint8_t(lo ^ uint8_t(bytes[i]));
        lo = uint8_t(hi ^ t.lo[index]);
        hi = t.hi[index];
    }
    first = lo;
    second = hi;
}

QByteArray ModbusWriteRegisterFrame(uint8_t slave, uint16_t reg, uint16_t value) {
    QByteArray frame;
    frame.append(char(slave));
    frame.append(char(0x06));
    frame.append(char(reg >> 8));
    frame.append(char(reg & 0xFF));
    frame.append(char(value >> 8));
    frame.append(char(value & 0xFF));
    // The CRC covers the six header bytes and is appended low byte first. BpqiRun's frame, for
    // example, begins 01 06 10 00 00 01.
    const uint16_t crc = ModbusCrc16(frame);
    frame.append(char(crc & 0xFF));
    frame.append(char(crc >> 8));
    return frame;
}

void BpqiPrepareStart(SerialPort& port) { Send(port, ModbusWriteRegisterFrame(kSlave, kCommandRegister, kPrepare)); }
void BpqiRun(SerialPort& port) { Send(port, ModbusWriteRegisterFrame(kSlave, kCommandRegister, kRun)); }
void BpqiStop(SerialPort& port) { Send(port, ModbusWriteRegisterFrame(kSlave, kCommandRegister, kStop)); }
void BpqiSetSpeed(int16_t value, SerialPort& port) {
    // A negative setpoint goes out in two's complement: -1 is sent as FF FF.
    Send(port, ModbusWriteRegisterFrame(kSlave, kSpeedRegister, uint16_t(value)));
}

}  // namespace pellorin
