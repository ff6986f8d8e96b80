#pragma once

#include <QFileInfoList>
#include <QString>

namespace cvFtp {

class FtpDirInfoTable;
class FtpTreeText;

// The local side of the tree operations. A folder's entries are its files (names beginning
// with "." included) and its folders, in name order; links to folders and special files
// (pipes, sockets, devices) are left out, so a tree walk always ends.
class FtpLocalTree {
public:
    // False in readable when the folder cannot be listed.
    static QFileInfoList entries(const QString& folder, bool& readable);
    // Counts the files and bytes of a tree; folders whose names begin with "." are skipped.
    static qint32 count(const QString& folder, qint64& files, qint64& bytes);
    // One level as tree text items.
    static qint32 listInto(const QString& folder, FtpTreeText& text);
    // Counts the files of a tree by extension.
    static qint32 scan(const QString& folder, FtpDirInfoTable& table);
};

} // namespace cvFtp
