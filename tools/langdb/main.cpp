// Builds the language database from its text source.
//   langdb <texts.csv> <language.db>
// The source is UTF-8 CSV (RFC 4180 quoting): a header "ID,<language>,<language>,...", then one
// row per text number. The database gets table lang_quorvel with column ID (the text number)
// and one text column per language, in header order. The output is replaced whole.
#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringDecoder>
#include <cstdio>

static int Fail(const QString& text) {
    std::fprintf(stderr, "langdb: %s\n", qPrintable(text));
    return 1;
}

// Splits CSV text into rows of fields; false on an unclosed quote.
static bool ParseCsv(const QString& text, QList<QStringList>& rows) {
    QStringList row;
    QString field;
    // quoted tracks being inside quotes. any marks that the current row has a quote or a
    // separator, so a blank line adds no row while a line holding only "" or a comma does.
    bool quoted = false, any = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == u'"') {
                // Inside quotes, a doubled quote is one literal quote and a single quote closes
                // the quoted part. Later characters keep appending to the same field: "a""b"c
                // yields a"bc.
                if (i + 1 < text.size() && text[i + 1] == u'"') {
                    field += u'"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field += c;
            }
        } else if (c == u'"') {
            quoted = true;
            any = true;
        } else if (c == u',') {
            row << field;
            field.clear();
            any = true;
        } else if (c == u'\n' || c == u'\r') {
            // CRLF counts as one row end, and a lone CR or LF also ends a row. Line breaks inside
            // quotes stay in the field.
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
            // Appends the pending field to the row, then the row to rows.
            if (any || !field.isEmpty()) rows << (row << field);
            row.clear();
            field.clear();
            any = false;
        } else {
            field += c;
            any = true;
        }
    }
    if (quoted) return false;
    // Keeps a last row that has no line break after it.
    if (any || !field.isEmpty()) rows << (row << field);
    return true;
}

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() != 2) return Fail(QStringLiteral("usage: langdb <texts.csv> <language.db>"));

    QFile in(args[0]);
    if (!in.open(QIODevice::ReadOnly)) return Fail(QStringLiteral("cannot read ") + args[0]);
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(in.readAll());
    if (utf8.hasError()) return Fail(args[0] + QStringLiteral(" is not UTF-8"));
    // A leading byte-order mark is removed so the first header field can equal "ID".
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    QList<QStringList> rows;
    if (!ParseCsv(text, rows) || rows.isEmpty()) return Fail(args[0] + QStringLiteral(": not CSV"));

    // The header is taken out, so the loop below sees only data rows.
    const QStringList header = rows.takeFirst();
    if (header.size() < 2 || header[0].trimmed() != u"ID")
        return Fail(QStringLiteral("the header must be ID,<language>,..."));
    // Names end up double-quoted inside CREATE TABLE. The pattern limits them to letters, digits,
    // underscore and space, starting with a letter.
    static const QRegularExpression name(QStringLiteral("^[A-Za-z][A-Za-z0-9_ ]*$"));
    QStringList languages;
    for (const QString& h : header.mid(1)) {
        if (!name.match(h.trimmed()).hasMatch()) return Fail(QStringLiteral("bad language name \"%1\"").arg(h));
        languages << h.trimmed();
    }

    // The database is built beside the output as .tmp and renamed only after a clean run, so a
    // failing row leaves an existing output in place.
    const QString tmp = args[1] + QStringLiteral(".tmp");
    QFile::remove(tmp);
    int status = 0;
    {
        // A named connection, with db and q scoped in this block, lets removeDatabase below run
        // after both objects are destroyed.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("out"));
        db.setDatabaseName(tmp);
        if (!db.open()) return Fail(db.lastError().text());
        QSqlQuery q(db);
        QStringList columns{QStringLiteral("ID INTEGER PRIMARY KEY")};
        QStringList marks{QStringLiteral("?")};
        for (const QString& l : languages) {
            columns << QStringLiteral("\"%1\" TEXT").arg(l);
            marks << QStringLiteral("?");
        }
        if (!q.exec(QStringLiteral("CREATE TABLE lang_quorvel (%1)").arg(columns.join(u", "))))
            return Fail(q.lastError().text());
        db.transaction();
        q.prepare(QStringLiteral("INSERT INTO lang_quorvel VALUES (%1)").arg(marks.join(u", ")));
        QSet<int> seen;
        // Counts CSV rows with the header as 1, so the first data row is reported as row 2.
        int line = 1;
        for (const QStringList& row : rows) {
            ++line;
            bool ok = false;
            const int id = row.value(0).trimmed().toInt(&ok);
            // Text numbers must parse as integers of at least 1 and must not repeat. The first bad
            // row stops the run, and nothing is committed.
            if (!ok || id < 1 || seen.contains(id)) {
                status = Fail(QStringLiteral("row %1: bad or repeated text number \"%2\"").arg(line).arg(row.value(0)));
                break;
            }
            // Rows shorter than the header are accepted; missing fields bind row.value's default
            // QString.
            if (row.size() > languages.size() + 1) {
                status = Fail(QStringLiteral("row %1 (text %2) has more fields than the header").arg(line).arg(id));
                break;
            }
            seen.insert(id);
            q.addBindValue(id);
            for (qsizetype i = 0; i < languages.size(); ++i) q.addBindValue(row.value(i + 1));
            if (!q.exec()) {
                status = Fail(q.lastError().text());
                break;
            }
        }
        // Only a clean run commits the transaction.
        if (status == 0) db.commit();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("out"));
    if (status != 0) {
        QFile::remove(tmp);
        return status;
    }
    // The old file is removed first because QFile::rename does not overwrite an existing file.
    QFile::remove(args[1]);
    if (!QFile::rename(tmp, args[1])) return Fail(QStringLiteral("cannot write ") + args[1]);
    return 0;
}
