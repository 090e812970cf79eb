#pragma once
// The lane's test database: one connection opened at start-up and kept for the whole run, three
// general recordsets on it, and the few lookups the start and result screens share.
//
// The database is a SQLite file (\Database\client.db unless [ITEM] "Database Path" names another
// folder), created from the schema when missing, in WAL mode with full sync so that a power cut
// loses no committed test. Every value reaches SQL as a bound parameter; table and column names
// are checked to be plain identifiers before they are put into a statement.
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace pellorin {

class GridModel;
struct VehicleGridEntry;

// The name of the one connection in QSqlDatabase's registry.
inline constexpr const char* ClientConnectionName = "ClientConnection";

// Opens (creating when missing) the database and makes the recordsets. On failure shows language
// text 149 titled "Error code 004" and returns false. Opening again closes the old connection.
bool OpenClientDatabase();
// Closes the recordsets and the connection (exit, tests).
void CloseClientDatabase();
bool ClientDatabaseOpen();
// The database file OpenClientDatabase uses.
QString ClientDatabaseFile();
// The one open connection (invalid before OpenClientDatabase).
QSqlDatabase ClientConnection();

// A recordset on the connection, in the way the screens use it: open the rows of a query into
// memory (client-side cursor), move, read and write fields by position, append, commit the
// current row, close. Rows of a table come in stored order, so the last row is the one appended
// last. Writing is possible for rows opened from one table (open()), not for openQuery().
class Recordset {
public:
    Recordset() = default;
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    // The rows of table (all columns, or the named ones in that order), optionally only those
    // whose whereColumn equals whereValue; in stored order, or by orderColumn.
    bool open(const QString& table, const QStringList& columns = {}, const QString& whereColumn = {},
              const QVariant& whereValue = {}, const QString& orderColumn = {}, bool descending = false);
    // Read-only rows of any select with "?" placeholders and their values.
    bool openQuery(const QString& select, const QVariantList& values = {});
    void close();
    // 0 closed, 1 open.
    int state() const { return open_ ? 1 : 0; }
    int recordCount() const { return int(rows_.size()); }
    int fieldCount() const { return int(names_.size()); }
    QString fieldName(int index) const;
    bool bof() const { return current_ < 0; }
    bool eof() const { return current_ >= int(rows_.size()) || rows_.empty(); }
    bool moveFirst();
    bool moveLast();
    bool moveNext();
    // A new empty row, appended at update().
    bool addNew();
    // The field of the current row; an invalid QVariant when there is no current row.
    QVariant field(int index) const;
    QVariant field(const QString& name) const;
    // Sets a field of the current row (committed by update()).
    bool setField(int index, const QVariant& value);
    // Commits the current row: appends a new row, or writes the changed fields of a stored one.
    bool update();
    QString lastError() const { return error_; }

private:
    bool fail(const QString& what);
    bool open_ = false;
    bool writable_ = false;
    QString table_;
    QStringList names_;
    std::vector<QVariantList> rows_;
    std::vector<qint64> seqs_;  // RecSeq per row, -1 for the new row
    std::vector<std::vector<bool>> dirty_;
    int current_ = -1;
    QString error_;
};

Recordset& ClientRecordset();
Recordset& ClientRecordset2();
Recordset& ClientRecordset3();

// NO_ of the last Client_Info row (the highest number); 1 when the table has no rows, 0 when the
// number cannot be read.
qint32 LastTestNo();
// When the last Client_Info row has NO_ = no, sets its FinishedPrint to "1". Errors are ignored.
void MarkPrinted(qint32 no);
// Looks the trimmed plate up in Client_Info; when found, writes field i of the row into column 1
// of grid row entries[i].listIndex for every entry i from 1 to the last with a list index (entry
// 10, the test date, gets the current date and time). No row, or an error: the grid is unchanged.
void FillClientByPlate(const QString& plate, GridModel& grid, const std::vector<VehicleGridEntry>& entries);
// The same with the shared column map.
void FillClientByPlate(const QString& plate, GridModel& grid);

// Login passwords are stored as a salted PBKDF2-SHA256 hash; the clear text is never stored or logged.
bool SetLoginPassword(const QString& user, const QString& password);
bool CheckLoginPassword(const QString& user, const QString& password);
// The stored form: "pbkdf2-sha256$<iterations>$<salt hex>$<hash hex>".
QString HashLoginPassword(const QString& password);
bool VerifyLoginPassword(const QString& password, const QString& stored);

}  // namespace pellorin
