#pragma once

#include <QString>

// Folder helpers; result conventions as in FileFunctions.h.
namespace FunctionLibrary {

// Copies the whole content of the source folder into the existing destination folder,
// replacing files of the same name. 0, or -1 when the destination folder does not exist;
// a missing source or a failed copy raises.
qint32 CopyFolder(const QString& sourceFolder, const QString& destinationFolder);

// Gives the folder a new name in its own parent. Status: -1 when the folder does not exist;
// 58 when the new name is taken; 52 for a name with a separator, "." or "..".
qint32 RenameFolder(const QString& folderPath, const QString& newName);

// Deletes the folder with everything in it, read-only files too. Status, but a missing
// folder gives 0.
qint32 DeleteFolder(const QString& folderPath);

// Creates the one folder (never its parents) when its parent exists and it does not.
// Status, but an unmet precondition gives 0.
qint32 CreateFolderIfMissing(const QString& folderPath);

// The user's temporary folder (TMPDIR moves it). Raises.
QString GetTempFolder();

// The folder of the operating system's installed programs and shared files ("/usr"); the
// nearest meaning this system has of a Windows folder. Raises.
QString GetWindowsFolder();

// The folder of the system's shared libraries (where the browser engine's library lives);
// the nearest meaning this system has of a system folder. Raises.
QString GetSystemFolder();

// A random file name without folder: "rad" and five hexadecimal digits, ".tmp"; a prefix
// replaces as many leading characters (the length stays the same), an extension replaces
// ".tmp". No file is created. A prefix longer than the name raises error 5.
QString GetTempFileNameWithExt(const QString& prefix, const QString& extension);

} // namespace FunctionLibrary
