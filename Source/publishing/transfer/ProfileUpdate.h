#pragma once

#include <QString>

namespace cvFtp {
class cvFtpObj;
}

namespace TamselPublishing::Transfer {

// Replaces the provider's profile by its current version, fetched by FTP (through ftp, the
// program's FTP object; nullptr counts as a failed connection) from the update address the
// profile names: "<GUID>.cwh" in the address's folder, or in the login folder when the
// address has no path. The download is installed only when it loads as a profile of that
// GUID; it goes into the user's own profile folder, the profile it replaces kept there as
// "<GUID>.bak". When the updated profile is the program's loaded one it is loaded again;
// any other loaded profile stays as it was. Messages are shown only when showMessages is
// set. True only when the profile was replaced.
bool UpdateWHPProfile(const QString& szGuid, bool showMessages, cvFtp::cvFtpObj* ftp);

} // namespace TamselPublishing::Transfer
