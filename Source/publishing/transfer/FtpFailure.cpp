/*
 * Turns what is known about a failed FTP operation into the sentences shown to the user. of()
 * copies the facts the FTP object holds into a plain record and leaves file, notUpdated and
 * explanation empty for the caller to fill. reason() and advice() then choose their texts from
 * that record through shared predicates, the first match winning, so a new kind of failure needs a
 * branch in both. A reply code other than 0 means that the server itself answered, and this
 * decides between blaming the server, the connection or this computer.
 */
#include "FtpFailure.h"

#include "FunctionLibrary/TextFunctions.h"
#include "cvFtp/FtpOutcome.h"
#include "cvFtp/cvFtpObj.h"

namespace TamselPublishing::Transfer {

namespace FtpOutcome = cvFtp::FtpOutcome;
using FunctionLibrary::QuoteText;

namespace {

// Counted before the ellipsis is added, so a reply that was cut comes out 301 characters long.
constexpr qsizetype MaxReplyShown = 300;

// A server's reply on one line, its control characters made blanks, cut to a readable length.
QString shownReply(const QString& reply) {
    QString text;
    // Control characters become blanks instead of vanishing, so that words parted only by a line
    // break stay apart.
    for (const QChar c : reply)
        text += c.category() == QChar::Other_Control ? QLatin1Char(' ') : c;
    // Folds the blanks before the length is tested: "No\r\nspace" has become "No", two blanks,
    // "space" and is now "No space".
    text = text.simplified();
    if (text.size() > MaxReplyShown)
        text = text.left(MaxReplyShown) + QStringLiteral("…");
    return text;
}

// A server that cannot write what it receives ends an upload with 451 ("Failure writing to local
// file."), which the FTP object reports as a full disk; a 451 to anything else is some other
// local error of the server.
bool isSpaceRefusal(const FtpFailure& f) {
    // Either sign is enough: a 452 or 552, FTP's replies for missing storage, counts whatever
    // outcome the object reported.
    return f.code == FtpOutcome::DiskFull || f.replyCode == 452 || f.replyCode == 552;
}

// Goes by the server's wording, in any case of letters, and only chooses between the two texts for
// missing space.
bool isQuota(const FtpFailure& f) {
    return f.replyText.contains(QLatin1String("quota"), Qt::CaseInsensitive);
}

// 530 is FTP's "not logged in". It counts even when loggedOn is set, so a refusal later in the
// session gets the same text.
bool isLogOnRefusal(const FtpFailure& f) {
    return f.code == FtpOutcome::LoginRefused || f.replyCode == 530;
}

// A failure of this computer's file, not of the server.
bool isLocalFailure(const FtpFailure& f) {
    // The same outcomes can stand beside a server's reply, and then the refusal is the server's.
    // FileNotFound with reply 550 is therefore not local, while FileNotFound with reply 0 and a
    // file name is. The name is required because the sentence in reason() quotes it.
    return f.replyCode == 0 && !f.file.isEmpty() &&
           (f.code == FtpOutcome::FileNotFound || f.code == FtpOutcome::PathNotFound ||
            f.code == FtpOutcome::AccessDenied || f.code == FtpOutcome::ReadFault ||
            f.code == FtpOutcome::InvalidArgument);
}

} // namespace

// The reply and the lost-connection flag describe the object's last work, so call this before
// using the object again, as the profile download does ahead of Close. Whether the log-on had
// worked is passed in by the caller.
FtpFailure FtpFailure::of(const cvFtp::cvFtpObj& ftp, qint32 code, const QString& server, bool loggedOn) {
    FtpFailure failure;
    failure.code = code;
    failure.cancelled = code == FtpOutcome::Aborted;
    failure.loggedOn = loggedOn;
    failure.replyCode = ftp.LastReplyCode();
    failure.replyText = ftp.LastReplyText();
    failure.connectionLost = ftp.LastConnectionLost();
    failure.server = server;
    return failure;
}

// Any reply rules this out, since a server that answers was reached: TimedOut with reply 0 is a
// connection failure, TimedOut with a reply of 426 is not. A cancelled transfer never counts, even
// if the connection broke as well.
bool FtpFailure::isConnectionFailure() const {
    return !cancelled && replyCode == 0 &&
           (connectionLost || code == FtpOutcome::HostNotFound || code == FtpOutcome::CannotConnect ||
            code == FtpOutcome::TimedOut || code == FtpOutcome::ConnectionDropped ||
            code == FtpOutcome::PassiveRefused);
}

QString FtpFailure::reason() const {
    const QString host = QuoteText(server);
    const QString name = QuoteText(file);
    // Both forms end in a full stop, so a branch that appends this closes its sentence with it.
    // The branch that goes on after a colon chops that last character off.
    const QString whileSending = file.isEmpty()
                                     ? QStringLiteral(".")
                                     : QStringLiteral(" while ") + name + QStringLiteral(" was being sent.");
    if (!explanation.isEmpty())
        return explanation;
    if (cancelled)
        return QStringLiteral("You cancelled the transfer.");
    if (isLogOnRefusal(*this))
        return QStringLiteral("The FTP server ") + host +
               QStringLiteral(" did not accept the user name or the password.");
    // Stands before the tests for space and for any reply, so that a refused rename is explained
    // as such whatever code the server sent with it.
    if (code == FtpOutcome::RenameRefused)
        return QStringLiteral("The FTP server ") + host +
               QStringLiteral(" does not allow files to be renamed (\"") + shownReply(replyText) +
               QStringLiteral("\"), so ") + (file.isEmpty() ? QStringLiteral("the file") : name) +
               QStringLiteral(" was not updated: each file goes up under a temporary name and takes its own "
                              "name only once all of it has arrived, so that no file on the server is ever "
                              "left half written.");
    if (isSpaceRefusal(*this)) {
        const QString what = file.isEmpty() ? QStringLiteral("the file") : name;
        if (isQuota(*this))
            return QStringLiteral("The space of your account on the FTP server ") + host +
                   QStringLiteral(" is used up (the disk quota is exceeded), so ") + what +
                   QStringLiteral(" could not be stored.");
        return QStringLiteral("The FTP server ") + host +
               QStringLiteral(" has no room left (its disk is full), so ") + what +
               QStringLiteral(" could not be stored.");
    }
    if (isLocalFailure(*this))
        return QStringLiteral("The file ") + name + QStringLiteral(" could not be read on this computer.");
    // Needs loggedOn because the text speaks of a connection that existed. One that broke during
    // the log-on is described by its outcome in the switch below.
    if (connectionLost && loggedOn && replyCode == 0)
        return QStringLiteral("The connection to the FTP server ") + host + QStringLiteral(" was lost") +
               whileSending.chopped(1) +
               QStringLiteral(": the server has gone away or broke off the connection.");
    // With a reply from the server the switch gets 0 and ends in default, so the server's own
    // words are quoted below instead of a guess at the network.
    switch (replyCode == 0 ? code : 0) {
    case FtpOutcome::HostNotFound:
        return QStringLiteral("The FTP server ") + host + QStringLiteral(" could not be found.");
    case FtpOutcome::CannotConnect:
        // After the log-on this outcome means that a further connection failed, so the text says
        // the server has gone rather than that it refused.
        return loggedOn
                   ? QStringLiteral("The FTP server ") + host +
                         QStringLiteral(" could no longer be reached: it has gone away") + whileSending
                   : QStringLiteral("The FTP server ") + host + QStringLiteral(" refused the connection.");
    case FtpOutcome::ConnectionDropped:
        return QStringLiteral("The FTP server ") + host + QStringLiteral(" broke off the connection") +
               whileSending;
    case FtpOutcome::TimedOut:
        return QStringLiteral("The FTP server ") + host + QStringLiteral(" did not answer in time") +
               whileSending;
    case FtpOutcome::PassiveRefused:
        return QStringLiteral("The FTP server ") + host +
               QStringLiteral(" did not accept the connection for the data") + whileSending;
    default:
        break;
    }
    if (replyCode != 0)
        return QStringLiteral("The FTP server ") + host + QStringLiteral(" refused ") +
               (file.isEmpty() ? QStringLiteral("the request") : QStringLiteral("to store ") + name) +
               QStringLiteral(": \"") + shownReply(replyText) + QStringLiteral("\".");
    // Last resort for an outcome without a reply or a text of its own. The unsigned cast keeps
    // negative codes to eight digits: 5 gives 0x00000005 and -1 gives 0xffffffff.
    return QStringLiteral("The work with the FTP server ") + host +
           QStringLiteral(" failed (error 0x%1)").arg(quint32(code), 8, 16, QLatin1Char('0')) + whileSending;
}

// Empty after a cancel, where there is nothing to mend, and with an explanation, for which the
// caller must supply its own advice, as the profile update does.
QString FtpFailure::advice() const {
    if (cancelled || !explanation.isEmpty())
        return QString();
    if (isConnectionFailure())
        return QStringLiteral("Please check your Internet connection and try again.");
    if (isLogOnRefusal(*this))
        return QStringLiteral("Please check the user name and the password and try again.");
    if (isSpaceRefusal(*this))
        return QStringLiteral("Please make room on the server, or ask for more space, and try again.");
    if (isLocalFailure(*this))
        return QStringLiteral("Please check that the file is there and can be read, and try again.");
    if (code == FtpOutcome::RenameRefused)
        return QStringLiteral("Please ask the server's provider to allow your account to rename files, "
                              "and try again.");
    return QStringLiteral("Please try again, or ask the server's provider for help if this happens again.");
}

// One name to a line under the heading, so two files give three lines.
QString FtpFailure::notUpdatedText() const {
    if (notUpdated.isEmpty())
        return QString();
    return QStringLiteral("These files were not updated on the server:\n") +
           notUpdated.join(QLatin1Char('\n'));
}

} // namespace TamselPublishing::Transfer
