/*
 * Hooks into an FTP object's AbortCheck signal for as long as the handler lives, reporting the
 * activity and asking for a cancel at each signal. With a null object nothing is connected.
 */
#include "FtpWaitHandler.h"

#include "cvFtp/cvFtpObj.h"

#include <QCoreApplication>

namespace TamselPublishing::Transfer {

FtpWaitHandler::FtpWaitHandler(cvFtp::cvFtpObj* ftp, std::function<void(const QString&)> status,
                               std::function<bool()> cancelled) {
    if (!ftp)
        return;
    m_connection =
        QObject::connect(ftp, &cvFtp::cvFtpObj::AbortCheck, ftp,
                         [ftp, status = std::move(status), cancelled = std::move(cancelled)](bool& abort) {
                             const QString activity = ftp->Activity();
                             if (status && !activity.isEmpty())
                                 status(activity + QStringLiteral("…"));
                             // Runs before cancelled() is asked, so a Cancel click handled here
                             // can stop this very wait.
                             QCoreApplication::processEvents();
                             abort = abort || (cancelled && cancelled());
                         });
}

FtpWaitHandler::~FtpWaitHandler() {
    QObject::disconnect(m_connection);
}

} // namespace TamselPublishing::Transfer
