#pragma once

#include <QString>
#include <optional>

namespace Platform {

// The one way a name that comes from a file, a server or a user becomes a path under base.
// Stored relative names may use "\" or "/" between their parts and may begin with a single
// "\" (the stored form of a folder below its web site). Refused, with no path: a name that
// begins with "/" or "\\", a drive letter, a ".." part, a NUL or other control character,
// and a name whose existing part leads outside base through a link. "." parts are dropped;
// an empty name gives base itself.
std::optional<QString> confinedJoin(const QString& base, const QString& untrustedName);

// Whether path lies inside base (or is base), after resolving links of the parts that exist.
bool isInside(const QString& base, const QString& path);

} // namespace Platform
