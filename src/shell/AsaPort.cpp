/*
 * Serves an outside stop device on a serial port. open() sets up and opens the port, connects its
 * received signal to onReceived and then sends the open command. Each received byte goes through
 * answer() against the one process-wide AsaValues from Asa(). A stop byte raises BrakeStopRequest
 * and makes the port emit stopRequested; any other byte is answered with an 8-byte force reply.
 */
#include "common/SharedState.h"
#include "shell/AsaPort.h"

#include <algorithm>

#include "platform/Logs.h"
#include "platform/SerialPort.h"

namespace pellorin {

AsaValues& Asa() {
    static AsaValues values;
    // The static initialiser registers the reset hook exactly once, on the first call. The comma
    // expression only makes that registration usable as a bool initialiser.
    static const bool hooked = (AddStateResetHook([] { Asa() = AsaValues{}; }), true);
    (void)hooked;
    return values;
}

AsaPort::AsaPort(QObject* parent) : QObject(parent) {}

AsaPort::~AsaPort() = default;

QByteArray AsaPort::openCommand(int rollerPulse) {
    // Example: 300 is sent as 255 and -5 as 0, and both cases are logged.
    const int clamped = std::clamp(rollerPulse, 0, 255);
    if (clamped != rollerPulse)
        WriteDayLog(QStringLiteral("ASA port: roller pulse %1 does not fit one byte, %2 sent")
                        .arg(rollerPulse)
                        .arg(clamped));
    QByteArray cmd;
    cmd.append('\x04').append('\x0A').append(char(clamped)).append('\x0D');
    return cmd;
}

QByteArray AsaPort::answer(uint8_t request, AsaValues& values) {
    // The stop byte gets an empty reply, which onReceived reads as the cue to emit stopRequested
    // instead of writing anything.
    if (request == 0x0D) {
        values.BrakeStopRequest = true;
        return {};
    }
    int32_t left = 0, right = 0;
    // Forces are handed out only once per ready flag, so a second poll before the brake side sets
    // new values is answered with zeros.
    if (values.AsaValuesReady) {
        left = values.AsaLeftForce;
        right = values.AsaRightForce;
        values.AsaValuesReady = false;
    }
    QByteArray out(8, '\0');
    for (int i = 0; i < 4; ++i) {
        // Little-endian through the unsigned cast: left 0x01020304 gives bytes 04 03 02 01, and a
        // negative force comes out as its two's complement bytes.
        out[i] = char((uint32_t(left) >> (8 * i)) & 0xFF);
        out[4 + i] = char((uint32_t(right) >> (8 * i)) & 0xFF);
    }
    return out;
}

bool AsaPort::open(const QString& port, const QString& line, int rollerPulse) {
    close();
    serial_ = std::make_unique<SerialPort>();
    serial_->setPortName(port);
    // Bad line settings don't fail the open; the port falls back to 9600,n,8,1.
    if (!serial_->setSettings(line)) {
        WriteDayLog(QStringLiteral("ASA port: line settings \"%1\" not valid, 9600,n,8,1 used").arg(line));
        serial_->setSettings(QStringLiteral("9600,n,8,1"));
    }
    serial_->setRThreshold(1);
    if (!serial_->open()) {
        WriteDayLog(QStringLiteral("ASA port: cannot open %1: %2").arg(port, serial_->errorString()));
        // Dropping the object on failure keeps isOpen() false and keeps onReceived unconnected.
        serial_.reset();
        return false;
    }
    // The connection is made before the open command goes out, so the device's first request can't
    // be missed.
    connect(serial_.get(), &SerialPort::received, this, &AsaPort::onReceived);
    serial_->output(openCommand(rollerPulse));
    return true;
}

void AsaPort::close() {
    if (serial_) serial_->close();
    serial_.reset();
}

bool AsaPort::isOpen() const { return serial_ && serial_->isOpen(); }

void AsaPort::onReceived() {
    const QByteArray in = serial_->input();
    for (const char c : in) {
        // Every byte in a chunk is a separate request, so one chunk can produce several replies
        // and stops.
        const QByteArray reply = answer(uint8_t(c), Asa());
        if (reply.isEmpty())
            Q_EMIT stopRequested();
        else
            serial_->output(reply);
    }
}

}  // namespace pellorin
