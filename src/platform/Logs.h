#pragma once
// The day log (\Log\YYYYMMDD.txt) and the start-up log in the program folder.
// Both are UTF-8 text with CRLF line ends; times come from TheClock().
#include <QByteArray>
#include <QString>

namespace pellorin {

// Appends "<date time>--<text>", the whole line in double quotes, to the day's log
// ("2026-01-05 08:00:00"); makes the \Log folder when missing. Never throws.
void WriteDayLog(const QString& text);
// One start-up-log entry in AppLogFile(): the date and time, a blank, the text. Never throws.
void WriteAppLog(const QString& text);
QString AppLogFile();  // <AppPath>/pellorin.log
// Frame trace line in the day log: "Send len :" or "REC len :", the upper bound (length - 1),
// " data:", then each byte in upper-case hex without leading zero and a blank
// ("Send len :2 data:1 3 A ").
void LogFrameHex(const QByteArray& bytes, bool received);
// The text LogFrameHex writes, for callers that need it.
QString FrameHexText(const QByteArray& bytes, bool received);

}  // namespace pellorin
