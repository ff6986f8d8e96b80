#pragma once

#include <QByteArray>
#include <QList>
#include <QtGlobal>

namespace cvFtp {

// One entry of a server folder listing. The name keeps the bytes the server sent, so that
// requests about the entry name it exactly as the server does.
struct FtpEntry {
    QByteArray rawName;
    bool isFolder = false;
    qint64 size = 0;

    bool operator==(const FtpEntry&) const = default;
};

using FtpEntryList = QList<FtpEntry>;

} // namespace cvFtp
