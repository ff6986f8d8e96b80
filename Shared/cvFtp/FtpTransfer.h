#pragma once

#include "FtpSession.h"

#include <QByteArray>
#include <QString>

namespace cvFtp {

class FtpEventSink;

// One file moved in either direction in 4096-byte chunks, with a Progress event per chunk.
class FtpTransfer {
public:
    static constexpr qint64 ChunkBytes = 4096;

    FtpTransfer(FtpSession& session, FtpEventSink& events);

    // Sends a local file to an absolute remote path; the events show it as localPath. The bytes
    // go to a temporary name in the same folder (FtpTemporaryName), which takes the file's name
    // only once all of them arrived, so the old file stays whole until then. A failed or stopped
    // upload removes the temporary file.
    qint32 upload(const QString& localPath, const QByteArray& remoteFile, qint64 size);
    // Fetches a remote file into localPath through a temporary file beside it, which replaces
    // localPath only when the whole file arrived. size is -1 when not known beforehand.
    qint32 download(const QByteArray& remoteFile, const QString& shownName, const QString& localPath,
                    qint64 size);

    // The outcome for a local file that cannot be read or a folder that cannot be made.
    static qint32 localReadError(const QString& path);
    static qint32 localWriteError(const QString& path);

private:
    // Fires FileComplete for a file that arrived whole.
    qint32 completed();
    // Gives the uploaded temporary file the file's name: a rename over the old file, or, where
    // the server will not rename over a file, the old file moved aside first and removed once
    // the new one holds its name. The old file is never removed before that: on any failure it
    // is put back.
    qint32 replace(const QByteArray& temporary, const QByteArray& remoteFile);
    qint32 replaceAside(const QByteArray& temporary, const QByteArray& remoteFile);
    // The outcome of a rename whose source the server did not take.
    qint32 sourceRefused(const FtpSession::Result& renamed) const;

    FtpSession& m_session;
    FtpEventSink& m_events;
};

} // namespace cvFtp
