/*
 * Drives the LED text board over a serial line at fixed 9600,n,8,1 settings. Every command is a
 * frame of 02, a kind letter, a body and 03: 'O' switches the board, 'F' sets a fixed text and 'S'
 * shows a text pair. The frame builders are static and only build bytes, while write() sends them
 * when the port is open. MakeLedBoard checks the port setting against the available ports, opens
 * the board, and sets the fixed text only for model 64. It then switches the board on and reports
 * through ledEnabled whether a board is in use.
 */
#include "shell/LedBoard.h"

#include "common/Messages.h"
#include "platform/Logs.h"
#include "platform/SerialPort.h"

namespace pellorin {

namespace {
// Characters below 0x20 are dropped, e.g. "A\nB" becomes "AB". This also keeps 02, 03 and 1F out
// of frame bodies.
QByteArray Clean(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text)
        if (c.unicode() >= 0x20) out += c;
    return out.toUtf8();
}

QByteArray Frame(char kind, const QByteArray& body) {
    QByteArray f;
    f.reserve(body.size() + 3);
    f.append('\x02').append(kind).append(body).append('\x03');
    return f;
}
}  // namespace

LedBoard::LedBoard(QObject* parent) : QObject(parent) {}

LedBoard::~LedBoard() = default;

QByteArray LedBoard::switchFrame(bool on) { return Frame('O', on ? "1" : "0"); }

QByteArray LedBoard::fixedFrame(const QString& text) { return Frame('F', Clean(text)); }

QByteArray LedBoard::showFrame(int style, const QString& text, const QString& second) {
    // Example: style 2 with "OK" and "" gives 02 'S' '2' 1F 'O' 'K' 1F 03.
    return Frame('S', QByteArray::number(style) + '\x1F' + Clean(text) + '\x1F' + Clean(second));
}

bool LedBoard::open(const QString& port, int model) {
    close();
    port_ = port;
    model_ = model;
    serial_ = std::make_unique<SerialPort>();
    serial_->setPortName(port);
    serial_->setSettings(QStringLiteral("9600,n,8,1"));
    if (!serial_->open()) {
        WriteDayLog(QStringLiteral("LED board: cannot open %1: %2").arg(port, serial_->errorString()));
        serial_.reset();
        return false;
    }
    return true;
}

void LedBoard::close() {
    if (serial_) serial_->close();
    serial_.reset();
}

bool LedBoard::isOpen() const { return serial_ && serial_->isOpen(); }

bool LedBoard::write(const QByteArray& frame) {
    // On a closed board nothing is logged and false is returned; callers ignore this result.
    if (!isOpen()) return false;
    if (!serial_->output(frame)) {
        WriteDayLog(QStringLiteral("LED board: write to %1 failed").arg(port_));
        return false;
    }
    return true;
}

void LedBoard::switchOn(bool on) {
    write(switchFrame(on));
    // The signal goes out even when the write failed.
    Q_EMIT switched(on);
}

void LedBoard::setFixedText(const QString& text) { write(fixedFrame(text)); }

// Unit and model are ignored. The texts are stored and signalled whether or not the write
// succeeds.
void LedBoard::show(int /*unit*/, int /*model*/, int style, const QString& text, const QString& second) {
    lastText_ = text;
    lastSecond_ = second;
    write(showFrame(style, text, second));
    Q_EMIT textShown(text, second);
}

std::unique_ptr<LedBoard> MakeLedBoard(const LedBoardSetup& setup, const QStringList& ports,
                                       int16_t& ledEnabled) {
    // "None" is matched case-sensitively, while the port list check below ignores case.
    if (setup.LedPort == QLatin1String("None")) {
        ledEnabled = 0;
        return nullptr;
    }
    if (!ports.contains(setup.LedPort, Qt::CaseInsensitive)) {
        ledEnabled = 0;
        ShowMessage(QStringLiteral("Please check if the LED port exists : ") + setup.LedPort, 0,
                    QStringLiteral("LED Port Err"));
        return nullptr;
    }
    auto board = std::make_unique<LedBoard>();
    if (!board->open(setup.LedPort, setup.LedModel)) {
        ledEnabled = 0;
        return nullptr;
    }
    // Only model 64 gets the fixed text, cut to at most 150 characters and then trimmed.
    if (setup.LedModel == 64) board->setFixedText(setup.FixDisplay.left(150).trimmed());
    board->switchOn(true);
    // Each failure path above sets ledEnabled to 0 and returns null.
    ledEnabled = 1;
    return board;
}

}  // namespace pellorin
