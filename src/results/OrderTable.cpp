/*
 * Keeps an in-memory grid of orders, fills it from the order-table INI file and writes one chosen
 * row into the lane command file. LoadOrderTable reads [TOTAL] "Rows" and each [RowN] section into
 * grid rows 1..N, leaving row 0 to the header, and may go straight on to SendOrderRow for row 1.
 * SendOrderRow writes "Flag" = "Lock" before every other key and "Flag" = "0" after them, so the
 * lane side sees a finished row only once every key went in. Both routines catch their exceptions
 * and show them as a critical message instead of passing them to the caller.
 */
#include "results/OrderTable.h"

#include <stdexcept>

#include "common/Messages.h"
#include "platform/AppPath.h"
#include "platform/FileSystem.h"
#include "platform/IniFile.h"
#include "results/LaneCommand.h"

namespace pellorin {

// A negative count clamps to zero rows. Existing rows keep their text, and every row, old or new,
// is padded with empty cells up to kOrderGridColumns, so cell() never meets a short row; e.g.
// setRowCount(3) on an empty grid gives three rows of six empty strings.
void OrderGridData::setRowCount(int rows) {
    rows_.resize(size_t(std::max(rows, 0)));
    for (auto& r : rows_)
        while (r.size() < kOrderGridColumns) r.append(QString());
}

// Bounds are checked against rowCount() and the fixed column count; an out-of-range index throws
// std::out_of_range, which LoadOrderTable and SendOrderRow catch and show.
QString OrderGridData::cell(int row, int column) const {
    if (row < 0 || row >= rowCount() || column < 0 || column >= kOrderGridColumns)
        throw std::out_of_range("order grid: no cell " + std::to_string(row) + "," + std::to_string(column));
    return rows_[size_t(row)][column];
}

// Same bounds rule as cell(); a write never grows the grid, so setRowCount must run first.
void OrderGridData::setCell(int row, int column, const QString& text) {
    if (row < 0 || row >= rowCount() || column < 0 || column >= kOrderGridColumns)
        throw std::out_of_range("order grid: no cell " + std::to_string(row) + "," + std::to_string(column));
    rows_[size_t(row)][column] = text;
}

// Built once, on the first call; SendOrderRow copies the keys in this order.
const QStringList& OrderKeys() {
    static const QStringList keys = {"engineNo",
                                     "makeOfVehicle",
                                     "model",
                                     "owner",
                                     "identificationMark",
                                     "address",
                                     "phoneNo",
                                     "fuelType",
                                     "headLampSystem",
                                     "driveMethod",
                                     "axisNumber",
                                     "handBrake",
                                     "heavyOrLight",
                                     "chassisNo",
                                     "odmeter",
                                     "testeditems",
                                     "inspector",
                                     "position",
                                     "brakeStandardIndex",
                                     "emissionStandardIndex"};
    return keys;
}

namespace {

// setRowCount(2) keeps any text already in row 1, so its cells are cleared explicitly; row 0 is
// left as it is.
void EmptyGrid(OrderGrid& grid) {
    grid.setRowCount(2);
    for (int c = 0; c < kOrderGridColumns; ++c) grid.setCell(1, c, QString());
}

QString ExceptionText(const std::exception& e) {
    return QString::fromStdString(e.what());
}

}  // namespace

// A missing file and a row count of zero or less both give the empty grid instead of an exception.
void LoadOrderTable(OrderGrid& grid, const QString& inspector) {
    try {
        const QString file = OrderTablePath();
        if (!FileExists(file)) {
            EmptyGrid(grid);
            return;
        }
        const int rows = ReadIniValue("TOTAL", "Rows", 8, file, IniType::Int16).toInt();
        // Read before the row check, but only acted on after all rows are filled.
        const QString autoSend = ReadIni("TOTAL", "Auto Send Quorvel", 8, file);
        if (rows <= 0) {
            EmptyGrid(grid);
            return;
        }
        static const QStringList columnKeys = {"id",           "seriesNo",     "plateNo",
                                               "inspectItems", "inspectTimes", "vehicleType"};
        // Per-column read widths, in the order of columnKeys; both arrays are indexed by column,
        // so each must stay kOrderGridColumns long.
        static const int widths[kOrderGridColumns] = {38, 38, 38, 50, 8, 8};
        // One more row than orders, because row 0 stays the header: Rows = 3 reads sections
        // Row1..Row3 into grid rows 1..3.
        grid.setRowCount(rows + 1);
        for (int i = 1; i <= rows; ++i) {
            const QString section = QStringLiteral("Row") + QString::number(i);
            for (int c = 0; c < kOrderGridColumns; ++c)
                grid.setCell(i, c, ReadIni(section, columnKeys[c], widths[c], file));
        }
        // Auto-send always takes the first order. SendOrderRow shows its own failure, and its
        // result is not checked here.
        if (autoSend == QLatin1String("1")) SendOrderRow(grid, 1, inspector);
    } catch (const std::exception& e) {
        // Catches the out_of_range from the grid as well as any failing INI read.
        ShowMessage(ExceptionText(e), MbCritical, QStringLiteral("Read order file fail"));
    }
}

bool SendOrderRow(const OrderGrid& grid, int row, const QString& inspector) {
    try {
        // The TestData folder is created if it is missing, before any key is written.
        const QString folder = AppFile(QStringLiteral("\\TestData"));
        if (!FolderExists(folder) && !FileSystem::CreateFolder(folder))
            throw std::runtime_error("cannot create " + folder.toStdString());
        const QString file = CommandFilePath();
        // A failed write throws and jumps to the catch, so the closing "0" flag is never reached.
        auto write = [&](const QString& key, const QString& value) {
            if (!WriteIni(CommandKey::Section, key, OneLineValue(value), file))
                throw std::runtime_error("cannot write " + key.toStdString() + " to " + file.toStdString());
        };
        // Read every cell first: a row that is not in the grid writes nothing.
        const QString plate = grid.cell(row, 2), series = grid.cell(row, 1), times = grid.cell(row, 4),
                      type = grid.cell(row, 5);
        write(CommandKey::Flag, QStringLiteral("Lock"));
        write(CommandKey::PlateNo, plate);
        write(CommandKey::SeriesNo, series);
        write(CommandKey::InspectorTimes, times);
        write(CommandKey::ItemTag, QStringLiteral("1"));
        write(CommandKey::VehicleType, type);
        // Each order key is copied by CopyOrderKey for the same row under TestData; a false return
        // is handled like a failed write.
        for (const QString& key : OrderKeys())
            if (!CopyOrderKey(row, key, QStringLiteral("\\TestData")))
                throw std::runtime_error("cannot write " + key.toStdString() + " to " + file.toStdString());
        // With an empty inspector, whatever SelectedInspector the command file already holds is
        // left in place.
        if (!inspector.isEmpty()) write(CommandKey::SelectedInspector, inspector);
        // "0" tells the lane system the row is complete; it is written only when everything went in.
        write(CommandKey::Flag, QStringLiteral("0"));
        return true;
    } catch (const std::exception& e) {
        ShowMessage(ExceptionText(e), MbCritical, QStringLiteral("Write test info wrror"));
        return false;
    }
}

}  // namespace pellorin
