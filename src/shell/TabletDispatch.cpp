/*
 * Routes tablet texts by screen code through two hash tables. Command entries are keyed
 * "screen|command", are checked first, and may demand a least number of "#" parts. A screen entry
 * takes every command of its screen that has no entry of its own. Registering the same key again
 * replaces the earlier handler. clearScreen removes the screen's catch-all together with all of
 * its commands.
 */
#include "shell/TabletDispatch.h"

#include "platform/Logs.h"

namespace pellorin {

void TabletDispatch::setScreen(const QString& screen, Handler handler) {
    screens_.insert(screen, std::move(handler));
}

void TabletDispatch::setCommand(const QString& screen, const QString& command, int minParts,
                                Handler handler) {
    commands_.insert(screen + QLatin1Char('|') + command, Entry{minParts, std::move(handler)});
}

void TabletDispatch::clearScreen(const QString& screen) {
    screens_.remove(screen);
    const QString prefix = screen + QLatin1Char('|');
    // erase returns the iterator after the removed entry, so the loop advances only when nothing
    // was removed.
    for (auto it = commands_.begin(); it != commands_.end();) {
        if (it.key().startsWith(prefix))
            it = commands_.erase(it);
        else
            ++it;
    }
}

bool TabletDispatch::Tablet_TabletQuery(const QString& screen, const QString& command,
                                        const QString& value) {
    const auto cmd = commands_.constFind(screen + QLatin1Char('|') + command);
    if (cmd != commands_.cend()) {
        // split keeps empty parts, so an empty value counts as one part. With minParts 3, "a#b"
        // has 2 parts and is dropped, and the screen's catch-all is not tried.
        if (value.split(QLatin1Char('#')).size() < cmd->minParts) {
            WriteDayLog(QStringLiteral("Tablet text 03|%1|%2|%3 dropped: too few parts")
                            .arg(screen, command, value.left(80)));
            return false;
        }
        // A copy: the handler may re-register while it runs.
        const Handler handler = cmd->handler;
        handler(command, value);
        return true;
    }
    const auto scr = screens_.constFind(screen);
    if (scr != screens_.cend()) {
        // Copied for the same reason as above: the handler may change screens_ while it runs.
        const Handler handler = *scr;
        handler(command, value);
        return true;
    }
    WriteDayLog(QStringLiteral("Tablet text 03|%1|%2| ignored: no screen takes it").arg(screen, command));
    return false;
}

}  // namespace pellorin
