// The folder step of the publishing wizard: the customer's folders on the FTP server, listed one
// folder at a time, and the buttons that create, rename and delete on the server.
#include "frmPublish.h"

#include "ClientVersion.h"
#include "FunctionLibrary/ControlFunctions.h"
#include "FunctionLibrary/TextFunctions.h"
#include "Platform/Ui/ModalDialogs.h"
#include "cvFtp/cvFtpObj.h"
#include "cvWHP/WHP.h"
#include "project/ErrorTrap.h"
#include "project/ProgramObjects.h"
#include "project/ProjectHost.h"
#include "publishing/transfer/OpenFtpSession.h"
#include "publishing/transfer/PublishingPackage.h"
#include "publishing/web/CCustRequest.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

using FunctionLibrary::QuoteText;
using Platform::Ui::msgBox;
using TamselProject::TheWHP;
using TamselProject::trapErrors;
using TamselPublishing::Transfer::FtpFailure;
using TamselPublishing::Transfer::GetRelativeFolder;
using TamselPublishing::Transfer::OpenFtpSession;
using TamselPublishing::Transfer::ProgramFtpObject;

namespace TamselPublishing {

QString askFolderName(QWidget* owner, const QString& caption, const QString& name);
void runDomainCheck(QWidget* owner);

namespace {

// Written for the root and its children, but read back just from the root, to build the keys of
// its children.
constexpr int KeyRole = Qt::UserRole;
constexpr int ImageRole = Qt::UserRole + 1;
// The node's name exactly as the server has it; its text shows it with control characters visible.
constexpr int NameRole = Qt::UserRole + 2;
// Compared with the stored ImageRole to tell files from folders, so the two numbers must stay
// different from each other and from those the root node gets, 64 and 65.
constexpr int FolderImage = 7;
constexpr int FileImage = 23;
// The literal is larger than a qint32 can hold as a positive number; the cast gives the negative
// value that the FTP calls' qint32 result is compared with.
constexpr qint32 NoMoreFiles = static_cast<qint32>(0x80070012);

// One pass is not enough for longer runs: "a////b" becomes "a//b" and then "a/b", so it repeats
// until no pair is left.
QString collapseSlashes(QString path) {
    while (path.contains(QLatin1String("//")))
        path.replace(QLatin1String("//"), QLatin1String("/"));
    return path;
}

// Removes one slash at most. The paths sent to the server pass through here, and isRootFolder uses
// it on both sides, so "/www" and "www" count as the same folder.
QString withoutLeadingSlash(const QString& path) {
    return path.startsWith(QLatin1Char('/')) ? path.mid(1) : path;
}

// An empty folder gives the bare name, not "/name", and a folder that ends in a slash gets no
// second one.
QString joinPath(const QString& folder, const QString& name) {
    if (folder.isEmpty() || folder.endsWith(QLatin1Char('/')))
        return folder + name;
    return folder + QLatin1Char('/') + name;
}

// Accepts null and answers 0, which stands for neither a folder nor a file, so callers can pass
// the current item unchecked.
int imageOf(const QTreeWidgetItem* node) {
    return node ? node->data(0, ImageRole).toInt() : 0;
}

// A name typed for a new or renamed server item: one plain name, nothing that leaves the folder.
bool isPlainName(const QString& name) {
    // These two would point at the folder itself or its parent. An empty name passes this
    // function, because the loop has nothing to refuse; acceptsItemName turns it away beforehand.
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (const QChar c : name)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control)
            return false;
    return true;
}

// Characters that would change how a name looks or reads: controls and the marks that reorder
// text.
bool isHiddenCharacter(QChar c) {
    // The control category covers the codes below 0x20, 0x7F and 0x80 to 0x9F. The two ranges hold
    // the embedding, override and isolate marks for text direction, which belong to another
    // category and need their own test.
    const char16_t u = c.unicode();
    return c.category() == QChar::Other_Control || (u >= 0x202A && u <= 0x202E) ||
           (u >= 0x2066 && u <= 0x2069);
}

// A server name as the user sees it: each hidden character as its name or code in brackets
// ("[ESC]", "[BEL]", "[U+202E]"), which every font can show.
QString visibleName(const QString& name) {
    // Indexed by the character's code, so the 32 names must stay in code order from 0x00 to 0x1F.
    // The test for u below 0x20 keeps the index inside the table.
    static const char* const controls[] = {"NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL",
                                           "BS",  "HT",  "LF",  "VT",  "FF",  "CR",  "SO",  "SI",
                                           "DLE", "DC1", "DC2", "DC3", "DC4", "NAK", "SYN", "ETB",
                                           "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US"};
    QString shown;
    shown.reserve(name.size());
    for (const QChar c : name) {
        // For display only: the result may differ from the server's name, so paths are built from
        // NameRole instead. Codes without a short name are padded to four hex digits, so 0x9B is
        // shown as "[U+009B]" and 0x202E as "[U+202E]".
        const char16_t u = c.unicode();
        if (!isHiddenCharacter(c))
            shown += c;
        else if (u < 0x20)
            shown += QLatin1Char('[') + QLatin1String(controls[u]) + QLatin1Char(']');
        else if (u == 0x7F)
            shown += QStringLiteral("[DEL]");
        else
            shown += QStringLiteral("[U+%1]").arg(uint(u), 4, 16, QLatin1Char('0')).toUpper();
    }
    return shown;
}

// The FTP session is closed when the operation ends, however it ends.
struct SessionCloser {
    // Declare one only after OpenFtpSession has returned 0. The destructor covers early returns
    // and exceptions alike, and the result of closing is dropped because nothing can be done about
    // it at that point.
    ~SessionCloser() {
        if (cvFtp::cvFtpObj* ftp = ProgramFtpObject()) {
            qint32 rc = 0;
            ftp->Close(rc);
        }
    }
};

} // namespace

QString frmPublish::rootNodeText() const {
    return tvwFolders->topLevelItemCount() > 0 ? tvwFolders->topLevelItem(0)->text(0) : QString();
}

// Treats the four buttons alike; the rule that root folders are neither renamed nor deleted is
// applied afterwards by refreshFolderButtons.
void frmPublish::setFolderControls(bool enabled) {
    for (QWidget* w : std::initializer_list<QWidget*>{lblFolders, tvwFolders, cmdFolders[0], cmdFolders[1],
                                                      cmdFolders[2], cmdFolders[3]})
        w->setEnabled(enabled);
}

// The folders listed and chosen belong to the account they were listed with: once the user
// changes the account, nothing of them is published to or named, until the folder step lists
// the folders of the new account.
void frmPublish::forgetListedFolders() {
    m_szCustomerFolder.clear();
    // With no nodes and both tags empty there is nothing on show to take back, so the controls are
    // left as they are.
    if (tvwFolders->topLevelItemCount() == 0 && tvwFoldersTag.isEmpty() && txtFolderPathTag.isEmpty())
        return;
    tvwFolders->clear();
    tvwFoldersTag.clear();
    m_listedFolder.clear();
    showFolderPath(QString());
    // The root belongs to the old account as well; loadFolders works it out again from the new
    // account's user root and web root.
    m_szRootFolder.clear();
    m_bFoldersLoaded = false;
    setFolderControls(false);
}

// ---- the chosen item ----

// The current node of the tree, however it became current, is what the buttons act on and what
// is published to: the listed folder itself (its root node, or no node), one of its folders or
// one of its files (whose folder is then the one published to).
frmPublish::FolderItem frmPublish::chosenItem() const {
    // Reads the tree each time instead of keeping a copy, so mouse, keyboard and setCurrentItem
    // lead to the same answer. Callers that go on to empty the tree must take the item first, as
    // cmdFolders_Click does.
    const QTreeWidgetItem* node = tvwFolders->currentItem();
    FolderItem item;
    item.path = m_listedFolder;
    item.isListedFolder = !node || !node->parent();
    item.name = node ? node->data(0, NameRole).toString() : QString();
    if (!item.isListedFolder) {
        item.path = joinPath(m_listedFolder, item.name);
        item.isFile = imageOf(node) == FileImage;
    }
    return item;
}

void frmPublish::tvwFolders_CurrentChanged() {
    if (!tvwFolders->currentItem())
        return;
    // Updates the publishing target, the shown path and the buttons together, without contacting
    // the server.
    const FolderItem item = chosenItem();
    tvwFoldersTag = item.isFile ? m_listedFolder : item.path;
    showFolderPath(folderPathText(tvwFoldersTag));
    refreshFolderButtons();
}

// The folder as the user reads it: the site's name, the user root and the path below the root.
QString frmPublish::folderPathText(const QString& path) const {
    // For an FTP account the user root is empty, so the path is used whole. Site "host/" and path
    // "/www" first join to "host///www", which collapseSlashes turns into "host/www".
    QString below;
    if (!path.isEmpty() && path != m_szRootFolder)
        below = m_szUserRoot.isEmpty() || !path.contains(QLatin1Char('/'))
                    ? path
                    : path.mid(path.indexOf(QLatin1Char('/')) + 1);
    return collapseSlashes(m_szSiteName +
                           (m_szUserRoot.isEmpty() ? QString() : QLatin1Char('/') + m_szUserRoot) +
                           (below.isEmpty() ? QString() : QLatin1Char('/') + below));
}

// The whole text stays in the box's tag; the box shows it shortened to fit, with "..." in the
// middle of the path.
void frmPublish::showFolderPath(const QString& text) {
    txtFolderPathTag = text;
    fitPathBoxes();
}

// Refits both boxes although showFolderPath changes just one of the tags. The cursor is put at the
// start so that a long text is shown from its beginning.
void frmPublish::fitPathBoxes() {
    const std::pair<QLineEdit*, QString> boxes[] = {{txtFolderPath, visibleName(txtFolderPathTag)},
                                                    {txtPublishFolder, txtPublishFolderTag}};
    for (const auto& [box, text] : boxes) {
        box->setText(FunctionLibrary::FitTextToControl(this, box, text, FunctionLibrary::DT_PATH_ELLIPSIS));
        box->setToolTip(text);
        box->setCursorPosition(0);
    }
}

// ---- entering the step ----

void frmPublish::enterFolderStep() {
    ShowWaiting(1);
    SetWaitingStatus(QStringLiteral("Initializing connection."));
    qint32 rc = 0;
    // The FTP branch reads the account from the wizard's own fields; the other asks for the
    // provider's customer. Either way rc is 0 when there is an account to list with, and the site
    // name is set before the listing that labels the root node with it.
    if (m_bIsFTPPublish) {
        rc = SetFTPInformation();
        m_szSiteName = rc == 0 ? m_szFTPHostName + QLatin1Char('/') : QString();
    } else {
        rc = ActivateCustomer();
        if (rc == 0) {
            m_szSiteName = m_szWebHostName.isEmpty() ? QStringLiteral("<Web site>") : m_szWebHostName;
        } else if (rc == ServerRecordError) {
            m_szSiteName.clear();
            msgBox(
                QStringLiteral("Unable to retrieve customer information from the server.\r\n\r\nIf you have "
                               "signed-up please contact your hosting provider."),
                Platform::Ui::vbCritical, caption(), this);
        }
    }
    // Without an account the shown path is emptied and no listing is tried.
    if (rc != 0) {
        showFolderPath(QString());
    } else {
        SetWaitingStatus(QStringLiteral("Waiting."));
        cmdFolders_Click(-1);
        const bool load =
            m_bIsFTPPublish ? !m_szFTPHostName.isEmpty() && !m_szUserID.isEmpty()
                            : cboWHP->currentIndex() > 0 && !m_szCustomerGUID.isEmpty() && !m_bFoldersLoaded;
        if (load)
            loadFolders();
    }
    const bool haveTree = tvwFolders->topLevelItemCount() > 0;
    // Follows the listing because it depends on whether a tree exists. It enables Rename and
    // Delete along with the rest, so the refresh after it is needed to disable them for a root
    // folder.
    setFolderControls((m_bIsFTPPublish || cboWHP->currentIndex() >= 0) && haveTree);
    if (haveTree)
        cmdFolders_Click(-1);
    cmdWebStats->setEnabled(false);
    HideWaiting();
}

void frmPublish::loadFolders() {
    SetWaitingStatus(QStringLiteral("Initializing folder information."));
    m_szRootFolder =
        m_szUserRoot.isEmpty() ? m_szUserWebRoot : m_szUserRoot + QLatin1Char('/') + m_szUserWebRoot;
    qint32 rcF = 0;
    // GetWebSiteFolders clears m_szCustomerFolder once it has listed a folder, so the remembered
    // folder is tried until a listing succeeds and then given up.
    if (!m_szCustomerFolder.isEmpty())
        rcF = GetWebSiteFolders(GetRelativeFolder(m_szRootFolder, m_szCustomerFolder, 1));
    m_szRootFolder = GetRelativeFolder(m_szRootFolder, QString(), 1);
    if (tvwFolders->topLevelItemCount() == 0 || rcF != 0)
        GetWebSiteFolders(m_szRootFolder);
    SetWaitingStatus(QStringLiteral("Completing setup."));
    // reportFolderFailure stays silent for a cancelled listing; taking this branch also keeps the
    // general message below from appearing then.
    if (tvwFolders->topLevelItemCount() == 0 && m_folderFailure.failed())
        reportFolderFailure();
    else if (tvwFolders->topLevelItemCount() == 0)
        msgBox(QStringLiteral("No publishing folders could be located") +
                   (m_szFTPHostName.isEmpty()
                        ? QStringLiteral(".")
                        : QStringLiteral(" at Web publishing address ") + QuoteText(m_szFTPHostName)) +
                   QStringLiteral("\r\n\r\nPlease check your Internet connection. If this problem continues "
                                  "contact ") +
                   serverContact() + QLatin1Char('.'),
               Platform::Ui::vbInformation, caption(), this);
    // A listing that failed or was cancelled is tried again the next time.
    m_bFoldersLoaded = !m_folderFailure.failed();
}

// Who to ask when the server refuses: the provider, or whoever runs the FTP server.
QString frmPublish::serverContact() const {
    return m_bIsFTPPublish ? QStringLiteral("the administrator of your FTP server")
                           : QStringLiteral("your Web Hosting Provider");
}

// ---- listing ----

qint32 frmPublish::GetWebSiteFolders(const QString& requested) {
    qint32 result = 0;
    trapErrors(QStringLiteral("Publish.GetWebSiteFolders"), [this, &requested, &result] {
        // Held in a named local so that it lasts until the lambda ends, through the early returns
        // as well.
        const auto waiting = waitForFtp();
        m_folderFailure = FtpFailure();
        tvwFolders->clear();
        QString path = requested;
        if (!m_szUserRoot.isEmpty() && !path.startsWith(m_szUserRoot))
            path = collapseSlashes(m_szUserRoot + QLatin1Char('/') + path);
        txtFolderInfoMsg->show();
        QCoreApplication::processEvents();
        // The early returns below have to call this, or the "Retrieving" label would stay on the
        // page.
        const auto done = [this] { txtFolderInfoMsg->hide(); };
        // The record is fetched when no request object is held, and copyAccount then takes over
        // the account's values before the logon below uses them.
        if (!m_objCustomer) {
            newCustomerRequest();
            SetWaitingStatus(QStringLiteral("Building folder information."));
            if (m_bIsFTPPublish) {
                SetFTPInformation();
            } else {
                qint32 status = 0;
                if (requestCustomerRecord(*m_objCustomer, status) != 0) {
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
            // Lives until the end of this block, so the session stays open while the list is
            // fetched and the tree is filled.
            SessionCloser closer;
            QString tree;
            ProgramFtpObject()->GetFtpTreeStruct(withoutLeadingSlash(path), tree, result);
            if (result != 0 && result != NoMoreFiles) {
                noteFolderFailure(result, true);
                done();
                result = 1;
                return;
            }
            const std::optional<cvFtp::FtpTreeText::Listing> listing = cvFtp::FtpTreeText::read(tree);
            if (!listing) {
                m_folderFailure.explanation =
                    QStringLiteral("The FTP server's list of its folders could not be read.");
                done();
                result = 1;
                return;
            }
            // Turns NoMoreFiles into plain success, as loadFolders takes a nonzero result for a
            // failure and would list the root instead.
            result = 0;
            m_listedFolder = collapseSlashes(path);
            ShowWHPFTPFolders(*listing);
            tvwFoldersTag = m_listedFolder;
            m_szCustomerFolder.clear();
        }
        cmdFolders_Click(-1);
        showFolderPath(folderPathText(tvwFolders->topLevelItemCount() > 0 ? tvwFoldersTag : path));
        cmdFolders_Click(-1);
        done();
    });
    return result;
}

// The listed folder as the root node, its folders and (with "Show Files") its files below it.
// The nodes are made first and put into the tree at once, which sorts them once.
void frmPublish::ShowWHPFTPFolders(const cvFtp::FtpTreeText::Listing& listing) {
    trapErrors(QStringLiteral("Publish.ShowWHPFTPFolders"), [this, &listing] {
        // A root node that is already there is kept and gets the entries added. GetWebSiteFolders
        // clears the tree beforehand, so a listing from there makes a new root.
        QTreeWidgetItem* root = tvwFolders->topLevelItemCount() > 0 ? tvwFolders->topLevelItem(0) : nullptr;
        TamselProject::ProjectHost& host = TamselProject::projectHost();
        if (!root) {
            const QString& value = listing.rootName;
            QString text;
            QString name;
            int image = 64;
            // The name is left empty in this case, so a rename dialog would have no name to offer;
            // the site's root is labelled by site and not by folder.
            if (value == m_szRootFolder || value == QLatin1String("/")) {
                text = m_szSiteName + (m_szUserRoot.isEmpty() ? QString() : QLatin1Char('/') + m_szUserRoot);
            } else {
                const QStringList parts = value.split(QLatin1Char('/'));
                name = parts.size() >= 2 ? parts.last() : value;
                text = visibleName(name);
                image = name == m_szSiteName ? 64 : 65;
            }
            if (text.isEmpty())
                text = m_szSiteName;
            root = new QTreeWidgetItem(tvwFolders, {text});
            root->setData(0, KeyRole, value);
            root->setData(0, NameRole, name);
            root->setData(0, ImageRole, image);
            root->setIcon(0, host.MainWindowImage(image));
        }
        const QString parentKey = root->data(0, KeyRole).toString();
        const QIcon folderIcon = host.MainWindowImage(FolderImage);
        const QIcon fileIcon = host.MainWindowImage(FileImage);
        const bool showFiles = chkShowFiles->isChecked();
        QList<QTreeWidgetItem*> children;
        children.reserve(listing.entries.size());
        for (const cvFtp::FtpTreeText::Entry& entry : listing.entries) {
            if (!entry.isFolder && !showFiles)
                continue;
            auto* node = new QTreeWidgetItem({visibleName(entry.name)});
            node->setData(0, KeyRole, parentKey + QLatin1Char('.') + entry.name);
            node->setData(0, NameRole, entry.name);
            node->setData(0, ImageRole, entry.isFolder ? FolderImage : FileImage);
            node->setIcon(0, entry.isFolder ? folderIcon : fileIcon);
            children.append(node);
        }
        // With sorting left on, the tree would be sorted during the insertion. Turning it on again
        // sorts by the column and order set when the tree was built.
        tvwFolders->setSortingEnabled(false);
        root->addChildren(children);
        tvwFolders->setSortingEnabled(true);
        root->setExpanded(true);
        tvwFolders->setCurrentItem(root);
    });
}

void frmPublish::tvwFolders_NodeClick(QTreeWidgetItem* node) {
    trapErrors(QStringLiteral("Publish.tvwFolders_NodeClick"), [this, node] {
        if (!node || imageOf(node) == FileImage || isWaiting())
            return;
        // A child node is one level below the listed folder, so its path is the listed folder and
        // its name joined. The root node falls through to the code that goes up.
        if (node->parent()) {
            GetWebSiteFolders(joinPath(m_listedFolder, node->data(0, NameRole).toString()));
            return;
        }
        const QString current = m_listedFolder;
        if (current.contains(QLatin1Char('/')) && current != m_szRootFolder)
            GetWebSiteFolders(parentFolder(current));
        else
            GetWebSiteFolders(current);
    });
}

// Also gives runFolderOperation the folder that holds the listed one.
QString frmPublish::parentFolder(const QString& folder) {
    const qsizetype slash = folder.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : folder.left(slash);
}

// True for the web root, the user root and the web root within the user root, compared without a
// leading slash. An FTP account has both roots empty, so there "" and "/" count as root folders
// while "www" does not.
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
    // An empty name is refused without a message, so leaving the name blank simply ends the
    // action.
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
        // Taken once, before a dialog opens or events are processed, so that the operation applies
        // to the item that was chosen when the button was pressed.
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
            // Tested for folders only: a file inside a root folder may be renamed.
            if (!item.isFile && isRootFolder(item.path)) {
                msgBox(QStringLiteral("The folder ") + QuoteText(rootNodeText()) +
                           QStringLiteral(" is a root folder and cannot be renamed."),
                       Platform::Ui::vbExclamation, title, this);
            } else {
                cmdFoldersTag = askFolderName(this, title, item.name);
                name = cmdFoldersTag;
                // An unchanged name ends the action here, before any check or server call.
                goOn = name != item.name && acceptsItemName(name, title);
            }
        } else if (index == 2) {
            // Asks nothing yet; runFolderOperation does the confirmation once the session is open.
            goOn = tvwFolders->topLevelItemCount() > 0;
        } else if (index == 3) {
            runDomainCheck(this);
        }
        // Lets pending events, such as repainting where a dialog was, be handled before the server
        // work begins. The refresh calls with -1 skip this.
        if (index >= 0 && index <= 3)
            QCoreApplication::processEvents();
        if (goOn)
            runFolderOperation(index, name, item);
        // Runs for every index. For -1 it is the whole effect of the call, which is how other
        // methods bring the buttons up to date.
        refreshFolderButtons();
    });
}

void frmPublish::refreshFolderButtons() {
    const bool haveTree = tvwFolders->topLevelItemCount() > 0;
    // Must come first: it sets the four buttons alike, and the lines below then take Rename and
    // Delete away where the chosen item is a root folder.
    setFolderControls(haveTree);
    // Root folders are neither renamed nor deleted; the files in them are.
    const FolderItem item = chosenItem();
    const bool renamable = haveTree && (item.isFile || !isRootFolder(item.path));
    cmdFolders[1]->setEnabled(renamable);
    cmdFolders[2]->setEnabled(renamable);
}

// The names in a server folder, or nothing when it cannot be listed.
std::optional<QStringList> frmPublish::namesOnServer(const QString& folder) const {
    // Needs a session that the caller has opened and keeps open. Files are included whatever "Show
    // Files" says, so the names can be more than the tree shows.
    QString tree;
    qint32 rc = 0;
    ProgramFtpObject()->GetFtpTreeStruct(withoutLeadingSlash(folder), tree, rc);
    const auto listing = cvFtp::FtpTreeText::read(tree);
    // NoMoreFiles is accepted as the end of the list, so an empty folder gives an empty list. That
    // differs from nullopt, on which the caller gives up the rename.
    if ((rc != 0 && rc != NoMoreFiles) || !listing)
        return std::nullopt;
    QStringList names;
    for (const cvFtp::FtpTreeText::Entry& entry : listing->entries)
        names << entry.name;
    return names;
}

void frmPublish::runFolderOperation(int index, const QString& name, const FolderItem& item) {
    const auto waiting = waitForFtp();
    // An FTP account has no customer record to fetch. If a provider's record cannot be had, the
    // request is dropped and the logon below uses the account values already held.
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
    // The folder that holds the item. With "acct/www/img" listed, that is "acct/www" for the
    // listed folder itself and "acct/www/img" for a node below it. The rename check looks there,
    // and the final listing may return to it.
    const QString folder = item.isListedFolder ? parentFolder(m_listedFolder) : m_listedFolder;
    qint32 rc = 0;
    {
        // The inner block ends the session before the folder is listed again, since
        // GetWebSiteFolders opens one of its own.
        SessionCloser closer;
        if (index == 0) {
            // The new folder goes into the listed folder, even when one of its subfolders is
            // selected: with "acct/www" listed and "img" chosen, "css" becomes "acct/www/css".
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
            // Compares against the server's present names, not the tree, which may be older or
            // leave out files. The comparison is case-sensitive, so changing just the case of a
            // name is let through.
            if (names && names->contains(name)) {
                msgBox(QStringLiteral("The folder already holds an item named ") +
                           QuoteText(visibleName(name)) +
                           QStringLiteral(", which the rename would replace.\r\n\r\nPlease specify a "
                                          "different name and try again."),
                       Platform::Ui::vbExclamation, title, this);
                return;
            }
            // If the names could not be read, a clash cannot be ruled out. The rename is then not
            // sent, and -1 leads to the failure message at the end.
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
            // The second button, No, is the default, and any answer other than Yes leaves without
            // deleting.
            if (msgBox(QStringLiteral("Are you sure you want to delete ") + what + QStringLiteral("?"),
                       Platform::Ui::vbYesNo | Platform::Ui::vbQuestion | Platform::Ui::vbDefaultButton2,
                       title, this) != Platform::Ui::vbYes)
                return;
            // The folder is emptied on the server whatever the tree shows of it.
            if (!item.isFile) {
                // The result of emptying is not looked at; whether the deletion worked is judged
                // by the DeleteFile call that follows, which sets rc.
                qint32 ignored = 0;
                ftp.DeleteTree(withoutLeadingSlash(item.path), ignored);
            }
            // The second argument tells the kind of item: 1 for a file, 2 for a folder.
            ftp.DeleteFile(withoutLeadingSlash(item.path), item.isFile ? 1 : 2, rc);
        }
    }
    // A failed creation has already returned, so index 0 arrives here with success. After renaming
    // or deleting the listed folder "acct/www/img", its old path no longer exists and "acct/www"
    // is listed instead.
    if (index == 0 || rc == 0) {
        // The listed folder is listed again; when it is gone or has a new name, its parent.
        GetWebSiteFolders(index != 0 && item.isListedFolder ? folder : m_listedFolder);
        return;
    }
    // Only a failed rename or delete gets this far, which is why two wordings are enough.
    const QString verb = index == 1 ? QStringLiteral("renamed") : QStringLiteral("deleted");
    const QString items = index == 1 ? QStringLiteral("rename") : QStringLiteral("delete");
    msgBox(QStringLiteral("The selected item could not be ") + verb +
               QStringLiteral(". You may not be authorized to ") + items +
               QStringLiteral(" items.\r\n\r\nPlease try again or contact ") + serverContact() +
               QStringLiteral(" for further details."),
           Platform::Ui::vbExclamation, title, this);
}

// Takes the account from the FTP step's fields. Returns 0, or AccountIncomplete after a message;
// in that case the host and user held before are kept, while the password and the provider's
// values below are replaced regardless.
qint32 frmPublish::SetFTPInformation() {
    qint32 result = 0;
    trapErrors(QStringLiteral("Publish.SetFTPInformation"), [this, &result] {
        const QString missing = missingAccountFields();
        if (missing.isEmpty()) {
            m_szFTPHostName = txtFTPHostName->text().trimmed();
            m_szUserID = txtFTPUserAcc->text().trimmed();
        } else {
            msgBox(QStringLiteral("Information needed to log onto your FTP server is missing: ") + missing +
                       QStringLiteral(".\r\n\r\nPlease fill in all the information in step 2."),
                   Platform::Ui::vbCritical, QStringLiteral("Web Site FTP Wizard"), this);
            result = AccountIncomplete;
        }
        // Not trimmed, unlike the host and user, because spaces can be part of a password. An
        // empty one is not reported as missing.
        m_szPassword = txtFTPPassword->text();
        // These values come with a provider's account. Left in place, the user root would be put
        // in front of each requested folder and shown in the folder path.
        m_szUserRoot.clear();
        m_szUserWebRoot.clear();
        m_szWebHostName.clear();
        m_szPlan.clear();
        SetNewestClientVersion(QString());
    });
    return result;
}

// The FTP step's fields that are empty, named as the user sees them; "" when none is.
QString frmPublish::missingAccountFields() const {
    // A field holding just spaces counts as empty, matching the trimming in SetFTPInformation.
    // With both missing the result reads "the FTP server and the user name".
    QStringList missing;
    if (txtFTPHostName->text().trimmed().isEmpty())
        missing << QStringLiteral("the FTP server");
    if (txtFTPUserAcc->text().trimmed().isEmpty())
        missing << QStringLiteral("the user name");
    return missing.join(QStringLiteral(" and "));
}

} // namespace TamselPublishing
