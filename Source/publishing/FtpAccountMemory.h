#pragma once

#include <QString>
#include <optional>

namespace TamselPublishing {

// The FTP account a project was last published with by the plain FTP wizard.
struct FtpAccount {
    QString host;
    QString user;
    // The server folder published to.
    QString folder;
    // Kept only when the user asked for it; empty otherwise.
    QString password;
    bool keepPassword = false;
};

// The account remembered for the project, or nothing. Kept per user under the program's
// key, "FTP\<project GUID>"; the password only enciphered (the program's string cipher with the
// registry-value key of the settings), never in the clear.
std::optional<FtpAccount> RecallFtpAccount(const QString& projectGuid);
// Remembers the account for the project; without keepPassword a password kept before is removed.
void RememberFtpAccount(const QString& projectGuid, const FtpAccount& account);

} // namespace TamselPublishing
