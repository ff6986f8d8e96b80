/*
 * Walks local folders for the tree operations. entries lists a single folder and the other methods
 * build on it; count and scan call themselves for each subfolder they do not skip. The first
 * folder that cannot be read ends the walk with its outcome, and whatever was counted up to then
 * stays in the caller's totals or table.
 */
#include "FtpLocalTree.h"

#include "FtpDirInfoTable.h"
#include "FtpNameRules.h"
#include "FtpOutcome.h"
#include "FtpTreeText.h"

#include <QDir>
#include <QFileInfo>

namespace cvFtp {

QFileInfoList FtpLocalTree::entries(const QString& folder, bool& readable) {
    const QFileInfo info(folder);
    // Tested beforehand because an unreadable folder would otherwise look like an empty one. On
    // UNIX, reaching a folder's entries also takes execute permission.
    readable = info.isDir() && info.isReadable() && info.isExecutable();
    if (!readable)
        return {};
    const QDir dir(folder);
    QFileInfoList result;
    const QFileInfoList all =
        dir.entryInfoList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    // isDir follows links, so the two tests together pick out links to folders. Links to files
    // stay in and count with the size of their target.
    for (const QFileInfo& entry : all)
        if (!(entry.isDir() && entry.isSymLink()))
            result.append(entry);
    return result;
}

qint32 FtpLocalTree::count(const QString& folder, qint64& files, qint64& bytes) {
    bool readable = false;
    const QFileInfoList list = entries(folder, readable);
    if (!readable)
        return FtpOutcome::LocalFolderUnreadable;
    for (const QFileInfo& entry : list) {
        if (!entry.isDir()) {
            // The totals are added to and not reset here, so the outermost caller sets their
            // starting values.
            ++files;
            bytes += entry.size();
        } else if (!FtpNameRules::isSkippedFolder(entry.fileName())) {
            if (const qint32 outcome = count(entry.filePath(), files, bytes))
                return outcome;
        }
    }
    return FtpOutcome::Ok;
}

qint32 FtpLocalTree::listInto(const QString& folder, FtpTreeText& text) {
    bool readable = false;
    const QFileInfoList list = entries(folder, readable);
    if (!readable)
        return FtpOutcome::LocalFolderUnreadable;
    for (const QFileInfo& entry : list) {
        if (!entry.isDir())
            text.addFile(entry.fileName());
        else if (!FtpNameRules::isSkippedFolder(entry.fileName()))
            text.addFolder(entry.fileName());
    }
    return FtpOutcome::Ok;
}

qint32 FtpLocalTree::scan(const QString& folder, FtpDirInfoTable& table) {
    bool readable = false;
    const QFileInfoList list = entries(folder, readable);
    if (!readable)
        return FtpOutcome::LocalFolderUnreadable;
    for (const QFileInfo& entry : list) {
        if (!entry.isDir()) {
            table.addFile(entry.fileName(), entry.size());
        } else if (!FtpNameRules::isSkippedFolder(entry.fileName())) {
            if (const qint32 outcome = scan(entry.filePath(), table))
                return outcome;
        }
    }
    return FtpOutcome::Ok;
}

} // namespace cvFtp
