#pragma once
// The order table of the lane-management system (\TestData\OrderTable.Tb) and sending one of its
// rows to the lane system through the command file.
#include <QString>
#include <QStringList>
#include <vector>

namespace pellorin {

// The start screen's order list as the order routines see it: row 0 is the header, rows 1.. hold
// the orders, columns 0..5 id, series number, plate number, items, inspection count, vehicle type.
class OrderGrid {
public:
    virtual ~OrderGrid() = default;
    virtual int rowCount() const = 0;
    virtual void setRowCount(int rows) = 0;
    virtual QString cell(int row, int column) const = 0;
    virtual void setCell(int row, int column, const QString& text) = 0;
};

// A plain in-memory grid (the logic's own, and the tests').
class OrderGridData : public OrderGrid {
public:
    int rowCount() const override { return int(rows_.size()); }
    void setRowCount(int rows) override;
    QString cell(int row, int column) const override;
    void setCell(int row, int column, const QString& text) override;

private:
    std::vector<QStringList> rows_;
};

inline constexpr int kOrderGridColumns = 6;

// The 20 order keys of a row, copied unchanged into the command file when the row is sent.
const QStringList& OrderKeys();

// Loads the order table into the grid (header row plus one row per order; one empty row when the
// table is missing or empty) and sends row 1 when [TOTAL] "Auto Send Quorvel" is "1".
void LoadOrderTable(OrderGrid& grid, const QString& inspector);

// Writes order row `row` of the grid into the command file, "Flag" "Lock" first and "0" last.
// True when every write went through; a failure is shown and leaves "Flag" at "Lock".
bool SendOrderRow(const OrderGrid& grid, int row, const QString& inspector);

}  // namespace pellorin
