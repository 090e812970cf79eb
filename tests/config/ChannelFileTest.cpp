// The channel file: the default folder's file, the source tool's checks, and the files that end
// the program.
#include "ConfigTestSupport.h"
#include "common/ChannelFile.h"
#include "common/Messages.h"
#include "common/ProgramEnd.h"
#include "common/Scrambler.h"
#include "common/SharedState.h"
#include "platform/AppPath.h"

namespace pellorin::test {
namespace {

class ChannelFileTest : public ConfigTest {};

QByteArray NumbersFile(int lines) {
    QByteArray text;
    for (int i = 1; i <= lines; ++i) text += QByteArray::number(i + 100) + "\r\n";
    return text;
}

TEST_F(ChannelFileTest, DefaultFolderFileLoadsEveryLine) {
    copyDefaultProgram();
    // Set beforehand to show that Get_Channel leaves channels taken from setup.ini alone.
    State().channels.BrakeClampCH = 4;  // a setup.ini channel: not the file's
    Cls_Init::Get_Channel();
    const ChannelMap& c = State().channels;
    EXPECT_EQ(c.LeftBrakeCH, 0);
    EXPECT_EQ(c.PedalForceCH, 11);
    EXPECT_EQ(c.SpeedCH, 7);
    EXPECT_EQ(c.LiftDownCH, 6);
    EXPECT_EQ(c.ScanStopCH, 8);
    EXPECT_EQ(c.IndiaMTFStartCH, 12);
    EXPECT_EQ(c.BrakeClampCH, 4);
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(ChannelFileTest, LineOrderAndMinusOne) {
    ChannelMap map;
    QByteArray text = NumbersFile(kChannelFileLines);
    text.replace("102\r\n", "0\n");  // line 2 not wired, LF alone
    ASSERT_TRUE(ParseChannelFile(text, map, nullptr));
    EXPECT_EQ(map.LeftBrakeCH, 100);
    EXPECT_EQ(map.RightBrakeCH, -1);
    EXPECT_EQ(map.ScanStopCH, 132) << "line 33";
    EXPECT_EQ(map.IndiaMTFStartCH, 133) << "line 34";
}

TEST_F(ChannelFileTest, SourceRoundTrip) {
    QFile src(SourceDir() + "/data/channels/CH.txt");
    ASSERT_TRUE(src.open(QIODevice::ReadOnly));
    QString error;
    const QByteArray plain = ChannelFileFromSource(src.readAll(), &error);
    ASSERT_FALSE(plain.isEmpty()) << error.toStdString();
    // Source to file to source to file must give the same bytes, so the two converters agree on
    // every line.
    const QByteArray again = ChannelFileFromSource(ChannelSourceFromFile(plain, &error), &error);
    EXPECT_EQ(again, plain);
    // The built file is the source scrambled with the default key.
    EXPECT_EQ(ReadScrambledFile(DefaultProgramDir() + "/setup/CH", kDefaultChannelKey).value_or(""), plain);
}

TEST_F(ChannelFileTest, SourceMistakesAreRefused) {
    QByteArray good;
    // A valid source lists every layout name in layout order, each set to 1; each case below
    // spoils it once.
    for (const ChannelFileLine& l : kChannelFileLayout) good += QByteArray(l.name) + " = 1\n";
    struct Case { QByteArray source; const char* says; };
    // The cases are: two names swapped, a value that is not a number, a negative value, a line
    // without "=", the last line missing, and one line too many. Each must yield no file and an
    // error naming the fault.
    const Case cases[] = {
        {QByteArray(good).replace("LeftBrakeCH = 1\nRightBrakeCH", "RightBrakeCH = 1\nLeftBrakeCH"), "LeftBrakeCH"},
        {QByteArray(good).replace("SpeedCH = 1", "SpeedCH = fast"), "SpeedCH"},
        {QByteArray(good).replace("SpeedCH = 1", "SpeedCH = -1"), "SpeedCH"},
        {QByteArray(good).replace("SpeedCH = 1", "SpeedCH 1"), "="},
        {QByteArray(good).replace("IndiaMTFStartCH = 1\n", ""), "IndiaMTFStartCH"},
        {good + "Extra = 1\n", "more than"},
    };
    for (const Case& c : cases) {
        QString error;
        EXPECT_TRUE(ChannelFileFromSource(c.source, &error).isEmpty()) << c.says;
        EXPECT_TRUE(error.contains(c.says)) << error.toStdString();
    }
    QString error;
    // Comment lines and blank lines before the entries are accepted.
    EXPECT_FALSE(ChannelFileFromSource("# comment only\n\n" + good, &error).isEmpty()) << error.toStdString();
}

// A missing, short, garbled or wrongly keyed file ends the program after its message, and
// nothing of it reaches the shared state.
TEST_F(ChannelFileTest, UnusableFilesEndTheProgram) {
    struct Case { const char* what; std::optional<QByteArray> plain; const char* key; const char* says; };
    QByteArray garbled = NumbersFile(kChannelFileLines);
    garbled.replace("120\r\n", "12O\r\n");
    const Case cases[] = {
        {"missing", std::nullopt, kDefaultChannelKey, "cannot be read"},
        {"short", NumbersFile(33), kDefaultChannelKey, "33 of 34"},
        {"empty", QByteArray(), kDefaultChannelKey, "0 of 34"},
        {"garbled line 20", garbled, kDefaultChannelKey, "line 20 (SpeedCH)"},
        {"other key", NumbersFile(kChannelFileLines), "ANOTHER-KEY", "line 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(AppFile("\\setup\\CH"));
        if (c.plain) writeFile("\\setup\\CH", Scramble(*c.plain, QString::fromLatin1(c.key)));
        // The channels are reset and LeftBrakeCH set to 5, so a value still 5 after the throw
        // shows nothing from the bad file was stored.
        State().channels = ChannelMap();
        State().channels.LeftBrakeCH = 5;
        EXPECT_THROW(Cls_Init::Get_Channel(), ProgramEnd);
        ASSERT_FALSE(messages.shown().empty());
        EXPECT_TRUE(messages.shown().back().text.contains(c.says)) << messages.shown().back().text.toStdString();
        EXPECT_TRUE(messages.shown().back().text.startsWith("Please check:"));
        EXPECT_TRUE(dayLog().contains(c.says));
        EXPECT_EQ(State().channels.LeftBrakeCH, 5);
    }
}

}  // namespace
}  // namespace pellorin::test
