/*
 * Runs the station side of the Command.ot handshake with the lane-management system and copies
 * order-table keys into the command file. RequestItemTest waits for "Flag" to read "Lock", writes
 * a request and polls for an answer in "Current Item Flag". It then writes "Lock" itself. The
 * "testeditems" list is consulted through TestedItemCode and ItemInTestedItems, both while waiting
 * and by other callers. OneLineValue flattens values before they go into the INI file.
 */
#include "results/LaneCommand.h"

#include <QStringList>

#include "common/SharedState.h"
#include "common/Waits.h"
#include "platform/AppPath.h"
#include "platform/FileSystem.h"
#include "platform/IniFile.h"
#include "platform/Logs.h"

namespace pellorin {

QString CommandFilePath() {
    return AppFile(QStringLiteral("\\TestData\\Command.ot"));
}
QString OrderTablePath() {
    return AppFile(QStringLiteral("\\TestData\\OrderTable.Tb"));
}

namespace {

bool LaneLinkOn() {
    return State().settings.LaneSystemLink;
}
bool Aborted() {
    return State().results.AbortTest;
}

QString ReadCommand(const QString& key, int width) {
    return ReadIni(CommandKey::Section, key, width, CommandFilePath());
}
bool WriteCommand(const QString& key, const QString& value) {
    return WriteIni(CommandKey::Section, key, value, CommandFilePath());
}

// Waits until the lane system has handed the turn back. False on abort or when it never does.
bool WaitForLock(const QString& item, const QString& tag) {
    // At most kLockWaitPolls reads spaced kHandshakePollMs apart, 100 x 300 ms = 30 s. An abort
    // ends the wait without a log entry.
    for (int poll = 0; poll < kLockWaitPolls; ++poll) {
        if (Aborted()) return false;
        if (ReadCommand(CommandKey::Flag, 10) == QLatin1String("Lock")) return true;
        Delay(kHandshakePollMs);
    }
    WriteDayLog(QStringLiteral("Lane system did not hand back Command.ot before %1 %2").arg(item, tag));
    return false;
}

}  // namespace

ItemRequestAnswer RequestItemTest(const QString& item, const QString& tag) {
    if (!LaneLinkOn()) return ItemRequestAnswer::Test;
    if (!FileExists(CommandFilePath())) {
        // Nobody can answer a request that cannot be written: the item stays untested.
        WriteDayLog(QStringLiteral("No Command.ot: %1 %2 not tested").arg(item, tag));
        return ItemRequestAnswer::NoAnswer;
    }
    if (!WaitForLock(item, tag)) return ItemRequestAnswer::NoAnswer;

    // "Lock" goes in first so the lane system does not read a half-written request. The reply key
    // is cleared to "0" so an old answer is not mistaken for a new one. "1" goes in last, once
    // item and tag are in place. The && chain stops at the first failed write.
    const bool written = WriteCommand(CommandKey::Flag, QStringLiteral("Lock")) &&
                         WriteCommand(CommandKey::CurrentItemFlag, QStringLiteral("0")) &&
                         WriteCommand(CommandKey::CurrentTestItem, item) &&
                         WriteCommand(CommandKey::ItemTag, tag) &&
                         WriteCommand(CommandKey::Flag, QStringLiteral("1"));
    if (!written) {
        WriteDayLog(
            QStringLiteral("Cannot write the request for %1 %2 to Command.ot: not tested").arg(item, tag));
        return ItemRequestAnswer::NoAnswer;
    }

    ItemRequestAnswer answer = ItemRequestAnswer::NoAnswer;
    for (int poll = 1; poll <= kAnswerPolls; ++poll) {
        if (Aborted()) break;
        // An item already listed as tested counts as skipped even if "Current Item Flag" never
        // changes.
        if (ItemInTestedItems(item, tag)) {
            answer = ItemRequestAnswer::Skip;
            break;
        }
        const QString reply = ReadCommand(CommandKey::CurrentItemFlag, 5);
        if (reply == QLatin1String("1")) {
            answer = ItemRequestAnswer::Skip;
            break;
        }
        if (reply == QLatin1String("2")) {
            answer = ItemRequestAnswer::Test;
            break;
        }
        // There is no delay after the last poll, so eleven polls wait ten intervals, about 3 s.
        if (poll < kAnswerPolls) Delay(kHandshakePollMs);
    }
    if (answer == ItemRequestAnswer::NoAnswer && !Aborted())
        WriteDayLog(QStringLiteral("Lane system gave no answer for %1 %2: not tested").arg(item, tag));

    // The lane system answers in "Current Item Flag" only; the lane takes the turn back itself, or
    // the next request would wait for a hand-back that never comes.
    WriteCommand(CommandKey::Flag, QStringLiteral("Lock"));
    return answer;
}

QString TestedItemCode(const QString& item, const QString& tag) {
    if (item == QLatin1String("SIDESLIP"))
        return tag == QLatin1String("1") ? QStringLiteral("S1") : QString();
    if (item == QLatin1String("BRAKE")) {
        static const QStringList codes = {"BF", "BR", "B3", "B4", "B5", "B6"};
        bool ok = false;
        const int axle = tag.toInt(&ok);
        // The tag must be the plain number: "02" parses to 2, but QString::number(2) is "2", so it
        // gets no code. Axles beyond 6 have none either.
        return ok && axle >= 1 && axle <= 6 && tag == QString::number(axle) ? codes[axle - 1] : QString();
    }
    if (item == QLatin1String("SUSPENSION")) {
        if (tag == QLatin1String("1")) return QStringLiteral("SF");
        if (tag == QLatin1String("2")) return QStringLiteral("SR");
        return {};
    }
    if (item == QLatin1String("HEADLIGHT")) {
        if (tag == QLatin1String("1")) return QStringLiteral("HL");
        if (tag == QLatin1String("2")) return QStringLiteral("HR");
        return {};
    }
    // These items have one code each whatever the tag.
    if (item == QLatin1String("EXHAUSTGAS")) return QStringLiteral("GS");
    if (item == QLatin1String("SMOKE")) return QStringLiteral("SM");
    if (item == QLatin1String("SPEEDOMETER")) return QStringLiteral("SP");
    if (item == QLatin1String("SOUNDLEVEL")) return QStringLiteral("HN");
    return {};
}

bool ItemInTestedItems(const QString& item, const QString& tag) {
    if (!LaneLinkOn()) return false;
    const QString list = ReadCommand(CommandKey::TestedItems, 50);
    if (list.isEmpty()) return false;
    const QString code = TestedItemCode(item, tag);
    if (code.isEmpty()) return false;
    // Entries must match exactly; a blank after a comma, as in "BF, BR", keeps "BR" from matching.
    return list.split(QLatin1Char(',')).contains(code);
}

void SetCommandFlagRefresh() {
    if (LaneLinkOn() && FileExists(CommandFilePath())) WriteCommand(CommandKey::Flag, QStringLiteral("5"));
}

bool CopyOrderKey(int row, const QString& key, const QString& folder) {
    const QString value = ReadIni(QStringLiteral("Row") + QString::number(row), key, 50,
                                  ResolvePath(folder + QStringLiteral("\\OrderTable.Tb")));
    // Only the write is checked; a missing row or key is written as whatever ReadIni returned.
    return WriteIni(CommandKey::Section, key, OneLineValue(value),
                    ResolvePath(folder + QStringLiteral("\\Command.ot")));
}

QString OneLineValue(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // Example: "A/nB\r\nC" becomes "A B C"; the CR LF pair gives one blank, not two. Tabs are
        // kept.
        if (c == QLatin1Char('/') && i + 1 < text.size() && text[i + 1] == QLatin1Char('n')) {
            out += QLatin1Char(' ');
            ++i;
        } else if (c == QLatin1Char('\r')) {
            out += QLatin1Char(' ');
            if (i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) ++i;
        } else if (c == QLatin1Char('\n') || c == QChar::LineSeparator || c == QChar::ParagraphSeparator ||
                   c == QChar(0x0B) || c == QChar(0x0C) || c == QChar(0x85)) {
            out += QLatin1Char(' ');
        } else if (c.unicode() < 0x20 && c != QLatin1Char('\t')) {
            // other control characters carry nothing a reader could use
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace pellorin
