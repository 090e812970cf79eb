#pragma once
// The serial line of the lane: the LED board, the frequency inverter, the stop device and every
// instrument talk through this class. It offers what the old serial controls offered: a port by
// number ("COMn") or by device path, a settings string such as "9600,n,8,1", open and close, output
// of bytes or text, an input buffer with a receive event raised at a threshold, and, for drivers
// that parse one reply per event, a framer that rebuilds whole replies from the chunks the
// operating system hands out.
//
// "COMn" names map to Linux devices: the environment variable PELLORIN_COM<n>, else the key
// "COM<n>" of [PORTS] in \setup\setup.ini, else /dev/ttyS<n-1>. Any other name is a device path
// and is used as it is (tests use pseudo-terminals).
#include <QByteArray>
#include <QObject>
#include <QSerialPort>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <span>
#include <stdexcept>

namespace pellorin {

class SerialPortError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// "COM3" -> the Linux device it stands for; anything else unchanged. "" stays "".
QString ResolveSerialDevice(const QString& portName);
// The port number of "COMn" (case ignored), 0 when the name is not of that form.
int ComPortNumber(const QString& portName);
// The "COMn" names 1..maxPort whose device is there, in order (the start-up list of serial
// ports): a /dev/ttyS node only when the system reports a port behind it.
QStringList ListSerialPorts(int maxPort = 32);

// Line settings parsed from "9600,n,8,1" (baud, parity n/e/o/m/s, data bits 5-8, stop 1/1.5/2).
struct LineSettings {
    qint32 baud = 9600;
    QSerialPort::Parity parity = QSerialPort::NoParity;
    QSerialPort::DataBits dataBits = QSerialPort::Data8;
    QSerialPort::StopBits stopBits = QSerialPort::OneStop;
    // False when text is not a valid settings string; out is then left unchanged.
    static bool parse(const QString& text, LineSettings& out);
    QString text() const;
    // Milliseconds one character takes on the line (start, data, parity and stop bits).
    double charTimeMs() const;
};

// Result of a frame rule over the bytes received so far.
enum class FrameCheck { Complete, NeedMore, Invalid };
// len: on Complete, the length of the frame at the start of buf.
using FrameRule = std::function<FrameCheck(std::span<const std::uint8_t> buf, std::size_t& len)>;

class SerialPort : public QObject {
    Q_OBJECT
public:
    explicit SerialPort(QObject* parent = nullptr);
    ~SerialPort() override;

    // The port: a number (CommPort) gives "COMn"; a name may be "COMn" or a device path.
    void setCommPort(int number);
    int commPort() const;  // 0 when the port is a device path
    void setPortName(const QString& name);
    QString portName() const { return portName_; }
    QString devicePath() const { return ResolveSerialDevice(portName_); }

    // "9600,n,8,1". False (and nothing changed) for a malformed string. Applies at once when open.
    bool setSettings(const QString& settings);
    QString settings() const { return line_.text(); }
    void setLine(const LineSettings& line);
    const LineSettings& line() const { return line_; }

    // Opens or closes; false with errorString() and a day-log line when the port cannot be opened.
    bool open();
    void close();
    bool isOpen() const;
    // The control's PortOpen property: setting true opens and throws SerialPortError on failure.
    void setPortOpen(bool open);
    bool portOpen() const { return isOpen(); }
    QString errorString() const { return error_; }

    // Sends every byte (zero bytes included) and waits briefly until they are handed to the
    // device. False when the port is closed or the write fails.
    bool output(const QByteArray& bytes);
    bool outputText(const QString& text);  // in the lane's 8-bit code page (Latin-1)

    // Input buffer (unframed use): bytes wait here until read.
    int inBufferCount() const { return int(inBuffer_.size()); }
    // Takes up to inputLen bytes (all with 0) from the buffer.
    QByteArray input();
    void setInputLen(int n) { inputLen_ = n < 0 ? 0 : n; }
    int inputLen() const { return inputLen_; }
    void clearInput() { inBuffer_.clear(); }
    // At most this many bytes are held; older ones are dropped (and logged) past it.
    void setInBufferSize(int n) { inBufferSize_ = n < 1 ? 1 : n; }
    int inBufferSize() const { return inBufferSize_; }
    // received() is raised whenever bytes arrive and the buffer holds at least this many.
    // 0 raises no event.
    void setRThreshold(int n) { rThreshold_ = n < 0 ? 0 : n; }
    int rThreshold() const { return rThreshold_; }

    // Framed use: each whole reply is raised by frameReceived and kept out of the input buffer.
    // With a rule, bytes are cut as the rule says; Invalid drops one byte. Without a rule, a pause
    // of gapMs on the line ends a reply (0: derived from the line speed; measured in real time, as
    // the bytes arrive in real time). Bytes of an unfinished
    // reply are dropped after the same pause when the rule still wants more.
    void setFrameRule(FrameRule rule, int gapMs = 0);
    void setGapFraming(int gapMs = 0);
    void setUnframed();
    bool framed() const { return framing_ != Framing::None; }
    int frameGapMs() const;
    // Replies larger than this are dropped (and logged).
    void setMaxFrame(int n) { maxFrame_ = n < 1 ? 1 : n; }

    // Read-out time of the old instrument control: kept for drivers that wait for replies.
    void setReadTimeoutMs(int ms) { readTimeoutMs_ = ms; }
    int readTimeoutMs() const { return readTimeoutMs_; }

Q_SIGNALS:
    void received();
    void frameReceived(const QByteArray& frame);

private:
    enum class Framing { None, Rule, Gap };
    void onReadyRead();
    void cutFrames();
    void onGap();
    void applyLine();

    QSerialPort port_;
    QString portName_;
    LineSettings line_;
    QString error_;
    QByteArray inBuffer_;
    QByteArray frameBuffer_;
    int inputLen_ = 0;
    int inBufferSize_ = 4096;
    int rThreshold_ = 0;
    Framing framing_ = Framing::None;
    FrameRule rule_;
    int gapMs_ = 0;
    int maxFrame_ = 4096;
    int readTimeoutMs_ = 0;
    QTimer gapTimer_;
};

}  // namespace pellorin
