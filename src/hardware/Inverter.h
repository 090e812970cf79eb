#pragma once
// The speed bench's frequency inverter (two- and three-wheelers) over Modbus RTU: slave 1,
// function 6 (write single register), CRC-16/MODBUS sent low byte first. Replies are not read.
//
//   byte  0     1     2..3        4..5        6     7
//         slave func  register    value       CRC   CRC
//         01    06    hi lo       hi lo       lo    hi
//
// Register 1000h is the command word (7 prepare, 1 run, 5 stop), 3000h the speed setpoint.
#include <QByteArray>
#include <cstdint>

namespace pellorin {

class SerialPort;

// CRC-16/MODBUS (start FFFFh, reflected polynomial A001h) of bytes.
uint16_t ModbusCrc16(const QByteArray& bytes);
// The table form: InitModbusCrcTables fills the two 256-entry tables (done on first use as
// well); ModbusCrcByTable covers bytes 0..lastIndex, first gets the byte sent first (low).
void InitModbusCrcTables();
void ModbusCrcByTable(const QByteArray& bytes, int lastIndex, uint8_t& first, uint8_t& second);

// The whole write-single-register frame with its CRC.
QByteArray ModbusWriteRegisterFrame(uint8_t slave, uint16_t reg, uint16_t value);

// Each sends its frame as one block, only while the port is open; a failed send shows the
// port's error in a message box and goes no further.
void BpqiPrepareStart(SerialPort& port);
void BpqiRun(SerialPort& port);
void BpqiStop(SerialPort& port);
void BpqiSetSpeed(int16_t value, SerialPort& port);

}  // namespace pellorin
