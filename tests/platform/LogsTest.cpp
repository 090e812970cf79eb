// The day log, the start-up log and the frame trace line.
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include "platform/AppPath.h"
#include "platform/Clock.h"
#include "platform/Logs.h"
#include "Printers.h"
#include "support/TestEnvironment.h"

namespace pellorin {
namespace {

// Each test starts on a fresh lane fixture whose simulated clock starts at the same instant, so
// the time stamps in the expected texts are fixed.
class LogsTest : public test::LaneTest {};

TEST_F(LogsTest, DayLogLinesAreQuotedAndGoToTheDaysFile) {
    // Each day-log line is wrapped in double quotes, joins the stamp and the text with "--" and
    // ends in CR LF. After 61.5 s the stamp gains only 1 min 1 s, so the half second is dropped.
    // The CR LF inside the second text becomes one blank.
    WriteDayLog("LBMTCurrent:12");
    simulatedClock().advance(61500);
    WriteDayLog("two\r\nlines");
    EXPECT_EQ(readFile("\\Log\\20260105.txt"),
              QByteArray("\"2026-01-05 08:00:00--LBMTCurrent:12\"\r\n\"2026-01-05 08:01:01--two lines\"\r\n"));
    // A full day later, writing moves to a new file named after the new day, and the earlier file
    // is left as it was.
    simulatedClock().advance(24LL * 3600 * 1000);
    WriteDayLog("next day");
    EXPECT_EQ(readFile("\\Log\\20260106.txt"), QByteArray("\"2026-01-06 08:01:01--next day\"\r\n"));
}

TEST_F(LogsTest, DayLogUsesAnExistingLogFolderOfAnyCaseAndNeverThrows) {
    // A lowercase "log" folder that already exists is written into, and no second "Log" folder is
    // made beside it.
    QDir(programDir()).mkdir("log");
    WriteDayLog("x");
    EXPECT_TRUE(QFile::exists(programDir() + "/log/20260105.txt"));
    EXPECT_FALSE(QFile::exists(programDir() + "/Log"));

    // The folder cannot be created because "missing" is a plain file. Both log writers must then
    // drop the line rather than raise.
    SetAppPath(programDir() + "/missing/deeper");
    QFile(programDir() + "/missing").open(QIODevice::WriteOnly);  // a file where the folder should be
    EXPECT_NO_THROW(WriteDayLog("lost"));
    EXPECT_NO_THROW(WriteAppLog("lost"));
}

TEST_F(LogsTest, StartUpLogHasTheDateABlankAndTheText) {
    WriteAppLog("Program start");
    // The start-up log has no quotes or "--": it is the stamp, one blank, the text and CR LF,
    // written to a fixed file in the program folder.
    EXPECT_EQ(AppLogFile(), programDir() + "/pellorin.log");
    EXPECT_EQ(readFile("pellorin.log"), QByteArray("2026-01-05 08:00:00 Program start\r\n"));
}

TEST_F(LogsTest, FrameTraceLine) {
    const struct {
        QByteArray bytes;
        bool received;
        const char* line;
    } cases[] = {
        {QByteArray("\x01\x03\x00\x0A\xFF", 5), false, "Send len :4 data:1 3 0 A FF "},
        {QByteArray("\x10", 1), true, "REC len :0 data:10 "},
        {QByteArray(), true, "REC len :-1 data:"},
    };
    for (const auto& c : cases) EXPECT_EQ(FrameHexText(c.bytes, c.received), c.line);
    // LogFrameHex writes the same text that FrameHexText builds as one quoted day-log line.
    LogFrameHex(QByteArray("\xAB\x05", 2), true);
    EXPECT_EQ(readFile("\\Log\\20260105.txt"), QByteArray("\"2026-01-05 08:00:00--REC len :1 data:AB 5 \"\r\n"));
}

}  // namespace
}  // namespace pellorin
