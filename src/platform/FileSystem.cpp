/*
 * Performs file operations on lane-style paths, resolving each path through ResolvePath and
 * reporting every failure by throwing FileSystemError with a message. Copy, move, delete and
 * create call IniForget on each path they change. Move and delete accept * or ? in the last
 * component: the pattern's folder is resolved and its files are filtered by the mask. Copying
 * writes a temporary file and renames it over the target, and text files are created through
 * QSaveFile.
 */
#include "platform/FileSystem.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cstdio>

#include "platform/AppPath.h"
#include "platform/IniFile.h"

namespace pellorin {

namespace {

[[noreturn]] void Fail(const QString& what) { throw FileSystemError(what.toStdString()); }

bool IsPattern(const QString& path) { return path.contains('*') || path.contains('?'); }

// The files a "folder\*.jpg" pattern names, matched without regard to case.
QStringList Matches(const QString& pattern) {
    QString p = pattern;
    p.replace('\\', '/');
    const qsizetype slash = p.lastIndexOf('/');
    // The folder part is cut from the original pattern, since ResolvePath handles backslashes
    // itself; with no separator the folder is empty and the mask is searched in AppPath.
    const QString folder = ResolvePath(slash < 0 ? QString() : pattern.left(slash));
    const QString mask = p.mid(slash + 1);
    QDir dir(folder.isEmpty() ? AppPath() : folder);
    dir.setNameFilters({mask});
    // Only files are listed, hidden and system ones included. Without QDir::CaseSensitive the name
    // filter ignores case, so "*.JPG" finds "a.jpg".
    dir.setFilter(QDir::Files | QDir::Hidden | QDir::System);
    QStringList out;
    for (const QString& name : dir.entryList()) out << dir.filePath(name);
    return out;
}

// Copies through a temporary file beside the target, then renames over it, so the target is
// either the old file or the whole new one.
void CopyReplacing(const QString& from, const QString& to) {
    const QString tmp = to + QStringLiteral(".copy~");
    // A leftover temporary from an earlier failed copy is removed first, because QFile::copy will
    // not overwrite an existing file.
    QFile::remove(tmp);
    if (!QFile::copy(from, tmp)) Fail(QStringLiteral("cannot copy %1 to %2").arg(from, to));
    // std::rename is used because QFile::rename refuses an existing target, while POSIX rename
    // replaces it in one step.
    if (std::rename(QFile::encodeName(tmp).constData(), QFile::encodeName(to).constData()) != 0) {
        QFile::remove(tmp);
        Fail(QStringLiteral("cannot replace %1").arg(to));
    }
}

}  // namespace

bool FileExists(const QString& path) {
    if (path.isEmpty()) return false;
    return QFileInfo(ResolvePath(path)).isFile();
}

bool FolderExists(const QString& path) {
    if (path.isEmpty()) return false;
    return QFileInfo(ResolvePath(path)).isDir();
}

namespace FileSystem {

bool CreateFolder(const QString& path) {
    const QString p = ResolvePath(path);
    // Also true when the folder already existed; isDir confirms that the path is a folder rather
    // than a file.
    return QDir().mkpath(p) && QFileInfo(p).isDir();
}

void CopyFile(const QString& from, const QString& to) {
    const QString src = ResolvePath(from);
    if (!QFileInfo(src).isFile()) Fail(QStringLiteral("file not found: %1").arg(from));
    QString dst = ResolvePath(to);
    // A folder target keeps the source's file name: copying a.ini to \Backup writes
    // <AppPath>/Backup/a.ini.
    if (QFileInfo(dst).isDir()) dst = QDir(dst).filePath(QFileInfo(src).fileName());
    CopyReplacing(src, dst);
    IniForget(dst);
}

void MoveFile(const QString& from, const QString& toFolderOrFile) {
    // Without a wildcard the single resolved path is checked inside the loop, so a missing file
    // reports "file not found" rather than "no match".
    const QStringList sources = IsPattern(from) ? Matches(from) : QStringList{ResolvePath(from)};
    if (sources.isEmpty()) Fail(QStringLiteral("no file matches %1").arg(from));
    const QString dst = ResolvePath(toFolderOrFile);
    const bool intoFolder = QFileInfo(dst).isDir();
    // Several matches need a folder to land in; a single match may be renamed to a new file name.
    if (sources.size() > 1 && !intoFolder) Fail(QStringLiteral("not a folder: %1").arg(toFolderOrFile));
    // A failure partway throws after earlier files have already moved; those stay at their new
    // place.
    for (const QString& src : sources) {
        if (!QFileInfo(src).isFile()) Fail(QStringLiteral("file not found: %1").arg(src));
        const QString target = intoFolder ? QDir(dst).filePath(QFileInfo(src).fileName()) : dst;
        // An existing target is kept: moving never destroys another file.
        if (QFileInfo::exists(target)) Fail(QStringLiteral("file already exists: %1").arg(target));
        if (!QFile::rename(src, target)) Fail(QStringLiteral("cannot move %1 to %2").arg(src, target));
        IniForget(src);
        IniForget(target);
    }
}

void DeleteFile(const QString& pathOrPattern) {
    if (IsPattern(pathOrPattern)) {
        const QStringList files = Matches(pathOrPattern);
        if (files.isEmpty()) Fail(QStringLiteral("no file matches %1").arg(pathOrPattern));
        for (const QString& f : files) {
            if (!QFile::remove(f)) Fail(QStringLiteral("cannot delete %1").arg(f));
            IniForget(f);
        }
        return;
    }
    const QString p = ResolvePath(pathOrPattern);
    if (!QFileInfo(p).isFile()) Fail(QStringLiteral("file not found: %1").arg(pathOrPattern));
    if (!QFile::remove(p)) Fail(QStringLiteral("cannot delete %1").arg(pathOrPattern));
    IniForget(p);
}

void CreateTextFile(const QString& path, bool unicode) {
    QSaveFile f(ResolvePath(path));
    if (!f.open(QIODevice::WriteOnly)) Fail(QStringLiteral("cannot create %1").arg(path));
    // With unicode the new file holds only the UTF-16 little-endian byte order mark; otherwise it
    // is empty. An existing file is replaced only when commit succeeds.
    if (unicode) f.write("\xFF\xFE", 2);
    if (!f.commit()) Fail(QStringLiteral("cannot create %1").arg(path));
    IniForget(f.fileName());
}

qint64 FolderSize(const QString& path) {
    const QString p = ResolvePath(path);
    if (!QFileInfo(p).isDir()) Fail(QStringLiteral("folder not found: %1").arg(path));
    qint64 total = 0;
    // Adds the sizes of files in every subfolder, hidden and system files included; folders
    // themselves add nothing.
    QDirIterator it(p, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        total += it.fileInfo().size();
    }
    return total;
}

}  // namespace FileSystem

}  // namespace pellorin
