#pragma once

#include <QString>

namespace cvFtp {
class cvFtpObj;
}

namespace TamselPublishing::Transfer {

// The program-wide FTP session object that start-up creates; nullptr before and after.
cvFtp::cvFtpObj* ProgramFtpObject();
// Start-up hands the object over once created, and nullptr before it releases it.
void SetProgramFtpObject(cvFtp::cvFtpObj* ftp);

// Gives an FTP object the time limits of the settings: the wait for a reply or a stalled
// transfer, and the whole of a log-on or a listing.
void ApplyFtpSettings(cvFtp::cvFtpObj& ftp);

// Opens the program-wide FTP session with a host ("name" or "name:port"), user and password:
// its result code (0 on success), or -1 when there is no such object.
qint32 OpenFtpSession(const QString& szHost, const QString& szUser, const QString& szPassword);

} // namespace TamselPublishing::Transfer
