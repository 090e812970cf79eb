/*
 * Lists the picture sets and stores the two first-run choices. The choices are written one after
 * another, and the FirstRun flag is cleared last.
 */
#include "shell/FirstRun.h"

#include <QDir>

#include "common/ClsReg.h"
#include "platform/AppPath.h"
#include "platform/IniFile.h"
#include "platform/Logs.h"

namespace pellorin {

QStringList PictureSets() {
    QDir photo(AppFile(QStringLiteral("\\photo")));
    // Only folder names are returned, in case-insensitive name order; "." and ".." are left out.
    QStringList sets = photo.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    return sets;
}

bool FinishFirstRun(const QString& language, const QString& pictureSet) {
    // A choice that is only whitespace counts as empty. The trimmed values are what get stored.
    if (language.trimmed().isEmpty() || pictureSet.trimmed().isEmpty()) return false;
    if (!WriteIni(QStringLiteral("LANGUAGE"), QStringLiteral("Language"), language.trimmed(),
                  QStringLiteral("\\setup\\setup.ini")))
        return false;
    // Each step stops at its first failure, so FirstRun stays set, but a language already written
    // is kept.
    if (!ClsReg::SetValue(QString::fromLatin1(RegName::Oem), pictureSet.trimmed())) return false;
    if (!ClsReg::SetValue(QString::fromLatin1(RegName::FirstRun), QStringLiteral("0"))) return false;
    WriteAppLog(QStringLiteral("First set-up: language %1, pictures %2").arg(language, pictureSet));
    return true;
}

}  // namespace pellorin
