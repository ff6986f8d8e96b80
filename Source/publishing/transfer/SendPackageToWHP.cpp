/*
 * Sends a finished package to the provider's server in one transfer and then tidies the project.
 * SendPackageToWHP runs upload inside an error trap, takes back the history record when the result
 * is not 0, and then goes on to the attachments, the badge and saving. Within upload the address
 * is split into host and folder, the error log copy is requested, and the files found on disk are
 * strung into one list for FileTransfer.
 */
#include "CreatedWithBadge.h"
#include "FileTransfer.h"
#include "FunctionLibrary/PathFunctions.h"
#include "FunctionLibrary/TextFunctions.h"
#include "PublishingPackage.h"
#include "core/ErrorLogHandOff.h"
#include "cvProj/Project.h"
#include "cvProj/WHPEvents.h"
#include "cvWHP/WHP.h"
#include "project/ErrorTrap.h"
#include "project/ProgramObjects.h"
#include "project/ProjectLifeCycle.h"
#include "project/StatusBarHost.h"

#include <QFileInfo>

using TamselCore::ErrorLogHandOff;
using TamselProject::statusBarHost;
using TamselProject::TheProject;
using TamselProject::TheWHP;

namespace TamselPublishing::Transfer {

namespace {

struct ServerAddress {
    QString host;
    QString folder;
};

// "ftp://host/sites/a": host "host", folder "sites/a"; a host alone sends to "/", a host and
// "/" to the empty folder (the login folder).
ServerAddress splitPublishingUrl(const QString& url) {
    const QString rest = FunctionLibrary::StripURLScheme(url).trimmed();
    const qsizetype slash = rest.indexOf(QLatin1Char('/'));
    if (slash < 0)
        return {rest, QStringLiteral("/")};
    return {rest.left(slash), rest.mid(slash + 1)};
}

bool exists(const QString& path) {
    return !path.isEmpty() && QFileInfo(path).isFile();
}

// The package files in the order they are sent: the project copy, the log, the error log copy
// and the end marker last, so that the end marker only follows a complete package.
QString uploadList(const QString& projectPath, const QString& logPath, const QString& errorLogPath,
                   const QString& endPath) {
    // Files that do not exist are left out. A full package without an error log copy gives
    // "x.ctp|x.log|x.end".
    QString list = exists(projectPath) ? projectPath : QString();
    for (const QString& path : {logPath, errorLogPath, endPath})
        if (exists(path))
            list += QLatin1Char('|') + path;
    return list;
}

qint32 upload(const QString& projectPath, const QString& logPath, const QString& endPath, QWidget* owner,
              FtpFailure& failure) {
    cvWHP::WHP& whp = TheWHP();
    const QString url = whp.PublishingFTPURL();
    statusBarHost().SetStatusText(QStringLiteral("Connecting to ") + whp.Name() + QStringLiteral(" (") + url +
                                      QStringLiteral(")..."),
                                  0);
    const ServerAddress server = splitPublishingUrl(url);
    if (server.host.isEmpty()) {
        // No transfer has run at this point, so the explanation is filled in here instead of
        // coming from LastFailure.
        failure.explanation = QStringLiteral("The profile of ") + FunctionLibrary::QuoteText(whp.Name()) +
                              QStringLiteral(" names no publishing server.");
        return -1;
    }
    statusBarHost().SetStatusText(
        QStringLiteral("Publishing Web site to ") + whp.Name() + QStringLiteral("..."), 0);
    ErrorLogHandOff errorLog;
    // Must come before uploadList, which takes up the copy only if it is already on disk.
    const QString errorLogCopy = errorLog.copyToPackage(FunctionLibrary::GetParentFolderName(projectPath),
                                                        FunctionLibrary::GetBaseName(projectPath));
    const QString list = uploadList(projectPath, logPath, errorLogCopy, endPath);
    FileTransfer transfer;
    const qint32 code =
        transfer.CopyFile(owner, server.host, whp.PublishingFTPUserName(), whp.PublishingFTPPassword(),
                          QStringLiteral("Transferring Web site project files~") + list, server.folder);
    // Tells the hand-off how the transfer ended, which is known only now.
    errorLog.finish(code == 0);
    if (code != 0)
        failure = transfer.LastFailure();
    return code == 0 ? 0 : -1;
}

} // namespace

qint32 SendPackageToWHP(const QString& szProjectPath, const QString& szLogPath, const QString& szEndPath,
                        QWidget* owner, FtpFailure* failure) {
    // Stays -1 unless upload returns, so success has to be reported explicitly.
    qint32 result = -1;
    FtpFailure what;
    const qint32 error = TamselProject::trapErrors(QStringLiteral("AppMain.SendPackageToWHP"), [&] {
        result = upload(szProjectPath, szLogPath, szEndPath, owner, what);
        if (result != 0) {
            // The history record of this run is the project's last.
            const auto events = TheProject().WHPEvents();
            // Indexes start at 1, so the count is also the index of the last record; an empty list
            // is left alone.
            if (events->Count() > 0)
                events->Remove(events->Count());
        }
        RemoveAttachmentsOfMode(EmailAttachmentMode);
        ManageCreatedWithHTMLOnAllPages(1);
        // Saved last, so that the removals above are part of what is saved.
        TamselProject::SaveProject(true, false);
    });
    // Copied after a success as well, which replaces whatever an earlier run left in the caller's
    // object.
    if (failure)
        *failure = what;
    return error != 0 ? error : result;
}

} // namespace TamselPublishing::Transfer
