#pragma once

#include <QString>
#include <QStringList>

namespace cvFtp {
class cvFtpObj;
}

namespace TamselPublishing::Transfer {

// What an FTP operation that did not succeed came to, for the message that tells the user.
struct FtpFailure {
    qint32 code = 0;             // the FTP object's outcome; 0 when nothing failed
    bool cancelled = false;      // the user's own Cancel stopped it
    bool loggedOn = false;       // the log-on had worked before the failure
    bool connectionLost = false; // the connection broke or could not be made again
    qint32 replyCode = 0;        // the server's refusal (400 or more), 0 without one
    QString replyText;           // its text
    QString server;              // the server as the user knows it ("ftp.example.com:2121")
    QString file;                // the file it failed on; "" when it failed before or between files
    QStringList notUpdated;      // the files that did not reach the server, in order
    QString explanation;         // the reason, for a failure before any FTP work ("" otherwise)

    bool failed() const { return code != 0 || cancelled || !explanation.isEmpty(); }

    // The facts the FTP object holds after a member ended with code.
    static FtpFailure of(const cvFtp::cvFtpObj& ftp, qint32 code, const QString& server, bool loggedOn);

    // Which failure it was, as one sentence naming the server and the file: "The FTP server
    // 'ftp.example.com' did not accept the user name or the password.", "... has no room left
    // (its disk is full), so 'logo.gif' could not be stored.", "You cancelled the transfer.".
    QString reason() const;
    // What the user can do about it: "Please check your Internet connection and try again."
    // for a failure of the connection, other advice for the server's refusals.
    QString advice() const;
    // "These files were not updated: ..." or "" when there is none.
    QString notUpdatedText() const;
    // Whether it was the network or the server's presence that failed, not the server's answer.
    bool isConnectionFailure() const;
};

} // namespace TamselPublishing::Transfer
