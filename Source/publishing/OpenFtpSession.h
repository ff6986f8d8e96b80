#pragma once

#include <QString>

namespace cvFtp {
class cvFtpObj;
}

namespace TamselPublishing {

// The program-wide FTP session object that start-up creates; nullptr before and after.
cvFtp::cvFtpObj* ProgramFtpObject();
// Start-up hands the object over once created, and nullptr before it releases it.
void SetProgramFtpObject(cvFtp::cvFtpObj* ftp);

// Opens the program-wide FTP session with a host ("name" or "name:port"), user and password:
// its result code (0 on success), or -1 when there is no such object.
qint32 OpenFtpSession(const QString& szHost, const QString& szUser, const QString& szPassword);

} // namespace TamselPublishing
