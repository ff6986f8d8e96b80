#pragma once

#include <QString>

namespace TamselProject {

// Loading the program's current hosting provider profile: "<GUID>.cwh" in the settings'
// provider profile folder, into the program's provider profile object. A load writes the
// profile's logo into the private temporary folder; the logo a load of this run wrote is
// deleted before the next load and at shutdown, and no other file.

// 0 when the profile was loaded, -1 when the GUID is empty or names no profile file, otherwise
// what the load gave (-1 not a profile, -2 the GUID does not match the file, an error number).
qint32 LoadWHPProfile(const QString& szGuid);

// Deletes the logo file that a load of this run wrote, if any.
void DeleteProviderLogo();

} // namespace TamselProject
