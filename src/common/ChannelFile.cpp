/*
 * Converts the channel file between its readable source form and the plain text of one number per
 * line, and parses that plain text into a ChannelMap. Both directions walk kChannelFileLayout, so
 * the order and the names of the lines come from that one table. Numbers are 1-based in both text
 * forms and 0-based in the map. ChannelSourceFromFile goes through ParseChannelFile, so its output
 * fed back to ChannelFileFromSource gives the same numbers.
 */
#include "common/ChannelFile.h"

#include <QList>

#include "common/ChannelMap.h"

namespace pellorin {

bool ParseChannelFile(const QByteArray& text, ChannelMap& map, QString* error) {
    QList<QByteArray> lines = text.split('\n');
    while (!lines.isEmpty() && lines.back().trimmed().isEmpty()) lines.removeLast();
    // The parse fills a copy, which is assigned to the caller's map only after all lines pass, so
    // any failure leaves the map as it was.
    ChannelMap out = map;
    for (int i = 0; i < kChannelFileLines; ++i) {
        const ChannelFileLine& line = kChannelFileLayout[static_cast<size_t>(i)];
        if (i >= lines.size()) {
            if (error)
                *error = QStringLiteral("the file has %1 of %2 lines (line %3, %4, is missing)")
                             .arg(lines.size()).arg(kChannelFileLines).arg(i + 1)
                             .arg(QString::fromLatin1(line.name));
            return false;
        }
        bool ok = false;
        // trimmed() also strips the CR that splitting a CR LF file on '\n' leaves at each line
        // end.
        const int v = QString::fromLatin1(lines[i].trimmed()).toInt(&ok);
        if (!ok || v < 0 || v > 4096) {
            if (error)
                *error = QStringLiteral("line %1 (%2) is not a channel number")
                             .arg(i + 1).arg(QString::fromLatin1(line.name));
            return false;
        }
        // A 0 in the file stores -1 (not wired) and a 5 stores 4; lines after the 34th are never
        // read.
        out.*line.member = v - 1;
    }
    map = out;
    return true;
}

QByteArray ChannelFileFromSource(const QByteArray& source, QString* error) {
    auto fail = [&](const QString& why) {
        if (error) *error = why;
        return QByteArray();
    };
    QByteArray out;
    int next = 0;
    int lineNo = 0;
    for (QByteArray line : source.split('\n')) {
        ++lineNo;
        // Everything from the first '#' on is dropped, even inside a value.
        if (const qsizetype hash = line.indexOf('#'); hash >= 0) line.truncate(hash);
        line = line.trimmed();
        if (line.isEmpty()) continue;
        const qsizetype eq = line.indexOf('=');
        if (eq < 0) return fail(QStringLiteral("line %1: no \"=\"").arg(lineNo));
        const QByteArray name = line.left(eq).trimmed();
        // This is checked before the name, so a 35th entry reports "more than 34 channels" and not
        // a wrong name.
        if (next >= kChannelFileLines)
            return fail(QStringLiteral("line %1: more than %2 channels").arg(lineNo).arg(kChannelFileLines));
        const char* expected = kChannelFileLayout[static_cast<size_t>(next)].name;
        // The comparison is exact and case-sensitive, and each entry must sit in layout order;
        // there is no lookup by name.
        if (name != expected)
            return fail(QStringLiteral("line %1: \"%2\" where %3 (channel %4) belongs")
                            .arg(lineNo).arg(QString::fromLatin1(name), QString::fromLatin1(expected))
                            .arg(next + 1));
        bool ok = false;
        const int v = line.mid(eq + 1).trimmed().toInt(&ok);
        if (!ok || v < 0 || v > 4096)
            return fail(QStringLiteral("line %1: %2 is not a channel number").arg(lineNo).arg(QString::fromLatin1(name)));
        // The number is written back in decimal form, so a value such as "007" becomes "7".
        out += QByteArray::number(v) + "\r\n";
        ++next;
    }
    if (next < kChannelFileLines)
        return fail(QStringLiteral("%1 (channel %2) is missing")
                        .arg(QString::fromLatin1(kChannelFileLayout[static_cast<size_t>(next)].name)).arg(next + 1));
    return out;
}

QByteArray ChannelSourceFromFile(const QByteArray& text, QString* error) {
    // Unwired channels parse to -1; write them back as 0.
    ChannelMap map;
    if (!ParseChannelFile(text, map, error)) return {};
    QByteArray out;
    for (const ChannelFileLine& line : kChannelFileLayout)
        out += QByteArray(line.name) + " = " + QByteArray::number(map.*line.member + 1) + "\n";
    return out;
}

}  // namespace pellorin
