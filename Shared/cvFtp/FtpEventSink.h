#pragma once

#include <QString>
#include <QtGlobal>

namespace cvFtp {

// Where the transfers report their per-file events and learn that they must stop.
class FtpEventSink {
public:
    virtual ~FtpEventSink() = default;
    virtual void fileName(const QString& file, qint64 size) = 0;
    virtual void progress(qint64 bytesMoved) = 0;
    virtual void fileComplete() = 0;
    // True once the running operation was asked to stop (Abort, Close or a failing event handler).
    virtual bool stopRequested() const = 0;
    // The outcome of an operation that stopped on request.
    virtual qint32 stopOutcome() const = 0;
};

} // namespace cvFtp
