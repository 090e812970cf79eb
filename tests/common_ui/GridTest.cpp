/*
 * Tests the grid helpers on a GridModel. SetupGrid sizes and aligns the grid, SetGridCell writes
 * cells, LayoutVehicleInfoGrid turns an entry list into caption rows, and GridCellEditor moves an
 * in-place box from cell to cell. GridCellEditor remembers the last cell and grid between calls,
 * so the fixture clears that memory first. Each click sets the mouse cell, then the current cell,
 * then calls the editor. A second suite runs the settings-reading overload of
 * LayoutVehicleInfoGrid on the shared state of a LaneTest fixture.
 */
#include "common/GridModel.h"
#include "common/SharedState.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>
#include <map>

namespace pellorin {
namespace {

TEST(SetupGrid, PixelModeLaysOutWidthsHeightsAndFixedCells)
{
    GridModel g;
    // The earlier size and the text at (3,3) must not survive SetupGrid; the check on (3,2) below
    // reads a cell that still exists after the shrink to 4 x 3.
    g.setCols(5);
    g.setRows(9);
    g.setText(3, 3, "old");
    g.setWidthTwips(4500);
    // Four rows, three columns, a 360 heading, 800 wide columns, 300 high rows, heading shown, 90
    // spare twips, left to right.
    SetupGrid(g, 4, 3, 360, 800, 300, false, 3, 90, false);
    EXPECT_EQ(g.rows(), 4);
    EXPECT_EQ(g.cols(), 3);
    EXPECT_EQ(g.fixedRows(), 1);
    EXPECT_EQ(g.fixedCols(), 1);
    EXPECT_EQ(g.mergeCells(), 1);
    EXPECT_EQ(g.text(3, 2), "");
    // columns 1.. : 800 + nearest whole of (90 / 2 - 0.5) = 44.5 -> 44 (halves to even)
    EXPECT_EQ(g.colWidth(1), 844);
    EXPECT_EQ(g.colWidth(2), 844);
    // Column 0 takes what the value columns leave: 4500 - 1600 - 90 - 30 = 2780 twips.
    EXPECT_EQ(g.colWidth(0), 4500 - 2 * 800 - 90 - 30);
    EXPECT_EQ(g.rowHeight(0), 360);
    EXPECT_EQ(g.rowHeight(3), 300);
    // The heading row plus the three value rows at 300 each: 1260.
    EXPECT_EQ(g.heightTwips(), 360 + 3 * 300);
    EXPECT_EQ(g.colAlignment(0), GridAlign::LeftCenter);
    EXPECT_EQ(g.colAlignment(2), GridAlign::CenterCenter);
}

TEST(SetupGrid, HiddenHeadingOneRowAndRightToLeft)
{
    GridModel g;
    g.setWidthTwips(3000);
    // The hidden-heading flag is set and there is only one row, so the heading height becomes 0
    // and the grid has no height at all.
    SetupGrid(g, 1, 2, 360, 800, 300, true, 1, 0, true);
    EXPECT_EQ(g.fixedRows(), 0);  // one row: no fixed row
    EXPECT_EQ(g.rowHeight(0), 0);
    EXPECT_EQ(g.heightTwips(), 0);
    EXPECT_EQ(g.colAlignment(0), GridAlign::RightCenter);
    EXPECT_TRUE(g.rightToLeft());
    EXPECT_EQ(g.colWidth(1), 800);  // extra 0: 0 / 1 - 0.5 -> -0.5 -> 0 (halves to even)
}

TEST(SetGridCell, FillWritesTextColourAndFlagsWithoutFillOnlyEmpties)
{
    GridModel g;
    // A grid of three rows, so valid row indices are 0 to 2; row 3 is out of range in the throw
    // check below.
    SetupGrid(g, 3, 3, 300, 800, 300, false, 3, 0, false);
    // The cell is written with fill set, so its text, colour and bold flag are all set, and the
    // current cell moves to it.
    SetGridCell(g, 1, 2, "Pass", GridColour::Green, true, false, true);
    EXPECT_EQ(g.row(), 1);
    EXPECT_EQ(g.col(), 2);
    EXPECT_EQ(g.cell(1, 2).text, "Pass");
    EXPECT_EQ(g.cell(1, 2).colour, GridColour::Green);
    EXPECT_TRUE(g.cell(1, 2).bold);
    // With the last flag false, the text is cleared and the new colour and bold values are
    // ignored.
    SetGridCell(g, 1, 2, "ignored", GridColour::Red, false, false, false);
    EXPECT_EQ(g.cell(1, 2).text, "");
    EXPECT_EQ(g.cell(1, 2).colour, GridColour::Green);  // formatting kept
    EXPECT_TRUE(g.cell(1, 2).bold);
    // Row 3 is one past the last row, and SetGridCell throws std::out_of_range rather than growing
    // the grid.
    EXPECT_THROW(SetGridCell(g, 3, 0, "x", 0, false, false, true), std::out_of_range);
}

TEST(LayoutVehicleInfoGrid, CaptionsMandatoryMarksAndTheMotorcycleRule)
{
    // Only four language numbers resolve; any other number gives an empty string.
    const std::map<int, QString> texts = {{20, "Owner"}, {21, "Plate"}, {394, "Engine number"}, {22, "Mileage"}};
    auto lang = [&](int n) { return texts.count(n) ? texts.at(n) : QString(); };
    // Entries with a list index take grid rows in list-index order, wherever they sit in the
    // vector. Entry 24 is the one the motorcycle rule can make mandatory.
    std::vector<VehicleGridEntry> entries(31);
    entries[1] = {1, false, 20, ""};
    entries[7] = {2, true, 21, ""};
    entries[9] = {3, false, 22, "Odometer"};
    entries[24] = {4, false, 394, ""};

    // The options are three flags. The first right-aligns the value column. The second makes entry
    // 24 mandatory unless the third is also set.
    struct Case { VehicleGridOptions options; bool engineMandatory; int valueAlignment; };
    const Case cases[] = {
        {{false, false, false}, false, GridAlign::LeftCenter},
        {{false, true, false}, true, GridAlign::LeftCenter},
        {{false, true, true}, false, GridAlign::LeftCenter},
        {{true, false, false}, false, GridAlign::RightCenter},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh copy, because LayoutVehicleInfoGrid writes mustFlag back into the
        // entries.
        std::vector<VehicleGridEntry> e = entries;
        GridModel g;
        g.setWidthTwips(4000);
        LayoutVehicleInfoGrid(g, 300, e, lang, c.options);
        // Four listed entries plus the heading row.
        ASSERT_EQ(g.rows(), 5);
        ASSERT_EQ(g.cols(), 2);
        EXPECT_EQ(g.fixedRows(), 1);
        EXPECT_EQ(g.text(1, 0), "Owner");
        EXPECT_EQ(g.text(2, 0), "*Plate");
        EXPECT_EQ(g.cell(2, 0).colour, GridColour::Red);
        EXPECT_EQ(g.text(3, 0), "Odometer");  // the alias wins
        EXPECT_EQ(g.text(4, 0), c.engineMandatory ? "*Engine number" : "Engine number");
        EXPECT_EQ(e[24].mustFlag, c.engineMandatory);
        EXPECT_EQ(g.colAlignment(1), c.valueAlignment);
        // The width becomes 4300 in every case, whatever the options.
        EXPECT_EQ(g.widthTwips(), 4300);
    }
}

// The in-place box as the editor sees it.
struct FakeBox : CellEditorBox {
    QString text_;
    bool visible = false, centred = false, focused = false;
    int left = -1, top = -1, width = 0, height = 0;
    QString text() const override { return text_; }
    void setText(const QString& t) override { text_ = t; }
    void setVisible(bool v) override { visible = v; }
    void setCentred(bool c) override { centred = c; }
    void placeOver(const GridModel&, int l, int t, int w, int h) override { left = l, top = t, width = w, height = h; }
    void takeFocus() override { focused = true; }
};

class CellEditorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A reset call with the show flag false clears any cell the editor still remembers from an
        // earlier test, because that memory outlives the fixture.
        bool reset = true;
        GridCellEditor(box, grid, false, reset);  // forget any cell of an earlier test
        // Both grids get the same layout and the same "row.col" texts in the value cells, so a
        // write into the wrong grid shows up.
        for (GridModel* g : {&grid, &other}) {
            g->setWidthTwips(3000);
            SetupGrid(*g, 4, 3, 300, 900, 240, false, 3, 0, false);
            for (int r = 1; r < 4; ++r)
                for (int c = 1; c < 3; ++c) g->setText(r, c, QStringLiteral("%1.%2").arg(r).arg(c));
        }
    }
    void click(GridModel& g, int row, int col)
    {
        g.setMouseCell(row, col);
        g.setCurrent(row, col);
        bool reset = false;
        // The editor returns true whenever it handles a click, including clicks on fixed or empty
        // cells.
        EXPECT_TRUE(GridCellEditor(box, g, true, reset));
    }
    GridModel grid, other;
    FakeBox box;
};

TEST_F(CellEditorTest, EditedTextGoesBackIntoTheRememberedCell)
{
    click(grid, 1, 1);
    EXPECT_TRUE(box.visible);
    EXPECT_EQ(box.text_, "1.1");
    EXPECT_TRUE(box.centred);
    EXPECT_TRUE(box.focused);
    // The box sits just right of the caption column and just below the 300 twip heading, one row
    // high.
    EXPECT_EQ(box.left, grid.colWidth(0));
    EXPECT_EQ(box.top, 300);
    EXPECT_EQ(box.height, 240);
    box.text_ = "42";
    // Clicking the next cell first writes the box text back into (1,1), then loads the text of
    // (2,2) into the box.
    click(grid, 2, 2);
    EXPECT_EQ(grid.text(1, 1), "42");
    EXPECT_EQ(box.text_, "2.2");
    EXPECT_EQ(box.top, 300 + 240);
}

TEST_F(CellEditorTest, MergedRowTakesTheTextInEveryColumn)
{
    // A merged row spans every value column, so an edit made from (1,2) lands in both value
    // columns.
    grid.setMergeRow(1, true);
    click(grid, 1, 2);
    box.text_ = "both";
    click(grid, 3, 1);
    EXPECT_EQ(grid.text(1, 1), "both");
    EXPECT_EQ(grid.text(1, 2), "both");
    EXPECT_EQ(grid.text(1, 0), "");  // the caption column is not written
}

TEST_F(CellEditorTest, AnotherGridIsNeverWrittenWithThisGridsText)
{
    click(grid, 1, 1);
    box.text_ = "from grid";
    // Switching to another grid drops the pending edit: neither grid receives "from grid", and the
    // box loads the new cell.
    click(other, 2, 1);
    EXPECT_EQ(other.text(1, 1), "1.1");
    EXPECT_EQ(grid.text(1, 1), "1.1");
    EXPECT_EQ(box.text_, "2.1");
    box.text_ = "into other";
    // Once the remembered grid is other, edits go back into it as usual.
    click(other, 3, 1);
    EXPECT_EQ(other.text(2, 1), "into other");
}

TEST_F(CellEditorTest, FixedCellsEmptyCellsHideAndResetForgets)
{
    // A click on a fixed cell hides the box.
    click(grid, 0, 1);  // the heading row
    EXPECT_FALSE(box.visible);
    click(grid, 1, 0);  // the caption column
    EXPECT_FALSE(box.visible);

    click(grid, 1, 1);
    box.text_ = "edited";
    // A cell holding only spaces counts as empty, so the editor neither writes back the old edit
    // nor loads anything.
    grid.setText(2, 2, "  ");
    click(grid, 2, 2);  // empty: nothing more
    EXPECT_EQ(grid.text(1, 1), "1.1");
    EXPECT_EQ(box.text_, "edited");

    bool reset = true;
    // Reset with the show flag set hides the box and forgets the remembered cell, so the next
    // click writes nothing back.
    GridCellEditor(box, grid, true, reset);
    EXPECT_FALSE(box.visible);
    click(grid, 3, 1);  // nothing remembered: nothing written
    EXPECT_EQ(grid.text(1, 1), "1.1");

    bool noReset = false;
    // Called with the show flag false and no reset, the editor only hides the box.
    GridCellEditor(box, grid, false, noReset);
    EXPECT_FALSE(box.visible);
}

}  // namespace
}  // namespace pellorin

namespace pellorin {
namespace {

// LaneTest gives each test a shared state that the settings-reading overload of
// LayoutVehicleInfoGrid reads.
class SharedVehicleGridTest : public test::LaneTest {};

TEST_F(SharedVehicleGridTest, ColumnMapTextsAndFlagsComeFromTheSharedState)
{
    Settings& s = State().settings;
    s.InterfaceColumns[1].ListIndex = 1;
    s.InterfaceColumns[1].LanguageIndex = 20;
    s.InterfaceColumns[24].ListIndex = 2;
    s.InterfaceColumns[24].LanguageIndex = 394;
    // MotorcycleItem together with a mandatory-capable entry at index 24 makes the engine number
    // mandatory. Righttoleft right-aligns the values.
    s.MotorcycleItem = true;
    s.Righttoleft = true;
    State().texts.LangTexts.resize(400);
    State().texts.LangTexts[20] = "Owner";
    State().texts.LangTexts[394] = "Engine number";
    GridModel g;
    // The overload builds the entry list from InterfaceColumns and the captions from LangTexts.
    LayoutVehicleInfoGrid(g, 0);
    ASSERT_EQ(g.rows(), 3);
    EXPECT_EQ(g.text(1, 0), "Owner");
    EXPECT_EQ(g.text(2, 0), "*Engine number");
    EXPECT_TRUE(s.InterfaceColumns[24].MustFlag);  // written back for the launch check
    EXPECT_FALSE(s.InterfaceColumns[1].MustFlag);
    EXPECT_EQ(g.colAlignment(1), GridAlign::RightCenter);
}

}  // namespace
}  // namespace pellorin
