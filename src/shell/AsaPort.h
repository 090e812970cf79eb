#pragma once
// The main screen's auxiliary serial port, where an outside stop device (ASA) sits.
//
// On opening the port the lane sends the open command 04 0A <RollerPulse> 0D.
// Then each byte the device sends is one request:
//   0D      stop: BrakeStopRequest is set; the brake loops end on it and clear it.
//   other   a poll, answered with 8 bytes: AsaLeftForce and AsaRightForce as 32-bit
//           little-endian integers when AsaValuesReady is set (the flag is then cleared),
//           else 8 zero bytes.
#include <QObject>
#include <QString>
#include <cstdint>
#include <memory>

namespace pellorin {

class SerialPort;

// Values shared between the brake procedures and the auxiliary port.
struct AsaValues {
    bool BrakeStopRequest = false;
    int32_t AsaLeftForce = 0;
    int32_t AsaRightForce = 0;
    bool AsaValuesReady = false;
};
AsaValues& Asa();

class AsaPort : public QObject {
    Q_OBJECT
public:
    explicit AsaPort(QObject* parent = nullptr);
    ~AsaPort() override;

    // Opens port with line settings ("9600,n,8,1") and sends the open command. rollerPulse must
    // fit one byte; a value outside 0..255 is sent as the nearest end (and logged).
    bool open(const QString& port, const QString& line, int rollerPulse);
    void close();
    bool isOpen() const;

    static QByteArray openCommand(int rollerPulse);
    // The answer to one request byte (takes the values when ready); empty for the stop byte.
    static QByteArray answer(uint8_t request, AsaValues& values);

Q_SIGNALS:
    void stopRequested();

private:
    void onReceived();
    std::unique_ptr<SerialPort> serial_;
};

}  // namespace pellorin
