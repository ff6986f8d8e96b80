#pragma once

#include <QString>

namespace Platform {

// The program's own folder under the temporary folder (QDir::tempPath(), which TMPDIR moves):
// "<temp>/tamsel-<user>", created with mode 0700 when missing. An existing entry of that name
// is used only when it is a real folder (not a link) owned by this user; it is then made 0700.
// Returns the path, or an empty string when no such folder can be had.
QString privateTempFolder();

} // namespace Platform
