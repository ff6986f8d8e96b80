#pragma once

#include <QString>
#include <optional>

// The one boundary between the names a project file stores and paths on this machine. The file
// travels to the hosting provider, so folder paths keep their stored "\" form (a folder below its
// web site is "\name", a nested one "\name\sub") and file names are bare names; both become
// local paths only here, and only inside the folder they belong to.
namespace cvProj::StoredPath {

// Whether a stored name is one plain part: not empty, no "\" or "/", not "." or "..", no
// control character.
bool isPlainName(const QString& name);

// Whether a stored folder path names a folder below its web site: empty, or relative parts after
// an optional leading "\", with no ".." part, drive letter or control character.
bool isRelativeFolder(const QString& stored);

// The local path of a stored relative folder or file name below base, or nothing when it
// would lead outside base (Platform::confinedJoin).
std::optional<QString> below(const QString& base, const QString& storedName);

} // namespace cvProj::StoredPath
