#pragma once

#include <QString>

namespace Platform {

// The user's own folder under the temporary folder (QDir::tempPath(), which TMPDIR moves):
// "<temp>/tamsel-<user>", created with mode 0700 when missing. An existing entry of that name
// is used only when it is a real folder (not a link) owned by this user; it is then made 0700.
// Returns the path, or an empty string when no such folder can be had.
QString userTempFolder();

// This running copy's own folder inside the user's folder, "copy-<process id>-<start time>", held
// to the same rules: every temporary file and working folder of the copy lives here, so copies
// that run side by side (with different configurations) never share one. "" when it cannot be
// had.
QString privateTempFolder();

// Removes the folders that copies which no longer run left in the user's folder (a copy that was
// killed); folders of running copies and every other entry stay.
void removeAbandonedTempFolders();

// Removes this copy's folder with everything in it, as the program ends.
void removePrivateTempFolder();

} // namespace Platform
