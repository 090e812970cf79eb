// The language texts: the default database, the column choice and its fallback, and the
// databases that end the program.
#include <QSqlDatabase>
#include <QSqlQuery>

#include "ConfigTestSupport.h"
#include "common/LanguageTexts.h"
#include "common/Messages.h"
#include "common/ProgramEnd.h"
#include "common/SharedState.h"
#include "platform/AppPath.h"

namespace pellorin::test {
namespace {

class LanguageTest : public ConfigTest {
protected:
    // \setup\language.db from SQL statements.
    void makeDatabase(const QStringList& statements) {
        // Any earlier file is removed so each fixture starts from an empty database.
        const QString file = AppFile("\\setup\\language.db");
        QDir().mkpath(QFileInfo(file).path());
        QFile::remove(file);
        {
            // The connection lives in an inner block so the database and query objects are gone
            // before removeDatabase drops the "fixture" connection, which Qt expects to have no
            // live users.
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "fixture");
            db.setDatabaseName(file);
            ASSERT_TRUE(db.open());
            QSqlQuery q(db);
            for (const QString& s : statements) ASSERT_TRUE(q.exec(s)) << s.toStdString();
        }
        QSqlDatabase::removeDatabase("fixture");
    }
    void makeTwoLanguages() {
        // Rows go in out of number order, 3 before 2, and row 2 has no Persian text, for the
        // lookup tests below.
        makeDatabase({"CREATE TABLE lang_quorvel (ID INTEGER, English TEXT, Persian TEXT)",
                      "INSERT INTO lang_quorvel VALUES (1, 'Yes', 'Baleh')",
                      "INSERT INTO lang_quorvel VALUES (3, 'Stop', 'Ist')",
                      "INSERT INTO lang_quorvel VALUES (2, 'No', NULL)"});
    }
};

TEST_F(LanguageTest, DefaultDatabaseHoldsEveryNumber) {
    copyDefaultProgram();
    State().settings.Language = "English";
    LoadLanguage();
    EXPECT_TRUE(messages.shown().empty());
    // Text numbers start at 1, so 446 texts need at least 447 slots with slot 0 unused.
    EXPECT_GE(State().texts.LangTexts.size(), 447u);
    for (int n = 1; n <= 446; ++n) EXPECT_FALSE(LangTexts(n).isEmpty()) << n;
    EXPECT_EQ(LangTexts(341).mid(2, 2), QString::fromUtf8("√×"));
    EXPECT_EQ(LangTexts(441), "Image");
    EXPECT_EQ(LangTexts(446), "Vehicle Configuration");
    EXPECT_EQ(LangTexts(116), "Rollers starting, keep off the brake") << "a quoted field with a comma";
    EXPECT_EQ(LanguageNames().front(), "English");
    EXPECT_TRUE(UseUnicode());
    EXPECT_FALSE(Righttoleft());
}

TEST_F(LanguageTest, ColumnChoiceAndFallback) {
    makeTwoLanguages();
    struct Case { const char* wanted; const char* loaded; const char* text1; bool rtl; bool told; };
    // Column names match regardless of case: "persian" loads Persian and turns right-to-left on.
    // An unknown name falls back to English with a message and a log line, while an empty name
    // falls back without one.
    const Case cases[] = {
        {"English", "English", "Yes", false, false},
        {"persian", "Persian", "Baleh", true, false},
        {"Klingon", "English", "Yes", false, true},
        {"", "English", "Yes", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wanted);
        State().settings.Language = c.wanted;
        // Right-to-left starts opposite to the expected value, so the check only passes if loading
        // sets it.
        State().settings.Righttoleft = !c.rtl;
        const size_t before = messages.shown().size();
        LoadLanguage();
        EXPECT_EQ(Language(), c.loaded);
        EXPECT_EQ(LangTexts(1), c.text1);
        EXPECT_EQ(Righttoleft(), c.rtl);
        EXPECT_EQ(messages.shown().size() > before, c.told);
        EXPECT_EQ(LanguageCount(), 2);
        EXPECT_EQ(LanguageNames(), (QStringList{"English", "Persian"}));
    }
    EXPECT_TRUE(dayLog().contains("Klingon"));
}

TEST_F(LanguageTest, NumbersOutsideTheTable) {
    makeTwoLanguages();
    State().settings.Language = "Persian";
    LoadLanguage();
    EXPECT_EQ(LangTexts(2), "") << "a NULL text reads empty";
    EXPECT_EQ(LangTexts(3), "Ist") << "rows are placed by number, not by order";
    // The table's highest number is 3, so 4 is past the end and 0 lies below the first number.
    // Both throw, while LangText returns its fallback text instead.
    EXPECT_THROW(LangTexts(4), TextNumberError);
    EXPECT_THROW(LangTexts(0), TextNumberError);
    EXPECT_EQ(LangText(4, "Auto Save"), "Auto Save");
    EXPECT_EQ(LangText(-1, "x"), "x");
    EXPECT_EQ(LangText(3, "x"), "Ist");
}

// An unreadable database shows Error Code 001 and ends the program; the texts already loaded
// stay.
TEST_F(LanguageTest, UnreadableDatabasesEndTheProgram) {
    // The cases are: no file, a file that is not SQLite, no lang_quorvel table, the table without
    // the chosen column, and an ID that does not read as a number.
    struct Case { const char* what; QStringList statements; bool junk; };
    const Case cases[] = {
        {"missing", {}, false},
        {"not a database", {}, true},
        {"no table", {"CREATE TABLE other (ID INTEGER, English TEXT)"}, false},
        {"no language column", {"CREATE TABLE lang_quorvel (ID INTEGER)"}, false},
        {"bad text number", {"CREATE TABLE lang_quorvel (ID TEXT, English TEXT)",
                             "INSERT INTO lang_quorvel VALUES ('one', 'Yes')"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(AppFile("\\setup\\language.db"));
        if (!c.statements.isEmpty()) makeDatabase(c.statements);
        if (c.junk) writeFile("\\setup\\language.db", "this is not a database file at all, honestly");
        // Slot 1 is preset to "kept" to show that a failed load leaves the earlier texts in place.
        State().texts.LangTexts = {QString(), "kept"};
        EXPECT_THROW(LoadLanguage(), ProgramEnd);
        ASSERT_FALSE(messages.shown().empty());
        EXPECT_EQ(messages.shown().back().title, "Error Code 001");
        EXPECT_EQ(messages.shown().back().text, "Please check:" + AppFile("\\setup\\language.db"));
        EXPECT_EQ(LangText(1, ""), "kept");
    }
    EXPECT_TRUE(dayLog().contains("LoadLanguage"));
}

}  // namespace
}  // namespace pellorin::test
