#pragma once

#include <QMetaObject>
#include <QString>
#include <functional>

namespace cvFtp {
class cvFtpObj;
}

namespace TamselPublishing::Transfer {

// While it lives, the waits of an FTP object keep the program's windows painting, report what
// they wait for ("Connecting to ftp.example.com…") and stop as soon as cancelled() says so.
class FtpWaitHandler {
public:
    FtpWaitHandler(cvFtp::cvFtpObj* ftp, std::function<void(const QString&)> status,
                   std::function<bool()> cancelled);
    ~FtpWaitHandler();
    FtpWaitHandler(const FtpWaitHandler&) = delete;
    FtpWaitHandler& operator=(const FtpWaitHandler&) = delete;

private:
    QMetaObject::Connection m_connection;
};

} // namespace TamselPublishing::Transfer
