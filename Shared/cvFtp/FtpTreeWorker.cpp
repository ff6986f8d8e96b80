#include "FtpTreeWorker.h"

#include "FtpDirInfoTable.h"
#include "FtpEventSink.h"
#include "FtpLocalTree.h"
#include "FtpNameRules.h"
#include "FtpOutcome.h"
#include "FtpSession.h"
#include "FtpTemporaryName.h"
#include "FtpTransfer.h"
#include "FtpTreeText.h"
#include "Platform/PathConfinement.h"

#include <QDir>
#include <QRegularExpression>
#include <QSet>
#include <utility>

namespace cvFtp {

namespace {

void keepFirst(qint32& first, qint32 outcome) {
    if (first == FtpOutcome::Ok)
        first = outcome;
}

QString treePathWithoutLeadingSlashes(QString path) {
    while (path.startsWith(QLatin1Char('/')))
        path.remove(0, 1);
    return path;
}

} // namespace

FtpTreeWorker::FtpTreeWorker(FtpSession& session, FtpTransfer& transfer, FtpEventSink& events)
    : m_session(session), m_transfer(transfer), m_events(events) {}

qint32 FtpTreeWorker::makeFolderPath(QString& path) {
    static const QRegularExpression separators(QStringLiteral("[/\\\\]"));
    const QStringList parts = path.split(separators, Qt::SkipEmptyParts);
    if (parts.isEmpty()) {
        path = QStringLiteral("/");
        return FtpOutcome::Ok;
    }
    QString built;
    for (const QString& part : parts) {
        built += part;
        const std::optional<QByteArray> folder = m_session.absolute(built);
        if (!folder)
            return FtpOutcome::InvalidName;
        if (const qint32 outcome = makeFolder(*folder))
            return outcome;
        built += QLatin1Char('/');
    }
    path = built;
    return FtpOutcome::Ok;
}

qint32 FtpTreeWorker::makeFolder(const QByteArray& folder) {
    if (m_session.knowsFolder(folder))
        return FtpOutcome::Ok;
    const qint32 outcome = makeUnknownFolder(folder);
    if (outcome == FtpOutcome::Ok)
        m_session.noteFolder(folder);
    return outcome;
}

qint32 FtpTreeWorker::makeUnknownFolder(const QByteArray& folder) {
    const FtpSession::Result entered = m_session.enterFolder(folder);
    if (entered.ok())
        return FtpOutcome::Ok;
    if (m_events.stopRequested())
        return m_events.stopOutcome();
    // Only a refused change of folder means the folder may be missing.
    if (entered.code != CURLE_REMOTE_ACCESS_DENIED)
        return entered.outcome(FtpStep::Folder);
    const FtpSession::Result made = m_session.command({"MKD " + folder});
    if (made.ok()) {
        m_session.noteMadeFolder(folder);
        return FtpOutcome::Ok;
    }
    if (m_events.stopRequested())
        return m_events.stopOutcome();
    if (made.reply >= 400 && m_session.lastReplyText().contains(QLatin1String("exists"), Qt::CaseInsensitive))
        return FtpOutcome::Ok;
    return made.outcome(FtpStep::MakeFolder);
}

qint32 FtpTreeWorker::uploadTree(const QString& localFolder, const QString& remotePrefix) {
    bool readable = false;
    const QFileInfoList entries = FtpLocalTree::entries(localFolder, readable);
    if (!readable)
        return FtpOutcome::LocalFolderUnreadable;
    for (const QFileInfo& entry : entries) {
        if (m_events.stopRequested())
            return m_events.stopOutcome();
        const QString name = entry.fileName();
        if (entry.isDir()) {
            if (FtpNameRules::isSkippedFolder(name))
                continue;
            QString subPrefix = remotePrefix + name;
            if (const qint32 outcome = makeFolderPath(subPrefix))
                return outcome;
            if (const qint32 outcome = uploadTree(entry.filePath() + QLatin1Char('/'), subPrefix))
                return outcome;
            continue;
        }
        const std::optional<QByteArray> remote =
            m_session.absolute(treePathWithoutLeadingSlashes(remotePrefix + name));
        if (!remote)
            return FtpOutcome::InvalidName;
        if (const qint32 outcome = m_transfer.upload(entry.filePath(), *remote, entry.size()))
            return outcome;
    }
    return FtpOutcome::Ok;
}

qint32 FtpTreeWorker::downloadTree(const QByteArray& folder, const QString& localFolder) {
    FtpEntryList entries;
    if (const qint32 outcome = listFolder(folder, entries))
        return outcome;
    qint32 firstFailure = FtpOutcome::Ok;
    QList<std::pair<QByteArray, QString>> pending;
    for (const FtpEntry& entry : entries) {
        if (m_events.stopRequested())
            return m_events.stopOutcome();
        const QString name = m_session.decode(entry.rawName);
        if (entry.isFolder && FtpNameRules::isSkippedFolder(name))
            continue;
        const std::optional<QString> local = localPathFor(localFolder, name);
        if (!local) {
            keepFirst(firstFailure, FtpOutcome::InvalidName);
            continue;
        }
        const QByteArray remote = FtpSession::join(folder, entry.rawName);
        if (entry.isFolder) {
            if (!QDir().mkpath(*local))
                return FtpTransfer::localWriteError(*local);
            pending.append({remote + '/', *local});
            continue;
        }
        const qint32 outcome = m_transfer.download(remote, name, *local, entry.size);
        if (m_events.stopRequested())
            return m_events.stopOutcome();
        keepFirst(firstFailure, outcome);
    }
    while (!pending.isEmpty()) {
        const auto [remote, local] = pending.takeLast();
        if (const qint32 outcome = downloadTree(remote, local))
            return outcome;
    }
    return firstFailure;
}

qint32 FtpTreeWorker::deleteContents(const QByteArray& folder) {
    FtpEntryList entries;
    if (const qint32 outcome = listFolder(folder, entries))
        return outcome;
    QList<QByteArray> pending;
    for (const FtpEntry& entry : entries) {
        if (m_events.stopRequested())
            return m_events.stopOutcome();
        const QString name = m_session.decode(entry.rawName);
        if (!FtpNameRules::isSafeEntryName(name))
            return FtpOutcome::InvalidName;
        const QByteArray remote = FtpSession::join(folder, entry.rawName);
        // Folders whose names begin with "." go too, or the folder could never be removed.
        if (entry.isFolder) {
            pending.append(remote);
            continue;
        }
        const FtpSession::Result deleted = m_session.command({"DELE " + remote});
        if (!deleted.ok())
            return deleted.outcome(FtpStep::DeleteFile);
    }
    while (!pending.isEmpty()) {
        const QByteArray subfolder = pending.takeLast();
        if (const qint32 outcome = deleteContents(subfolder + '/'))
            return outcome;
        const FtpSession::Result removed = m_session.command({"RMD " + subfolder});
        if (!removed.ok())
            return removed.outcome(FtpStep::RemoveFolder);
    }
    return FtpOutcome::Ok;
}

qint32 FtpTreeWorker::listInto(const QByteArray& folder, FtpTreeText& text) {
    FtpEntryList entries;
    if (const qint32 outcome = listFolder(folder, entries))
        return outcome;
    if (entries.isEmpty())
        return FtpOutcome::NoMoreFiles;
    for (const FtpEntry& entry : entries) {
        if (m_events.stopRequested())
            return FtpOutcome::Failure;
        const QString name = m_session.decode(entry.rawName);
        if (!entry.isFolder)
            text.addFile(name);
        else if (!FtpNameRules::isSkippedFolder(name))
            text.addFolder(name);
    }
    return FtpOutcome::Ok;
}

qint32 FtpTreeWorker::scan(const QByteArray& folder, FtpDirInfoTable& table) {
    FtpEntryList entries;
    if (const qint32 outcome = listFolder(folder, entries))
        return outcome;
    QList<QByteArray> pending;
    qint32 firstFailure = FtpOutcome::Ok;
    for (const FtpEntry& entry : entries) {
        const QString name = m_session.decode(entry.rawName);
        if (!entry.isFolder)
            table.addFile(name, entry.size);
        else if (!FtpNameRules::isSafeEntryName(name))
            keepFirst(firstFailure, FtpOutcome::InvalidName);
        else if (!FtpNameRules::isSkippedFolder(name))
            pending.append(FtpSession::join(folder, entry.rawName) + '/');
    }
    while (!pending.isEmpty()) {
        if (m_events.stopRequested())
            return m_events.stopOutcome();
        keepFirst(firstFailure, scan(pending.takeLast(), table));
    }
    return firstFailure;
}

qint32 FtpTreeWorker::removeLeftovers(const QByteArray& folder) {
    // A folder this session made holds nothing of an earlier one.
    if (m_session.madeInSession(folder))
        return FtpOutcome::Ok;
    FtpEntryList entries;
    const FtpSession::Result listed = m_session.list(folder, entries);
    if (m_events.stopRequested())
        return m_events.stopOutcome();
    if (!listed.ok())
        return listed.outcome(FtpStep::Listing);
    QSet<QByteArray> names;
    for (const FtpEntry& entry : entries)
        names.insert(entry.rawName);
    qint32 firstFailure = FtpOutcome::Ok;
    for (const FtpEntry& entry : entries) {
        if (entry.isFolder)
            continue;
        const qint32 outcome = removeLeftover(folder, entry.rawName, names);
        if (m_events.stopRequested())
            return m_events.stopOutcome();
        keepFirst(firstFailure, outcome);
    }
    // The folder is there: files that go to it need not look again.
    m_session.noteFolder(folder.size() > 1 && folder.endsWith('/') ? folder.chopped(1) : folder);
    return firstFailure;
}

qint32 FtpTreeWorker::removeLeftover(const QByteArray& folder, const QByteArray& name,
                                     QSet<QByteArray>& names) {
    const QByteArray path = FtpSession::join(folder, name);
    if (FtpTemporaryName::isUpload(name))
        return m_session.command({"DELE " + path}).outcome(FtpStep::DeleteFile);
    const std::optional<QByteArray> original = FtpTemporaryName::oldFileOf(name);
    if (!original || !FtpNameRules::isSafeEntryName(m_session.decode(*original)))
        return FtpOutcome::Ok;
    // An old file moved aside goes once its name holds a file again; else it is put back.
    if (names.contains(*original))
        return m_session.command({"DELE " + path}).outcome(FtpStep::DeleteFile);
    const FtpSession::Result putBack =
        m_session.command({"RNFR " + path, "RNTO " + FtpSession::join(folder, *original)});
    if (putBack.ok())
        names.insert(*original);
    return putBack.outcome(FtpStep::Rename);
}

qint32 FtpTreeWorker::listFolder(const QByteArray& folder, FtpEntryList& entries) {
    const FtpSession::Result listed = m_session.list(folder, entries);
    if (m_events.stopRequested())
        return m_events.stopOutcome();
    if (!listed.ok())
        return listed.outcome(FtpStep::Listing);
    if (entries.isEmpty())
        return m_visitedFolders == 0 ? FtpOutcome::NoMoreFiles : FtpOutcome::Ok;
    ++m_visitedFolders;
    return FtpOutcome::Ok;
}

std::optional<QString> FtpTreeWorker::localPathFor(const QString& localFolder, const QString& name) const {
    if (!FtpNameRules::isSafeEntryName(name))
        return std::nullopt;
    return Platform::confinedJoin(localFolder, name);
}

} // namespace cvFtp
