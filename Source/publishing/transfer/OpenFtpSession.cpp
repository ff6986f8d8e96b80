/*
 * Keeps the pointer to the program-wide FTP object and opens sessions through it. The pointer does
 * not own the object, so it must be set to nullptr before the object is deleted.
 */
#include "OpenFtpSession.h"

#include "core/Settings.h"
#include "cvFtp/cvFtpObj.h"

namespace TamselPublishing::Transfer {

namespace {

cvFtp::cvFtpObj*& programFtp() {
    static cvFtp::cvFtpObj* ftp = nullptr;
    return ftp;
}

} // namespace

cvFtp::cvFtpObj* ProgramFtpObject() {
    return programFtp();
}

void SetProgramFtpObject(cvFtp::cvFtpObj* ftp) {
    programFtp() = ftp;
}

void ApplyFtpSettings(cvFtp::cvFtpObj& ftp) {
    const TamselCore::Settings& settings = TamselCore::Settings::instance();
    ftp.setTimeoutSeconds(settings.FtpTimeout);
    ftp.setRequestLimitSeconds(settings.FtpRequestLimit);
}

qint32 OpenFtpSession(const QString& szHost, const QString& szUser, const QString& szPassword) {
    cvFtp::cvFtpObj* ftp = programFtp();
    if (!ftp)
        return -1;
    // Done at each opening, so limits changed in the settings count from the next session on.
    ApplyFtpSettings(*ftp);
    qint32 code = 0;
    ftp->Open(szHost, szUser, szPassword, code);
    return code;
}

} // namespace TamselPublishing::Transfer
