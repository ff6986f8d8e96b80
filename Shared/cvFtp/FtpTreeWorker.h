#pragma once

#include "FtpEntry.h"

#include <QByteArray>
#include <QSet>
#include <QString>
#include <optional>

namespace cvFtp {

class FtpDirInfoTable;
class FtpEventSink;
class FtpSession;
class FtpTransfer;
class FtpTreeText;

// The operations that walk or build folder trees on the server. Remote folders are absolute
// server paths ending with "/". Each folder is listed in full before anything is done to its
// entries; subfolders are taken afterwards, last met first. Folders whose names begin with "."
// are skipped, except by deleteContents; names that could leave their folder are refused.
class FtpTreeWorker {
public:
    FtpTreeWorker(FtpSession& session, FtpTransfer& transfer, FtpEventSink& events);

    // Creates each folder of a path below the current folder, one part at a time; a folder
    // that exists, or a refusal saying so, counts as success. The path becomes the parts
    // joined by "/" with a trailing "/" and no leading one ("/" when it has no parts).
    qint32 makeFolderPath(QString& path);
    // Uploads the local tree (folder ending with "/") under the remote prefix ("/" or "a/b/").
    qint32 uploadTree(const QString& localFolder, const QString& remotePrefix);
    // Downloads a remote tree; failed files do not stop it but the first failure is reported.
    qint32 downloadTree(const QByteArray& folder, const QString& localFolder);
    // Deletes everything inside the folder, not the folder itself, dot files and folders included.
    qint32 deleteContents(const QByteArray& folder);
    // One level as tree text items.
    qint32 listInto(const QByteArray& folder, FtpTreeText& text);
    // Counts the files of a tree by extension.
    qint32 scan(const QByteArray& folder, FtpDirInfoTable& table);
    // Removes what uploads that broke off left in the folder (not below it): the temporary
    // files of uploads go; an old file that was moved aside goes when its name holds a file
    // again, and is put back under its name when it does not. Other names are never touched.
    // Every leftover is tried; the first failure is reported.
    qint32 removeLeftovers(const QByteArray& folder);

private:
    // Lists a folder of the running operation: NoMoreFiles when it is the first folder with
    // no entries and no folder before it had any.
    qint32 listFolder(const QByteArray& folder, FtpEntryList& entries);
    // One name of a folder in removeLeftovers; names holds the folder's names and is kept up.
    qint32 removeLeftover(const QByteArray& folder, const QByteArray& name, QSet<QByteArray>& names);
    // A folder seen to exist in this session is not looked at again.
    qint32 makeFolder(const QByteArray& folder);
    qint32 makeUnknownFolder(const QByteArray& folder);
    std::optional<QString> localPathFor(const QString& localFolder, const QString& name) const;

    FtpSession& m_session;
    FtpTransfer& m_transfer;
    FtpEventSink& m_events;
    int m_visitedFolders = 0;
};

} // namespace cvFtp
