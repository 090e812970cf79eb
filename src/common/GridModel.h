#pragma once
// The content of a result or data grid, without a screen: rows, columns, cell text, colour, bold,
// alignment, column widths and row heights in twips, merged rows, the current cell. The grid
// widget shows it; tablets and tests read it (pass and fail are cell colours).
#include <QString>
#include <functional>
#include <vector>

namespace pellorin {

// Twips: 1440 per inch; the lane's screens run at 96 dpi, 15 twips per pixel.
inline constexpr int TwipsPerPixel = 15;

// Colours as the lane's RGB numbers: red + 256 x green + 65536 x blue.
namespace GridColour {
inline constexpr quint32 Black = 0, Red = 255, Green = 65280, DarkGreen = 49152, Orange = 33023;
}

// Cell alignments (the flex grid's codes): 0..8 = left/centre/right x top/centre/bottom,
// 1 left centre, 4 centre centre, 7 right centre; 9 general.
namespace GridAlign {
inline constexpr int LeftTop = 0, LeftCenter = 1, LeftBottom = 2, CenterTop = 3, CenterCenter = 4,
                     CenterBottom = 5, RightTop = 6, RightCenter = 7, RightBottom = 8, General = 9;
}

struct GridCell {
    QString text;
    quint32 colour = GridColour::Black;
    bool bold = false;
    bool italic = false;
    int alignment = -1;  // -1: the column's alignment
};

class GridModel {
public:
    GridModel() = default;
    virtual ~GridModel();
    GridModel(const GridModel&) = default;
    GridModel& operator=(const GridModel&) = default;

    // Size; cells keep their content where they stay inside.
    void setRows(int rows);
    void setCols(int cols);
    int rows() const { return rows_; }
    int cols() const { return cols_; }
    void clear();  // every cell empty, formatting reset; size kept
    void setFixedRows(int n) { fixedRows_ = n; }
    void setFixedCols(int n) { fixedCols_ = n; }
    int fixedRows() const { return fixedRows_; }
    int fixedCols() const { return fixedCols_; }

    // Cells; out-of-range throws std::out_of_range (the old grid raised a run-time error).
    const GridCell& cell(int row, int col) const;
    GridCell& cell(int row, int col);
    QString text(int row, int col) const { return cell(row, col).text; }
    void setText(int row, int col, const QString& text);

    // The current cell (row, col).
    void setCurrent(int row, int col);
    int row() const { return row_; }
    int col() const { return col_; }
    // The cell under the mouse at the last click (set by the widget).
    void setMouseCell(int row, int col) { mouseRow_ = row; mouseCol_ = col; }
    int mouseRow() const { return mouseRow_; }
    int mouseCol() const { return mouseCol_; }

    void setColWidth(int col, int twips);
    int colWidth(int col) const;
    void setRowHeight(int row, int twips);
    int rowHeight(int row) const;
    void setColAlignment(int col, int alignment);
    int colAlignment(int col) const;
    // The alignment a cell shows: its own, else its column's.
    int cellAlignment(int row, int col) const;

    // Merging: 0 none, 1 free; rows marked for merging show runs of equal text as one cell.
    void setMergeCells(int mode) { mergeCells_ = mode; }
    int mergeCells() const { return mergeCells_; }
    void setMergeRow(int row, bool merge);
    bool mergeRow(int row) const;

    // The grid's own size in twips (the widget keeps it and its pixel size in step).
    void setWidthTwips(int twips) { widthTwips_ = twips; }
    int widthTwips() const { return widthTwips_; }
    void setHeightTwips(int twips) { heightTwips_ = twips; }
    int heightTwips() const { return heightTwips_; }
    // Cell position inside the grid, in twips.
    int cellLeft(int col) const;
    int cellTop(int row) const;

    void setRightToLeft(bool on) { rightToLeft_ = on; }
    bool rightToLeft() const { return rightToLeft_; }
    void setRedraw(bool on);
    bool redraw() const { return redraw_; }
    // Colours of the frames SetupGrid draws about the grid.
    void setGridColour(quint32 c) { gridColour_ = c; }
    quint32 gridColour() const { return gridColour_; }
    void setFrameColour(quint32 c) { frameColour_ = c; }
    quint32 frameColour() const { return frameColour_; }

    // Called after every change while redraw is on (the widget repaints).
    void setChangedHandler(std::function<void()> handler) { changed_ = std::move(handler); }
    void changed();

private:
    int index(int row, int col) const;
    int rows_ = 0, cols_ = 0, fixedRows_ = 0, fixedCols_ = 0;
    int row_ = 0, col_ = 0, mouseRow_ = -1, mouseCol_ = -1;
    std::vector<GridCell> cells_;
    std::vector<int> colWidths_, rowHeights_, colAlign_;
    std::vector<bool> mergeRows_;
    int mergeCells_ = 0;
    int widthTwips_ = 0, heightTwips_ = 0;
    bool rightToLeft_ = false;
    bool redraw_ = true;
    quint32 gridColour_ = 0x808080, frameColour_ = 0xC0C0C0;
    std::function<void()> changed_;
};

// Lays a grid out afresh: empty, rows x cols, one fixed column and (with more than one row) one
// fixed row, free merging; column 0 left (right with right-to-left), the others centred; row 0
// row0Height (0 when hideRow0), the others rowHeight. Columns 1.. get valueColWidth plus the whole
// number nearest to (extraWidth / (cols - 1) - 0.5); column 0 the grid's width less
// (cols - 1) x valueColWidth, less extraWidth, less 30; the grid's height becomes the sum of the
// row heights. Sizes in twips. frameMode 3 is a container measured in pixels (every screen here);
// the grid model always keeps twips, so the mode changes nothing in the model.
void SetupGrid(GridModel& grid, int rows, int cols, int row0Height, int valueColWidth, int rowHeight,
               bool hideRow0, int frameMode, int extraWidth, bool rightToLeft);

// Makes (row, col) current; with fill writes text, colour and the two font flags (flag1 bold),
// without it writes the empty text and keeps the formatting. Out of range throws.
void SetGridCell(GridModel& grid, int row, int col, const QString& text, quint32 colour, bool flag1, bool flag2,
                 bool fill);

// What the vehicle grid needs of one column-map entry (\Setup\Interface_Database.ini).
struct VehicleGridEntry {
    int listIndex = 0;       // "Information List Index": grid row, 0 = not shown
    bool mustFlag = false;   // "Information Must Flag"
    int languageIndex = 0;   // "Language Index"
    QString aliasName;       // "Alias Name"
};

struct VehicleGridOptions {
    bool rightToLeft = false;
    bool motorcycleItem = false;
    bool philippinesMode = false;
};

// Lays out the vehicle-information grid: 2 columns, 1 + n rows (n entries with a list index);
// captions in column 0 (the alias, else the language text), mandatory ones as "*" + caption in
// red; with motorcycleItem and not philippinesMode the entry captioned text 394 becomes
// mandatory; column 1 alignment 7 with right-to-left, else 1. The grid is widened by extraTwips.
void LayoutVehicleInfoGrid(GridModel& grid, int extraTwips, std::vector<VehicleGridEntry>& entries,
                           const std::function<QString(int)>& langText, const VehicleGridOptions& options);

// The same from the shared state: the column map of the settings (its MustFlag updated), the
// language texts, Righttoleft, MotorcycleItem and PhilippinesMode.
void LayoutVehicleInfoGrid(GridModel& grid, int extraTwips);
// The vehicle-grid view of the shared column map (entries 0..30).
std::vector<VehicleGridEntry> VehicleGridEntries();

// The in-place text box of GridCellEditor, as the editor sees it.
class CellEditorBox {
public:
    virtual ~CellEditorBox() = default;
    virtual QString text() const = 0;
    virtual void setText(const QString& text) = 0;
    virtual void setVisible(bool visible) = 0;
    virtual void setCentred(bool centred) = 0;
    // Lays the box over a cell of the grid (position and size in twips, from the grid's corner).
    virtual void placeOver(const GridModel& grid, int leftTwips, int topTwips, int widthTwips, int heightTwips) = 0;
    virtual void takeFocus() = 0;
};

// The in-place editor of the data grids. One remembered cell, with the grid it belongs to, so a
// box never writes into another grid. Reset: forget the cell and hide the box. Otherwise the box's
// visibility follows show; with show on a data cell that is not empty, the box's text goes back
// into the remembered cell (every column 1.. of a merged row), the current cell's text into the
// box, the box over the current cell, and the current cell is remembered. Always true.
bool GridCellEditor(CellEditorBox& box, GridModel& grid, bool show, bool& reset);

}  // namespace pellorin
