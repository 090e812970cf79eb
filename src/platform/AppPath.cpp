/*
 * Keeps the program folder in a mutex-guarded static and maps lane paths onto it. AppPath fills
 * the folder on first use from the application directory, or from the working directory when no
 * QCoreApplication exists. SetAppPath replaces it. Both store it with forward slashes and no
 * trailing separator. AppFile and ResolvePath use an exact match when one exists and otherwise
 * fall back to MatchComponents, which walks the path one component at a time and takes a
 * case-insensitive directory entry wherever the exact spelling is absent.
 */
#include "platform/AppPath.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>

namespace pellorin {

namespace {

QMutex& PathMutex() {
    static QMutex m;
    return m;
}

QString& AppPathStore() {
    static QString path;
    return path;
}

// The size check stops at one character, so "/" stays "/" instead of turning empty; "C:/data//"
// becomes "C:/data".
QString StripTrailing(QString folder) {
    while (folder.size() > 1 && (folder.endsWith('/') || folder.endsWith('\\'))) folder.chop(1);
    return folder;
}

// Appends the components to base, each matched without regard to case when the exact name is
// missing. Once a component exists under no spelling, the rest are kept as written.
QString MatchComponents(QString base, const QStringList& parts) {
    // Cleared by the first component that exists under no spelling; from then on no folder is
    // listed, because nothing below a missing folder can exist.
    bool matching = true;
    for (const QString& part : parts) {
        if (part.isEmpty() || part == QLatin1String(".")) continue;
        const QString exact = base.endsWith('/') ? base + part : base + '/' + part;
        // ".." is always appended as written, since NoDotAndDotDot keeps it out of the listing.
        if (matching && part != QLatin1String("..") && !QFileInfo::exists(exact)) {
            const QDir dir(base.isEmpty() ? QStringLiteral("/") : base);
            const QStringList entries =
                dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
            QString found;
            for (const QString& entry : entries) {
                if (entry.compare(part, Qt::CaseInsensitive) == 0) {
                    found = entry;
                    break;
                }
            }
            if (found.isEmpty()) {
                matching = false;
                base = exact;
            } else {
                base = base.endsWith('/') ? base + found : base + '/' + found;
            }
        } else {
            base = exact;
        }
    }
    return base;
}

}  // namespace

// The first caller fills the folder under the lock, whatever its thread; a later SetAppPath still
// overwrites it.
QString AppPath() {
    QMutexLocker lock(&PathMutex());
    QString& path = AppPathStore();
    if (path.isEmpty()) {
        path = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
        path = StripTrailing(QDir::fromNativeSeparators(path));
    }
    return path;
}

void SetAppPath(const QString& folder) {
    QMutexLocker lock(&PathMutex());
    AppPathStore() = StripTrailing(QDir::fromNativeSeparators(QDir(folder).absolutePath()));
}

QString AppFile(const QString& lanePath) {
    QString rel = lanePath;
    rel.replace('\\', '/');
    const QString root = AppPath();
    // Callers that glued AppPath and a lane path together ("<AppPath>\setup\setup.ini").
    if (rel.startsWith(root + '/')) rel = rel.mid(root.size());
    // An empty rel skips this path and goes to MatchComponents, which returns root itself.
    if (QFileInfo::exists(root + (rel.startsWith('/') ? rel : '/' + rel)) && !rel.isEmpty())
        return QDir::cleanPath(root + (rel.startsWith('/') ? rel : '/' + rel));
    return MatchComponents(root, rel.split('/', Qt::SkipEmptyParts));
}

QString ResolvePath(const QString& path) {
    if (path.isEmpty()) return path;
    // A leading backslash would look absolute once turned into a slash, so it is caught first and
    // sent to AppFile like a relative path.
    if (path.startsWith('\\') || !QDir::isAbsolutePath(QString(path).replace('\\', '/'))) return AppFile(path);
    QString abs = path;
    abs.replace('\\', '/');
    const QString root = AppPath();
    if (abs.startsWith(root + '/')) return AppFile(abs);
    if (QFileInfo::exists(abs)) return abs;
    return MatchComponents(QStringLiteral("/"), abs.split('/', Qt::SkipEmptyParts));
}

}  // namespace pellorin
