#pragma once

#include <QString>

// Result conventions of the file and folder helpers:
//  - status: 0 when done, -1 when the precondition failed and nothing was done, otherwise the
//    run-time error number of the failure (53 file not found, 58 file already exists,
//    61 disk full, 70 permission denied, 75 path/file access error, 76 path not found ...);
//  - raises: a failure of the file system throws Platform::ComError with that number;
//  - quiet: failures are dropped.
// Paths are taken as given (see PathFunctions.h for joining stored names).
namespace FunctionLibrary {

// Whether a file (not a folder) exists at the path; false for an empty path. Raises.
bool FileExists(const QString& path);

// Whether a folder exists at the path; false for an empty path. Raises.
bool FolderExists(const QString& path);

// The file's size in bytes; 0 when no file exists there. A size beyond the 32-bit range
// raises error 6 (overflow). Raises.
qint32 GetFileSize(const QString& path);

// The description of the file's type ("HTML document"); empty when no file exists there.
// Raises.
QString GetFileTypeText(const QString& path);

// Free bytes for the user on the file system holding the path (made absolute first; a path
// not created yet counts by its nearest existing folder). Raises error 76 when none is found.
float GetDiskFreeSpace(const QString& path);

// Copies the source (cleaned by StripURLScheme) into the folder under its own name,
// replacing a file of that name. Status: -1 when the folder does not exist; 53 for a missing
// source. A failed copy leaves an existing target as it was.
qint32 CopyFileToFolder(const QString& sourceFile, const QString& destinationFolder);

// Copies the source (cleaned by StripURLScheme) to the destination path, replacing a file
// there. Status, never -1. A failed copy leaves an existing target as it was.
qint32 CopyFileTo(const QString& sourceFile, const QString& destinationPath);

// Moves the file into the destination folder (with or without a trailing separator), keeping
// its name; works across file systems. Status: -1 when the destination is no existing
// folder; 58 when the folder already holds a file of that name.
qint32 MoveFile(const QString& sourceFile, const QString& destination);

// Gives the file a new name in its own folder. Status: -1 when the file does not exist;
// 58 when the new name is taken; 52 for a name with a separator, "." or "..".
qint32 RenameFile(const QString& filePath, const QString& newName);

// Deletes the file (read-only or not), or, when the last part is "*.*", every file of that
// folder (not its sub-folders). No other wildcard. Quiet.
void DeleteFiles(const QString& pathOrPattern);

} // namespace FunctionLibrary
