#pragma once
// LedBoard: the LED board that guides the driver through the stations, on its serial line.
// The screens use four operations: open, switch, set the fixed text, show. Each goes to the
// board as one frame:
//
//   02 'O' '1'|'0' 03                            switch on / off
//   02 'F' text 03                               fixed text (boards of model 64)
//   02 'S' style 1F text 1F second 03            show text (style as a decimal number)
//
// Texts are UTF-8; control characters (below 20h) are left out so a text cannot end a frame.
// Every text shown is also raised by textShown, so the on-screen LED window can mirror it.
#include <QObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

namespace pellorin {

class SerialPort;

class LedBoard : public QObject {
    Q_OBJECT
public:
    explicit LedBoard(QObject* parent = nullptr);
    ~LedBoard() override;

    // Opens the board on port ("COMn" or a device path); the model is kept for show().
    bool open(const QString& port, int model);
    void close();
    bool isOpen() const;
    QString port() const { return port_; }
    int model() const { return model_; }

    void switchOn(bool on);
    void setFixedText(const QString& text);
    // show(1, LedModel, style, text, second text): the first argument is always 1.
    void show(int unit, int model, int style, const QString& text, const QString& second);
    QString lastText() const { return lastText_; }
    QString lastSecond() const { return lastSecond_; }

    // The frames above, for tests and the simulator.
    static QByteArray switchFrame(bool on);
    static QByteArray fixedFrame(const QString& text);
    static QByteArray showFrame(int style, const QString& text, const QString& second);

Q_SIGNALS:
    void textShown(const QString& text, const QString& second);
    void switched(bool on);

private:
    bool write(const QByteArray& frame);
    std::unique_ptr<SerialPort> serial_;
    QString port_;
    int model_ = 0;
    QString lastText_, lastSecond_;
};

// What the main screen needs to make the board: [OTHER] "LED Port", "LED Model", and init.ini
// [LED] "Fix Display".
struct LedBoardSetup {
    QString LedPort;
    int LedModel = 0;
    QString FixDisplay;
};

// Makes and opens the board when LedPort is not "None" and is in the start-up port list
// (ports), sets the fixed text for model 64 and switches it on. Otherwise (or when the port
// cannot be opened) no board: ledEnabled is cleared, and for a port missing from the list
// "Please check if the LED port exists : " + port is shown with the title "LED Port Err".
std::unique_ptr<LedBoard> MakeLedBoard(const LedBoardSetup& setup, const QStringList& ports,
                                       int16_t& ledEnabled);

}  // namespace pellorin
