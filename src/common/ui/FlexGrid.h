#pragma once
// The data and result grids of the screens: a QTableWidget that shows a GridModel (text,
// colours, bold, alignment, widths and heights in twips, merged rows, fixed row and column).
#include "common/GridModel.h"

#include <QTableWidget>

class QLineEdit;

namespace pellorin {

class FlexGrid : public QTableWidget {
    Q_OBJECT
public:
    explicit FlexGrid(QWidget* parent = nullptr);
    GridModel& model() { return model_; }
    const GridModel& model() const { return model_; }
    // Shows the model again (called by the model after each change while redraw is on).
    void refresh();

Q_SIGNALS:
    // A cell was clicked (after the model's current and mouse cell were set).
    void cellPressed(int row, int col);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    GridModel model_;
    bool refreshing_ = false;
};

// SetupGrid on a grid widget: the model is laid out from the widget's width, the widget takes
// the model's height, and the grid is framed by a thin line in the grid's colours.
void SetupGrid(QWidget* container, FlexGrid* grid, int rows, int cols, int row0Height, int valueColWidth,
               int rowHeight, bool hideRow0, int frameMode, int extraWidth, bool rightToLeft);
void SetGridCell(FlexGrid* grid, int row, int col, const QString& text, quint32 colour, bool flag1, bool flag2,
                 bool fill);
// LayoutVehicleInfoGrid (shared column map and texts) on a grid widget, widened by extraTwips.
void LayoutVehicleInfoGrid(QWidget* container, FlexGrid* grid, int extraTwips);
// GridCellEditor with a line edit laid over the grid (the box shares the grid's parent).
bool GridCellEditor(QLineEdit* box, FlexGrid* grid, bool show, bool& reset);

}  // namespace pellorin
