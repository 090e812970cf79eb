#pragma once
// The texts of the current language by number, from \setup\language.db (SQLite; table
// `lang_quorvel`: column ID = text number, one text column per language).
#include <QString>
#include <QStringList>
#include <stdexcept>
#include <vector>

namespace pellorin {

struct LanguageTexts {
    // Element n is text n (1..rows); element 0 is unused.
    std::vector<QString> LangTexts{QString()};
    QStringList LanguageNames;  // language columns, 0..LanguageCount-1
    int LanguageCount = 0;
    bool UseUnicode = false;  // set once the texts are loaded
};

// A text number outside the loaded table.
class TextNumberError : public std::out_of_range {
public:
    explicit TextNumberError(int n);
    int number;
};

// Text n of the current language; throws TextNumberError outside 1..rows.
const QString& LangTexts(int n);
// Text n, or def when n is outside the table.
QString LangText(int n, const QString& def);
const QStringList& LanguageNames();
int LanguageCount();
bool UseUnicode();
bool Righttoleft();        // State().settings.Righttoleft
const QString& Language();  // State().settings.Language

// Loads the column named by Language (the first language column when there is none of that
// name) into State().texts and sets Righttoleft (Persian). An unreadable database shows
// "Please check:" + path, titled "Error Code 001", and throws ProgramEnd; State() is untouched.
void LoadLanguage();

// The loader without the shared state: reads `file` for `language`; on failure returns false
// with *error set. *loaded names the column used.
bool ReadLanguageFile(const QString& file, const QString& language, LanguageTexts& out,
                      QString* loaded, QString* error);

}  // namespace pellorin
