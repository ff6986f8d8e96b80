/*
 * Answers questions about files and copies, moves, renames and deletes them by path. The functions
 * that change files check their preconditions and build the target path here, then leave copying
 * and moving to FileCopy, whose error numbers they pass on unchanged. The order of the checks
 * decides which status a caller sees when several things are wrong at once.
 */
#include "FileFunctions.h"

#include "FileCopy.h"
#include "LibraryErrors.h"
#include "PathFunctions.h"
#include "Platform/ErrorNumbers.h"
#include "TextFunctions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QStorageInfo>
#include <limits>

namespace FunctionLibrary {

using namespace Platform::ErrorNumbers;

namespace {

bool endsWithSeparator(const QString& path) {
    return path.endsWith(QLatin1Char('/')) || path.endsWith(QLatin1Char('\\'));
}

// The nearest existing folder of a path that may not exist yet.
QString nearestExistingFolder(const QString& path) {
    // The path is made absolute so that climbing towards the root can work for relative input too.
    // With only "/data" present, "/data/a/b" ends at "/data".
    QString candidate = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    while (!QFileInfo::exists(candidate)) {
        const QString parent = GetParentFolderName(candidate);
        // A root has no parent to climb to; without this test a missing drive or root would loop
        // forever.
        if (parent.isEmpty() || parent == candidate)
            return QString();
        candidate = parent;
    }
    return candidate;
}

} // namespace

bool FileExists(const QString& path) {
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    // QFileInfo follows links, so a link to a file counts as a file and a broken link as nothing.
    return info.exists() && !info.isDir();
}

bool FolderExists(const QString& path) {
    return !path.isEmpty() && QFileInfo(path).isDir();
}

qint32 GetFileSize(const QString& path) {
    if (!FileExists(path))
        return 0;
    const qint64 size = QFileInfo(path).size();
    // The largest size returned is 2,147,483,647 bytes; one byte more raises, so the cast below
    // cannot wrap.
    if (size > std::numeric_limits<qint32>::max())
        detail::raise(Overflow, "GetFileSize");
    return static_cast<qint32>(size);
}

QString GetFileTypeText(const QString& path) {
    if (!FileExists(path))
        return QString();
    // The type is worked out from the name and, where needed, the content, so the file may be
    // read.
    return QMimeDatabase().mimeTypeForFile(path).comment();
}

float GetDiskFreeSpace(const QString& path) {
    const QString folder = nearestExistingFolder(path.isEmpty() ? QStringLiteral(".") : path);
    const QStorageInfo storage(folder);
    if (folder.isEmpty() || !storage.isValid())
        detail::raise(PathNotFound, "GetDiskFreeSpace");
    // A float holds about seven significant digits, so large values are rounded and suit a rough
    // comparison, not exact arithmetic.
    return static_cast<float>(storage.bytesAvailable());
}

qint32 CopyFileToFolder(const QString& sourceFile, const QString& destinationFolder) {
    // The folder is checked first, so -1 is returned even when the source is missing as well.
    if (!FolderExists(destinationFolder))
        return -1;
    const QString source = StripURLScheme(sourceFile);
    // The name is taken from the cleaned source, so no part of a URL scheme ends up in the target
    // path.
    return detail::copyFileReplacing(source, BuildPath(destinationFolder, GetFileName(source)));
}

qint32 CopyFileTo(const QString& sourceFile, const QString& destinationPath) {
    const QString source = StripURLScheme(sourceFile);
    // A destination ending in a separator names the folder to copy into.
    const QString target = endsWithSeparator(destinationPath)
                               ? BuildPath(destinationPath, GetFileName(source))
                               : destinationPath;
    // A missing destination folder is not tested here; it comes back from the copy as error 76,
    // and a missing source as 53.
    return detail::copyFileReplacing(source, target);
}

qint32 MoveFile(const QString& sourceFile, const QString& destination) {
    if (!FolderExists(destination))
        return -1;
    if (!FileExists(sourceFile))
        return FileNotFound;
    const QString target = BuildPath(destination, GetFileName(sourceFile));
    // exists() is false for a broken link, so isSymLink is needed to stop the rename from
    // replacing one. Moving a file into the folder it is already in also ends here.
    if (QFileInfo(target).exists() || QFileInfo(target).isSymLink())
        return FileAlreadyExists;
    return detail::moveFileTo(sourceFile, target);
}

qint32 RenameFile(const QString& filePath, const QString& newName) {
    if (!FileExists(filePath))
        return -1;
    if (!detail::isPlainName(newName))
        return BadFileNameOrNumber;
    // An unchanged name succeeds at once; further down the file would find itself and report its
    // own name as taken.
    if (newName == GetFileName(filePath))
        return 0;
    const QString target = BuildPath(GetParentFolderName(filePath), newName);
    if (QFileInfo(target).exists() || QFileInfo(target).isSymLink())
        return FileAlreadyExists;
    return detail::moveFileTo(filePath, target);
}

void DeleteFiles(const QString& pathOrPattern) {
    // The pattern is compared as plain text and not matched against names, so files without a dot
    // are deleted too.
    if (GetFileName(pathOrPattern) == QLatin1String("*.*")) {
        QString folder = GetParentFolderName(pathOrPattern);
        // A bare "*.*" has no folder part and means the current folder.
        if (folder.isEmpty())
            folder = QStringLiteral(".");
        const QDir dir(folder);
        // The list is complete before the first deletion, so removing files does not disturb the
        // listing. A file that cannot be removed is passed over and the rest are still tried.
        const auto files = dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
        for (const QFileInfo& file : files)
            QFile::remove(file.filePath());
        return;
    }
    if (FileExists(pathOrPattern))
        QFile::remove(pathOrPattern);
}

} // namespace FunctionLibrary
