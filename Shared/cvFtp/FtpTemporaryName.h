#pragma once

#include <QByteArray>
#include <optional>

namespace cvFtp {

// The names of the program's own files on a server, which an upload that breaks off (a server
// or connection that goes away) may leave behind: "~tamsel-" and eight random lower-case
// hexadecimal digits, then ".part" for a file on its way up, or "-", the name of the file it
// stood for and ".old" for an old file moved aside while its replacement takes its name. No
// other name is the program's: a user's file named alike but not exactly so is never touched.
class FtpTemporaryName {
public:
    // The name an upload to remoteFile goes to first, in the file's folder.
    static QByteArray forUpload(const QByteArray& remoteFile);
    // The name the old file at remoteFile is moved aside to, in its folder.
    static QByteArray forOldFile(const QByteArray& remoteFile);
    // Whether a name in a folder is that of an upload's temporary file.
    static bool isUpload(const QByteArray& name);
    // The name of the file that an old file moved aside stood for; none for any other name.
    static std::optional<QByteArray> oldFileOf(const QByteArray& name);
};

} // namespace cvFtp
