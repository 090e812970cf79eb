/*
 * Maps the font families the screens name onto installed ones. Tahoma is loaded from packaged
 * files or else substituted, Arial goes to Liberation Sans when it is present, and LcdD always
 * falls back to monospaced faces. Families left unmapped are logged and returned.
 */
#include "common/Fonts.h"

#include "platform/Logs.h"

#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>

namespace pellorin {

namespace {
const char* const kTahomaFiles[] = {"/usr/share/wine/fonts/tahoma.ttf", "/usr/share/wine/fonts/tahomabd.ttf"};

bool HasFamily(const QString& family)
{
    return QFontDatabase::families().contains(family, Qt::CaseInsensitive);
}
}  // namespace

QStringList MapLaneFonts()
{
    QStringList missing;
    if (!HasFamily(QStringLiteral("Tahoma"))) {
        for (const char* file : kTahomaFiles)
            if (QFile::exists(QString::fromLatin1(file))) QFontDatabase::addApplicationFont(QString::fromLatin1(file));
    }
    // Checked again after loading, so Tahoma counts as missing only when neither fontconfig nor
    // the packaged files supplied it.
    if (!HasFamily(QStringLiteral("Tahoma"))) {
        QFont::insertSubstitutions(QStringLiteral("Tahoma"), {QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")});
        missing << QStringLiteral("Tahoma");
    }
    // Arial is reported missing only when Liberation Sans is absent and Arial itself is not
    // installed.
    if (HasFamily(QStringLiteral("Liberation Sans")))
        QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    else if (!HasFamily(QStringLiteral("Arial")))
        missing << QStringLiteral("Arial");
    QFont::insertSubstitutions(QStringLiteral("LcdD"), {QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Liberation Mono")});
    for (const QString& m : missing) WriteDayLog(QStringLiteral("Font not installed: ") + m);
    return missing;
}

QString ResolvedFontFamily(const QString& family)
{
    // QFontInfo reports the family actually matched, so installed substitutions show up here.
    return QFontInfo(QFont(family)).family();
}

}  // namespace pellorin
