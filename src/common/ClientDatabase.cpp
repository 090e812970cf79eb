/*
 * Opens the client SQLite database at the folder set in setup.ini, creates its schema from a
 * bundled SQL resource, and keeps one named connection that the other functions reach through
 * ClientConnection. Recordset loads a whole table or select result into memory, marks the fields
 * it changes, and writes them back by RecSeq with an INSERT or UPDATE, then reads the row back.
 * Three process-wide recordsets are closed together with the connection. The Client_Info lookups
 * and the PBKDF2-SHA256 login passwords use the same connection, so OpenClientDatabase must have
 * succeeded first.
 */
#include "common/ClientDatabase.h"

#include "common/GridModel.h"
#include "common/LanguageTexts.h"
#include "common/Messages.h"
#include "platform/AppPath.h"
#include "platform/IniFile.h"
#include "platform/Logs.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

// It sits at file scope because Qt's resource init macro cannot be used inside a namespace.
static void InitSchemaResource() { Q_INIT_RESOURCE(ClientSchema); }

namespace pellorin {

namespace {

const QString kSetupIni = QStringLiteral("\\setup\\setup.ini");
constexpr int kPbkdf2Iterations = 100000;

QString DatabaseFailureText()
{
    return LangText(149, QStringLiteral("The database cannot be opened."));
}

// Table and column names are put into the SQL text and cannot be bound, so each must be a plain
// identifier; "Car_NO" passes, while "a b" and "x;--" fail.
bool IsIdentifier(const QString& name)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re.match(name).hasMatch();
}

bool& Opened()
{
    static bool opened = false;
    return opened;
}

// Runs the statements of the schema one by one (they end with ";" at a line end).
bool CreateSchema(QSqlDatabase& db, QString& error)
{
    // The resource is initialised on every call; without it the ":/schema" path would not be
    // found.
    InitSchemaResource();
    QFile file(QStringLiteral(":/schema/client.sql"));
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("schema missing");
        return false;
    }
    QString statement;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        // A line that starts with "--" is skipped whole. A statement runs once a line ends in ';',
        // so a ';' in the middle of a line does not split it, and text after the last ';' is never
        // run.
        if (line.trimmed().startsWith(QLatin1String("--"))) continue;
        statement += line + QLatin1Char('\n');
        if (line.trimmed().endsWith(QLatin1Char(';'))) {
            QSqlQuery q(db);
            if (!q.exec(statement)) {
                error = q.lastError().text();
                return false;
            }
            statement.clear();
        }
    }
    return true;
}

}  // namespace

QString ClientDatabaseFile()
{
    // An empty value or "NONE" (in any case) selects client.db in the program's Database folder.
    QString folder = ReadIni(QStringLiteral("ITEM"), QStringLiteral("Database Path"), 255, kSetupIni).trimmed();
    if (folder.isEmpty() || folder.compare(QLatin1String("NONE"), Qt::CaseInsensitive) == 0)
        return AppFile(QStringLiteral("\\Database\\client.db"));
    QString path = ResolvePath(folder);
    // A trailing '/' is added only when it is missing, so "x" and "x/" both give "x/client.db".
    if (!path.endsWith(QLatin1Char('/'))) path += QLatin1Char('/');
    return path + QStringLiteral("client.db");
}

bool OpenClientDatabase()
{
    // Closing first frees the connection name, so the database can be reopened after its path
    // setting changes.
    CloseClientDatabase();
    const QString file = ClientDatabaseFile();
    QString error;
    {
        QDir().mkpath(QFileInfo(file).absolutePath());
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QLatin1String(ClientConnectionName));
        db.setDatabaseName(file);
        // A password only means something to a server database; it is a setting, never logged.
        db.setPassword(ReadIni(QStringLiteral("DATABASE"), QStringLiteral("Password"), 255, kSetupIni));
        // Writers wait up to 200000 ms for a locked database before they fail.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=200000"));
        if (!db.open()) {
            error = db.lastError().text();
        } else {
            QSqlQuery q(db);
            // WAL journaling with FULL sync is set on every open, before the schema runs; any
            // failure leaves its text in error and takes the failure path.
            if (!q.exec(QStringLiteral("PRAGMA journal_mode=WAL")) || !q.exec(QStringLiteral("PRAGMA synchronous=FULL")))
                error = q.lastError().text();
            else
                CreateSchema(db, error);
        }
    }
    if (!error.isEmpty()) {
        WriteDayLog(QStringLiteral("Database open failed: ") + file + QStringLiteral(" ") + error);
        CloseClientDatabase();
        ShowMessage(DatabaseFailureText(), MbCritical, QStringLiteral("Error code 004"));
        return false;
    }
    Opened() = true;
    return true;
}

void CloseClientDatabase()
{
    // The shared recordsets hold only in-memory rows, so they are emptied here along with the
    // flag.
    ClientRecordset().close();
    ClientRecordset2().close();
    ClientRecordset3().close();
    Opened() = false;
    if (QSqlDatabase::contains(QLatin1String(ClientConnectionName))) {
        {
            // The false argument fetches the handle without trying to open the connection again.
            QSqlDatabase db = QSqlDatabase::database(QLatin1String(ClientConnectionName), false);
            db.close();
        }
        QSqlDatabase::removeDatabase(QLatin1String(ClientConnectionName));
    }
}

bool ClientDatabaseOpen() { return Opened(); }

QSqlDatabase ClientConnection() { return QSqlDatabase::database(QLatin1String(ClientConnectionName), false); }

Recordset& ClientRecordset()
{
    static Recordset rs;
    return rs;
}
Recordset& ClientRecordset2()
{
    static Recordset rs;
    return rs;
}
Recordset& ClientRecordset3()
{
    static Recordset rs;
    return rs;
}

// --- Recordset ---

bool Recordset::fail(const QString& what)
{
    // Keeps the message and returns false, so callers can write "return fail(...)".
    error_ = what;
    return false;
}

void Recordset::close()
{
    open_ = false;
    writable_ = false;
    table_.clear();
    names_.clear();
    rows_.clear();
    seqs_.clear();
    dirty_.clear();
    current_ = -1;
}

// Reads every matching row into memory. RecSeq is always selected as the last column and is kept
// in seqs_, not among the fields, and it is the final sort key. With an empty column list, every
// column of the table except RecSeq is used.
bool Recordset::open(const QString& table, const QStringList& columns, const QString& whereColumn,
                     const QVariant& whereValue, const QString& orderColumn, bool descending)
{
    close();
    error_.clear();
    if (!IsIdentifier(table)) return fail(QStringLiteral("bad table name"));
    for (const QString& c : columns)
        if (!IsIdentifier(c)) return fail(QStringLiteral("bad column name"));
    if ((!whereColumn.isEmpty() && !IsIdentifier(whereColumn)) || (!orderColumn.isEmpty() && !IsIdentifier(orderColumn)))
        return fail(QStringLiteral("bad column name"));
    QSqlDatabase db = ClientConnection();
    if (!db.isOpen()) return fail(QStringLiteral("database not open"));

    QStringList names = columns;
    if (names.isEmpty()) {
        const QSqlRecord rec = db.record(table);
        if (rec.isEmpty()) return fail(QStringLiteral("no table ") + table);
        for (int i = 0; i < rec.count(); ++i)
            if (rec.fieldName(i).compare(QLatin1String("RecSeq"), Qt::CaseInsensitive) != 0) names << rec.fieldName(i);
    }
    // Example: open("Client_Info", {"Car_NO"}, "Car_NO", plate) gives "SELECT Car_NO, RecSeq FROM
    // Client_Info WHERE Car_NO = ? ORDER BY RecSeq".
    QString sql = QStringLiteral("SELECT ") + names.join(QStringLiteral(", ")) + QStringLiteral(", RecSeq FROM ") + table;
    if (!whereColumn.isEmpty()) sql += QStringLiteral(" WHERE ") + whereColumn + QStringLiteral(" = ?");
    sql += QStringLiteral(" ORDER BY ");
    if (!orderColumn.isEmpty()) sql += orderColumn + (descending ? QStringLiteral(" DESC, ") : QStringLiteral(", "));
    sql += QStringLiteral("RecSeq");

    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(sql)) return fail(q.lastError().text());
    // The where value is bound as a parameter and never put into the SQL text.
    if (!whereColumn.isEmpty()) q.addBindValue(whereValue);
    if (!q.exec()) return fail(q.lastError().text());
    const int n = int(names.size());
    while (q.next()) {
        QVariantList row;
        row.reserve(n);
        for (int i = 0; i < n; ++i) row << q.value(i);
        rows_.push_back(row);
        // Column n is the RecSeq added after the named columns.
        seqs_.push_back(q.value(n).toLongLong());
        dirty_.emplace_back(n, false);
    }
    names_ = names;
    table_ = table;
    writable_ = true;
    open_ = true;
    current_ = rows_.empty() ? -1 : 0;
    return true;
}

// Rows from a free select have no RecSeq (-1) and writable_ stays false, so addNew, setField and
// update fail on them.
bool Recordset::openQuery(const QString& select, const QVariantList& values)
{
    close();
    error_.clear();
    QSqlDatabase db = ClientConnection();
    if (!db.isOpen()) return fail(QStringLiteral("database not open"));
    // Rows only: a statement that would change the database is refused before it runs.
    static const QRegularExpression selectOnly(QStringLiteral("^\\s*SELECT\\s[^;]*;?\\s*$"),
                                               QRegularExpression::CaseInsensitiveOption);
    // The pattern needs SELECT at the start and allows ';' only at the very end, so text with a
    // second statement after a ';' is refused.
    if (!selectOnly.match(select).hasMatch()) return fail(QStringLiteral("not a select"));
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(select)) return fail(q.lastError().text());
    for (const QVariant& v : values) q.addBindValue(v);
    if (!q.exec() || !q.isSelect()) return fail(q.lastError().text());
    const QSqlRecord rec = q.record();
    for (int i = 0; i < rec.count(); ++i) names_ << rec.fieldName(i);
    const int n = int(names_.size());
    while (q.next()) {
        QVariantList row;
        for (int i = 0; i < n; ++i) row << q.value(i);
        rows_.push_back(row);
        seqs_.push_back(-1);
        dirty_.emplace_back(n, false);
    }
    open_ = true;
    current_ = rows_.empty() ? -1 : 0;
    return true;
}

QString Recordset::fieldName(int index) const
{
    return (index >= 0 && index < names_.size()) ? names_.at(index) : QString();
}

bool Recordset::moveFirst()
{
    if (!open_ || rows_.empty()) return fail(QStringLiteral("no rows"));
    current_ = 0;
    return true;
}

bool Recordset::moveLast()
{
    if (!open_ || rows_.empty()) return fail(QStringLiteral("no rows"));
    current_ = int(rows_.size()) - 1;
    return true;
}

// It returns false both on stepping past the last row and when there is no current row; only the
// second case sets an error.
bool Recordset::moveNext()
{
    if (!open_ || eof()) return fail(QStringLiteral("no current row"));
    ++current_;
    return !eof();
}

// The new row holds null fields and RecSeq -1, which update takes as "not yet in the table" and
// inserts.
bool Recordset::addNew()
{
    if (!open_ || !writable_) return fail(QStringLiteral("recordset not writable"));
    QVariantList row;
    for (int i = 0; i < names_.size(); ++i) row << QVariant();
    rows_.push_back(row);
    seqs_.push_back(-1);
    dirty_.emplace_back(names_.size(), false);
    current_ = int(rows_.size()) - 1;
    return true;
}

QVariant Recordset::field(int index) const
{
    if (!open_ || current_ < 0 || current_ >= int(rows_.size()) || index < 0 || index >= names_.size()) return {};
    return rows_[current_].at(index);
}

QVariant Recordset::field(const QString& name) const
{
    // The match ignores case, and the first column with that name wins.
    for (int i = 0; i < names_.size(); ++i)
        if (names_.at(i).compare(name, Qt::CaseInsensitive) == 0) return field(i);
    return {};
}

bool Recordset::setField(int index, const QVariant& value)
{
    if (!open_ || !writable_) return fail(QStringLiteral("recordset not writable"));
    if (current_ < 0 || current_ >= int(rows_.size())) return fail(QStringLiteral("no current row"));
    if (index < 0 || index >= names_.size()) return fail(QStringLiteral("no field %1").arg(index));
    rows_[current_][index] = value;
    // Only fields marked here are sent by update; the other fields keep their database values.
    dirty_[current_][index] = true;
    return true;
}

bool Recordset::update()
{
    if (!open_ || !writable_) return fail(QStringLiteral("recordset not writable"));
    if (current_ < 0 || current_ >= int(rows_.size())) return fail(QStringLiteral("no current row"));
    QStringList cols;
    QVariantList values;
    for (int i = 0; i < names_.size(); ++i) {
        if (!dirty_[current_][i]) continue;
        cols << names_.at(i);
        values << rows_[current_].at(i);
    }
    QSqlQuery q(ClientConnection());
    // A row without RecSeq is inserted, and with no marked fields it gets DEFAULT VALUES;
    // RETURNING hands back the new RecSeq, which later updates use.
    if (seqs_[current_] < 0) {
        QString sql;
        if (cols.isEmpty()) {
            sql = QStringLiteral("INSERT INTO ") + table_ + QStringLiteral(" DEFAULT VALUES RETURNING RecSeq");
        } else {
            QStringList marks;
            for (int i = 0; i < cols.size(); ++i) marks << QStringLiteral("?");
            sql = QStringLiteral("INSERT INTO ") + table_ + QStringLiteral(" (") + cols.join(QStringLiteral(", ")) +
                  QStringLiteral(") VALUES (") + marks.join(QStringLiteral(", ")) + QStringLiteral(") RETURNING RecSeq");
        }
        if (!q.prepare(sql)) return fail(q.lastError().text());
        for (const QVariant& v : values) q.addBindValue(v);
        if (!q.exec()) return fail(q.lastError().text());
        if (!q.next()) return fail(QStringLiteral("no row appended"));
        seqs_[current_] = q.value(0).toLongLong();
    } else if (!cols.isEmpty()) {
        QStringList sets;
        for (const QString& c : cols) sets << c + QStringLiteral(" = ?");
        if (!q.prepare(QStringLiteral("UPDATE ") + table_ + QStringLiteral(" SET ") + sets.join(QStringLiteral(", ")) +
                       QStringLiteral(" WHERE RecSeq = ?")))
            return fail(q.lastError().text());
        for (const QVariant& v : values) q.addBindValue(v);
        q.addBindValue(seqs_[current_]);
        if (!q.exec()) return fail(q.lastError().text());
    }
    q.finish();
    // Read the row back, so the fields hold what the database stored (type conversions).
    QSqlQuery back(ClientConnection());
    // If the read-back fails, the fields keep their in-memory values and update still returns
    // true.
    if (back.prepare(QStringLiteral("SELECT ") + names_.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + table_ +
                     QStringLiteral(" WHERE RecSeq = ?"))) {
        back.addBindValue(seqs_[current_]);
        if (back.exec() && back.next())
            for (int i = 0; i < names_.size(); ++i) rows_[current_][i] = back.value(i);
    }
    std::fill(dirty_[current_].begin(), dirty_[current_].end(), false);
    return true;
}

// --- lookups ---

qint32 LastTestNo()
{
    QSqlQuery q(ClientConnection());
    // An empty table gives 1; a failed query, a non-numeric maximum or one outside the 32-bit
    // range gives 0.
    if (!q.exec(QStringLiteral("SELECT COUNT(*), MAX(NO_) FROM Client_Info")) || !q.next()) return 0;
    if (q.value(0).toLongLong() == 0) return 1;
    bool ok = false;
    const qint64 no = q.value(1).toLongLong(&ok);
    if (!ok || q.value(1).isNull() || no < INT32_MIN || no > INT32_MAX) return 0;
    return qint32(no);
}

void MarkPrinted(qint32 no)
{
    QSqlQuery q(ClientConnection());
    // Only the newest row (highest RecSeq) of the highest NO_ is marked, and only when that NO_
    // equals no; otherwise nothing changes, and failures are silent.
    if (!q.prepare(QStringLiteral("UPDATE Client_Info SET FinishedPrint = '1' WHERE NO_ = ? AND "
                                  "RecSeq = (SELECT MAX(RecSeq) FROM Client_Info WHERE NO_ = "
                                  "(SELECT MAX(NO_) FROM Client_Info))")))
        return;
    q.addBindValue(no);
    q.exec();
}

void FillClientByPlate(const QString& plate, GridModel& grid, const std::vector<VehicleGridEntry>& entries)
{
    Recordset rs;
    // Only the first row in RecSeq order is used when several rows share the plate.
    if (!rs.open(QStringLiteral("Client_Info"), {}, QStringLiteral("Car_NO"), plate.trimmed()) || rs.recordCount() == 0)
        return;
    rs.moveFirst();
    int last = 0;
    // Entry i fills its grid row from field i of the table (column order without RecSeq). Entry 0
    // is never used, entries past 30 are ignored, and the loop runs up to the highest entry with a
    // list row.
    for (int i = 1; i < int(entries.size()) && i <= 30; ++i)
        if (entries[i].listIndex != 0) last = i;
    // Redraw stays off while cells are set and is then put back to its earlier state.
    const bool redraw = grid.redraw();
    grid.setRedraw(false);
    for (int i = 1; i <= last; ++i) {
        const int row = entries[i].listIndex;
        if (row <= 0 || row >= grid.rows() || grid.cols() < 2) continue;
        // Entry 10 always gets the current date and time rather than the stored value.
        if (i == 10) {
            grid.setText(row, 1, QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
            continue;
        }
        const QVariant v = rs.field(i);
        // A null field leaves the grid cell as it was.
        if (v.isNull()) continue;
        grid.setText(row, 1, v.toString());
    }
    grid.setRedraw(redraw);
    rs.close();
}

void FillClientByPlate(const QString& plate, GridModel& grid) { FillClientByPlate(plate, grid, VehicleGridEntries()); }

// --- login passwords ---

namespace {
QByteArray Derive(const QString& password, const QByteArray& salt, int iterations)
{
    // The result is a 32-byte key, the length VerifyLoginPassword requires of a stored hash.
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), salt, iterations, 32);
}
bool SameBytes(const QByteArray& a, const QByteArray& b)
{
    // Every byte is compared without stopping at the first difference, so the time taken does not
    // depend on where the arrays differ.
    if (a.size() != b.size()) return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}
}  // namespace

QString HashLoginPassword(const QString& password)
{
    QByteArray salt(16, 0);
    for (auto& c : salt) c = char(QRandomGenerator::system()->bounded(256));
    // The stored form is "pbkdf2-sha256$100000$" followed by 32 hex digits of salt, a '$' and 64
    // hex digits of key; a fresh 16-byte salt makes two hashes of one password differ.
    return QStringLiteral("pbkdf2-sha256$%1$%2$%3")
        .arg(kPbkdf2Iterations)
        .arg(QString::fromLatin1(salt.toHex()), QString::fromLatin1(Derive(password, salt, kPbkdf2Iterations).toHex()));
}

bool VerifyLoginPassword(const QString& password, const QString& stored)
{
    const QStringList parts = stored.split(QLatin1Char('$'));
    // False for a wrong part count or prefix, an iteration count outside 1000..10000000, an empty
    // salt or a key that is not 32 bytes; the stored count is used, so older counts still verify.
    if (parts.size() != 4 || parts[0] != QLatin1String("pbkdf2-sha256")) return false;
    bool ok = false;
    const int iterations = parts[1].toInt(&ok);
    if (!ok || iterations < 1000 || iterations > 10000000) return false;
    const QByteArray salt = QByteArray::fromHex(parts[2].toLatin1());
    const QByteArray hash = QByteArray::fromHex(parts[3].toLatin1());
    if (salt.isEmpty() || hash.size() != 32) return false;
    return SameBytes(Derive(password, salt, iterations), hash);
}

bool SetLoginPassword(const QString& user, const QString& password)
{
    QSqlDatabase db = ClientConnection();
    if (!db.isOpen() || user.trimmed().isEmpty()) return false;
    const QString hash = HashLoginPassword(password);
    QSqlQuery q(db);
    if (!q.prepare(QStringLiteral("UPDATE Login SET PasswordHash = ? WHERE UserName = ?"))) return false;
    q.addBindValue(hash);
    q.addBindValue(user);
    if (!q.exec()) return false;
    // No updated row means the user is new; the user is then inserted with SetupRight,
    // ServiceRight and DatabaseRight all 0.
    if (q.numRowsAffected() > 0) return true;
    if (!q.prepare(QStringLiteral("INSERT INTO Login (UserName, PasswordHash, SetupRight, ServiceRight, DatabaseRight) "
                                  "VALUES (?, ?, 0, 0, 0)")))
        return false;
    q.addBindValue(user);
    q.addBindValue(hash);
    return q.exec();
}

bool CheckLoginPassword(const QString& user, const QString& password)
{
    QSqlQuery q(ClientConnection());
    if (!q.prepare(QStringLiteral("SELECT PasswordHash FROM Login WHERE UserName = ?"))) return false;
    q.addBindValue(user);
    // An unknown user, like a failed query, gives false.
    if (!q.exec() || !q.next()) return false;
    return VerifyLoginPassword(password, q.value(0).toString());
}

}  // namespace pellorin
