#pragma once

#include <QString>
#include <optional>

namespace TamselPublishing::Transfer {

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

// The account remembered for the project, or nothing. Server, user and folder are kept per user
// under the program's key, "FTP\<project GUID>"; the password only in the desktop's keyring
// (PasswordStore), under the project's GUID. A password an earlier version kept in the settings
// (enciphered with the registry-value key of the settings) is moved into the keyring here, once,
// and removed from the settings; while no keyring runs it is left where it is and not used.
std::optional<FtpAccount> RecallFtpAccount(const QString& projectGuid);
// Remembers the account for the project; without keepPassword a password kept before is
// forgotten. While no keyring runs, no password is kept or forgotten. False, with why, when the
// keyring refused to keep the password (the rest is remembered all the same).
bool RememberFtpAccount(const QString& projectGuid, const FtpAccount& account, QString* why = nullptr);

} // namespace TamselPublishing::Transfer
