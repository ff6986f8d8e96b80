/*
 * Fetches a newer version of a provider's profile and swaps it in for the current one.
 * UpdateWHPProfile finds the profile and derives host and remote file from its update address;
 * download() then logs on, fetches into a temporary file, checks it and lets install() exchange
 * the files. The steps report through an Outcome, whose message is empty after a cancel, and only
 * the outer function shows messages. The file in use is not touched until the download has loaded
 * as a profile with the right GUID.
 */
#include "ProfileUpdate.h"

#include "CrLf.h"
#include "FtpFailure.h"
#include "FunctionLibrary/UrlFunctions.h"
#include "OpenFtpSession.h"
#include "Platform/Ui/ModalDialogs.h"
#include "core/ProfileFolders.h"
#include "cvFtp/cvFtpObj.h"
#include "cvWHP/WHP.h"
#include "project/ErrorTrap.h"
#include "project/ProgramObjects.h"
#include "project/ProviderProfile.h"
#include "project/StatusBarHost.h"

#include <QFile>
#include <QFileInfo>
#include <optional>

namespace TamselPublishing::Transfer {

using TamselProject::LoadWHPProfile;
using TamselProject::statusBarHost;
using TamselProject::TheWHP;
namespace ProfileFolders = TamselCore::ProfileFolders;
namespace Ui = Platform::Ui;

namespace {

const QString kTitle = QStringLiteral("Web Hosting Provider");

struct Message {
    QString text;
    int icon = Ui::vbCritical;
    QString title = kTitle;
};

Message noAddressMessage() {
    return {QStringLiteral("The WHP Profile has changed but Tamsel was unable to obtain the") + kCrLf +
                QStringLiteral("latest version. Please contact your Web Hosting Provider Support person."),
            Ui::vbCritical, QString()};
}

Message notUpdatedMessage(const QString& name) {
    return {QStringLiteral("The following Web Hosting Provider profile could not be updated:") + kCrLf +
            kCrLf + QLatin1Char('\t') + QLatin1Char('\'') + name + QLatin1Char('\'') + kCrLf + kCrLf +
            QStringLiteral("Please check your Internet connection and try again.")};
}

// Which failure it was follows the first sentence.
Message connectionMessage(const QString& name, const FtpFailure& failure) {
    // The advice is empty when the failure carries an explanation, as with a missing FTP object,
    // so the general hint stands in for it.
    const QString advice = failure.advice().isEmpty()
                               ? QStringLiteral("Please check your Internet connection and try again.")
                               : failure.advice();
    return {QStringLiteral("The ") + name +
            QStringLiteral(" web hosting profile is out of date. Unfortunately, You could not ") + kCrLf +
            QStringLiteral("be logged on to the software update server.") + kCrLf + kCrLf + failure.reason() +
            kCrLf + kCrLf + advice};
}

Message updatedMessage(const QString& name) {
    return {QStringLiteral("The Web Hosting Provider's profile for ") + name +
                QStringLiteral(" has been successfully updated."),
            Ui::vbInformation};
}

void setStatus(const QString& text) {
    statusBarHost().SetStatusText(text, 0);
}

// The update address's FTP host ("name" or "name:port" when the address names a port) and
// the remote file; nothing when the address cannot be split.
struct UpdateSource {
    QString host;
    QString remoteFile;
};

std::optional<UpdateSource> updateSource(const QString& address, const QString& guid) {
    QString text = address.trimmed();
    if (text.startsWith(QLatin1String("ftp://"), Qt::CaseInsensitive))
        text = text.mid(6);
    FunctionLibrary::URLComponents parts;
    if (FunctionLibrary::CrackURL(text, parts) != 0 || parts.hostName.isEmpty())
        return std::nullopt;
    UpdateSource source;
    source.host = parts.hostName;
    // Port 80 is taken to mean that the address named none. Any other is appended, so host
    // "ftp.example.com" with port 2121 becomes "ftp.example.com:2121".
    if (parts.port != 80)
        source.host += QLatin1Char(':') + QString::number(parts.port);
    QString folder = parts.urlPath;
    folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Trailing slashes go so that exactly one parts folder and file: "\whp\" ends as
    // "/whp/<GUID>.cwh". A path of "/" shrinks to nothing and leaves the bare file name, which the
    // server looks up in the login folder.
    while (folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    const QString file = guid + QStringLiteral(".cwh");
    source.remoteFile = folder.isEmpty() ? file : folder + QLatin1Char('/') + file;
    return source;
}

// Whether the file loads as a profile of that GUID.
bool isProfileOf(const QString& path, const QString& guid) {
    // Loads into an object of its own, so a bad download cannot disturb the profile the program
    // has loaded.
    cvWHP::WHP check;
    check.setSaveLogo(false);
    return check.Load(path) == 0 && check.Guid() == guid;
}

// Puts the checked download in place of the profile in the user's folder; the profile read
// until now (the user's or the shipped one) becomes the backup.
bool install(const QString& download, const QString& guid) {
    const auto target = ProfileFolders::UserProfileFile(guid + QStringLiteral(".cwh"));
    const auto backup = ProfileFolders::UserProfileFile(guid + QStringLiteral(".bak"));
    const auto current = ProfileFolders::FindProfileFile(guid + QStringLiteral(".cwh"));
    if (!target || !backup)
        return false;
    // QFile::copy and QFile::rename do not overwrite, so the old backup has to go before the copy,
    // and the old target before the rename.
    QFile::remove(*backup);
    // Without a current profile there is nothing to back up and the installation goes on. If the
    // copy fails, it stops here with the target still untouched.
    if (current && !QFile::copy(*current, *backup))
        return false;
    QFile::remove(*target);
    if (QFile::rename(download, *target))
        return true;
    // The old profile comes back from its backup when it was the user's.
    if (current && *current == *target)
        QFile::copy(*backup, *target);
    return false;
}

struct Outcome {
    bool updated = false;
    std::optional<Message> message;
};

Outcome download(const cvWHP::WHP& profile, const UpdateSource& source, cvFtp::cvFtpObj* ftp) {
    const QString guid = profile.Guid();
    const QString name = profile.Name();
    // Lies in the user's profile folder like the target, so install() can simply rename it.
    const auto temporary = ProfileFolders::UserProfileFile(guid + QStringLiteral(".tmp"));
    if (!temporary)
        return {false, notUpdatedMessage(name)};
    if (!ftp) {
        FtpFailure missing;
        missing.explanation = QStringLiteral("The program's FTP component is not available.");
        return {false, connectionMessage(name, missing)};
    }
    ApplyFtpSettings(*ftp);
    // Starts as a failure, so only a 0 set by Open counts as a session.
    qint32 result = -1;
    ftp->Open(source.host, profile.UpdateFTPUserName(), profile.UpdateFTPPassword(), result);
    if (result != 0) {
        const FtpFailure failure = FtpFailure::of(*ftp, result, source.host, false);
        // A cancel is the user's own doing and gets no message.
        return {false, failure.cancelled ? std::nullopt : std::optional(connectionMessage(name, failure))};
    }
    ftp->GetFtpFileToFile(source.remoteFile, *temporary, result);
    // Taken before Close, which is further work for the same object and could replace the facts
    // about the transfer.
    const FtpFailure failure = FtpFailure::of(*ftp, result, source.host, true);
    // Close has a result of its own, so that it cannot hide how the transfer ended.
    qint32 closed = 0;
    ftp->Close(closed);
    if (result != 0) {
        // A transfer that broke off may have left part of the file behind.
        QFile::remove(*temporary);
        return {false, failure.cancelled ? std::nullopt : std::optional(connectionMessage(name, failure))};
    }
    Outcome outcome;
    // The order matters: install() is reached only by a file that is not empty and loads with the
    // expected GUID.
    if (QFileInfo(*temporary).size() > 0 && isProfileOf(*temporary, guid) && install(*temporary, guid))
        outcome = {true, updatedMessage(name)};
    else
        outcome = {false, notUpdatedMessage(name)};
    // After a successful installation the file has been renamed away; this clears up a download
    // that was rejected or could not be installed.
    QFile::remove(*temporary);
    return outcome;
}

void show(const Message& message) {
    Ui::msgBox(message.text, Ui::vbOKOnly | message.icon, message.title);
}

} // namespace

bool UpdateWHPProfile(const QString& szGuid, bool showMessages, cvFtp::cvFtpObj* ftp) {
    bool updated = false;
    const qint32 failed = TamselProject::trapErrors(QStringLiteral("AppMain.UpdateWHPProfile"), [&] {
        const bool isLoaded = szGuid == TheWHP().Guid();
        // Another provider's profile is read on its own; the loaded one stays as it is.
        cvWHP::WHP other;
        other.setSaveLogo(false);
        const auto file = ProfileFolders::FindProfileFile(szGuid + QStringLiteral(".cwh"));
        // A profile read from disk must also carry the GUID asked for, as the file name alone does
        // not prove whose it is.
        const bool loaded = isLoaded || (file && other.Load(*file) == 0 && other.Guid() == szGuid);
        // A reference, so the loaded profile is not copied. It is reloaded only at the end, when
        // nothing here uses it any more.
        const cvWHP::WHP& profile = isLoaded ? TheWHP() : other;
        const auto source = loaded ? updateSource(profile.UpdateFTPURL(), szGuid) : std::nullopt;
        // The empty GUID needs its own test, because it would match a loaded profile whose GUID is
        // empty too.
        if (!source || szGuid.isEmpty()) {
            if (showMessages)
                show(noAddressMessage());
            return;
        }
        setStatus(QStringLiteral("Updating Web Hosting Provider profile..."));
        const Outcome outcome = download(profile, *source, ftp);
        if (showMessages && outcome.message)
            show(*outcome.message);
        updated = outcome.updated;
        if (updated && isLoaded)
            LoadWHPProfile(szGuid);
    });
    // Stands outside the trapped block, whose early return leaves only the lambda, so the status
    // bar is reset on that path as well.
    setStatus(QStringLiteral("For Help, press F1"));
    return failed == 0 && updated;
}

} // namespace TamselPublishing::Transfer
