#pragma once

#include "FtpEntry.h"

#include <QByteArrayView>
#include <optional>

namespace cvFtp {

// Reads folder listings: the machine listing (MLSD) and the two human listings servers send
// for LIST (UNIX "ls -l" lines and DOS/IIS lines). Lines that are no entry ("total 12", the
// folder itself, its parent, unreadable lines) are left out.
class FtpListParser {
public:
    static FtpEntryList parseMachineListing(const QByteArray& listing);
    static FtpEntryList parseListing(const QByteArray& listing);

    static std::optional<FtpEntry> parseMachineLine(QByteArrayView line);
    static std::optional<FtpEntry> parseUnixLine(QByteArrayView line);
    static std::optional<FtpEntry> parseDosLine(QByteArrayView line);
};

} // namespace cvFtp
