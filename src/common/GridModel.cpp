/*
 * Holds a table grid as a row-major vector of cells, with row heights and column widths in twips,
 * column alignments and per-row merge flags, and lays out the grids the screens use. Each mutator
 * ends in changed(), which calls the change callback only while redraw is on. The layout functions
 * therefore switch redraw off, rebuild, and restore the previous setting. GridCellEditor moves one
 * edit box between cells and writes its text back to the cell it last opened, kept in one
 * process-wide remembered cell.
 */
#include "common/GridModel.h"

#include "common/LanguageTexts.h"
#include "common/SharedState.h"
#include "platform/Numbers.h"

#include <stdexcept>

namespace pellorin {

namespace {
// There is one of these for the whole process, so opening the editor on another grid drops any
// pending write-back to the first.
struct RememberedCell {
    const GridModel* grid = nullptr;
    int row = -1;
    int col = -1;
};
RememberedCell& Remembered()
{
    static RememberedCell cell;
    return cell;
}
}  // namespace

GridModel::~GridModel()
{
    // Forgets the remembered cell when it points at this grid, so GridCellEditor never writes
    // through a dangling pointer.
    if (Remembered().grid == this) Remembered() = {};
}

// Every cell access goes through here, and out-of-range coordinates throw. Example: row 2, column
// 1 of a 3-column grid is slot 7.
int GridModel::index(int row, int col) const
{
    if (row < 0 || row >= rows_ || col < 0 || col >= cols_)
        throw std::out_of_range("grid cell " + std::to_string(row) + "," + std::to_string(col) + " out of range");
    return row * cols_ + col;
}

void GridModel::setRows(int rows)
{
    rows = std::max(0, rows);
    // Because storage is row-major, resizing keeps the existing rows in place; new rows are empty,
    // 240 twips high and unmerged.
    cells_.resize(std::size_t(rows) * std::size_t(cols_));
    rowHeights_.resize(rows, 240);
    mergeRows_.resize(rows, false);
    rows_ = rows;
    if (row_ >= rows_) row_ = std::max(0, rows_ - 1);
    changed();
}

void GridModel::setCols(int cols)
{
    cols = std::max(0, cols);
    // The row stride changes with the column count, so cells are copied into a new vector. Columns
    // past the new count are dropped, and new columns start empty, 960 twips wide, with general
    // alignment.
    std::vector<GridCell> cells(std::size_t(rows_) * std::size_t(cols));
    for (int r = 0; r < rows_; ++r)
        for (int c = 0; c < std::min(cols, cols_); ++c) cells[std::size_t(r) * cols + c] = cells_[std::size_t(r) * cols_ + c];
    cells_ = std::move(cells);
    colWidths_.resize(cols, 960);
    colAlign_.resize(cols, GridAlign::General);
    cols_ = cols;
    if (col_ >= cols_) col_ = std::max(0, cols_ - 1);
    changed();
}

void GridModel::clear()
{
    for (auto& c : cells_) c = GridCell();
    changed();
}

const GridCell& GridModel::cell(int row, int col) const { return cells_[index(row, col)]; }
GridCell& GridModel::cell(int row, int col) { return cells_[index(row, col)]; }

void GridModel::setText(int row, int col, const QString& text)
{
    cell(row, col).text = text;
    changed();
}

void GridModel::setCurrent(int row, int col)
{
    // Called only for its range check, so an invalid cell throws before the current position
    // changes.
    index(row, col);
    row_ = row;
    col_ = col;
}

void GridModel::setColWidth(int col, int twips)
{
    if (col < 0 || col >= cols_) throw std::out_of_range("grid column out of range");
    colWidths_[col] = twips;
    changed();
}

int GridModel::colWidth(int col) const { return (col >= 0 && col < cols_) ? colWidths_[col] : 0; }

void GridModel::setRowHeight(int row, int twips)
{
    if (row < 0 || row >= rows_) throw std::out_of_range("grid row out of range");
    rowHeights_[row] = twips;
    changed();
}

int GridModel::rowHeight(int row) const { return (row >= 0 && row < rows_) ? rowHeights_[row] : 0; }

void GridModel::setColAlignment(int col, int alignment)
{
    if (col < 0 || col >= cols_) throw std::out_of_range("grid column out of range");
    colAlign_[col] = alignment;
    changed();
}

int GridModel::colAlignment(int col) const { return (col >= 0 && col < cols_) ? colAlign_[col] : GridAlign::General; }

int GridModel::cellAlignment(int row, int col) const
{
    const int own = cell(row, col).alignment;
    return own >= 0 ? own : colAlignment(col);
}

void GridModel::setMergeRow(int row, bool merge)
{
    if (row < 0 || row >= rows_) throw std::out_of_range("grid row out of range");
    mergeRows_[row] = merge;
    changed();
}

bool GridModel::mergeRow(int row) const { return row >= 0 && row < rows_ && mergeRows_[row]; }

int GridModel::cellLeft(int col) const
{
    int x = 0;
    for (int c = 0; c < col && c < cols_; ++c) x += colWidths_[c];
    return x;
}

int GridModel::cellTop(int row) const
{
    int y = 0;
    for (int r = 0; r < row && r < rows_; ++r) y += rowHeights_[r];
    return y;
}

void GridModel::setRedraw(bool on)
{
    redraw_ = on;
    changed();
}

void GridModel::changed()
{
    // No callback runs while redraw is off; turning redraw back on fires one, so batched edits
    // give one notification.
    if (redraw_ && changed_) changed_();
}

void SetupGrid(GridModel& grid, int rows, int cols, int row0Height, int valueColWidth, int rowHeight, bool hideRow0,
               int frameMode, int extraWidth, bool rightToLeft)
{
    (void)frameMode;
    const bool redraw = grid.redraw();
    grid.setRedraw(false);
    // Shrinking to 0 by 0 first empties every cell and resets heights, widths and alignments to
    // their defaults.
    grid.setRows(0);
    grid.setCols(0);
    grid.setMergeCells(1);
    grid.setRows(std::max(0, rows));
    grid.setCols(std::max(0, cols));
    grid.setFixedCols(cols > 0 ? 1 : 0);
    grid.setFixedRows(rows > 1 ? 1 : 0);
    grid.setRightToLeft(rightToLeft);
    for (int c = 0; c < grid.cols(); ++c)
        grid.setColAlignment(c, c == 0 ? (rightToLeft ? GridAlign::RightCenter : GridAlign::LeftCenter) : GridAlign::CenterCenter);
    for (int r = 0; r < grid.rows(); ++r) grid.setRowHeight(r, r == 0 ? (hideRow0 ? 0 : row0Height) : rowHeight);
    if (grid.cols() > 1) {
        // Each value column gets valueColWidth plus a share of extraWidth; the share is the
        // quotient less 0.5, passed to RoundHalfEven.
        const int share = int(RoundHalfEven(double(extraWidth) / (grid.cols() - 1) - 0.5));
        for (int c = 1; c < grid.cols(); ++c) grid.setColWidth(c, valueColWidth + share);
    }
    // Column 0 takes what is left of the grid width after the value columns at base width, the
    // extra width and a 30-twip margin: width 6000 with 3 columns of 1500 gives 6000 - 3000 - 30 =
    // 2970.
    if (grid.cols() > 0) grid.setColWidth(0, grid.widthTwips() - (grid.cols() - 1) * valueColWidth - extraWidth - 30);
    int height = 0;
    for (int r = 0; r < grid.rows(); ++r) height += grid.rowHeight(r);
    grid.setHeightTwips(height);
    if (grid.rows() > 0 && grid.cols() > 0) grid.setCurrent(0, 0);
    grid.setRedraw(redraw);
}

void SetGridCell(GridModel& grid, int row, int col, const QString& text, quint32 colour, bool flag1, bool flag2, bool fill)
{
    // setCurrent also validates the cell, so an out-of-range cell throws before anything is
    // written.
    grid.setCurrent(row, col);
    GridCell& cell = grid.cell(row, col);
    if (fill) {
        cell.text = text;
        cell.colour = colour;
        cell.bold = flag1;
        cell.italic = flag2;
    } else {
        // Without fill only the text is cleared; the colour, bold and italic flags keep their
        // values.
        cell.text.clear();
    }
    grid.changed();
}

void LayoutVehicleInfoGrid(GridModel& grid, int extraTwips, std::vector<VehicleGridEntry>& entries,
                           const std::function<QString(int)>& langText, const VehicleGridOptions& options)
{
    const bool redraw = grid.redraw();
    grid.setRedraw(false);
    // Counts every entry whose listIndex is not 0; row 0 stays the fixed top row.
    int shown = 0;
    for (const auto& e : entries)
        if (e.listIndex != 0) ++shown;
    grid.setRows(0);
    grid.setCols(2);
    grid.setRows(1 + shown);
    grid.setFixedCols(1);
    grid.setFixedRows(grid.rows() > 1 ? 1 : 0);
    grid.setColAlignment(1, options.rightToLeft ? GridAlign::RightCenter : GridAlign::LeftCenter);
    grid.setRightToLeft(options.rightToLeft);
    const QString text394 = langText ? langText(394) : QString();
    for (auto& e : entries) {
        // Entries are placed by their own listIndex, not by their order; an index of 0, a negative
        // index or one past the last row is skipped.
        if (e.listIndex <= 0 || e.listIndex >= grid.rows()) continue;
        const QString caption = !e.aliasName.isEmpty() ? e.aliasName : (langText ? langText(e.languageIndex) : QString());
        // On motorcycle lanes outside Philippines mode, the entry whose caption equals language
        // text 394 becomes must-fill; this code only ever sets the flag, never clears it.
        if (options.motorcycleItem && !options.philippinesMode && !text394.isEmpty() && caption == text394)
            e.mustFlag = true;
        GridCell& cell = grid.cell(e.listIndex, 0);
        cell.text = e.mustFlag ? QStringLiteral("*") + caption : caption;
        cell.colour = e.mustFlag ? GridColour::Red : GridColour::Black;
    }
    grid.setWidthTwips(grid.widthTwips() + extraTwips);
    grid.setRedraw(redraw);
}

std::vector<VehicleGridEntry> VehicleGridEntries()
{
    std::vector<VehicleGridEntry> entries;
    for (const InterfaceColumn& c : State().settings.InterfaceColumns)
        entries.push_back({int(c.ListIndex), c.MustFlag, int(c.LanguageIndex), c.AliasName});
    return entries;
}

void LayoutVehicleInfoGrid(GridModel& grid, int extraTwips)
{
    Settings& s = State().settings;
    std::vector<VehicleGridEntry> entries = VehicleGridEntries();
    LayoutVehicleInfoGrid(grid, extraTwips, entries, [](int n) { return LangText(n, QString()); },
                          {s.Righttoleft, s.MotorcycleItem, s.PhilippinesMode});
    // The entries were built from InterfaceColumns in the same order, so their positions match and
    // the must-fill flags from layout are stored back into the settings.
    for (std::size_t i = 0; i < entries.size() && i < s.InterfaceColumns.size(); ++i)
        s.InterfaceColumns[i].MustFlag = entries[i].mustFlag;
}

bool GridCellEditor(CellEditorBox& box, GridModel& grid, bool show, bool& reset)
{
    RememberedCell& mem = Remembered();
    if (reset) {
        mem = {};
        box.setVisible(false);
        return true;
    }
    box.setVisible(show);
    if (!show) return true;
    // A click on a fixed row or column hides the box and keeps the remembered cell for a later
    // call.
    if (grid.mouseRow() < grid.fixedRows() || grid.mouseCol() < grid.fixedCols()) {
        box.setVisible(false);
        return true;
    }
    const int row = grid.row(), col = grid.col();
    // An empty current cell leaves the box and the remembered cell as they are.
    if (grid.text(row, col).trimmed().isEmpty()) return true;
    box.setCentred(grid.colAlignment(col) == GridAlign::CenterCenter || grid.colAlignment(col) == GridAlign::CenterTop ||
                   grid.colAlignment(col) == GridAlign::CenterBottom);
    // The box text first goes back to the cell it was opened on, but only if that cell is on this
    // grid and still inside it. On a merged row the text is copied to every column from 1 on.
    if (mem.grid == &grid && mem.row >= 0 && mem.row < grid.rows() && mem.col >= 0 && mem.col < grid.cols()) {
        if (grid.mergeRow(mem.row)) {
            for (int c = 1; c < grid.cols(); ++c) grid.cell(mem.row, c).text = box.text();
            grid.changed();
        } else {
            grid.setText(mem.row, mem.col, box.text());
        }
    }
    box.setText(grid.text(row, col));
    box.placeOver(grid, grid.cellLeft(col), grid.cellTop(row), grid.colWidth(col), grid.rowHeight(row));
    box.takeFocus();
    mem = {&grid, row, col};
    return true;
}

}  // namespace pellorin
