/*
 * Reads and writes the "03|SS|CC|value" tablet envelope, and builds the brake-standard label list
 * that goes with kTabletStandards.
 */
#include "shell/TabletMessage.h"

namespace pellorin {

std::optional<TabletMessage> TabletMessage::parse(const QString& text) {
    // "03|SS|CC|" is the shortest envelope: nine characters, separators at 2, 5 and 8.
    if (text.size() < 9 || !text.startsWith(QLatin1String("03|"))) return std::nullopt;
    if (text.at(5) != QLatin1Char('|') || text.at(8) != QLatin1Char('|')) return std::nullopt;
    const QString screen = text.mid(3, 2);
    if (!screen.at(0).isDigit() || !screen.at(1).isDigit()) return std::nullopt;
    const QString command = text.mid(6, 2);
    // Columns 5 and 8 are already known to be '|', so this only rejects a '|' at 6 or 7;
    // "03|04|01|12#5" gives screen "04", command "01", value "12#5".
    if (command.contains(QLatin1Char('|'))) return std::nullopt;
    return TabletMessage{screen, command, text.mid(9)};
}

QString TabletMessage::text() const {
    return QStringLiteral("03|") + screen + QLatin1Char('|') + command + QLatin1Char('|') + value;
}

QString TabletText(int screen, const QString& command, const QString& value) {
    // The screen is zero-padded to two digits (4 becomes "04"); the two-argument arg fills %2 and
    // %3 in one pass.
    return QStringLiteral("03|%1|%2|%3").arg(screen, 2, 10, QLatin1Char('0')).arg(command, value);
}

QString BrakeStandardLabels(const QStringList& labels) {
    QString out;
    // Only indexes 0..10 are read, so at most eleven labels; {"A","B","NONE","C"} gives "A#B#".
    for (int i = 0; i < labels.size() && i <= 10; ++i) {
        if (labels.at(i) == QLatin1String("NONE")) break;
        out += labels.at(i) + QLatin1Char('#');
    }
    return out;
}

}  // namespace pellorin
