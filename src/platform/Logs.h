#pragma once
// The day log (\Log\YYYYMMDD.txt) and the start-up log in the program folder.
#include <QByteArray>
#include <QString>

namespace pellorin {

// Appends "<date time>--<text>", the whole line in double quotes, to the day's log. Never throws.
void WriteDayLog(const QString& text);
// One start-up-log entry: the date, a blank, the text. Never throws.
void WriteAppLog(const QString& text);
// "Send n :" / "REC n :" frame trace line in the day log (n = length - 1), bytes in hex.
void LogFrameHex(const QByteArray& bytes, bool received);
// The text LogFrameHex writes, for callers that need it.
QString FrameHexText(const QByteArray& bytes, bool received);

}  // namespace pellorin
