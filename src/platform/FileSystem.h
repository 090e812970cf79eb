#pragma once
// File and folder operations the lane code uses; paths go through ResolvePath.
#include <QString>
#include <stdexcept>

namespace pellorin {

class FileSystemError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// True only for an existing file (not a folder); any failure gives false.
bool FileExists(const QString& path);
// True for an existing folder; errors give false.
bool FolderExists(const QString& path);

namespace FileSystem {
bool CreateFolder(const QString& path);  // with parents; true when it exists afterwards
void CopyFile(const QString& from, const QString& to);  // overwrites; throws FileSystemError
void MoveFile(const QString& from, const QString& toFolderOrFile);  // "*.jpg" pattern allowed
// By name or wildcard pattern; a pattern that matches nothing, or a missing/locked file, throws.
void DeleteFile(const QString& pathOrPattern);
// An empty text file (overwrites); unicode = UTF-16LE with byte-order mark.
void CreateTextFile(const QString& path, bool unicode);
qint64 FolderSize(const QString& path);
}  // namespace FileSystem

}  // namespace pellorin
