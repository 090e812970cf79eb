// The order table of the lane system and sending one of its rows through the command file.
#include <QDir>
#include <QFile>

#include "LaneFixture.h"
#include "results/OrderTable.h"

namespace pellorin::test {
namespace {

// Two orders in the table's CRLF layout: a [TOTAL] section with the row count and the auto-send
// switch, then one [RowN] section per order. Row 1 also carries keys that are not grid columns
// (engineNo, owner, testeditems, brakeStandardIndex), which only reach the command file when that
// row is sent.
const QByteArray kTwoOrders =
    "[TOTAL]\r\nRows=2\r\nAuto Send Quorvel=0\r\n"
    "[Row1]\r\nid=17\r\nseriesNo=S-0017\r\nplateNo=AB 123\r\ninspectItems=BRAKE,WEIGHT\r\ninspectTimes=1\r\n"
    "vehicleType=K31\r\nengineNo=E99\r\nowner=Marta Ilse\r\ntesteditems=BF\r\nbrakeStandardIndex=2\r\n"
    "[Row2]\r\nid=18\r\nseriesNo=S-0018\r\nplateNo=CD 456\r\ninspectItems=SMOKE\r\ninspectTimes=2\r\n"
    "vehicleType=H12\r\nowner=Rune Oddvar\r\n";

using OrderTableTest = LaneLinkTest;

// A missing file, a count of zero and a blank count all give the same result. The five old rows
// and the "old" cell are dropped, the grid is cut to two rows with row 1 blank, and no message is
// shown.
TEST_F(OrderTableTest, EmptyOrMissingTableShowsOneEmptyRow) {
    const QByteArray tables[] = {QByteArray(), "[TOTAL]\r\nRows=0\r\nAuto Send Quorvel=1\r\n",
                                 "[TOTAL]\r\nRows=\r\n"};
    for (const QByteArray& table : tables) {
        SCOPED_TRACE(table.toStdString());
        // Removing the table first makes each pass read only its own table, and the empty entry
        // checks the case where no file exists at all.
        QFile::remove(programDir() + "/TestData/OrderTable.Tb");
        if (!table.isEmpty()) writeFile("\\TestData\\OrderTable.Tb", table);
        OrderGridData grid;
        grid.setRowCount(5);
        grid.setCell(3, 2, "old");
        LoadOrderTable(grid, "Ada");
        ASSERT_EQ(grid.rowCount(), 2);
        for (int c = 0; c < kOrderGridColumns; ++c) EXPECT_EQ(grid.cell(1, c), "");
        // This applies to every pass, including the one that sets the switch to 1.
        EXPECT_EQ(command("Flag"), "Lock");  // "Auto Send Quorvel" is not acted on without rows
    }
    EXPECT_TRUE(messages.shown().empty());
}

// With auto send on, loading fills grid rows 1 and 2 from the two orders and sends row 1 at once.
// Flag becomes "0", and the inspector passed to the load is written as Selected Inspector.
TEST_F(OrderTableTest, RowsFillTheGridAndAutoSendSendsRowOne) {
    QByteArray table = kTwoOrders;
    table.replace("Auto Send Quorvel=0", "Auto Send Quorvel=1");
    writeFile("\\TestData\\OrderTable.Tb", table);
    OrderGridData grid;
    LoadOrderTable(grid, "Ada Quist");
    ASSERT_EQ(grid.rowCount(), 3);
    // The grid columns in order are id, seriesNo, plateNo, inspectItems, inspectTimes and
    // vehicleType. Owner and the other extra keys are not shown in the grid.
    const QStringList row2 = {"18", "S-0018", "CD 456", "SMOKE", "2", "H12"};
    for (int c = 0; c < kOrderGridColumns; ++c) EXPECT_EQ(grid.cell(2, c), row2[c]);
    EXPECT_EQ(command("Series No"), "S-0017");
    EXPECT_EQ(command("Selected Inspector"), "Ada Quist");
    EXPECT_EQ(command("Flag"), "0");
}

// A count that is not a number is reported with a message, unlike the blank count above, which is
// quietly taken as no rows.
TEST_F(OrderTableTest, UnreadableRowCountIsReported) {
    writeFile("\\TestData\\OrderTable.Tb", "[TOTAL]\r\nRows=two\r\n");
    OrderGridData grid;
    LoadOrderTable(grid, "");
    EXPECT_TRUE(messages.any("Read order file fail"));
}

// Sending a row writes Flag "0", the grid cells and then every order key from the order table, in
// a fixed order.
TEST_F(OrderTableTest, SentRowCarriesGridCellsAndOrderKeysInOrder) {
    writeFile("\\TestData\\OrderTable.Tb", kTwoOrders);
    setCommand("Selected Inspector", "Earlier Inspector");
    OrderGridData grid;
    LoadOrderTable(grid, "");
    EXPECT_FALSE(command("Flag") == "0");  // no auto send
    ASSERT_TRUE(SendOrderRow(grid, 1, ""));

    EXPECT_EQ(command("Flag"), "0");
    EXPECT_EQ(command("Plate No"), "AB 123");
    EXPECT_EQ(command("Series No"), "S-0017");
    EXPECT_EQ(command("Inspector Times"), "1");
    EXPECT_EQ(command("Item Tag"), "1");
    EXPECT_EQ(command("Vehicle Type"), "K31");
    EXPECT_EQ(command("engineNo"), "E99");
    EXPECT_EQ(command("owner"), "Marta Ilse");
    EXPECT_EQ(command("testeditems"), "BF");
    EXPECT_EQ(command("brakeStandardIndex"), "2");
    // The check uses "model" because row 1 has no such key.
    EXPECT_EQ(command("model"), "");                                // a key the row lacks is sent empty
    EXPECT_EQ(command("Selected Inspector"), "Earlier Inspector");  // no inspector chosen: kept

    // Keys already in the COMMAND section keep their places. Because Flag and Selected Inspector
    // already existed, Selected Inspector stays second and the new keys follow in the order they
    // are written.
    QStringList expected = {"Flag", "Plate No", "Series No", "Inspector Times", "Item Tag", "Vehicle Type"};
    expected += OrderKeys();
    expected.insert(1, "Selected Inspector");  // it was in the file before the row
    EXPECT_EQ(IniKeys("COMMAND", programDir() + "/TestData/Command.ot"), expected);
    // All twenty order keys are written for every sent row, each one empty when the order lacks
    // it.
    EXPECT_EQ(OrderKeys().size(), 20);
}

// The grid holds rows 0 to 2 here, so row 3 is outside it. The send fails with a message, and the
// command file stays byte for byte as it was.
TEST_F(OrderTableTest, RowOutsideTheGridWritesNothing) {
    writeFile("\\TestData\\OrderTable.Tb", kTwoOrders);
    OrderGridData grid;
    LoadOrderTable(grid, "");
    const QByteArray before = readFile("\\TestData\\Command.ot");
    EXPECT_FALSE(SendOrderRow(grid, 3, "Ada"));
    EXPECT_TRUE(messages.any("Write test info wrror"));
    EXPECT_EQ(readFile("\\TestData\\Command.ot"), before);
}

// With the whole data folder gone, the send creates the folder and the command file instead of
// failing. A grid built by hand needs no order table.
TEST_F(OrderTableTest, SendCreatesTheDataFolder) {
    QDir(programDir() + "/TestData").removeRecursively();
    OrderGridData grid;
    grid.setRowCount(2);
    grid.setCell(1, 1, "S-1");
    ASSERT_TRUE(SendOrderRow(grid, 1, "Ada"));
    EXPECT_EQ(command("Series No"), "S-1");
    EXPECT_EQ(command("Flag"), "0");
}

// Texts typed by an operator or taken from a tablet may hold line breaks or the "/n" marker;
// each must stay one value on one line.
TEST_F(OrderTableTest, LineBreaksInAnInspectorNameStayOnOneLine) {
    OrderGridData grid;
    grid.setRowCount(2);
    // ReadIni cuts a value at the "/n" marker, so replacing the marker with a space keeps the
    // whole plate readable.
    grid.setCell(1, 2, "AB/n[COMMAND]");
    ASSERT_TRUE(SendOrderRow(grid, 1, "Ada\r\nFlag=2\n[TOTAL]"));
    // A CR LF pair and a lone LF each become one space: "Ada\r\nFlag=2\n[TOTAL]" becomes "Ada
    // Flag=2 [TOTAL]". As a result, neither the Flag text nor the [TOTAL] text starts a line of
    // its own.
    EXPECT_EQ(command("Selected Inspector"), "Ada Flag=2 [TOTAL]");
    EXPECT_EQ(command("Plate No"), "AB [COMMAND]");
    EXPECT_EQ(command("Flag"), "0");
    // A single section shows that neither "[TOTAL]" nor "[COMMAND]" became a section header.
    EXPECT_EQ(IniSections(programDir() + "/TestData/Command.ot"), QStringList{"COMMAND"});
}

}  // namespace
}  // namespace pellorin::test
