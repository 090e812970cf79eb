/*
 * Loads the numbered texts of one language from the SQLite language database and serves them from
 * the shared state. ReadLanguageFile does the database work on its own read-only connection and
 * fills a local LanguageTexts, which is moved into the caller's object only on success.
 * LoadLanguage wraps it: it takes the wanted language from the settings and ends the program on
 * failure. On success it replaces State().texts and sets Language and Righttoleft from the column
 * actually read. LangTexts and LangText then read the table, one throwing and one returning a
 * default outside it.
 */
#include "common/LanguageTexts.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <atomic>

#include "common/Messages.h"
#include "common/ProgramEnd.h"
#include "common/SharedState.h"
#include "platform/AppPath.h"
#include "platform/FileSystem.h"
#include "platform/Logs.h"

namespace pellorin {

namespace {
// Text numbers beyond this are refused: a bad ID must not size the table.
constexpr int kMaxTextNumber = 100000;
}  // namespace

TextNumberError::TextNumberError(int n)
    : std::out_of_range("language text " + std::to_string(n) + " is not in the table"), number(n) {}

// Element 0 is a placeholder, so valid numbers start at 1; while nothing is loaded the vector has
// size 1 and every n throws.
const QString& LangTexts(int n) {
    const auto& texts = State().texts.LangTexts;
    if (n < 1 || n >= static_cast<int>(texts.size())) throw TextNumberError(n);
    return texts[static_cast<size_t>(n)];
}

// Same range test as LangTexts but with a fallback: with texts 1..500 loaded, LangText(501, "x")
// returns "x".
QString LangText(int n, const QString& def) {
    const auto& texts = State().texts.LangTexts;
    if (n < 1 || n >= static_cast<int>(texts.size())) return def;
    return texts[static_cast<size_t>(n)];
}

const QStringList& LanguageNames() { return State().texts.LanguageNames; }
int LanguageCount() { return State().texts.LanguageCount; }
bool UseUnicode() { return State().texts.UseUnicode; }
bool Righttoleft() { return State().settings.Righttoleft; }
const QString& Language() { return State().settings.Language; }

bool ReadLanguageFile(const QString& file, const QString& language, LanguageTexts& out,
                      QString* loaded, QString* error) {
    auto fail = [&](const QString& why) {
        if (error) *error = why;
        return false;
    };
    if (!FileExists(file)) return fail(QStringLiteral("the file does not exist"));

    // Each call takes a fresh connection name from a process-wide atomic counter, so two loads
    // never share or replace a named connection.
    static std::atomic<int> serial{0};
    const QString connection = QStringLiteral("pellorin-language-%1").arg(++serial);
    LanguageTexts texts;
    QString column, why;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(file);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (!db.open()) {
            why = db.lastError().text();
        } else {
            QSqlQuery q(db);
            q.setForwardOnly(true);
            if (!q.exec(QStringLiteral("SELECT * FROM lang_quorvel"))) {
                why = q.lastError().text();
            } else {
                const QSqlRecord rec = q.record();
                int idField = -1;
                // Every field not named ID (in any case) counts as a language column, in table
                // order; with several ID fields the last one is used.
                for (int i = 0; i < rec.count(); ++i) {
                    if (rec.fieldName(i).compare(u"ID", Qt::CaseInsensitive) == 0) idField = i;
                    else texts.LanguageNames << rec.fieldName(i);
                }
                texts.LanguageCount = static_cast<int>(texts.LanguageNames.size());
                if (texts.LanguageCount == 0) {
                    why = QStringLiteral("the table has no language column");
                } else {
                    int textField = -1;
                    // The match ignores case and stops at the first hit; with no match the first
                    // language column is read, e.g. wanted "Deutsch" with columns ID, English,
                    // Persian reads English.
                    for (int i = 0; i < rec.count() && textField < 0; ++i)
                        if (i != idField && rec.fieldName(i).compare(language, Qt::CaseInsensitive) == 0)
                            textField = i;
                    if (textField < 0) textField = rec.indexOf(texts.LanguageNames.front());
                    column = rec.fieldName(textField);
                    int row = 0;
                    // Without an ID column, row order numbers the texts 1, 2, 3 and so on; with
                    // one, each row's ID places its text, so gaps stay empty and a repeated ID
                    // keeps the later row's text.
                    while (q.next() && why.isEmpty()) {
                        ++row;
                        int n = row;
                        if (idField >= 0) {
                            bool ok = false;
                            n = q.value(idField).toInt(&ok);
                            // One unreadable or out-of-range ID fails the whole load; the upper
                            // bound keeps a bad ID from growing the vector to a huge size.
                            if (!ok || n < 1 || n > kMaxTextNumber) {
                                why = QStringLiteral("row %1 has the text number \"%2\"")
                                          .arg(row).arg(q.value(idField).toString());
                                break;
                            }
                        }
                        // The vector only grows, to n + 1, so element n exists: IDs 1, 2 and 7
                        // give size 8 with elements 3..6 empty.
                        if (n >= static_cast<int>(texts.LangTexts.size()))
                            texts.LangTexts.resize(static_cast<size_t>(n) + 1);
                        texts.LangTexts[static_cast<size_t>(n)] = q.value(textField).toString();
                    }
                    // A query error while stepping ends next() as if the rows had run out;
                    // checking lastError here keeps a partly read table from passing as complete.
                    if (why.isEmpty() && q.lastError().isValid()) why = q.lastError().text();
                }
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    // On failure only *error is written; out and *loaded keep their previous values.
    if (!why.isEmpty()) return fail(why);
    texts.UseUnicode = true;
    out = std::move(texts);
    if (loaded) *loaded = column;
    return true;
}

void LoadLanguage() {
    const QString file = AppFile(QStringLiteral("\\setup\\language.db"));
    const QString wanted = State().settings.Language;
    LanguageTexts texts;
    QString loaded, error;
    if (!ReadLanguageFile(file, wanted, texts, &loaded, &error)) {
        WriteDayLog(QStringLiteral("LoadLanguage: ") + file + QStringLiteral(": ") + error);
        ShowMessage(QStringLiteral("Please check:") + file, MbCritical, QStringLiteral("Error Code 001"));
        throw ProgramEnd(QStringLiteral("language database: ") + error);
    }
    // The comparison ignores case, so only a real fallback to another column is reported; an empty
    // wanted language is logged but not shown.
    if (loaded.compare(wanted, Qt::CaseInsensitive) != 0) {
        const QString note = QStringLiteral("The language \"%1\" is not in %2; \"%3\" is used.")
                                 .arg(wanted, file, loaded);
        WriteDayLog(QStringLiteral("LoadLanguage: ") + note);
        if (!wanted.isEmpty()) ShowMessage(note, MbInformation, QStringLiteral("Language"));
    }
    State().texts = std::move(texts);
    State().settings.Language = loaded;
    // This comparison is case-sensitive and uses the column name exactly as stored in the
    // database.
    State().settings.Righttoleft = loaded == u"Persian";
}

}  // namespace pellorin
