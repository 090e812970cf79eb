// The settings-file engine: byte-exact edits, the reading rules, encodings and the parsed copy.
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <cstdio>
#include <gtest/gtest.h>

#include "platform/AppPath.h"
#include "platform/FileSystem.h"
#include "platform/IniFile.h"
#include "Printers.h"
#include "support/TestEnvironment.h"

namespace pellorin {
namespace {

// Builds a UTF-16 little-endian file image: the FF FE byte-order mark, then each code unit low
// byte first, stopping at the terminating zero.
QByteArray Utf16(const char16_t* text) {
    QByteArray out("\xFF\xFE", 2);
    for (const char16_t* p = text; *p; ++p) {
        out.push_back(static_cast<char>(*p & 0xFF));
        out.push_back(static_cast<char>(*p >> 8));
    }
    return out;
}

class IniFileTest : public test::LaneTest {};

// One write: the file before, the call, and the exact bytes expected after.
struct WriteCase {
    const char* name;
    bool exists;  // false: the file is missing
    QByteArray before;
    const char* section;
    const char* key;
    const char* value;
    QByteArray after;
};

// Section and key names match regardless of case. A replaced line keeps everything up to '=' but
// not the blanks after it. A new key goes after the section's last key, ahead of blank lines and
// comments. A new section comes after a blank line. Only the first of duplicate sections and keys
// changes. The file's line ending is kept, and a missing file is created in UTF-16.
TEST_F(IniFileTest, WritesLikeTheProfileApi) {
    const WriteCase cases[] = {
        {"replace in place, other spelling", true, "; lane\r\n[BRAKE]\r\nBrake test time=5\r\nX=1\r\n", "brake",
         "BRAKE TEST TIME", "7", "; lane\r\n[BRAKE]\r\nBrake test time=7\r\nX=1\r\n"},
        {"replace keeps the text before =", true, "[A]\r\n  Air downCH = 3\r\n", "A", "air downch", "4",
         "[A]\r\n  Air downCH =4\r\n"},
        {"append after the section's last key, before blank lines and comments", true,
         "[BRAKE]\r\nA=1\r\n\r\n; next\r\n[OTHER]\r\nB=2\r\n", "BRAKE", "C", "3",
         "[BRAKE]\r\nA=1\r\nC=3\r\n\r\n; next\r\n[OTHER]\r\nB=2\r\n"},
        {"append to a section with no key yet", true, "[A]\r\n; note\r\n[B]\r\n", "A", "K", "1",
         "[A]\r\nK=1\r\n; note\r\n[B]\r\n"},
        {"append to the last section", true, "[A]\r\nK=1\r\n\r\n\r\n", "a", "L", "2",
         "[A]\r\nK=1\r\nL=2\r\n\r\n\r\n"},
        {"new section at the end, after a blank line", true, "[A]\r\nK=1\r\n", "LANGUAGE", "Vesion", "1",
         "[A]\r\nK=1\r\n\r\n[LANGUAGE]\r\nVesion=1\r\n"},
        {"last line without a line end", true, "[A]\r\nK=1", "A", "L", "2", "[A]\r\nK=1\r\nL=2\r\n"},
        {"LF file stays LF", true, "[A]\nK=1\n", "B", "L", "2", "[A]\nK=1\n\n[B]\nL=2\n"},
        {"first of two sections and first of two keys", true, "[A]\r\nK=1\r\nK=2\r\n[a]\r\nK=3\r\n", "A", "k",
         "9", "[A]\r\nK=9\r\nK=2\r\n[a]\r\nK=3\r\n"},
        {"a commented key is not the key", true, "[A]\r\n;K=1\r\n", "A", "K", "2", "[A]\r\nK=2\r\n;K=1\r\n"},
        {"keys before any section stay apart", true, "K=1\r\n", "A", "K", "2", "K=1\r\n\r\n[A]\r\nK=2\r\n"},
        {"empty value", true, "[A]\r\nK=1\r\n", "A", "K", "", "[A]\r\nK=\r\n"},
        {"missing file, wide form", false, "", "A", "K", "1", Utf16(u"[A]\r\nK=1\r\n")},
    };
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Dropping the parsed copy makes each case see the bytes just written, not the previous
        // case's file.
        IniDropCache();
        QFile::remove(AppFile("\\setup\\w.ini"));
        if (c.exists) writeFile("\\setup\\w.ini", c.before);
        else writeFile("\\setup\\keep.txt", "");  // the folder exists, the file does not
        EXPECT_TRUE(WriteIni(c.section, c.key, c.value, "\\setup\\w.ini"));
        EXPECT_EQ(readFile("\\setup\\w.ini"), c.after);
        // A width of 255 keeps every value here from being cut, so the read must return exactly
        // what was written.
        EXPECT_EQ(ReadIni(c.section, c.key, 255, "\\setup\\w.ini"), c.value);
    }
}

// In 8-bit mode a new file is written in the code page with CRLF, each character as the single
// byte shown.
TEST_F(IniFileTest, MissingFileInEightBitFormIsCodePageCrlf) {
    SetIniEightBit(true);
    writeFile("\\setup\\keep.txt", "");
    EXPECT_TRUE(WriteIni("A", "Name", QString::fromUtf8("Caf\u00e9 \u20ac"), "\\setup\\new.ini"));
    EXPECT_EQ(readFile("\\setup\\new.ini"), QByteArray("[A]\r\nName=Caf\xE9 \x80\r\n"));
}

// A write into a missing folder fails without creating it, and a read from there gives empty.
TEST_F(IniFileTest, NeverCreatesAFolderAndReportsFailure) {
    EXPECT_FALSE(WriteIni("A", "K", "1", "\\nofolder\\x.ini"));
    EXPECT_FALSE(QFileInfo::exists(programDir() + "/nofolder"));
    EXPECT_EQ(ReadIni("A", "K", 10, "\\nofolder\\x.ini"), "");
}

// Each refused text could start a new line, key or section. These are values holding CR or LF,
// keys holding '=' or '[', or starting with ';' or empty, and sections holding ']' or a line
// break. The file stays byte for byte.
TEST_F(IniFileTest, RefusesTextThatWouldAddLinesOrKeys) {
    const QByteArray before("[A]\r\nK=1\r\n");
    writeFile("\\s.ini", before);
    const char* bad[][3] = {{"A", "K", "1\r\n[B]"}, {"A", "K", "x\ny=2"}, {"A", "K=2", "1"}, {"A", "[B]", "1"},
                            {"A", ";K", "1"},      {"A]", "K", "1"},     {"A", "", "1"},    {"A\r\n", "K", "1"}};
    for (const auto& b : bad) {
        SCOPED_TRACE(std::string(b[0]) + "/" + b[1] + "/" + b[2]);
        EXPECT_FALSE(WriteIni(b[0], b[1], b[2], "\\s.ini"));
        EXPECT_EQ(readFile("\\s.ini"), before);
    }
}

struct ReadCase {
    const char* name;
    QByteArray content;
    const char* section;
    const char* key;
    int width;
    bool eightBit;
    const char* expected;
};

// A read returns at most width + 1 characters: 3 gives 4, and 6 gives 7. It cuts before "/n" only
// when the whole marker lies within them. The wide form keeps blanks around a value and the 8-bit
// form trims them. Only the first section of a name is searched. Names match regardless of case,
// non-ASCII letters included, and surrounding blanks are ignored. UTF-16 and code-page files are
// both read.
TEST_F(IniFileTest, ReadsLikeTheProfileApi) {
    const ReadCase cases[] = {
        {"case of section and key", "[Brake]\r\nAir downCH=12\r\n", "BRAKE", "air DOWNch", 10, false, "12"},
        {"width + 1 characters", "[A]\r\nK=1234567\r\n", "A", "K", 3, false, "1234"},
        {"width 6 gives 7", "[A]\r\nK=123456789\r\n", "A", "K", 6, false, "1234567"},
        {"cut before /n", "[A]\r\nK=line one/nline two\r\n", "A", "K", 255, false, "line one"},
        {"/n beyond the width is not seen", "[A]\r\nK=ab/nd\r\n", "A", "K", 2, false, "ab/"},
        {"wide form keeps blanks", "[A]\r\nK=  5 \r\n", "A", "K", 10, false, "  5 "},
        {"8-bit form trims", "[A]\r\nK=  5 \r\n", "A", "K", 10, true, "5"},
        {"value holds =", "[A]\r\nK=a=b\r\n", "A", "K", 10, false, "a=b"},
        {"missing key", "[A]\r\nK=1\r\n", "A", "L", 10, false, ""},
        {"missing section", "[A]\r\nK=1\r\n", "B", "K", 10, false, ""},
        {"key of another section", "[A]\r\n[B]\r\nK=1\r\n", "A", "K", 10, false, ""},
        {"first section wins", "[A]\r\nK=1\r\n[A]\r\nK=2\r\nL=3\r\n", "A", "L", 10, false, ""},
        {"blanks around names", " [ A ] \r\n K =1\r\n", "A", "K", 10, false, "1"},
        {"UTF-16 file", Utf16(u"[A]\r\nK=\u00e9t\u00e9\r\n"), "A", "K", 10, false, "\u00e9t\u00e9"},
        {"UTF-16 file, 8-bit interface", Utf16(u"[A]\r\nK= x \r\n"), "A", "K", 10, true, "x"},
        {"case of non-ASCII names", "[\xDCnit\xE9]\r\nCl\xE9=1\r\n", "\u00fcNIT\u00c9", "CL\u00c9", 10, false, "1"},
        {"code page file", "[A]\r\nK=\x80 caf\xE9\r\n", "A", "K", 10, false, "\u20ac caf\u00e9"},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetIniEightBit(c.eightBit);
        writeFile("\\r.ini", c.content);
        IniDropCache();
        EXPECT_EQ(ReadIni(c.section, c.key, c.width, "\\r.ini"), QString::fromUtf8(c.expected));
    }
    // A missing file reads as empty.
    EXPECT_EQ(ReadIni("A", "K", 10, "\\missing.ini"), "");
}

// A write keeps the file's encoding. UTF-16 stays UTF-16 even under the 8-bit interface. A
// code-page file keeps bytes it did not touch and gets "?" for a character the code page lacks. A
// UTF-8 file keeps its byte-order mark.
TEST_F(IniFileTest, RewritesEachEncodingAsItWas) {
    struct Case {
        const char* name;
        QByteArray before, after;
        QString value;
    } cases[] = {
        {"UTF-16 with BOM", Utf16(u"[A]\r\nK=1\r\n"), Utf16(u"[A]\r\nK=\u0416\u00e9\r\n"), u"\u0416\u00e9"_qs},
        {"UTF-16 under the 8-bit interface", Utf16(u"[A]\nK=1\n"), Utf16(u"[A]\nK=\u0416\n"), u"\u0416"_qs},
        {"code page, untouched bytes kept", QByteArray("; \xE9t\xE9\r\n[A]\r\nK=1\r\n"),
         QByteArray("; \xE9t\xE9\r\n[A]\r\nK=\x80\r\n"), u"\u20ac"_qs},
        {"code page lacks the character", QByteArray("[A]\r\nK=1\r\n"), QByteArray("[A]\r\nK=?\r\n"), u"\u0416"_qs},
        {"UTF-8 with BOM", QByteArray("\xEF\xBB\xBF[A]\r\nK=1\r\n"),
         QByteArray("\xEF\xBB\xBF[A]\r\nK=\xD0\x96\r\n"), u"\u0416"_qs},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case name selects the 8-bit interface.
        SetIniEightBit(QByteArray(c.name).contains("8-bit"));
        writeFile("\\e.ini", c.before);
        IniDropCache();
        EXPECT_TRUE(WriteIni("A", "K", c.value, "\\e.ini"));
        EXPECT_EQ(readFile("\\e.ini"), c.after);
    }
}

// Writes around the engine, as another program would.
void WriteBehind(const QString& path, const QByteArray& bytes) {
    // Writes through QFile, past WriteIni and its parsed copy.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Another program's change is noticed through the folder watch, a moment after it happened.
QString ReadOnceChanged(const QString& file, const QString& old) {
    // Polls up to 5000 times, 1 ms apart, until the value differs from old. It returns the last
    // value read, so a timeout shows up as the old value.
    QString v;
    for (int i = 0; i < 5000; ++i) {
        v = ReadIni("A", "K", 10, file);
        if (v != old) break;
        QThread::msleep(1);
    }
    return v;
}

// The parsed copy follows an outside change of the same size, a replacement by rename and a
// deletion. An own write after an outside change works on the new content, so L=5 survives and M
// is appended after it.
TEST_F(IniFileTest, ParsedCopyFollowsTheFileOnDisk) {
    const QString path = programDir() + "/c.ini";
    WriteBehind(path, "[A]\r\nK=1\r\n");
    EXPECT_EQ(ReadIni("A", "K", 10, "\\c.ini"), "1");
    // Changed by another program, same size.
    WriteBehind(path, "[A]\r\nK=2\r\n");
    EXPECT_EQ(ReadOnceChanged("\\c.ini", "1"), "2");
    // Replaced by another file (an editor's save, a restore).
    WriteBehind(path + ".new", "[A]\r\nK=3\r\n");
    ASSERT_EQ(std::rename(qPrintable(path + ".new"), qPrintable(path)), 0);
    EXPECT_EQ(ReadOnceChanged("\\c.ini", "2"), "3");
    // Deleted.
    QFile::remove(path);
    EXPECT_EQ(ReadOnceChanged("\\c.ini", "3"), "");
    // Own write, then an outside change that the next own write must keep.
    EXPECT_TRUE(WriteIni("A", "K", "4", "\\c.ini"));
    EXPECT_EQ(ReadIni("a", "k", 10, "\\c.ini"), "4");
    WriteBehind(path, "[A]\r\nK=5\r\nL=5\r\n");
    EXPECT_EQ(ReadOnceChanged("\\c.ini", "4"), "5");
    EXPECT_TRUE(WriteIni("A", "M", "6", "\\c.ini"));
    EXPECT_EQ(readFile("\\c.ini"), QByteArray("[A]\r\nK=5\r\nL=5\r\nM=6\r\n"));
}

// Copying, emptying and deleting through FileSystem drop the parsed copy at once, so each
// following read sees the new content without waiting. The emptied file holds only the UTF-16
// mark, which makes the next write UTF-16.
TEST_F(IniFileTest, FileOperationsDropTheParsedCopyAtOnce) {
    writeFile("\\setup\\setup.ini", "[A]\r\nK=1\r\n");
    writeFile("\\setup\\backup.ini", "[A]\r\nK=2\r\n");
    EXPECT_EQ(ReadIni("A", "K", 10, "\\setup\\setup.ini"), "1");
    FileSystem::CopyFile("\\setup\\backup.ini", "\\setup\\setup.ini");
    EXPECT_EQ(ReadIni("A", "K", 10, "\\setup\\setup.ini"), "2");
    FileSystem::CreateTextFile("\\setup\\setup.ini", true);
    EXPECT_EQ(ReadIni("A", "K", 10, "\\setup\\setup.ini"), "");
    EXPECT_TRUE(WriteIni("A", "K", "3", "\\setup\\setup.ini"));
    EXPECT_EQ(readFile("\\setup\\setup.ini"), Utf16(u"[A]\r\nK=3\r\n"));
    FileSystem::DeleteFile("\\setup\\setup.ini");
    EXPECT_EQ(ReadIni("A", "K", 10, "\\setup\\setup.ini"), "");
}

// WriteIniSection writes only into the first section whose name matches regardless of case, [A]
// here and not [b]. It replaces "One" in place, keeping its spelling, and appends new keys in the
// order given. IniKeys lists keys in file order. IniSections lists [B] and [b] once, under the
// first spelling. An unknown section gives an empty list.
TEST_F(IniFileTest, SectionWriteKeepsOrderAndListsKeys) {
    writeFile("\\s.ini", "[B]\r\nx=0\r\n[A]\r\nOne=1\r\n[b]\r\ny=0\r\n");
    EXPECT_TRUE(WriteIniSection("A", {{"Two", "2"}, {"one", "9"}, {"Three", "3"}}, "\\s.ini"));
    EXPECT_EQ(readFile("\\s.ini"), QByteArray("[B]\r\nx=0\r\n[A]\r\nOne=9\r\nTwo=2\r\nThree=3\r\n[b]\r\ny=0\r\n"));
    EXPECT_EQ(IniKeys("a", "\\s.ini"), (QStringList{"One", "Two", "Three"}));
    EXPECT_EQ(IniSections("\\s.ini"), (QStringList{"B", "A"}));
    EXPECT_TRUE(IniKeys("C", "\\s.ini").isEmpty());
}

// The text read, the type asked for and the result expected.
struct ValueCase {
    const char* text;
    IniType type;
    QVariant expected;  // invalid: IniConversionError
};

// Empty text reads as 0, false or "". Halves round to the even integer: 2.5 gives 2, 3.5 gives 4
// and -2.5 gives -2. "True" is -1, exponents and leading blanks are accepted, and Text is trimmed.
// Out-of-range values, trailing letters and a decimal comma raise IniConversionError. For Bool,
// only empty, zero or "false" in any case reads as false.
TEST_F(IniFileTest, TypedReadsConvertOrRaise) {
    const ValueCase cases[] = {
        {"", IniType::Int16, 0},
        {" 12", IniType::Int16, 12},
        {"2.5", IniType::Int16, 2},
        {"3.5", IniType::Int16, 4},
        {"-2.5", IniType::Int32, -2},
        {"True", IniType::Int16, -1},
        {"false", IniType::Int32, 0},
        {"1E3", IniType::Int32, 1000},
        {"32767", IniType::Int16, 32767},
        {"32768", IniType::Int16, QVariant()},
        {"-32769", IniType::Int16, QVariant()},
        {"2147483648", IniType::Int32, QVariant()},
        {"12abc", IniType::Int16, QVariant()},
        {"1,5", IniType::Double, QVariant()},
        {"abc", IniType::Double, QVariant()},
        {"255", IniType::Byte, 255},
        {"256", IniType::Byte, QVariant()},
        {"-1", IniType::Byte, QVariant()},
        {".5", IniType::Single, 0.5},
        {"-.25", IniType::Double, -0.25},
        {" 1.5", IniType::Double, 1.5},
        {"1e39", IniType::Single, QVariant()},
        {"", IniType::Double, 0.0},
        {"", IniType::Bool, false},
        {"0", IniType::Bool, false},
        {" 0", IniType::Bool, false},
        {"FaLsE", IniType::Bool, false},
        {"1", IniType::Bool, true},
        {"-1", IniType::Bool, true},
        {"yes", IniType::Bool, true},
        {"  text  ", IniType::Text, "text"},
        {"", IniType::Text, ""},
    };
    for (const ValueCase& c : cases) {
        // The trace shows the quoted text and the type's number, so a failing case can be found.
        SCOPED_TRACE(std::string("\"") + c.text + "\" as type " + std::to_string(static_cast<int>(c.type)));
        writeFile("\\v.ini", QByteArray("[A]\r\nK=") + c.text + "\r\n");
        IniDropCache();
        if (!c.expected.isValid()) {
            EXPECT_THROW(ReadIniValue("A", "K", 20, "\\v.ini", c.type), IniConversionError);
            continue;
        }
        const QVariant v = ReadIniValue("A", "K", 20, "\\v.ini", c.type);
        // Each type is compared through its own conversion, floating values with
        // EXPECT_DOUBLE_EQ's tolerance.
        switch (c.type) {
            case IniType::Text: EXPECT_EQ(v.toString(), c.expected.toString()); break;
            case IniType::Bool: EXPECT_EQ(v.toBool(), c.expected.toBool()); break;
            case IniType::Single:
            case IniType::Double: EXPECT_DOUBLE_EQ(v.toDouble(), c.expected.toDouble()); break;
            default: EXPECT_EQ(v.toLongLong(), c.expected.toLongLong()); break;
        }
    }
    // A missing key converts like empty text, to 0.
    EXPECT_EQ(ReadIniValue("A", "Missing", 10, "\\v.ini", IniType::Int32).toInt(), 0);
}

// The error carries the section, the key and the raw text, so a caller can report where the bad
// value is.
TEST_F(IniFileTest, ConversionErrorNamesTheKey) {
    writeFile("\\v.ini", "[BRAKE]\r\nBrake test time=soon\r\n");
    try {
        ReadIniValue("BRAKE", "Brake test time", 10, "\\v.ini", IniType::Int16);
        FAIL() << "no error";
    } catch (const IniConversionError& e) {
        EXPECT_EQ(e.section, "BRAKE");
        EXPECT_EQ(e.key, "Brake test time");
        EXPECT_EQ(e.value, "soon");
    }
}

}  // namespace
}  // namespace pellorin
