#include "common/ClientDatabase.h"
#include "common/GridModel.h"
#include "common/Messages.h"
#include "common/SharedState.h"
#include "platform/AppPath.h"
#include "platform/IniFile.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>

namespace pellorin {
namespace {

class DatabaseTest : public test::LaneTest {
protected:
    void SetUp() override
    {
        LaneTest::SetUp();
        // A failed open is fatal here, so no test body runs without a database.
        ASSERT_TRUE(OpenClientDatabase());
    }
    void TearDown() override
    {
        CloseClientDatabase();
        LaneTest::TearDown();
    }
    // Appends one Client_Info row with NO_, plate and a few owner fields.
    void addVehicle(qint32 no, const QString& plate, const QString& owner = QStringLiteral("Owner"))
    {
        Recordset rs;
        ASSERT_TRUE(rs.open(QStringLiteral("Client_Info")));
        ASSERT_TRUE(rs.addNew());
        // Columns 0, 7 and 10 are NO_, Car_NO and Test_Date per the schema test; fields not set
        // stay null, so field 9 is empty.
        rs.setField(0, no);
        rs.setField(1, owner);
        rs.setField(2, QStringLiteral("Harbour Road 4"));
        rs.setField(7, plate);
        rs.setField(8, QStringLiteral("CH-") + plate);
        rs.setField(10, QStringLiteral("2025-03-01 09:15:00"));
        ASSERT_TRUE(rs.update()) << rs.lastError().toStdString();
    }
};

TEST_F(DatabaseTest, SchemaHasEveryTableWithItsColumnPositions)
{
    EXPECT_TRUE(QFile::exists(AppFile(QStringLiteral("\\Database\\client.db"))));
    struct Table { const char* name; int columns; int keyAt; const char* key; };
    // Each entry gives the table, its column count and a column position whose name must match;
    // keyAt 7 for Client_Info means Car_NO is the eighth column.
    const Table tables[] = {
        {"Client_Info", 33, 7, "Car_NO"}, {"sideslip", 21, 0, "NO_"},  {"weight", 71, 0, "NO_"},
        {"brake", 118, 0, "NO_"},         {"speedometer", 6, 0, "NO_"}, {"portcom", 76, 0, "NO_test"},
        {"VisualView", 29, 0, "VisualNo"}, {"Login", 5, 0, "UserName"}, {"Factory", 9, 0, "ID"},
    };
    for (const Table& t : tables) {
        Recordset rs;
        ASSERT_TRUE(rs.open(QString::fromLatin1(t.name))) << t.name;
        EXPECT_EQ(rs.fieldCount(), t.columns) << t.name;
        EXPECT_EQ(rs.fieldName(t.keyAt), QString::fromLatin1(t.key)) << t.name;
    }
    Recordset ci;
    ASSERT_TRUE(ci.open(QStringLiteral("Client_Info")));
    EXPECT_EQ(ci.fieldName(0), "NO_");
    EXPECT_EQ(ci.fieldName(10), "Test_Date");
    EXPECT_EQ(ci.fieldName(14), "DeviceFlag");
    EXPECT_EQ(ci.fieldName(31), "FinishedPrint");

    QSqlQuery q(ClientConnection());
    ASSERT_TRUE(q.exec("PRAGMA journal_mode") && q.next());
    // The database must use write-ahead logging and synchronous level 2, and must carry a Factory
    // row with ID 2.
    EXPECT_EQ(q.value(0).toString().toLower(), "wal");
    ASSERT_TRUE(q.exec("PRAGMA synchronous") && q.next());
    EXPECT_EQ(q.value(0).toInt(), 2);  // FULL
    ASSERT_TRUE(q.exec("SELECT COUNT(*) FROM Factory WHERE ID = 2") && q.next());
    EXPECT_EQ(q.value(0).toInt(), 1);
}

TEST_F(DatabaseTest, ReopeningKeepsStoredRows)
{
    addVehicle(3, QStringLiteral("KA 100"));
    CloseClientDatabase();
    ASSERT_TRUE(OpenClientDatabase());
    EXPECT_EQ(LastTestNo(), 3);
}

TEST_F(DatabaseTest, DatabasePathSettingNamesTheFolder)
{
    CloseClientDatabase();
    writeFile("\\setup\\setup.ini", "[ITEM]\r\nDatabase Path=\\lane2\\db\r\n");
    // Drops cached ini contents so the rewritten setup.ini is what OpenClientDatabase reads.
    IniDropCache();
    ASSERT_TRUE(OpenClientDatabase());
    // The backslashed setting resolves under the program folder with forward slashes, and the
    // folder is created there.
    EXPECT_TRUE(QFile::exists(programDir() + "/lane2/db/client.db"));
    EXPECT_EQ(ClientConnection().databaseName(), programDir() + "/lane2/db/client.db");
    CloseClientDatabase();
    writeFile("\\setup\\setup.ini", "[ITEM]\r\nDatabase Path=NONE\r\n");
    IniDropCache();
    // "NONE" falls back to the Database folder under the program folder.
    EXPECT_EQ(ClientDatabaseFile(), programDir() + "/Database/client.db");
}

TEST_F(DatabaseTest, OpenFailureShowsCode004AndNeverTheLoggedPassword)
{
    CloseClientDatabase();
    // A plain file at the configured folder path makes creating the database folder fail.
    writeFile("\\blocked", "a file where the database folder should be");
    writeFile("\\setup\\setup.ini", "[ITEM]\r\nDatabase Path=\\blocked\r\n[DATABASE]\r\nPassword=Sesame-91\r\n");
    IniDropCache();
    EXPECT_FALSE(OpenClientDatabase());
    EXPECT_FALSE(ClientDatabaseOpen());
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].title, "Error code 004");
    // Masking with 0xF0 keeps the bits that MbCritical occupies in the message style.
    EXPECT_EQ(messages.shown()[0].style & 0xF0, MbCritical);
    QDir logs(AppFile("\\Log"));
    ASSERT_FALSE(logs.entryList(QDir::Files).isEmpty());  // the failure is logged, without the password
    for (const QString& f : logs.entryList(QDir::Files)) {
        QFile file(logs.filePath(f));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // Every log file is read whole and must not contain the password from setup.ini.
        EXPECT_FALSE(file.readAll().contains("Sesame-91"));
    }
}

TEST_F(DatabaseTest, LastTestNoIsOneWhenEmptyAndTheHighestNumberOtherwise)
{
    // An empty table gives 1, the highest NO_ wins otherwise, and a closed database gives 0.
    EXPECT_EQ(LastTestNo(), 1);
    addVehicle(5, "A");
    EXPECT_EQ(LastTestNo(), 5);
    addVehicle(12, "B");
    addVehicle(7, "C");  // appended last, but not the highest
    EXPECT_EQ(LastTestNo(), 12);
    CloseClientDatabase();
    EXPECT_EQ(LastTestNo(), 0);  // unreadable
}

TEST_F(DatabaseTest, MarkPrintedMarksOnlyTheLastTest)
{
    addVehicle(1, "A");
    addVehicle(2, "B");
    // Row 1 is not the last test, so this changes nothing; after MarkPrinted(2), row 1's
    // FinishedPrint stays null and row 2's reads "1".
    MarkPrinted(1);  // not the last row: nothing
    MarkPrinted(2);
    Recordset rs;
    // With a column list, field indexes count within that list, so field(1) is FinishedPrint.
    ASSERT_TRUE(rs.open("Client_Info", {"NO_", "FinishedPrint"}));
    ASSERT_EQ(rs.recordCount(), 2);
    EXPECT_TRUE(rs.field(1).isNull());
    rs.moveLast();
    EXPECT_EQ(rs.field(0).toInt(), 2);
    EXPECT_EQ(rs.field(1).toString(), "1");
}

TEST_F(DatabaseTest, RecordsetAppendsReadsBackAndUpdatesOneRow)
{
    Recordset rs;
    ASSERT_TRUE(rs.open("brake"));
    EXPECT_EQ(rs.recordCount(), 0);
    EXPECT_FALSE(rs.moveLast());
    for (const char* no : {"1", "2"}) {
        ASSERT_TRUE(rs.addNew());
        ASSERT_TRUE(rs.setField(0, QString::fromLatin1(no)));
        // brake has 118 columns, so 117 is the last valid index and 118 is refused below.
        ASSERT_TRUE(rs.setField(117, 3));
        ASSERT_TRUE(rs.setField(3, "1520"));
        ASSERT_TRUE(rs.update());
    }
    EXPECT_FALSE(rs.setField(118, "x"));  // past the last column
    rs.close();
    EXPECT_EQ(rs.state(), 0);

    ASSERT_TRUE(rs.open("brake"));
    ASSERT_EQ(rs.recordCount(), 2);
    ASSERT_TRUE(rs.moveLast());
    EXPECT_EQ(rs.field(0).toString(), "2");
    // After moveLast, update writes over row 2 instead of appending, as the per-key reads below
    // confirm.
    ASSERT_TRUE(rs.setField(3, "1600"));  // write over the last row
    ASSERT_TRUE(rs.update());

    Recordset one;
    // The third and fourth arguments filter on a column equal to a value, giving one row per NO_.
    ASSERT_TRUE(one.open("brake", {}, "NO_", "1"));
    ASSERT_EQ(one.recordCount(), 1);
    EXPECT_EQ(one.field(3).toString(), "1520");
    EXPECT_EQ(one.field(117).toInt(), 3);
    ASSERT_TRUE(one.open("brake", {}, "NO_", "2"));
    EXPECT_EQ(one.field(3).toString(), "1600");
}

TEST_F(DatabaseTest, NamesFromOutsideNeverReachTheStatement)
{
    Recordset rs;
    // A table name, column list or filter column that isn't a plain name is refused; the final
    // open of brake shows that the table still exists.
    EXPECT_FALSE(rs.open("Client_Info; DROP TABLE brake"));
    EXPECT_FALSE(rs.open("Client_Info", {"NO_ FROM brake --"}));
    EXPECT_FALSE(rs.open("Client_Info", {}, "Car_NO = '' OR 1=1 --", "x"));
    // openQuery binds its values as parameters, so the quoted text matches no plate instead of
    // widening the filter.
    ASSERT_TRUE(rs.openQuery("SELECT NO_ FROM Client_Info WHERE Car_NO = ?", {"x' OR '1'='1"}));
    EXPECT_EQ(rs.recordCount(), 0);
    EXPECT_FALSE(rs.addNew());  // a query's rows are read-only
    addVehicle(1, "A");
    // openQuery accepts a single SELECT only; a DELETE or a second statement is refused, and the
    // row survives.
    EXPECT_FALSE(rs.openQuery("DELETE FROM Client_Info"));
    EXPECT_FALSE(rs.openQuery("SELECT 1; DELETE FROM Client_Info"));
    EXPECT_EQ(LastTestNo(), 1);  // the row is still there
    ASSERT_TRUE(rs.open("brake"));
}

class FillByPlateTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        grid.setCols(2);
        grid.setRows(6);
        // Entries are indexed by Client_Info field, and listIndex names the grid row that field
        // fills. Row 5 starts as "kept" to show that an empty stored field leaves its row alone.
        entries.resize(31);
        entries[1].listIndex = 1;   // owner
        entries[7].listIndex = 2;   // plate
        entries[8].listIndex = 3;   // chassis
        entries[10].listIndex = 4;  // test date: now, not the stored date
        entries[9].listIndex = 5;   // mileage: empty in the stored row
        grid.setText(5, 1, "kept");
    }
    GridModel grid;
    std::vector<VehicleGridEntry> entries;
};

TEST_F(FillByPlateTest, PlateWithAQuoteFillsTheGridRows)
{
    addVehicle(1, "O'NEILL 7", "First owner");
    addVehicle(2, "XY 1");
    // Leading and trailing spaces are trimmed, and the apostrophe in the plate is matched
    // literally.
    FillClientByPlate("  O'NEILL 7 ", grid, entries);
    EXPECT_EQ(grid.text(1, 1), "First owner");
    EXPECT_EQ(grid.text(2, 1), "O'NEILL 7");
    EXPECT_EQ(grid.text(3, 1), "CH-O'NEILL 7");
    // Row 4 gets the current time in the same 19-character form as the stored date, not the stored
    // value.
    EXPECT_NE(grid.text(4, 1), "2025-03-01 09:15:00");
    EXPECT_EQ(grid.text(4, 1).size(), 19);
    EXPECT_EQ(grid.text(5, 1), "kept");  // an empty field is skipped
    EXPECT_TRUE(grid.redraw());
}

TEST_F(FillByPlateTest, UnknownPlateOrInjectionLeavesTheGridUnchanged)
{
    addVehicle(1, "AB 12");
    // An unknown plate, a quoted OR clause and an empty plate all leave the grid untouched.
    for (const char* plate : {"ZZ 99", "' OR '1'='1", ""}) {
        FillClientByPlate(QString::fromUtf8(plate), grid, entries);
        EXPECT_EQ(grid.text(1, 1), "") << plate;
        EXPECT_EQ(grid.text(2, 1), "") << plate;
    }
}

TEST_F(DatabaseTest, SharedColumnMapTakesFieldNOfEntryNNotItsBrowserColumn)
{
    addVehicle(4, "HB 77", "Second owner");
    auto& map = State().settings.InterfaceColumns;
    map[1].ListIndex = 1;
    map[1].DbColumnIndex = 7;  // the browser shows the plate there; the grid row still takes field 1
    map[7].ListIndex = 2;
    GridModel grid;
    grid.setCols(2);
    grid.setRows(3);
    // Without an entry list, the mapping comes from the shared InterfaceColumns, indexed by field
    // number; DbColumnIndex does not change which field fills the row, so row 1 still shows the
    // owner.
    FillClientByPlate("HB 77", grid);
    EXPECT_EQ(grid.text(1, 1), "Second owner");
    EXPECT_EQ(grid.text(2, 1), "HB 77");
}

TEST_F(DatabaseTest, TextWrittenIntoANumberColumnIsStoredAsTheNumber)
{
    Recordset rs;
    ASSERT_TRUE(rs.open("Client_Info"));
    for (const char* no : {"9", "10"}) {
        rs.addNew();
        rs.setField(0, QString::fromLatin1(no));
        ASSERT_TRUE(rs.update());
    }
    // The texts "10" and "9" stored into NO_ compare as numbers; compared as text, "9" would be
    // the highest.
    EXPECT_EQ(LastTestNo(), 10);  // 10 > 9 as numbers, not as texts
}

TEST_F(DatabaseTest, LoginPasswordIsStoredSaltedAndChecked)
{
    ASSERT_TRUE(SetLoginPassword("lane", "Br4ke!test"));
    EXPECT_TRUE(CheckLoginPassword("lane", "Br4ke!test"));
    EXPECT_FALSE(CheckLoginPassword("lane", "br4ke!test"));
    EXPECT_FALSE(CheckLoginPassword("lane", ""));
    EXPECT_FALSE(CheckLoginPassword("other", "Br4ke!test"));

    QSqlQuery q(ClientConnection());
    ASSERT_TRUE(q.exec("SELECT PasswordHash FROM Login WHERE UserName = 'lane'") && q.next());
    const QString stored = q.value(0).toString();
    EXPECT_FALSE(stored.contains("Br4ke"));
    // The stored form starts with the algorithm tag and holds no part of the plain password.
    EXPECT_TRUE(stored.startsWith("pbkdf2-sha256$"));

    // Setting a password again for the same user replaces the hash: the old password stops working
    // and the table keeps one row.
    ASSERT_TRUE(SetLoginPassword("lane", "new one"));  // replaces, no second row
    EXPECT_FALSE(CheckLoginPassword("lane", "Br4ke!test"));
    EXPECT_TRUE(CheckLoginPassword("lane", "new one"));
    ASSERT_TRUE(q.exec("SELECT COUNT(*) FROM Login") && q.next());
    EXPECT_EQ(q.value(0).toInt(), 1);
}

TEST(LoginHash, SaltMakesEachHashDifferentAndDamageFailsTheCheck)
{
    const QString a = HashLoginPassword("same"), b = HashLoginPassword("same");
    // Two hashes of the same password differ because each gets its own salt, yet both verify.
    EXPECT_NE(a, b);
    EXPECT_TRUE(VerifyLoginPassword("same", a));
    EXPECT_TRUE(VerifyLoginPassword("same", b));
    QString damaged = a;
    // Flips the hash's last character between '0' and '1' so that it no longer matches.
    damaged[damaged.size() - 1] = damaged.endsWith('0') ? '1' : '0';
    // Also rejected: the plain password, an empty string, a well-formed string with one iteration
    // and a tiny salt and hash, and a valid hash under another algorithm tag.
    for (const QString& bad : {damaged, QString("same"), QString(), QString("pbkdf2-sha256$1$00$00"),
                               QString(a).replace("pbkdf2-sha256", "md5")})
        EXPECT_FALSE(VerifyLoginPassword("same", bad)) << bad.toStdString();
}

}  // namespace
}  // namespace pellorin
