#pragma once
// FrmMain.Tablet_TabletQuery: hands each text received from a tablet to the screen it is for.
// The screens register here when they exist (test start 02, result 03, lane test 04,
// headlight 05, ...); a command may ask for a least number of "#" parts, and a value with
// fewer is logged and dropped instead of reaching the screen.
#include <QHash>
#include <QString>
#include <functional>

namespace pellorin {

class TabletDispatch {
public:
    using Handler = std::function<void(const QString& command, const QString& value)>;

    // Every command of a screen ("04" -> FrmTruckTest.UDP_Process).
    void setScreen(const QString& screen, Handler handler);
    // One command of a screen, with the least number of "#" parts its value must have.
    void setCommand(const QString& screen, const QString& command, int minParts, Handler handler);
    void clearScreen(const QString& screen);

    // True when a handler took the text.
    bool Tablet_TabletQuery(const QString& screen, const QString& command, const QString& value);

private:
    struct Entry {
        int minParts = 0;
        Handler handler;
    };
    QHash<QString, Handler> screens_;
    QHash<QString, Entry> commands_;  // key screen + "|" + command
};

}  // namespace pellorin
