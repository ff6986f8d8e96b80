// The folder step of the publishing wizard: the customer's folders on the FTP server, listed one
// folder at a time, and the buttons that create, rename and delete on the server.
#include "frmPublish.h"

#include "CCustRequest.h"
#include "ClientVersion.h"
#include "FunctionLibrary/TextFunctions.h"
#include "OpenFtpSession.h"
#include "Platform/Ui/ModalDialogs.h"
#include "PublishingPackage.h"
#include "cvFtp/cvFtpObj.h"
#include "cvWHP/WHP.h"
#include "project/ErrorTrap.h"
#include "project/ProgramObjects.h"
#include "project/ProjectHost.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDomDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

using FunctionLibrary::QuoteText;
using Platform::Ui::msgBox;
using TamselProject::TheWHP;
using TamselProject::trapErrors;

namespace TamselPublishing {

// An empty answer makes cmdFolders_Click start nothing on the server; any other answer still has
// to pass isPlainName.
QString askFolderName(QWidget* owner, const QString& caption);
void runDomainCheck(QWidget* owner);

namespace {

// Holds the item's key: the name from the listing for the top item, parent key plus "." plus name
// for the items below it. folderNode searches by it; server paths are never built from it.
constexpr int KeyRole = Qt::UserRole;
// The image number is also the only mark of an item's kind: an item is a file exactly when this
// equals FileImage.
constexpr int ImageRole = Qt::UserRole + 1;
constexpr int FileImage = 23;
// The literal is too large for a signed 32-bit integer, so the cast is needed to compare it with
// the signed result codes. GetWebSiteFolders takes this code as a successful listing.
constexpr qint32 NoMoreFiles = static_cast<qint32>(0x80070012);

// One pass is not enough for longer runs: "a///b" becomes "a//b" after the first replace and "a/b"
// only after the second.
QString collapseSlashes(QString path) {
    while (path.contains(QLatin1String("//")))
        path.replace(QLatin1String("//"), QLatin1String("/"));
    return path;
}

// Paths are handed to the FTP object without a leading slash. This also covers a join with an
// empty folder: "" + "/" + "img" gives "/img", which becomes "img". Only one slash is removed.
QString withoutLeadingSlash(const QString& path) {
    return path.startsWith(QLatin1Char('/')) ? path.mid(1) : path;
}

// Gives 0 for no item, so the result of currentItem() can be passed unchecked and is then not
// taken for a file.
int imageOf(const QTreeWidgetItem* node) {
    return node ? node->data(0, ImageRole).toInt() : 0;
}

// A name typed for a new or renamed server item: one plain name, nothing that leaves the folder.
bool isPlainName(const QString& name) {
    // An empty name passes this test; cmdFolders_Click tells it apart as a cancelled entry and
    // shows no message for it.
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (const QChar c : name)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control)
            return false;
    return true;
}

// The FTP session is closed when the operation ends, however it ends.
struct SessionCloser {
    // Create one only after OpenFtpSession returned 0. The object is looked up again here because
    // it may have been released meanwhile, and the result of Close is dropped, as there is nobody
    // left to report it to.
    ~SessionCloser() {
        if (cvFtp::cvFtpObj* ftp = ProgramFtpObject()) {
            qint32 rc = 0;
            ftp->Close(rc);
        }
    }
};

} // namespace

// Walks the whole tree from the top and returns the first item with the key, or nullptr. The
// pointer is valid only until the next listing, which clears the tree.
QTreeWidgetItem* frmPublish::folderNode(const QString& key) const {
    for (QTreeWidgetItemIterator it(tvwFolders); *it; ++it)
        if ((*it)->data(0, KeyRole).toString() == key)
            return *it;
    return nullptr;
}

QString frmPublish::rootNodeText() const {
    return tvwFolders->topLevelItemCount() > 0 ? tvwFolders->topLevelItem(0)->text(0) : QString();
}

void frmPublish::setFolderControls(bool enabled) {
    // The element type is spelled out because the label, the tree and the buttons are pointers to
    // different classes, from which no common type can be deduced.
    for (QWidget* w : std::initializer_list<QWidget*>{lblFolders, tvwFolders, cmdFolders[0], cmdFolders[1],
                                                      cmdFolders[2], cmdFolders[3]})
        w->setEnabled(enabled);
}

// The folders listed and chosen belong to the account they were listed with: once the user
// changes the account, nothing of them is published to or named, until the folder step lists
// the folders of the new account.
void frmPublish::forgetListedFolders() {
    // Nothing is listed or chosen, so repeated account edits, such as one per typed character, end
    // here at once.
    if (tvwFolders->topLevelItemCount() == 0 && tvwFoldersTag.isEmpty() && txtFolderPath->text().isEmpty())
        return;
    tvwFolders->clear();
    tvwFoldersTag.clear();
    txtFolderPath->clear();
    m_szRootFolder.clear();
    // Without this reset, enterFolderStep would skip the listing for a hosting customer and the
    // step would stay empty.
    m_bFoldersLoaded = false;
    setFolderControls(false);
}

// ---- entering the step ----

void frmPublish::enterFolderStep() {
    // Settles the account first, then lists the folders, then sets the buttons. No branch returns
    // early, so that HideWaiting at the end matches this call.
    ShowWaiting(1);
    SetWaitingStatus(QStringLiteral("Initializing connection."));
    qint32 rc = 0;
    if (m_bIsFTPPublish) {
        rc = SetFTPInformation();
        // The trailing slash can meet a second one when GetWebSiteFolders appends a folder;
        // collapseSlashes removes the double there.
        m_szSiteName = rc == 0 ? m_szFTPHostName + QLatin1Char('/') : QString();
    } else {
        rc = ActivateCustomer();
        if (rc == 0) {
            // A hosting account without a host name still needs some text for the top item of the
            // tree and the displayed path.
            m_szSiteName = m_szWebHostName.isEmpty() ? QStringLiteral("<Web site>") : m_szWebHostName;
        } else if (rc == ServerRecordError) {
            // Only this code gets a message here; any other failure just leaves the step without a
            // new listing.
            m_szSiteName.clear();
            msgBox(
                QStringLiteral("Unable to retrieve customer information from the server.\r\n\r\nIf you have "
                               "signed-up please contact your hosting provider."),
                Platform::Ui::vbCritical, caption(), this);
        }
    }
    if (rc != 0) {
        txtFolderPath->clear();
    } else {
        SetWaitingStatus(QStringLiteral("Waiting."));
        // Index -1 starts no operation and only brings the buttons in line with the current tree.
        cmdFolders_Click(-1);
        // The plain FTP wizard lists again on every entry, since host and user may have been
        // edited. A hosting customer's folders are listed once and kept until forgetListedFolders
        // or a failed listing resets m_bFoldersLoaded.
        const bool load =
            m_bIsFTPPublish ? !m_szFTPHostName.isEmpty() && !m_szUserID.isEmpty()
                            : cboWHP->currentIndex() > 0 && !m_szCustomerGUID.isEmpty() && !m_bFoldersLoaded;
        if (load)
            loadFolders();
    }
    const bool haveTree = tvwFolders->topLevelItemCount() > 0;
    // A tree kept from an earlier visit counts as well, so the controls can be enabled even though
    // nothing was listed this time.
    setFolderControls((m_bIsFTPPublish || cboWHP->currentIndex() >= 0) && haveTree);
    if (haveTree)
        cmdFolders_Click(-1);
    cmdWebStats->setEnabled(false);
    HideWaiting();
}

void frmPublish::loadFolders() {
    SetWaitingStatus(QStringLiteral("Initializing folder information."));
    // With user root "u" and web root "web" this gives "u/web"; without a user root it is just
    // "web".
    m_szRootFolder =
        m_szUserRoot.isEmpty() ? m_szUserWebRoot : m_szUserRoot + QLatin1Char('/') + m_szUserWebRoot;
    // The customer's own folder is tried first and the root folder is the fallback.
    // GetWebSiteFolders empties m_szCustomerFolder once a listing was shown, so later loads go
    // straight to the root.
    qint32 rcF = 0;
    if (!m_szCustomerFolder.isEmpty())
        rcF = GetWebSiteFolders(GetRelativeFolder(m_szRootFolder, m_szCustomerFolder, 1));
    // Replaced only now, because the call above still takes the joined form as its base.
    m_szRootFolder = GetRelativeFolder(m_szRootFolder, QString(), 1);
    // Both tests are needed: the tree is empty if no customer folder was tried or if the customer
    // record could not be fetched, and the latter comes back with result 0.
    if (tvwFolders->topLevelItemCount() == 0 || rcF != 0)
        GetWebSiteFolders(m_szRootFolder);
    SetWaitingStatus(QStringLiteral("Completing setup."));
    // A recorded failure has its own report; the general text is for a listing that recorded no
    // failure and still showed nothing. GetWebSiteFolders resets the record at its start, so it
    // describes the last attempt.
    if (tvwFolders->topLevelItemCount() == 0 && m_folderFailure.failed())
        reportFolderFailure();
    else if (tvwFolders->topLevelItemCount() == 0)
        msgBox(QStringLiteral("No publishing folders could be located") +
                   (m_szFTPHostName.isEmpty()
                        ? QStringLiteral(".")
                        : QStringLiteral(" at Web publishing address ") + QuoteText(m_szFTPHostName)) +
                   QStringLiteral(
                       "\r\n\r\nPlease check your Internet connection. If this problem continues contact "
                       "your Web Hosting Provider."),
               Platform::Ui::vbInformation, caption(), this);
    // A listing that failed or was cancelled is tried again the next time.
    m_bFoldersLoaded = !m_folderFailure.failed();
}

// ---- listing ----

qint32 frmPublish::GetWebSiteFolders(const QString& requested) {
    // Declared outside the lambda so that its early returns still deliver a code: 0 for a listing,
    // an empty folder or a customer record that could not be fetched, 1 for a failed listing,
    // otherwise the code of the failed login.
    qint32 result = 0;
    trapErrors(QStringLiteral("Publish.GetWebSiteFolders"), [this, &requested, &result] {
        // Kept in a named variable so that it lives until the lambda ends; an unused return value
        // would be destroyed at once.
        const auto waiting = waitForFtp();
        m_folderFailure = FtpFailure();
        tvwFolders->clear();
        // A copy, because callers pass tvwFoldersTag itself, which is assigned further down, and
        // because the path may be extended.
        QString path = requested;
        // Folders are requested below the user root: with root "u", the path "/web" becomes
        // "u//web" and then "u/web", while "u/web" stays as it is.
        if (!m_szUserRoot.isEmpty() && !path.startsWith(m_szUserRoot))
            path = collapseSlashes(m_szUserRoot + QLatin1Char('/') + path);
        txtFolderInfoMsg->show();
        // Lets the message appear before the server calls hold up the event loop. Clicks can
        // arrive here too, which is why tvwFolders_NodeClick tests isWaiting().
        QCoreApplication::processEvents();
        const auto done = [this] { txtFolderInfoMsg->hide(); };
        if (!m_objCustomer) {
            newCustomerRequest();
            SetWaitingStatus(QStringLiteral("Building folder information."));
            if (m_bIsFTPPublish) {
                SetFTPInformation();
            } else {
                qint32 status = 0;
                if (requestCustomerRecord(*m_objCustomer, status) != 0) {
                    // Dropped again so that the next listing repeats the request; a request object
                    // left in place would count as an account already fetched.
                    m_objCustomer.reset();
                    done();
                    return;
                }
                copyAccount(*m_objCustomer);
            }
        }
        result = OpenFtpSession(m_szFTPHostName, m_szUserID, m_szPassword);
        noteFolderFailure(result, false);
        if (result == 0) {
            // Closes the session at the end of this block, and also on the early return after a
            // failed listing.
            SessionCloser closer;
            QString tree;
            ProgramFtpObject()->GetFtpTreeStruct(withoutLeadingSlash(path), tree, result);
            if (result != 0 && result != NoMoreFiles) {
                // Must come before result is set to 1, since the server's own code is lost after
                // that.
                noteFolderFailure(result, true);
                done();
                result = 1;
                return;
            }
            result = 0;
            if (!tree.isEmpty()) {
                QDomDocument document;
                // Text that does not parse as XML leaves the tree empty and tvwFoldersTag
                // unchanged.
                if (document.setContent(tree)) {
                    ShowWHPFTPFolders(document, QString());
                    // From here on the tag names the folder whose content the tree shows; the
                    // create, rename and delete paths are built from it.
                    tvwFoldersTag = collapseSlashes(path);
                    m_szCustomerFolder.clear();
                }
            }
        }
        cmdFolders_Click(-1);
        // The part of the path below the user root, for display only. With root "u", the path
        // "u/img" gives "img", because "u" is added separately below. The root folder itself adds
        // nothing.
        QString below;
        if (!path.isEmpty() && path != m_szRootFolder)
            below = m_szUserRoot.isEmpty() || !path.contains(QLatin1Char('/'))
                        ? path
                        : path.mid(path.indexOf(QLatin1Char('/')) + 1);
        // For plain FTP the site name ends in a slash: "host/" + "/" + "web/img" gives
        // "host//web/img", shown as "host/web/img".
        const QString shown = collapseSlashes(
            m_szSiteName + (m_szUserRoot.isEmpty() ? QString() : QLatin1Char('/') + m_szUserRoot) +
            (below.isEmpty() ? QString() : QLatin1Char('/') + below));
        txtFolderPath->setText(shown);
        cmdFolders_Click(-1);
        done();
    });
    return result;
}

// Calls itself for each element it adds, with that element's key as the parent. Nodes that are not
// elements, such as an XML declaration or white space, are passed over.
void frmPublish::ShowWHPFTPFolders(const QDomNode& node, const QString& parentKey) {
    trapErrors(QStringLiteral("Publish.ShowWHPFTPFolders"), [this, &node, &parentKey] {
        for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling()) {
            if (child.isElement()) {
                const QDomElement element = child.toElement();
                QString key = parentKey;
                const QString value = element.attribute(QStringLiteral("name"));
                QTreeWidgetItem* added = nullptr;
                // The first element met becomes the top item and stands for the listed folder;
                // everything after it hangs below that item. This relies on the tree being cleared
                // beforehand.
                if (tvwFolders->topLevelItemCount() == 0) {
                    QString text;
                    int image = 64;
                    if (value == m_szRootFolder || value == QLatin1String("/")) {
                        text = m_szSiteName +
                               (m_szUserRoot.isEmpty() ? QString() : QLatin1Char('/') + m_szUserRoot);
                    } else {
                        // Only the last part is shown: "web/img" gives "img". A name ending in a
                        // slash gives an empty part, which the test below replaces with the site
                        // name.
                        const QStringList parts = value.split(QLatin1Char('/'));
                        text = parts.size() >= 2 ? parts.last() : value;
                        image = text == m_szSiteName ? 64 : 65;
                    }
                    if (text.isEmpty())
                        text = m_szSiteName;
                    added = new QTreeWidgetItem(tvwFolders, {text});
                    added->setData(0, KeyRole, value);
                    added->setData(0, ImageRole, image);
                    key = value;
                } else {
                    const bool isFile = element.tagName() == QLatin1String("file");
                    // Skipped before an item is created, so hidden files never appear in the tree.
                    if (isFile && !chkShowFiles->isChecked())
                        continue;
                    QTreeWidgetItem* parent = folderNode(parentKey);
                    // Without its parent item the element has no place, and its children are
                    // skipped along with it.
                    if (!parent)
                        continue;
                    added = new QTreeWidgetItem(parent, {value});
                    added->setData(0, KeyRole, parentKey + QLatin1Char('.') + value);
                    added->setData(0, ImageRole,
                                   element.tagName().compare(QLatin1String("file"), Qt::CaseInsensitive) == 0
                                       ? FileImage
                                       : 7);
                    added->setIcon(0, TamselProject::projectHost().MainWindowImage(imageOf(added)));
                    const QDomElement parentElement = element.parentNode().toElement();
                    if (parentElement.attribute(QStringLiteral("name")) != parentKey)
                        key = parentKey + QLatin1Char('.') + value;
                }
                added->setIcon(0, TamselProject::projectHost().MainWindowImage(imageOf(added)));
                added->setExpanded(true);
                if (added->parent())
                    added->parent()->setExpanded(true);
                ShowWHPFTPFolders(child, key);
            }
        }
        // Selects the top item after a listing, so that rename and delete mean the listed folder
        // until the user picks a file.
        if (parentKey.isEmpty() && tvwFolders->topLevelItemCount() > 0)
            tvwFolders->setCurrentItem(tvwFolders->topLevelItem(0));
    });
}

// Clicking a folder below the top item lists that folder; clicking the top item goes up one level.
// Each listing clears the tree and destroys node, so node must not be used after the call.
void frmPublish::tvwFolders_NodeClick(QTreeWidgetItem* node) {
    trapErrors(QStringLiteral("Publish.tvwFolders_NodeClick"), [this, node] {
        if (!node || imageOf(node) == FileImage || isWaiting())
            return;
        if (node->parent()) {
            GetWebSiteFolders(tvwFoldersTag.isEmpty() ? node->text(0)
                                                      : tvwFoldersTag + QLatin1Char('/') + node->text(0));
            return;
        }
        const QString current = tvwFoldersTag;
        // From "web/img" this lists "web". At the root folder, or with a single part, there is no
        // step up and the same folder is listed again.
        if (current.contains(QLatin1Char('/')) && current != m_szRootFolder) {
            QStringList parts = current.split(QLatin1Char('/'));
            parts.removeLast();
            GetWebSiteFolders(parts.join(QLatin1Char('/')));
        } else {
            GetWebSiteFolders(current);
        }
    });
}

// "web/img" gives "web". "img" and "/img" both give an empty string, which callers pass on as the
// login folder.
QString frmPublish::parentFolder(const QString& folder) {
    const qsizetype slash = folder.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : folder.left(slash);
}

// The web root, the user root and the two combined all count, with or without a leading slash. For
// plain FTP both roots are empty, so the login folder itself, with an empty path, is a root and
// stays protected.
bool frmPublish::isRootFolder(const QString& itemPath) const {
    const QString path = withoutLeadingSlash(itemPath);
    for (const QString& root :
         {m_szUserWebRoot, m_szUserRoot, GetRelativeFolder(m_szUserRoot, m_szUserWebRoot, 1)})
        if (withoutLeadingSlash(root) == path)
            return true;
    return false;
}

// Index 0 creates, 1 renames, 2 deletes and 3 runs the domain check; any other value, -1 in
// practice, only refreshes the buttons. The first three go on to runFolderOperation only once goOn
// is set.
void frmPublish::cmdFolders_Click(int index) {
    trapErrors(QStringLiteral("Publish.cmdFolders_Click"), [this, index] {
        QString name;
        bool goOn = false;
        QTreeWidgetItem* selected = tvwFolders->currentItem();
        const bool isFile = imageOf(selected) == FileImage;
        // For a file this is the listed folder plus its name. Otherwise it is the listed folder
        // itself, since a click on a folder lists it.
        const QString itemPath =
            isFile && selected ? tvwFoldersTag + QLatin1Char('/') + selected->text(0) : tvwFoldersTag;
        if (index == 0 || index == 1) {
            // Cleared first, so that a refused rename leaves no name from an earlier operation
            // behind.
            cmdFoldersTag.clear();
            if (index == 1 && !isFile && isRootFolder(itemPath)) {
                msgBox(QStringLiteral("The folder ") + QuoteText(rootNodeText()) +
                           QStringLiteral(" is a root folder and cannot be renamed."),
                       Platform::Ui::vbExclamation, QStringLiteral("Rename Folder"), this);
            } else {
                cmdFoldersTag = askFolderName(this, index == 0 ? QStringLiteral("New Folder")
                                                               : QStringLiteral("Rename Folder"));
                name = cmdFoldersTag;
                if (!name.isEmpty() && !isPlainName(name))
                    msgBox(QStringLiteral("The name ") + QuoteText(name) +
                               QStringLiteral(
                                   " cannot be used: a folder or file name may not be \".\" or \"..\" "
                                   "and may not hold \"/\", \"\\\" or a control character."),
                           Platform::Ui::vbExclamation,
                           index == 0 ? QStringLiteral("New Folder") : QStringLiteral("Rename Folder"), this);
                else
                    goOn = !name.isEmpty();
            }
        } else if (index == 2) {
            goOn = selected != nullptr;
        } else if (index == 3) {
            runDomainCheck(this);
        }
        // Lets a closed dialog disappear from the screen before the server calls start.
        if (index >= 0 && index <= 3)
            QCoreApplication::processEvents();
        if (goOn)
            runFolderOperation(index, name, selected, isFile, itemPath);
        // Comes last because an operation may have listed another folder.
        refreshFolderButtons();
    });
}

void frmPublish::refreshFolderButtons() {
    const bool haveTree = tvwFolders->topLevelItemCount() > 0;
    // Enables all the buttons, so the narrower rule for Rename and Delete has to be applied after
    // it.
    setFolderControls(haveTree);
    // Root folders are neither renamed nor deleted; the files in them are.
    const bool renamable =
        haveTree && (imageOf(tvwFolders->currentItem()) == FileImage || !isRootFolder(tvwFoldersTag));
    cmdFolders[1]->setEnabled(renamable);
    cmdFolders[2]->setEnabled(renamable);
}

void frmPublish::runFolderOperation(int index, const QString& name, QTreeWidgetItem* selected, bool isFile,
                                    const QString& itemPath) {
    const auto waiting = waitForFtp();
    if (!m_objCustomer && !m_bIsFTPPublish) {
        newCustomerRequest();
        qint32 status = 0;
        if (requestCustomerRecord(*m_objCustomer, status) == 0)
            copyAccount(*m_objCustomer);
        else
            m_objCustomer.reset();
    }
    // A result of 0 also proves that the program-wide object exists, as OpenFtpSession gives -1
    // without one; the reference below depends on that.
    if (OpenFtpSession(m_szFTPHostName, m_szUserID, m_szPassword) != 0)
        return;
    cvFtp::cvFtpObj& ftp = *ProgramFtpObject();
    const QString title = index == 0 ? QStringLiteral("New Folder")
                          : index == 1
                              ? (isFile ? QStringLiteral("Rename File") : QStringLiteral("Rename Folder"))
                              : (isFile ? QStringLiteral("Delete File") : QStringLiteral("Delete Folder"));
    const QString rootText = rootNodeText();
    qint32 rc = 0;
    bool ran = false;
    {
        // The block ends before any new listing because GetWebSiteFolders opens and closes the
        // same program-wide session itself.
        SessionCloser closer;
        if (index == 0) {
            ftp.CreateFolder(withoutLeadingSlash(tvwFoldersTag + QLatin1Char('/') + name), rc);
            if (rc != 0) {
                msgBox(QStringLiteral("New folder ") + QLatin1Char('\'') + rootText + QLatin1Char('/') +
                           name +
                           QStringLiteral(
                               "' could not be created. You may not have permission to create new "
                               "folders.\r\n\r\nPlease specify a diferent folder name and try again."),
                       Platform::Ui::vbExclamation, title, this);
                return;
            }
        } else if (index == 1) {
            // The old name goes in as a path but the new one as a bare name, which isPlainName has
            // already checked, so the item stays in its folder.
            ftp.RenameFtpFile(withoutLeadingSlash(itemPath), name, rc);
            ran = true;
        } else if (!isFile && isRootFolder(itemPath)) {
            msgBox(QStringLiteral("The folder ") + QuoteText(rootText) +
                       QStringLiteral(" is a root folder and cannot be deleted."),
                   Platform::Ui::vbExclamation, QStringLiteral("Delete Folder"), this);
            return;
        } else {
            const QString what = isFile ? QStringLiteral("file ") + QuoteText(selected->text(0))
                                        : QStringLiteral("folder ") + QuoteText(rootText) +
                                              QStringLiteral(" and all of its contents");
            // No is the default button, so pressing Enter by reflex deletes nothing.
            if (msgBox(QStringLiteral("Are you sure you want to delete ") + what + QStringLiteral("?"),
                       Platform::Ui::vbYesNo | Platform::Ui::vbQuestion | Platform::Ui::vbDefaultButton2,
                       title, this) != Platform::Ui::vbYes)
                return;
            if (!isFile && tvwFolders->topLevelItem(0)->childCount() > 0) {
                qint32 ignored = 0;
                ftp.DeleteTree(withoutLeadingSlash(itemPath), ignored);
            }
            // Only this call's code decides whether the deletion succeeded; the one from
            // DeleteTree is dropped.
            ftp.DeleteFile(withoutLeadingSlash(itemPath), isFile ? 1 : 2, rc);
            ran = true;
        }
    }
    // A failed creation has already returned, so the folder is listed again to show the new entry.
    if (index == 0) {
        GetWebSiteFolders(tvwFoldersTag);
        return;
    }
    if (ran && rc == 0) {
        // The current folder is gone or has a new name: its parent folder is listed, the login
        // folder for a folder right below it.
        GetWebSiteFolders(isFile ? tvwFoldersTag : parentFolder(tvwFoldersTag));
        return;
    }
    msgBox(QStringLiteral(
               "The selected item could not be deleted. You may not be authorized to delete "
               "items.\r\n\r\nPlease try again or contact your Web Hosting Provider for further details."),
           Platform::Ui::vbExclamation, title, this);
}

// Takes the account from the wizard's fields. With host or user left blank it returns
// AccountIncomplete, and host and user keep their former values.
qint32 frmPublish::SetFTPInformation() {
    qint32 result = 0;
    trapErrors(QStringLiteral("Publish.SetFTPInformation"), [this, &result] {
        if (!txtFTPHostName->text().isEmpty() && !txtFTPUserAcc->text().isEmpty()) {
            m_szFTPHostName = txtFTPHostName->text();
            m_szUserID = txtFTPUserAcc->text();
        } else {
            msgBox(QStringLiteral(
                       "Information needed to log onto your FTP server is missing.\r\n\r\nPlease fill in "
                       "all the information in step 2."),
                   Platform::Ui::vbCritical, QStringLiteral("Web Site FTP Wizard"), this);
            result = AccountIncomplete;
        }
        m_szPassword = txtFTPPassword->text();
        // Folders of a hosting account used before must not linger: GetWebSiteFolders would put
        // the old user root in front of every path on this server.
        m_szUserRoot.clear();
        m_szUserWebRoot.clear();
        m_szWebHostName.clear();
        m_szPlan.clear();
        SetNewestClientVersion(QString());
    });
    return result;
}

} // namespace TamselPublishing
