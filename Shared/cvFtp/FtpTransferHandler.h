#pragma once

#include <QtGlobal>

namespace cvFtp {

// The two ends of one file transfer, called by the session from inside the transfer.
class FtpTransferHandler {
public:
    virtual ~FtpTransferHandler() = default;
    // The server has opened the transfer; announcedSize is -1 when it said no size.
    virtual void started(qint64 announcedSize) = 0;
    // Upload: copies the next bytes into buffer; 0 at the end of the source, -1 to stop.
    virtual qint64 produce(char* buffer, qint64 capacity) = 0;
    // Download: takes the next bytes; false stops the transfer.
    virtual bool consume(const char* data, qint64 size) = 0;
};

} // namespace cvFtp
