/*
 * Copies, renames, deletes and creates folders and makes up names for temporary files. Copying
 * walks the source tree and hands each file to copyFileReplacing, while renaming shares moveFileTo
 * with the file helpers. Failures are reported in two ways: a copy raises from inside the
 * recursion, and the other operations return a status number. Folder paths are cleaned before they
 * are split, since a trailing separator would hide the last part.
 */
#include "FolderFunctions.h"

#include "FileCopy.h"
#include "FileFunctions.h"
#include "LibraryErrors.h"
#include "PathFunctions.h"
#include "Platform/ErrorNumbers.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QRandomGenerator>

namespace FunctionLibrary {

using namespace Platform::ErrorNumbers;

namespace {

QString canonical(const QString& path) {
    // Resolves links and relative parts, so two spellings of one folder compare equal; the result
    // is empty when nothing exists there.
    return QFileInfo(path).canonicalFilePath();
}

// Copies the folder's content into the target folder. The excluded folder (the destination,
// when it lies inside the source) is passed over, and linked folders are not followed, so the
// copy always ends.
void copyTree(const QString& from, const QString& to, const QString& excluded) {
    const QDir dir(from);
    const auto entries =
        dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QFileInfo& entry : entries) {
        const QString target = BuildPath(to, entry.fileName());
        if (entry.isDir()) {
            // Links to folders are left out of the copy altogether, whereas a link to a file is
            // copied as the content it points to.
            if (entry.isSymLink() || canonical(entry.filePath()) == excluded)
                continue;
            // A folder already present is kept and merged into: files of the same name are
            // replaced and others stay.
            if (!QFileInfo(target).isDir()) {
                std::error_code code;
                std::filesystem::create_directory(detail::fsPath(target), code);
                if (code)
                    detail::raise(detail::errorFromCode(code), "CopyFolder");
            }
            copyTree(entry.filePath(), target, excluded);
        } else if (const qint32 number = detail::copyFileReplacing(entry.filePath(), target)) {
            // Raising ends the whole copy at the first failure; what was copied before it stays in
            // the destination.
            detail::raise(number, "CopyFolder");
        }
    }
}

// Lets the owner delete what lies in every folder of the tree, as a forced delete does.
void makeFoldersWritable(const QString& root) {
    const auto addOwnerWrite = [](const QString& folder) {
        const QFileInfo info(folder);
        // Links are skipped because setPermissions acts on the folder they point to, which may lie
        // outside the tree. Execute is added along with write, since removing an entry needs both
        // on its folder.
        if (!info.isSymLink() && !(info.permissions() & QFileDevice::WriteOwner))
            QFile::setPermissions(folder,
                                  info.permissions() | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    };
    // The iterator returns only what lies below the root, so the root is handled separately.
    addOwnerWrite(root);
    QDirIterator folders(root, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                         QDirIterator::Subdirectories);
    while (folders.hasNext())
        addOwnerWrite(folders.next());
}

qint32 renameEntry(const QString& path, const QString& newName) {
    if (!detail::isPlainName(newName))
        return BadFileNameOrNumber;
    // This must precede the search for an existing target, which would otherwise find the entry
    // itself.
    if (newName == GetFileName(path))
        return 0;
    const QString target = BuildPath(GetParentFolderName(path), newName);
    if (QFileInfo(target).exists() || QFileInfo(target).isSymLink())
        return FileAlreadyExists;
    return detail::moveFileTo(path, target);
}

} // namespace

qint32 CopyFolder(const QString& sourceFolder, const QString& destinationFolder) {
    if (!FolderExists(destinationFolder))
        return -1;
    // Unlike a missing destination, which gives -1, a missing source raises.
    if (!FolderExists(sourceFolder))
        detail::raise(PathNotFound, "CopyFolder");
    // The content goes straight into the destination, without a new folder named after the source.
    // Copying "/a" into "/a/b" passes over "/a/b" itself, which would otherwise be copied into
    // itself again and again.
    copyTree(sourceFolder, destinationFolder, canonical(destinationFolder));
    return 0;
}

qint32 RenameFolder(const QString& folderPath, const QString& newName) {
    if (!FolderExists(folderPath))
        return -1;
    // Cleaning turns "data/old/" into "data/old", so that the last part is "old" and not empty.
    return renameEntry(QDir::cleanPath(folderPath), newName);
}

qint32 DeleteFolder(const QString& folderPath) {
    // A folder that is already gone counts as deleted.
    if (!FolderExists(folderPath))
        return 0;
    const QString folder = QDir::cleanPath(folderPath);
    // For a link to a folder remove_all deletes just the link, so the permissions of the folder
    // behind it are left alone.
    if (!QFileInfo(folder).isSymLink())
        makeFoldersWritable(folder);
    std::error_code code;
    std::filesystem::remove_all(detail::fsPath(folder), code);
    return detail::errorFromCode(code);
}

qint32 CreateFolderIfMissing(const QString& folderPath) {
    const QString folder = QDir::cleanPath(folderPath);
    QString parent = GetParentFolderName(folder);
    // A single name such as "logs" has no parent part and is created in the current folder.
    if (parent.isEmpty())
        parent = QStringLiteral(".");
    // One level is created at most: "a/b/c" without an existing "a/b" does nothing and still
    // returns 0, so 0 does not prove that the folder exists.
    if (folderPath.isEmpty() || !FolderExists(parent) || FolderExists(folder))
        return 0;
    std::error_code code;
    std::filesystem::create_directory(detail::fsPath(folder), code);
    return detail::errorFromCode(code);
}

QString GetTempFolder() {
    return QDir::tempPath();
}

QString GetWindowsFolder() {
    return QStringLiteral("/usr");
}

QString GetSystemFolder() {
    return QLibraryInfo::path(QLibraryInfo::LibrariesPath);
}

// Returns a name without a folder and neither creates a file nor checks that the name is free.
// Without a prefix, the random value 0x2F gives "rad0002F.tmp".
QString GetTempFileNameWithExt(const QString& prefix, const QString& extension) {
    QString name = QStringLiteral("rad") +
                   QString::number(QRandomGenerator::global()->bounded(0x100000), 16)
                       .toUpper()
                       .rightJustified(5, QLatin1Char('0')) +
                   QStringLiteral(".tmp");
    if (!prefix.isEmpty()) {
        // The prefix overwrites the start of the 12-character name instead of lengthening it:
        // "log_" turns "rad0002F.tmp" into "log_002F.tmp". Longer prefixes leave fewer random
        // digits, none from 8 characters on, and 13 characters raise.
        if (prefix.size() > name.size())
            detail::raise(InvalidProcedureCall, "GetTempFileNameWithExt");
        name = prefix + name.right(name.size() - prefix.size());
    }
    if (!extension.isEmpty())
        return GetBaseName(name) + QLatin1Char('.') + extension;
    return name;
}

} // namespace FunctionLibrary
