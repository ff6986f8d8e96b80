#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace TamselCore {

// Where provider profiles ("<GUID>.cwh") are found. The program writes profiles only into the
// user's own profile folder (Settings::UserWHPFolder); the shipped folder (Settings::WHPFolder)
// may be read-only. Readers look in the user's folder first: a user copy with the same file
// name as a shipped one takes its place.
namespace ProfileFolders {

// The profile of the maker's trial hosting service: its GUID, which is also its file's name
// without ".cwh".
inline const QString TrialProfileGuid = QStringLiteral("ZE7EC62F95CB411D3B8B81000985A259");

// Whether the name is a single file name that a profile folder may hold (no folder part, no
// "..", no control character).
bool IsPlainFileName(const QString& fileName);

// The file to read for this name: the user's copy when it exists, else the shipped one when it
// exists, else nothing. Names that are not plain file names give nothing.
std::optional<QString> FindProfileFile(const QString& fileName);

// The path to write for this name in the user's folder (the folder is created); nothing when
// the name is not a plain file name or the folder cannot be made.
std::optional<QString> UserProfileFile(const QString& fileName);

// Every profile file ("*.cwh", any case) of both folders, sorted by file name without regard
// to case; where both hold a name, only the user's copy is listed.
QStringList ListProfileFiles();

} // namespace ProfileFolders

} // namespace TamselCore
