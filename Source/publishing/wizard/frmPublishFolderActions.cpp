// The folder step's buttons: New, Rename and Delete on the FTP server, and the domain name check.
#include "frmPublish.h"

#include "FunctionLibrary/TextFunctions.h"
#include "Platform/Ui/ModalDialogs.h"
#include "ServerFolders.h"
#include "cvFtp/cvFtpObj.h"
#include "project/ErrorTrap.h"
#include "publishing/transfer/OpenFtpSession.h"
#include "publishing/transfer/PublishingPackage.h"
#include "publishing/web/CCustRequest.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QTreeWidget>

using FunctionLibrary::QuoteText;
using Platform::Ui::msgBox;
using TamselProject::trapErrors;
using TamselPublishing::ServerFolders::isPlainName;
using TamselPublishing::ServerFolders::joinPath;
using TamselPublishing::ServerFolders::NoMoreFiles;
using TamselPublishing::ServerFolders::SessionCloser;
using TamselPublishing::ServerFolders::visibleName;
using TamselPublishing::ServerFolders::withoutLeadingSlash;
using TamselPublishing::Transfer::GetRelativeFolder;
using TamselPublishing::Transfer::OpenFtpSession;
using TamselPublishing::Transfer::ProgramFtpObject;

namespace TamselPublishing {

bool frmPublish::isRootFolder(const QString& itemPath) const {
    const QString path = withoutLeadingSlash(itemPath);
    for (const QString& root :
         {m_szUserWebRoot, m_szUserRoot, GetRelativeFolder(m_szUserRoot, m_szUserWebRoot, 1)})
        if (withoutLeadingSlash(root) == path)
            return true;
    return false;
}

// A typed name that may go to the server; the refusal names what is wrong with it.
bool frmPublish::acceptsItemName(const QString& name, const QString& title) {
    if (name.isEmpty())
        return false;
    if (isPlainName(name))
        return true;
    msgBox(QStringLiteral("The name ") + QuoteText(visibleName(name)) +
               QStringLiteral(" cannot be used: a folder or file name may not be \".\" or \"..\" "
                              "and may not hold \"/\", \"\\\" or a control character."),
           Platform::Ui::vbExclamation, title, this);
    return false;
}

void frmPublish::cmdFolders_Click(int index) {
    trapErrors(QStringLiteral("Publish.cmdFolders_Click"), [this, index] {
        const FolderItem item = chosenItem();
        const QString title = index == 0    ? QStringLiteral("New Folder")
                              : item.isFile ? QStringLiteral("Rename File")
                                            : QStringLiteral("Rename Folder");
        QString name;
        bool goOn = false;
        if (index == 0) {
            cmdFoldersTag = askFolderName(this, title, QString());
            name = cmdFoldersTag;
            goOn = acceptsItemName(name, title);
        } else if (index == 1) {
            cmdFoldersTag.clear();
            if (!item.isFile && isRootFolder(item.path)) {
                msgBox(QStringLiteral("The folder ") + QuoteText(rootNodeText()) +
                           QStringLiteral(" is a root folder and cannot be renamed."),
                       Platform::Ui::vbExclamation, title, this);
            } else {
                cmdFoldersTag = askFolderName(this, title, item.name);
                name = cmdFoldersTag;
                goOn = name != item.name && acceptsItemName(name, title);
            }
        } else if (index == 2) {
            goOn = tvwFolders->topLevelItemCount() > 0;
        } else if (index == 3) {
            runDomainCheck(this);
        }
        if (index >= 0 && index <= 3)
            QCoreApplication::processEvents();
        if (goOn)
            runFolderOperation(index, name, item);
        refreshFolderButtons();
    });
}

void frmPublish::refreshFolderButtons() {
    const bool haveTree = tvwFolders->topLevelItemCount() > 0;
    setFolderControls(haveTree);
    // Root folders are neither renamed nor deleted; the files in them are.
    const FolderItem item = chosenItem();
    const bool renamable = haveTree && (item.isFile || !isRootFolder(item.path));
    cmdFolders[1]->setEnabled(renamable);
    cmdFolders[2]->setEnabled(renamable);
}

// The names in a server folder, or nothing when it cannot be listed.
std::optional<QStringList> frmPublish::namesOnServer(const QString& folder) const {
    QString tree;
    qint32 rc = 0;
    ProgramFtpObject()->GetFtpTreeStruct(withoutLeadingSlash(folder), tree, rc);
    const auto listing = cvFtp::FtpTreeText::read(tree);
    if ((rc != 0 && rc != NoMoreFiles) || !listing)
        return std::nullopt;
    QStringList names;
    for (const cvFtp::FtpTreeText::Entry& entry : listing->entries)
        names << entry.name;
    return names;
}

void frmPublish::runFolderOperation(int index, const QString& name, const FolderItem& item) {
    const auto waiting = waitForFtp();
    if (!m_objCustomer && !m_bIsFTPPublish) {
        newCustomerRequest();
        qint32 status = 0;
        if (requestCustomerRecord(*m_objCustomer, status) == 0)
            copyAccount(*m_objCustomer);
        else
            m_objCustomer.reset();
    }
    if (OpenFtpSession(m_szFTPHostName, m_szUserID, m_szPassword) != 0)
        return;
    cvFtp::cvFtpObj& ftp = *ProgramFtpObject();
    const QString title =
        index == 0   ? QStringLiteral("New Folder")
        : index == 1 ? (item.isFile ? QStringLiteral("Rename File") : QStringLiteral("Rename Folder"))
                     : (item.isFile ? QStringLiteral("Delete File") : QStringLiteral("Delete Folder"));
    const QString shownName = item.isListedFolder ? rootNodeText() : visibleName(item.name);
    const QString folder = item.isListedFolder ? parentFolder(m_listedFolder) : m_listedFolder;
    qint32 rc = 0;
    {
        SessionCloser closer;
        if (index == 0) {
            ftp.CreateFolder(withoutLeadingSlash(joinPath(m_listedFolder, name)), rc);
            if (rc != 0) {
                msgBox(QStringLiteral("New folder ") + QLatin1Char('\'') + rootNodeText() + QLatin1Char('/') +
                           visibleName(name) +
                           QStringLiteral(
                               "' could not be created. You may not have permission to create new "
                               "folders.\r\n\r\nPlease specify a diferent folder name and try again."),
                       Platform::Ui::vbExclamation, title, this);
                return;
            }
        } else if (index == 1) {
            // A rename onto a name the folder already holds would replace that file or folder.
            const std::optional<QStringList> names = namesOnServer(folder);
            if (names && names->contains(name)) {
                msgBox(QStringLiteral("The folder already holds an item named ") +
                           QuoteText(visibleName(name)) +
                           QStringLiteral(", which the rename would replace.\r\n\r\nPlease specify a "
                                          "different name and try again."),
                       Platform::Ui::vbExclamation, title, this);
                return;
            }
            if (names)
                ftp.RenameFtpFile(withoutLeadingSlash(item.path), name, rc);
            else
                rc = -1;
        } else if (!item.isFile && isRootFolder(item.path)) {
            msgBox(QStringLiteral("The folder ") + QuoteText(shownName) +
                       QStringLiteral(" is a root folder and cannot be deleted."),
                   Platform::Ui::vbExclamation, title, this);
            return;
        } else {
            const QString what = item.isFile ? QStringLiteral("file ") + QuoteText(shownName)
                                             : QStringLiteral("folder ") + QuoteText(shownName) +
                                                   QStringLiteral(" and all of its contents");
            if (msgBox(QStringLiteral("Are you sure you want to delete ") + what + QStringLiteral("?"),
                       Platform::Ui::vbYesNo | Platform::Ui::vbQuestion | Platform::Ui::vbDefaultButton2,
                       title, this) != Platform::Ui::vbYes)
                return;
            // The folder is emptied on the server whatever the tree shows of it.
            if (!item.isFile) {
                qint32 ignored = 0;
                ftp.DeleteTree(withoutLeadingSlash(item.path), ignored);
            }
            ftp.DeleteFile(withoutLeadingSlash(item.path), item.isFile ? 1 : 2, rc);
        }
    }
    if (index == 0 || rc == 0) {
        // The listed folder is listed again; when it is gone or has a new name, its parent.
        GetWebSiteFolders(index != 0 && item.isListedFolder ? folder : m_listedFolder);
        return;
    }
    const QString verb = index == 1 ? QStringLiteral("renamed") : QStringLiteral("deleted");
    const QString items = index == 1 ? QStringLiteral("rename") : QStringLiteral("delete");
    msgBox(QStringLiteral("The selected item could not be ") + verb +
               QStringLiteral(". You may not be authorized to ") + items +
               QStringLiteral(" items.\r\n\r\nPlease try again or contact ") + serverContact() +
               QStringLiteral(" for further details."),
           Platform::Ui::vbExclamation, title, this);
}

} // namespace TamselPublishing
