/*
 * Appends timestamped lines to two logs under one shared mutex, so lines from concurrent callers
 * never interleave within a file. Each writer takes the time from TheClock, flattens the text with
 * OneLine and hands it to AppendLine; any exception is swallowed. The frame helpers only build hex
 * text and route it to the day log.
 */
#include "platform/Logs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>

#include "platform/AppPath.h"
#include "platform/Clock.h"
#include "platform/Numbers.h"

namespace pellorin {

namespace {

QMutex& LogMutex() {
    static QMutex m;
    return m;
}

void AppendLine(const QString& path, const QString& line) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append)) return;
    // The file is opened for each line and closed when f leaves scope; a failed open drops the
    // line without a word.
    f.write((line + QStringLiteral("\r\n")).toUtf8());
}

}  // namespace

void WriteDayLog(const QString& text) {
    try {
        QMutexLocker lock(&LogMutex());
        const QDateTime now = TheClock().currentDateTime();
        QString folder = AppFile(QStringLiteral("\\Log"));
        if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder)) return;
        const QString file = AppFile(QStringLiteral("\\Log\\") + now.toString(QStringLiteral("yyyyMMdd")) +
                                     QStringLiteral(".txt"));
        AppendLine(file, QLatin1Char('"') + now.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) +
                             QStringLiteral("--") + OneLine(text) + QLatin1Char('"'));
    } catch (...) {
        // The day log never fails its caller.
    }
}

QString AppLogFile() { return AppPath() + QStringLiteral("/pellorin.log"); }

void WriteAppLog(const QString& text) {
    try {
        QMutexLocker lock(&LogMutex());
        const QDateTime now = TheClock().currentDateTime();
        AppendLine(AppLogFile(),
                   now.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) + QLatin1Char(' ') + OneLine(text));
    } catch (...) {
    }
}

QString FrameHexText(const QByteArray& bytes, bool received) {
    QString line = received ? QStringLiteral("REC len :") : QStringLiteral("Send len :");
    line += QString::number(bytes.size() - 1) + QStringLiteral(" data:");
    // Base-16 QString::number pads nothing, so 0x0A becomes "A" and 0x00 "0"; an empty array gives
    // "len :-1".
    for (const char b : bytes) line += QString::number(static_cast<uchar>(b), 16).toUpper() + QLatin1Char(' ');
    return line;
}

void LogFrameHex(const QByteArray& bytes, bool received) { WriteDayLog(FrameHexText(bytes, received)); }

}  // namespace pellorin
