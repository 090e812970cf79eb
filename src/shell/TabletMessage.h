#pragma once
// The envelope of the texts exchanged with the tablets:
//   "03|" + two-digit screen + "|" + two-character command + "|" + value
// where the value holds the fields, separated by "|" and, within a field, by "#".
// Screens: 0 main, 2 test start, 3 result, 4 lane test, 5 headlight, 6 exhaust gas, 7 smoke,
// 8 sound level.
#include <QString>
#include <QStringList>
#include <optional>

namespace pellorin {

struct TabletMessage {
    QString screen;   // "04"
    QString command;  // "01"
    QString value;    // everything after the third "|", as sent

    // nullopt for a text that is not an envelope: no "03|" lead, a screen that is not two
    // digits, a command that is not two characters, or a missing separator before the value.
    static std::optional<TabletMessage> parse(const QString& text);
    QString text() const;
    // The value cut at "#" (a value without "#" is one part).
    QStringList parts() const { return value.split(QLatin1Char('#')); }
};

// "03|" + screen as two digits + "|" + command + "|" + value.
QString TabletText(int screen, const QString& command, const QString& value);

// Commands of our own link (not of any screen's dialogue): screen 00.
inline const QString kTabletShowScreen = QStringLiteral("SW");  // value: the screen, two digits
inline const QString kTabletClose = QStringLiteral("CL");       // the program is closing
inline const QString kTabletStandards = QStringLiteral("MS");   // brake-standard labels, "#" after each

// The labels of the brake standards 0..10 for a tablet: each followed by "#", stopping before
// the first label that reads "NONE".
QString BrakeStandardLabels(const QStringList& labels);

}  // namespace pellorin
