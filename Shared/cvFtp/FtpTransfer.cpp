#include "FtpTransfer.h"

#include "FtpEventSink.h"
#include "FtpOutcome.h"
#include "FtpSession.h"
#include "FtpTemporaryName.h"
#include "FtpTransferHandler.h"
#include "Platform/SaveFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace cvFtp {

namespace {

// Fires FileName once, when the server has opened the transfer.
class ChunkHandler : public FtpTransferHandler {
public:
    ChunkHandler(FtpEventSink& events, const QString& shownName, qint64 size)
        : m_events(events), m_shownName(shownName), m_size(size) {}

    void started(qint64 announcedSize) override {
        if (m_started)
            return;
        m_started = true;
        m_events.fileName(m_shownName, m_size >= 0 ? m_size : std::max<qint64>(announcedSize, 0));
    }
    qint64 produce(char*, qint64) override { return -1; }
    bool consume(const char*, qint64) override { return false; }

protected:
    void moved(qint64 bytes) {
        m_moved += bytes;
        m_events.progress(m_moved);
    }
    FtpEventSink& m_events;

private:
    QString m_shownName;
    qint64 m_size;
    qint64 m_moved = 0;
    bool m_started = false;
};

class UploadHandler : public ChunkHandler {
public:
    UploadHandler(QFile& file, FtpEventSink& events, qint64 size)
        : ChunkHandler(events, file.fileName(), size), m_file(file) {}

    // Fills libcurl's buffer in one read; each chunk of it counts as moved.
    qint64 produce(char* buffer, qint64 capacity) override {
        qint64 filled = 0;
        while (filled < capacity) {
            const qint64 read = m_file.read(buffer + filled, capacity - filled);
            if (read < 0) {
                m_readFailed = true;
                return -1;
            }
            if (read == 0)
                break;
            filled += read;
        }
        for (qint64 done = 0; done < filled; done += FtpTransfer::ChunkBytes) {
            moved(std::min(filled - done, FtpTransfer::ChunkBytes));
            if (m_events.stopRequested())
                return -1;
        }
        return filled;
    }

    bool readFailed() const { return m_readFailed; }

private:
    QFile& m_file;
    bool m_readFailed = false;
};

class DownloadHandler : public ChunkHandler {
public:
    DownloadHandler(Platform::SaveFile& file, FtpEventSink& events, const QString& shownName, qint64 size)
        : ChunkHandler(events, shownName, size), m_file(file) {}

    // Writes what arrived in one go, then counts it as moved chunk by chunk.
    bool consume(const char* data, qint64 size) override {
        if (m_file.write(data, size) != size) {
            m_writeFailed = true;
            return false;
        }
        for (qint64 done = 0; done < size; done += FtpTransfer::ChunkBytes) {
            moved(std::min(size - done, FtpTransfer::ChunkBytes));
            if (m_events.stopRequested())
                return false;
        }
        return true;
    }

    bool writeFailed() const { return m_writeFailed; }

private:
    Platform::SaveFile& m_file;
    bool m_writeFailed = false;
};

// A refusal that says the file named is not there ("550 No such file or directory.").
bool refusalSaysFileMissing(const QString& reply) {
    for (const char* words : {"no such", "not found", "not exist", "n't exist"})
        if (reply.contains(QLatin1String(words), Qt::CaseInsensitive))
            return true;
    return false;
}

// A refusal of a rename's target that says a file of that name is there already: the server
// will not rename over a file ("553 File exists.", "550 Cannot create a file when that file
// already exists.").
bool refusalSaysNameExists(const QString& reply) {
    return reply.contains(QLatin1String("exist"), Qt::CaseInsensitive) && !refusalSaysFileMissing(reply);
}

QByteArray folderOfRemoteFile(const QByteArray& remoteFile) {
    const qsizetype slash = remoteFile.lastIndexOf('/');
    return slash < 0 ? QByteArray() : remoteFile.left(slash + 1);
}

} // namespace

FtpTransfer::FtpTransfer(FtpSession& session, FtpEventSink& events) : m_session(session), m_events(events) {}

qint32 FtpTransfer::upload(const QString& localPath, const QByteArray& remoteFile, qint64 size) {
    QFile file(localPath);
    // Read straight into libcurl's buffer, with no buffer of the file's own between.
    if (QFileInfo(localPath).isDir() || !file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return localReadError(localPath);
    const QByteArray temporary = FtpTemporaryName::forUpload(remoteFile);
    UploadHandler handler(file, m_events, size);
    const FtpSession::Result result = m_session.upload(temporary, size, handler);
    qint32 outcome = FtpOutcome::Ok;
    if (m_events.stopRequested())
        outcome = m_events.stopOutcome();
    else if (handler.readFailed())
        outcome = FtpOutcome::ReadFault;
    else if (!result.ok())
        outcome = result.outcome(FtpStep::Upload);
    else
        outcome = replace(temporary, remoteFile);
    if (outcome != FtpOutcome::Ok) {
        // Whatever arrived goes, also when the server made the file before the failure showed.
        m_session.cleanUp({"DELE " + temporary});
        return outcome;
    }
    handler.started(size);
    return completed();
}

qint32 FtpTransfer::replace(const QByteArray& temporary, const QByteArray& remoteFile) {
    // The temporary file lies in the folder the upload went to: the rename runs there, so that
    // the files of one folder cost one change of folder in all.
    const FtpSession::Result renamed = m_session.commandsTogetherIn(
        folderOfRemoteFile(remoteFile), {"RNFR " + temporary, "RNTO " + remoteFile});
    if (renamed.ok())
        return FtpOutcome::Ok;
    if (m_events.stopRequested())
        return m_events.stopOutcome();
    if (!m_session.lastRequestReplied(350))
        return sourceRefused(renamed);
    // Only a refused target that the server says is there already is a server that will not
    // rename over a file; any other refusal leaves everything as it is.
    if (renamed.reply < 400 || !refusalSaysNameExists(m_session.failedReplyText()))
        return renamed.outcome(FtpStep::Rename);
    return replaceAside(temporary, remoteFile);
}

qint32 FtpTransfer::replaceAside(const QByteArray& temporary, const QByteArray& remoteFile) {
    const QByteArray folder = folderOfRemoteFile(remoteFile);
    const QByteArray aside = FtpTemporaryName::forOldFile(remoteFile);
    const QList<QByteArray> putBack{"RNFR " + aside, "RNTO " + remoteFile};
    const FtpSession::Result movedAside =
        m_session.commandsTogetherIn(folder, {"RNFR " + remoteFile, "RNTO " + aside});
    if (!movedAside.ok()) {
        // Refused, the old file stayed; stopped or cut off, the server may have moved it.
        if (movedAside.reply < 400)
            m_session.cleanUp(putBack);
        return m_events.stopRequested() ? m_events.stopOutcome() : movedAside.outcome(FtpStep::Rename);
    }
    const FtpSession::Result movedIn =
        m_session.commandsTogetherIn(folder, {"RNFR " + temporary, "RNTO " + remoteFile});
    if (!movedIn.ok()) {
        m_session.cleanUp(putBack);
        return m_events.stopRequested() ? m_events.stopOutcome() : movedIn.outcome(FtpStep::Rename);
    }
    // The new file holds its name: the old one may go. Should that fail, the next publish to
    // the folder removes it.
    m_session.cleanUp({"DELE " + aside});
    return FtpOutcome::Ok;
}

qint32 FtpTransfer::sourceRefused(const FtpSession::Result& renamed) const {
    // A server that refuses to take the just stored file as a rename's source, for another
    // reason than that it is not there, renames nothing: the file cannot take its name without
    // being written over the live one, which it is not.
    const bool refused = renamed.reply >= 500 && renamed.reply <= 599;
    if (refused && !refusalSaysFileMissing(m_session.failedReplyText()))
        return FtpOutcome::RenameRefused;
    return renamed.outcome(FtpStep::Rename);
}

qint32 FtpTransfer::download(const QByteArray& remoteFile, const QString& shownName, const QString& localPath,
                             qint64 size) {
    Platform::SaveFile file(localPath);
    if (QFileInfo(localPath).isDir() || !file.open(QIODevice::WriteOnly))
        return localWriteError(localPath);
    DownloadHandler handler(file, m_events, shownName, size);
    const FtpSession::Result result = m_session.download(remoteFile, handler);
    if (m_events.stopRequested())
        return m_events.stopOutcome();
    if (handler.writeFailed())
        return FtpOutcome::WriteFault;
    if (!result.ok())
        return result.outcome(FtpStep::Download);
    handler.started(size);
    if (!file.commit())
        return FtpOutcome::WriteFault;
    return completed();
}

qint32 FtpTransfer::completed() {
    m_events.fileComplete();
    // A stop asked for by the FileComplete handler stops the operation like any other.
    return m_events.stopRequested() ? m_events.stopOutcome() : FtpOutcome::Ok;
}

qint32 FtpTransfer::localReadError(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists())
        return QFileInfo(info.path()).isDir() ? FtpOutcome::FileNotFound : FtpOutcome::PathNotFound;
    return FtpOutcome::AccessDenied;
}

qint32 FtpTransfer::localWriteError(const QString& path) {
    const QFileInfo info(path);
    if (!QFileInfo(info.path()).isDir())
        return FtpOutcome::PathNotFound;
    return FtpOutcome::AccessDenied;
}

} // namespace cvFtp
