/*
 * Shows a GridModel in a QTableWidget. Each model change calls refresh, which rebuilds counts,
 * sizes, items and merged spans from the model's twips and cell data. Mouse presses write the
 * clicked cell into the model before cellPressed fires, and resizes pass the new width to the
 * model. The free functions set the model width from the widget, run the model-level layout or
 * editor, then refresh.
 */
#include "common/ui/FlexGrid.h"

#include "common/Layout.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QMouseEvent>

namespace pellorin {

namespace {
Qt::Alignment QtAlignment(int code)
{
    // Codes 0..8 pick horizontal by code / 3 and vertical by code % 3, so code 5 is centred and
    // bottom; any other code gives left and vertically centred.
    if (code < 0 || code > 8) return Qt::AlignLeft | Qt::AlignVCenter;
    const Qt::Alignment h[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
    const Qt::Alignment v[] = {Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom};
    return h[code / 3] | v[code % 3];
}
// Adds half a pixel's twips before dividing, so twips round to the nearest pixel and halves round
// up.
int Px(int twips) { return (twips + TwipsPerPixel / 2) / TwipsPerPixel; }

// Lets the model-level GridCellEditor show, fill, place and focus a QLineEdit through the
// CellEditorBox calls.
class LineEditBox : public CellEditorBox {
public:
    LineEditBox(QLineEdit* box, FlexGrid* grid) : box_(box), grid_(grid) {}
    QString text() const override { return box_->text(); }
    void setText(const QString& t) override { box_->setText(t); }
    void setVisible(bool v) override { box_->setVisible(v); }
    void setCentred(bool c) override { box_->setAlignment(c ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter); }
    void placeOver(const GridModel&, int left, int top, int width, int height) override
    {
        // The cell is in twips relative to the grid's viewport. It is mapped to global and back
        // into the box's parent, so the box need not be a child of the grid.
        const QPoint cell = grid_->viewport()->mapToGlobal(QPoint(Px(left), Px(top)));
        const QPoint at = box_->parentWidget() ? box_->parentWidget()->mapFromGlobal(cell) : cell;
        box_->setGeometry(at.x(), at.y(), Px(width), Px(height));
        box_->raise();
    }
    void takeFocus() override { box_->setFocus(); }

private:
    QLineEdit* box_;
    FlexGrid* grid_;
};
}  // namespace

FlexGrid::FlexGrid(QWidget* parent) : QTableWidget(parent)
{
    horizontalHeader()->hide();
    verticalHeader()->hide();
    horizontalHeader()->setMinimumSectionSize(0);
    verticalHeader()->setMinimumSectionSize(0);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::NoSelection);
    setFocusPolicy(Qt::ClickFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The model calls this after its changes, so the view follows it.
    model_.setChangedHandler([this] { refresh(); });
    model_.setWidthTwips(width() * TwipsPerPixel);
}

void FlexGrid::refresh()
{
    // Stops re-entry if something done here makes the model report a change again.
    if (refreshing_) return;
    refreshing_ = true;
    // Old spans go first so a row whose texts changed keeps no stale merge.
    clearSpans();
    setRowCount(model_.rows());
    setColumnCount(model_.cols());
    setLayoutDirection(model_.rightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    for (int c = 0; c < model_.cols(); ++c) setColumnWidth(c, Px(model_.colWidth(c)));
    for (int r = 0; r < model_.rows(); ++r) setRowHeight(r, Px(model_.rowHeight(r)));
    const QPalette pal = palette();
    for (int r = 0; r < model_.rows(); ++r) {
        for (int c = 0; c < model_.cols(); ++c) {
            const GridCell& cell = model_.cell(r, c);
            QTableWidgetItem* it = item(r, c);
            if (!it) {
                it = new QTableWidgetItem;
                setItem(r, c, it);
            }
            it->setText(cell.text);
            it->setForeground(LaneColour(cell.colour));
            QFont f = font();
            f.setBold(cell.bold);
            f.setItalic(cell.italic);
            it->setFont(f);
            it->setTextAlignment(QtAlignment(model_.cellAlignment(r, c)));
            // Cells in the fixed rows or columns take the button colour, the others the base
            // colour.
            const bool fixed = r < model_.fixedRows() || c < model_.fixedCols();
            it->setBackground(fixed ? pal.button() : pal.base());
        }
        // A merged row shows each run of equal neighbouring texts as one cell.
        if (model_.mergeCells() != 0 && model_.mergeRow(r)) {
            // Runs of equal text are spanned. For texts A A B B B C, spans cover columns 0..1 and
            // 2..4 and C stays single; c == cols closes the last run.
            int start = 0;
            for (int c = 1; c <= model_.cols(); ++c) {
                if (c == model_.cols() || model_.text(r, c) != model_.text(r, start)) {
                    if (c - start > 1) setSpan(r, start, 1, c - start);
                    start = c;
                }
            }
        }
    }
    refreshing_ = false;
}

void FlexGrid::mousePressEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid()) {
        model_.setMouseCell(index.row(), index.column());
        model_.setCurrent(index.row(), index.column());
    } else {
        // A press outside any cell clears the mouse cell but leaves the current cell as it was.
        model_.setMouseCell(-1, -1);
    }
    // The base press runs before cellPressed, so handlers see both the model and the view updated.
    QTableWidget::mousePressEvent(event);
    if (index.isValid()) Q_EMIT cellPressed(index.row(), index.column());
}

void FlexGrid::resizeEvent(QResizeEvent* event)
{
    QTableWidget::resizeEvent(event);
    model_.setWidthTwips(width() * TwipsPerPixel);
}

void SetupGrid(QWidget* container, FlexGrid* grid, int rows, int cols, int row0Height, int valueColWidth,
               int rowHeight, bool hideRow0, int frameMode, int extraWidth, bool rightToLeft)
{
    (void)container;
    if (!grid) return;
    GridModel& m = grid->model();
    m.setWidthTwips(grid->width() * TwipsPerPixel);
    SetupGrid(m, rows, cols, row0Height, valueColWidth, rowHeight, hideRow0, frameMode, extraWidth, rightToLeft);
    // The widget is made tall enough for the model's rows plus the frame at the top and bottom.
    grid->setFixedHeight(Px(m.heightTwips()) + 2 * grid->frameWidth());
    const QColor line = LaneColour(m.gridColour());
    grid->setStyleSheet(QStringLiteral("QTableWidget { border: 1px solid %1; gridline-color: %1; }").arg(line.name()));
    grid->refresh();
}

void SetGridCell(FlexGrid* grid, int row, int col, const QString& text, quint32 colour, bool flag1, bool flag2, bool fill)
{
    SetGridCell(grid->model(), row, col, text, colour, flag1, flag2, fill);
}

void LayoutVehicleInfoGrid(QWidget* container, FlexGrid* grid, int extraTwips)
{
    (void)container;
    if (!grid) return;
    grid->model().setWidthTwips(grid->width() * TwipsPerPixel);
    LayoutVehicleInfoGrid(grid->model(), extraTwips);
    grid->resize(Px(grid->model().widthTwips()), grid->height());
    grid->refresh();
}

bool GridCellEditor(QLineEdit* box, FlexGrid* grid, bool show, bool& reset)
{
    // With no box or no grid, the answer is true.
    if (!box || !grid) return true;
    LineEditBox adapter(box, grid);
    return GridCellEditor(adapter, grid->model(), show, reset);
}

}  // namespace pellorin
