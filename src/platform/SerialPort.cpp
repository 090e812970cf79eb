/*
 * Links the lane's "COMn" port names to Linux serial devices and wraps QSerialPort with the
 * behaviour of the old serial control. A caller picks a port with setCommPort or setPortName, sets
 * the line with setSettings, then calls open, which resolves the device, opens it and applies the
 * line settings. Incoming chunks arrive in onReadyRead and go one of two ways. Unframed, they
 * collect in the input buffer that input() drains, with received() raised at the threshold.
 * Framed, they collect in a frame buffer that cutFrames or the gap timer turns into frameReceived
 * replies.
 */
#include "platform/SerialPort.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSerialPortInfo>
#include <cmath>

#include "platform/IniFile.h"
#include "platform/Logs.h"

namespace pellorin {

namespace {
// Longest single wait for the device to accept queued bytes in output(); the wait repeats while
// bytes remain.
constexpr int kWriteWaitMs = 200;
const QString kSetupFile = QStringLiteral("\\setup\\setup.ini");
const QString kPortsSection = QStringLiteral("PORTS");
}  // namespace

// Only "COM" followed by one to three digits, with blanks around it allowed, counts: "com12 "
// gives 12, "COM1234" and "/dev/ttyUSB0" give 0, and "COM0" matches but gives 0.
int ComPortNumber(const QString& portName) {
    static const QRegularExpression re(QStringLiteral("^\\s*COM(\\d{1,3})\\s*$"),
                                       QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(portName);
    if (!m.hasMatch()) return 0;
    return m.captured(1).toInt();
}

// Trace for "COM3": the variable PELLORIN_COM3 wins if it is set and non-empty, then the COM3 key
// of [PORTS], else "/dev/ttyS2". A name whose number is 0, such as a device path or "COM0", is
// returned trimmed and used as a path.
QString ResolveSerialDevice(const QString& portName) {
    const int n = ComPortNumber(portName);
    if (n <= 0) return portName.trimmed();
    const QByteArray env = qgetenv(("PELLORIN_COM" + QByteArray::number(n)).constData());
    if (!env.isEmpty()) return QString::fromLocal8Bit(env);
    const QString fromIni =
        ReadIni(kPortsSection, QStringLiteral("COM%1").arg(n), 255, kSetupFile).trimmed();
    if (!fromIni.isEmpty()) return fromIni;
    return QStringLiteral("/dev/ttyS%1").arg(n - 1);
}

QStringList ListSerialPorts(int maxPort) {
    // /dev/ttyS0.. exist whether or not a UART sits behind them: trust those only when the
    // system lists them as serial ports; other devices (USB adapters, pseudo-terminals) count
    // when they exist.
    QStringList present;
    // The system's own list of serial devices, matched later by exact path against each resolved
    // device.
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) present << info.systemLocation();
    QStringList names;
    for (int n = 1; n <= maxPort; ++n) {
        const QString name = QStringLiteral("COM%1").arg(n);
        const QString device = ResolveSerialDevice(name);
        const bool fixedNode = device.startsWith(QStringLiteral("/dev/ttyS"));
        // A /dev/ttyS node counts only when the system lists it; any other device path counts when
        // the file exists.
        if (present.contains(device) || (!fixedNode && QFileInfo::exists(device))) names << name;
    }
    return names;
}

// Exactly four comma-separated fields are required. out is written only at the end, so any
// rejected field leaves the caller's settings as they were.
bool LineSettings::parse(const QString& text, LineSettings& out) {
    const QStringList parts = text.split(',');
    if (parts.size() != 4) return false;
    bool ok = false;
    const int baud = parts[0].trimmed().toInt(&ok);
    // Zero, negative or non-numeric baud rates are rejected, which keeps the division in
    // charTimeMs away from zero.
    if (!ok || baud <= 0) return false;
    LineSettings s;
    s.baud = baud;
    const QString parity = parts[1].trimmed().toLower();
    if (parity == "n") s.parity = QSerialPort::NoParity;
    else if (parity == "e") s.parity = QSerialPort::EvenParity;
    else if (parity == "o") s.parity = QSerialPort::OddParity;
    else if (parity == "m") s.parity = QSerialPort::MarkParity;
    else if (parity == "s") s.parity = QSerialPort::SpaceParity;
    else return false;
    const int bits = parts[2].trimmed().toInt(&ok);
    // The 5 to 8 range check lets the plain integer be cast straight to the DataBits enum.
    if (!ok || bits < 5 || bits > 8) return false;
    s.dataBits = QSerialPort::DataBits(bits);
    const QString stop = parts[3].trimmed();
    if (stop == "1") s.stopBits = QSerialPort::OneStop;
    else if (stop == "1.5") s.stopBits = QSerialPort::OneAndHalfStop;
    else if (stop == "2") s.stopBits = QSerialPort::TwoStop;
    else return false;
    out = s;
    return true;
}

QString LineSettings::text() const {
    QString p = "n";
    switch (parity) {
    case QSerialPort::EvenParity: p = "e"; break;
    case QSerialPort::OddParity: p = "o"; break;
    case QSerialPort::MarkParity: p = "m"; break;
    case QSerialPort::SpaceParity: p = "s"; break;
    default: break;
    }
    // A stop-bit value other than two or one and a half is written as "1", so text() always yields
    // a string that parse accepts.
    const QString stop = stopBits == QSerialPort::TwoStop          ? "2"
                         : stopBits == QSerialPort::OneAndHalfStop ? "1.5"
                                                                   : "1";
    return QStringLiteral("%1,%2,%3,%4").arg(baud).arg(p).arg(int(dataBits)).arg(stop);
}

double LineSettings::charTimeMs() const {
    // One start bit, the data bits and an optional parity bit. At 9600,n,8,1 this gives 1 + 8 + 0
    // + 1 = 10 bits, and 10 × 1000 / 9600 ≈ 1.04 ms per character.
    double bits = 1 + int(dataBits) + (parity == QSerialPort::NoParity ? 0 : 1);
    bits += stopBits == QSerialPort::TwoStop ? 2 : stopBits == QSerialPort::OneAndHalfStop ? 1.5 : 1;
    return bits * 1000.0 / double(baud);
}

SerialPort::SerialPort(QObject* parent) : QObject(parent) {
    // Single-shot, because each arriving chunk restarts it, so it fires only after a full pause
    // with no bytes on the line.
    gapTimer_.setSingleShot(true);
    connect(&port_, &QSerialPort::readyRead, this, &SerialPort::onReadyRead);
    connect(&gapTimer_, &QTimer::timeout, this, &SerialPort::onGap);
}

SerialPort::~SerialPort() { close(); }

void SerialPort::setCommPort(int number) {
    // A number of zero or below clears the name, which leaves devicePath empty so that open()
    // fails with "no serial port set".
    setPortName(number > 0 ? QStringLiteral("COM%1").arg(number) : QString());
}

int SerialPort::commPort() const { return ComPortNumber(portName_); }

void SerialPort::setPortName(const QString& name) { portName_ = name.trimmed(); }

bool SerialPort::setSettings(const QString& settings) {
    LineSettings parsed;
    if (!LineSettings::parse(settings, parsed)) {
        WriteDayLog(QStringLiteral("Serial %1: bad line settings \"%2\"").arg(portName_, settings));
        return false;
    }
    setLine(parsed);
    return true;
}

void SerialPort::setLine(const LineSettings& line) {
    line_ = line;
    // While closed, the settings are only stored; open() applies them after the device opens.
    if (port_.isOpen()) applyLine();
}

void SerialPort::applyLine() {
    port_.setBaudRate(line_.baud);
    port_.setParity(line_.parity);
    port_.setDataBits(line_.dataBits);
    port_.setStopBits(line_.stopBits);
    port_.setFlowControl(QSerialPort::NoFlowControl);
}

bool SerialPort::open() {
    // Opening an already open port changes nothing, and its device and buffers are kept.
    if (port_.isOpen()) return true;
    error_.clear();
    const QString device = devicePath();
    if (device.isEmpty()) {
        error_ = QStringLiteral("no serial port set");
    } else {
        port_.setPortName(device);
        if (port_.open(QIODevice::ReadWrite)) {
            applyLine();
            // Bytes left from an earlier session are discarded so the first read belongs to this
            // opening.
            inBuffer_.clear();
            frameBuffer_.clear();
            return true;
        }
        error_ = port_.errorString();
    }
    WriteDayLog(QStringLiteral("Serial %1 (%2) not opened: %3").arg(portName_, device, error_));
    return false;
}

void SerialPort::close() {
    gapTimer_.stop();
    if (port_.isOpen()) port_.close();
    frameBuffer_.clear();
}

bool SerialPort::isOpen() const { return port_.isOpen(); }

void SerialPort::setPortOpen(bool openIt) {
    if (!openIt) {
        close();
        return;
    }
    // Closing never throws; only a failed open raises the error, carrying the port name and error
    // text.
    if (!open()) throw SerialPortError(QStringLiteral("%1: %2").arg(portName_, error_).toStdString());
}

bool SerialPort::output(const QByteArray& bytes) {
    if (!port_.isOpen()) return false;
    // An empty send succeeds without touching the device, as long as the port is open.
    if (bytes.isEmpty()) return true;
    if (port_.write(bytes) != bytes.size()) {
        error_ = port_.errorString();
        WriteDayLog(QStringLiteral("Serial %1: write failed: %2").arg(portName_, error_));
        return false;
    }
    // The lane's callers wait on the clock after sending, which may be simulated: hand the bytes
    // to the device now rather than at the next turn of the event loop.
    while (port_.bytesToWrite() > 0)
        if (!port_.waitForBytesWritten(kWriteWaitMs)) break;
    // False when bytes are still queued after a wait timed out, even though write() accepted them
    // all.
    return port_.bytesToWrite() == 0;
}

bool SerialPort::outputText(const QString& text) { return output(text.toLatin1()); }

QByteArray SerialPort::input() {
    // With inputLen 0 the whole buffer is taken. With inputLen 4 and 10 bytes waiting, 4 are
    // returned and 6 stay for the next call.
    const int n = inputLen_ == 0 ? int(inBuffer_.size()) : std::min<int>(inputLen_, inBuffer_.size());
    QByteArray out = inBuffer_.left(n);
    inBuffer_.remove(0, n);
    return out;
}

void SerialPort::setFrameRule(FrameRule rule, int gapMs) {
    rule_ = std::move(rule);
    // An empty rule falls back to gap framing, so passing nullptr acts like setGapFraming.
    framing_ = rule_ ? Framing::Rule : Framing::Gap;
    gapMs_ = gapMs;
    frameBuffer_.clear();
}

void SerialPort::setGapFraming(int gapMs) {
    rule_ = nullptr;
    framing_ = Framing::Gap;
    gapMs_ = gapMs;
    frameBuffer_.clear();
}

void SerialPort::setUnframed() {
    rule_ = nullptr;
    framing_ = Framing::None;
    gapTimer_.stop();
    frameBuffer_.clear();
}

// An explicit gap wins. Otherwise at 9600 baud four characters take about 4.2 ms, which is raised
// to 20 ms; at 1200 baud, ceil(4 × 8.33) = 34 ms is used.
int SerialPort::frameGapMs() const {
    if (gapMs_ > 0) return gapMs_;
    // Four character times, but never less than the scheduling jitter of a loaded machine.
    return std::max(20, int(std::ceil(4 * line_.charTimeMs())));
}

void SerialPort::onReadyRead() {
    const QByteArray bytes = port_.readAll();
    if (bytes.isEmpty()) return;
    if (framing_ == Framing::None) {
        inBuffer_ += bytes;
        // Oldest bytes go first. With a limit of 4096, a buffer of 4000 that receives 200 bytes is
        // cut back by 104.
        if (inBuffer_.size() > inBufferSize_) {
            const qsizetype drop = inBuffer_.size() - inBufferSize_;
            inBuffer_.remove(0, drop);
            WriteDayLog(QStringLiteral("Serial %1: input buffer full, %2 bytes dropped")
                            .arg(portName_)
                            .arg(drop));
        }
        // Raised once per arriving chunk while the buffer stays at or above the threshold, not
        // only when it first crosses it.
        if (rThreshold_ > 0 && inBuffer_.size() >= rThreshold_) Q_EMIT received();
        return;
    }
    frameBuffer_ += bytes;
    // Over-long data throws away the whole frame buffer, including any whole frames not yet cut.
    // The timer is not restarted, so a pending timeout finds the buffer empty.
    if (frameBuffer_.size() > maxFrame_) {
        WriteDayLog(QStringLiteral("Serial %1: %2 bytes without a whole reply dropped")
                        .arg(portName_)
                        .arg(frameBuffer_.size()));
        frameBuffer_.clear();
        return;
    }
    if (framing_ == Framing::Rule) cutFrames();
    // Restarting on every chunk measures the pause from the last byte. When the rule has consumed
    // everything, there is nothing left to time out.
    if (!frameBuffer_.isEmpty()) gapTimer_.start(frameGapMs());
    else gapTimer_.stop();
}

void SerialPort::cutFrames() {
    // A receiver may change the framing or close the port from its slot: look again each round.
    while (!frameBuffer_.isEmpty() && framing_ == Framing::Rule && rule_) {
        // The rule sets len only on Complete; starting at 0 makes a Complete without a length
        // count as a bad result.
        std::size_t len = 0;
        const auto* data = reinterpret_cast<const std::uint8_t*>(frameBuffer_.constData());
        const FrameCheck check = rule_(std::span<const std::uint8_t>(data, frameBuffer_.size()), len);
        if (check == FrameCheck::NeedMore) return;
        // A rejected start, a zero length or a length beyond the bytes held all drop one byte, so
        // the rule is tried again from the next byte to find the start of a reply.
        if (check == FrameCheck::Invalid || len == 0 || len > std::size_t(frameBuffer_.size())) {
            frameBuffer_.remove(0, 1);
            continue;
        }
        const QByteArray frame = frameBuffer_.left(qsizetype(len));
        frameBuffer_.remove(0, qsizetype(len));
        Q_EMIT frameReceived(frame);
    }
}

void SerialPort::onGap() {
    if (frameBuffer_.isEmpty()) return;
    if (framing_ == Framing::Gap) {
        // The buffer is copied and cleared before the signal, so a slot that sends again or reads
        // more starts with an empty buffer.
        const QByteArray frame = frameBuffer_;
        frameBuffer_.clear();
        Q_EMIT frameReceived(frame);
        return;
    }
    // With a rule, a silence that comes while the rule still waits means the reply never finished,
    // so it is discarded instead of delivered.
    WriteDayLog(QStringLiteral("Serial %1: unfinished reply of %2 bytes dropped")
                    .arg(portName_)
                    .arg(frameBuffer_.size()));
    frameBuffer_.clear();
}

}  // namespace pellorin
