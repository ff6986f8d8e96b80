// Step 4 of the publishing wizard, Web Site Folder: the customer's folders on the FTP server,
// listed one folder at a time, and the folder chosen to publish to. The buttons that create,
// rename and delete on the server are in frmPublishFolderActions.cpp.
#include "frmPublish.h"

#include "FunctionLibrary/ControlFunctions.h"
#include "FunctionLibrary/TextFunctions.h"
#include "Platform/Ui/ModalDialogs.h"
#include "ServerFolders.h"
#include "WizardSteps.h"
#include "cvFtp/cvFtpObj.h"
#include "project/ErrorTrap.h"
#include "project/ProjectHost.h"
#include "publishing/transfer/OpenFtpSession.h"
#include "publishing/transfer/PublishingPackage.h"
#include "publishing/web/CCustRequest.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

using FunctionLibrary::QuoteText;
using Platform::Ui::msgBox;
using TamselProject::trapErrors;
using TamselPublishing::ServerFolders::collapseSlashes;
using TamselPublishing::ServerFolders::joinPath;
using TamselPublishing::ServerFolders::NoMoreFiles;
using TamselPublishing::ServerFolders::SessionCloser;
using TamselPublishing::ServerFolders::visibleName;
using TamselPublishing::ServerFolders::withoutLeadingSlash;
using TamselPublishing::Transfer::FtpFailure;
using TamselPublishing::Transfer::GetRelativeFolder;
using TamselPublishing::Transfer::OpenFtpSession;
using TamselPublishing::Transfer::ProgramFtpObject;
using TamselPublishing::WizardSteps::heading;
using TamselPublishing::WizardSteps::latin1Text;

namespace TamselPublishing {

namespace {

constexpr int KeyRole = Qt::UserRole;
constexpr int ImageRole = Qt::UserRole + 1;
// The node's name exactly as the server has it; its text shows it with control characters visible.
constexpr int NameRole = Qt::UserRole + 2;
// These numbers are picture and kind at once: chosenItem and tvwFolders_NodeClick tell a file from
// a folder by comparing the stored ImageRole with FileImage. Giving both the same number would
// make folders act as files.
constexpr int FolderImage = 7;
constexpr int FileImage = 23;

// A null node gives 0, and so does a node without the role, which matches neither FolderImage nor
// FileImage.
int imageOf(const QTreeWidgetItem* node) {
    return node ? node->data(0, ImageRole).toInt() : 0;
}

} // namespace

// Builds the page and wires its signals; the widgets are children of the page, which deletes them
// with itself. The tree starts empty and is filled later, when enterFolderStep decides that a
// listing is due.
QWidget* frmPublish::buildFolderStep() {
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    lblStepHeading[3] = heading(page);
    grid->addWidget(lblStepHeading[3], 0, 0, 1, 2);
    lblFolders = new QLabel(QStringLiteral("&Folder:"), page);
    tvwFolders = new QTreeWidget(page);
    tvwFolders->setHeaderHidden(true);
    tvwFolders->setSortingEnabled(true);
    tvwFolders->sortByColumn(0, Qt::AscendingOrder);
    lblFolders->setBuddy(tvwFolders);
    grid->addWidget(lblFolders, 1, 0);
    grid->addWidget(tvwFolders, 2, 0, 5, 1);
    // The order is fixed by cmdFolders_Click, which takes the position as the action: 0 creates, 1
    // renames, 2 deletes and 3 runs the domain check. setFolderControls and refreshFolderButtons
    // use the same positions.
    const std::array<const char*, 4> captions{"Ne&w...", "&Rename...", "De&lete...", "&Domain..."};
    for (int i = 0; i < 4; ++i) {
        cmdFolders[i] = new QPushButton(latin1Text(captions[i]), page);
        grid->addWidget(cmdFolders[i], 2 + i, 1);
        connect(cmdFolders[i], &QPushButton::clicked, this, [this, i] { cmdFolders_Click(i); });
    }
    // Stays hidden and is not put into the grid, but it has to exist because enterFolderStep
    // disables it.
    cmdWebStats = new QPushButton(QStringLiteral("&Stats..."), page);
    cmdWebStats->hide();
    chkShowFiles = new QCheckBox(QStringLiteral("&Show Files"), page);
    grid->addWidget(chkShowFiles, 7, 0);
    txtFolderPath = new QLineEdit(page);
    txtFolderPath->setReadOnly(true);
    grid->addWidget(txtFolderPath, 8, 0, 1, 2);
    txtFolderInfoMsg = new QLabel(QStringLiteral("Retrieving folder information..."), page);
    txtFolderInfoMsg->hide();
    grid->addWidget(txtFolderInfoMsg, 9, 0, 1, 2);
    // A click lists another folder on the server, while a mere change of the current node, by
    // keyboard for example, goes to tvwFolders_CurrentChanged below and just changes the choice.
    connect(tvwFolders, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* node) { tvwFolders_NodeClick(node); });
    // Files are left out while the nodes are built and are not kept elsewhere, so switching the
    // box needs a new listing of the same folder.
    connect(chkShowFiles, &QCheckBox::clicked, this, [this] { GetWebSiteFolders(m_listedFolder); });
    connect(tvwFolders, &QTreeWidget::currentItemChanged, this, [this] { tvwFolders_CurrentChanged(); });
    txtFolderPath->installEventFilter(this);
    return page;
}

// Gives the text as shown, fit for messages but not for server paths: for the site's root it is
// the site name, and control characters are spelled out. An empty tree gives an empty string.
QString frmPublish::rootNodeText() const {
    return tvwFolders->topLevelItemCount() > 0 ? tvwFolders->topLevelItem(0)->text(0) : QString();
}

// Switches the label, the tree and the four buttons together. refreshFolderButtons calls this
// first and then narrows Rename and Delete, so a later call with true would enable those two again
// even for a root folder.
void frmPublish::setFolderControls(bool enabled) {
    for (QWidget* w : std::initializer_list<QWidget*>{lblFolders, tvwFolders, cmdFolders[0], cmdFolders[1],
                                                      cmdFolders[2], cmdFolders[3]})
        w->setEnabled(enabled);
}

// The folders listed and chosen belong to the account they were listed with: once the user
// changes the account, nothing of them is published to or named, until the folder step lists
// the folders of the new account.
void frmPublish::forgetListedFolders() {
    // Cleared ahead of the early return below, because loadFolders would try this folder first
    // even if nothing has been listed yet.
    m_szCustomerFolder.clear();
    if (tvwFolders->topLevelItemCount() == 0 && tvwFoldersTag.isEmpty() && txtFolderPathTag.isEmpty())
        return;
    tvwFolders->clear();
    tvwFoldersTag.clear();
    m_listedFolder.clear();
    showFolderPath(QString());
    m_szRootFolder.clear();
    // Without this, enterFolderStep would skip loading for a provider account and leave the tree
    // empty.
    m_bFoldersLoaded = false;
    setFolderControls(false);
}

// ---- the chosen item ----

// The current node of the tree, however it became current, is what the buttons act on and what
// is published to: the listed folder itself (its root node, or no node), one of its folders or
// one of its files (whose folder is then the one published to).
frmPublish::FolderItem frmPublish::chosenItem() const {
    // With "acct/www" listed, the child "img" gives the path "acct/www/img", while the root node
    // or no node gives "acct/www" itself. The name is read from NameRole, since the shown text may
    // differ from what the server knows.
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
    // Emptying the tree also ends up here, with no current node. The tag and the shown path then
    // stay as they are, and the code that emptied the tree sets them.
    if (!tvwFolders->currentItem())
        return;
    const FolderItem item = chosenItem();
    // A file cannot be published into, so its choice falls back to the folder that holds it.
    tvwFoldersTag = item.isFile ? m_listedFolder : item.path;
    showFolderPath(folderPathText(tvwFoldersTag));
    refreshFolderButtons();
}

// The folder as the user reads it: the site's name, the user root and the path below the root.
QString frmPublish::folderPathText(const QString& path) const {
    // The first part of the path is taken to be the user root and cut off, as the root is added
    // again below. With site "host", user root "acct" and path "acct/www/img", below is "www/img"
    // and the result "host/acct/www/img". The root folder itself leaves below empty and gives
    // "host/acct".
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
    // The tag is set first because fitPathBoxes reads it. It keeps the text with its control
    // characters; they are made visible just for display.
    txtFolderPathTag = text;
    fitPathBoxes();
}

// Works from the tags and not from what the boxes show, so it can run again at a new width without
// shortening a text that is already shortened. The tooltip carries the whole text.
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
    // Runs in three stages: get the account, list the folders if due, then set the controls by
    // whether a tree came out of it. A failed account skips the listing but still reaches
    // HideWaiting at the end, which pairs with this call.
    ShowWaiting(1);
    SetWaitingStatus(QStringLiteral("Initializing connection."));
    qint32 rc = 0;
    if (m_bIsFTPPublish) {
        rc = SetFTPInformation();
        // The slash at the end makes a doubled one when folderPathText adds its own;
        // collapseSlashes is applied there to the whole text.
        m_szSiteName = rc == 0 ? m_szFTPHostName + QLatin1Char('/') : QString();
    } else {
        rc = ActivateCustomer();
        if (rc == 0) {
            // The placeholder keeps the root node and the shown path from starting with nothing
            // when the account has no host name.
            m_szSiteName = m_szWebHostName.isEmpty() ? QStringLiteral("<Web site>") : m_szWebHostName;
        } else if (rc == ServerRecordError) {
            m_szSiteName.clear();
            msgBox(
                QStringLiteral("Unable to retrieve customer information from the server.\r\n\r\nIf you have "
                               "signed-up please contact your hosting provider."),
                Platform::Ui::vbCritical, caption(), this);
        }
    }
    if (rc != 0) {
        showFolderPath(QString());
    } else {
        SetWaitingStatus(QStringLiteral("Waiting."));
        // The index -1 matches none of the buttons, so the call does no more than bring the
        // buttons in line with the tree and the chosen item.
        cmdFolders_Click(-1);
        // An FTP account is listed on each entry, as its fields may have been edited. A provider
        // account is listed once and then kept until forgetListedFolders or a failed listing
        // resets m_bFoldersLoaded; it also needs a choice beyond the first entry of the box.
        const bool load =
            m_bIsFTPPublish ? !m_szFTPHostName.isEmpty() && !m_szUserID.isEmpty()
                            : cboWHP->currentIndex() > 0 && !m_szCustomerGUID.isEmpty() && !m_bFoldersLoaded;
        if (load)
            loadFolders();
    }
    const bool haveTree = tvwFolders->topLevelItemCount() > 0;
    setFolderControls((m_bIsFTPPublish || cboWHP->currentIndex() >= 0) && haveTree);
    if (haveTree)
        cmdFolders_Click(-1);
    cmdWebStats->setEnabled(false);
    HideWaiting();
}

void frmPublish::loadFolders() {
    SetWaitingStatus(QStringLiteral("Initializing folder information."));
    // User root "acct" and web root "www" give "acct/www". For an FTP account both are empty,
    // since SetFTPInformation clears them.
    m_szRootFolder =
        m_szUserRoot.isEmpty() ? m_szUserWebRoot : m_szUserRoot + QLatin1Char('/') + m_szUserWebRoot;
    qint32 rcF = 0;
    // The remembered folder is tried first and the root serves as the fallback. This call needs
    // the root as joined above, so it has to come before the line that replaces m_szRootFolder.
    if (!m_szCustomerFolder.isEmpty())
        rcF = GetWebSiteFolders(GetRelativeFolder(m_szRootFolder, m_szCustomerFolder, 1));
    m_szRootFolder = GetRelativeFolder(m_szRootFolder, QString(), 1);
    // Both tests are needed: GetWebSiteFolders also returns 0 with an empty tree when the
    // customer's record could not be fetched.
    if (tvwFolders->topLevelItemCount() == 0 || rcF != 0)
        GetWebSiteFolders(m_szRootFolder);
    SetWaitingStatus(QStringLiteral("Completing setup."));
    // A known failure is reported with its reason; the general message below is for an empty tree
    // without one.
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
    // Returns 0 when the folder was listed, 1 when the server's list failed or could not be read,
    // and otherwise the code of the failed logon. m_listedFolder changes only after a list was
    // read, so a failure leaves the earlier folder on record.
    qint32 result = 0;
    trapErrors(QStringLiteral("Publish.GetWebSiteFolders"), [this, &requested, &result] {
        const auto waiting = waitForFtp();
        m_folderFailure = FtpFailure();
        tvwFolders->clear();
        // A copy, because callers pass members such as m_listedFolder by reference and that member
        // is assigned further down.
        QString path = requested;
        // Paths are kept with the user root in front: with "acct" as user root, "www" becomes
        // "acct/www", and "acct/www" stays as it is.
        if (!m_szUserRoot.isEmpty() && !path.startsWith(m_szUserRoot))
            path = collapseSlashes(m_szUserRoot + QLatin1Char('/') + path);
        txtFolderInfoMsg->show();
        // Lets the message just shown be painted before the server calls hold up the event loop.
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
                    // Dropped so that the next listing asks for the record again instead of
                    // working with a request that failed.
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
            SessionCloser closer;
            QString tree;
            ProgramFtpObject()->GetFtpTreeStruct(withoutLeadingSlash(path), tree, result);
            // NoMoreFiles counts as a normal end of the list, so a folder without entries is shown
            // as empty and not as a failure.
            if (result != 0 && result != NoMoreFiles) {
                // Taken before result is overwritten with 1, so that the real code is kept for the
                // report.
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
            result = 0;
            // Set before the tree is filled: making the root node current there calls
            // tvwFolders_CurrentChanged, which builds the chosen path from m_listedFolder.
            m_listedFolder = collapseSlashes(path);
            ShowWHPFTPFolders(*listing);
            tvwFoldersTag = m_listedFolder;
            m_szCustomerFolder.clear();
        }
        cmdFolders_Click(-1);
        // Reached after a failed logon too; the tree is then empty and the path that was asked for
        // is shown.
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
        QTreeWidgetItem* root = tvwFolders->topLevelItemCount() > 0 ? tvwFolders->topLevelItem(0) : nullptr;
        if (!root) {
            const QString& value = listing.rootName;
            QString text;
            QString name;
            int image = 64;
            // The site's root is labelled with the site name and user root, and its NameRole stays
            // empty. Any other folder takes its last part, so "acct/www/img" is shown as "img".
            if (value == m_szRootFolder || value == QLatin1String("/")) {
                text = m_szSiteName + (m_szUserRoot.isEmpty() ? QString() : QLatin1Char('/') + m_szUserRoot);
            } else {
                const QStringList parts = value.split(QLatin1Char('/'));
                name = parts.size() >= 2 ? parts.last() : value;
                text = visibleName(name);
                image = name == m_szSiteName ? 64 : 65;
            }
            // A root name ending in a slash has an empty last part, "acct/" for example, and would
            // leave the node without a label.
            if (text.isEmpty())
                text = m_szSiteName;
            root = new QTreeWidgetItem(tvwFolders, {text});
            root->setData(0, KeyRole, value);
            root->setData(0, NameRole, name);
            root->setData(0, ImageRole, image);
            root->setIcon(0, TamselProject::mainWindowHost().MainWindowImage(image));
        }
        const QString parentKey = root->data(0, KeyRole).toString();
        const QIcon folderIcon = TamselProject::mainWindowHost().MainWindowImage(FolderImage);
        const QIcon fileIcon = TamselProject::mainWindowHost().MainWindowImage(FileImage);
        const bool showFiles = chkShowFiles->isChecked();
        QList<QTreeWidgetItem*> children;
        children.reserve(listing.entries.size());
        for (const cvFtp::FtpTreeText::Entry& entry : listing.entries) {
            if (!entry.isFolder && !showFiles)
                continue;
            // The node has no parent yet; the list holds it until addChildren hands it to the
            // root, which then owns it.
            auto* node = new QTreeWidgetItem({visibleName(entry.name)});
            node->setData(0, KeyRole, parentKey + QLatin1Char('.') + entry.name);
            node->setData(0, NameRole, entry.name);
            node->setData(0, ImageRole, entry.isFolder ? FolderImage : FileImage);
            node->setIcon(0, entry.isFolder ? folderIcon : fileIcon);
            children.append(node);
        }
        tvwFolders->setSortingEnabled(false);
        root->addChildren(children);
        tvwFolders->setSortingEnabled(true);
        root->setExpanded(true);
        // Makes the listed folder the choice, so opening a folder is enough to publish to it.
        tvwFolders->setCurrentItem(root);
    });
}

void frmPublish::tvwFolders_NodeClick(QTreeWidgetItem* node) {
    trapErrors(QStringLiteral("Publish.tvwFolders_NodeClick"), [this, node] {
        // A file has nothing to list, so a click just makes it the chosen item. Clicks during a
        // running server operation are dropped.
        if (!node || imageOf(node) == FileImage || isWaiting())
            return;
        if (node->parent()) {
            // The path is built before the listing starts, because that clears the tree and
            // deletes the clicked node; node must not be used after this call.
            GetWebSiteFolders(joinPath(m_listedFolder, node->data(0, NameRole).toString()));
            return;
        }
        // Clicking the root node goes up one level: "acct/www/img" leads to "acct/www". At the
        // root folder, or in a path without a slash, the same folder is listed again.
        const QString current = m_listedFolder;
        if (current.contains(QLatin1Char('/')) && current != m_szRootFolder)
            GetWebSiteFolders(parentFolder(current));
        else
            GetWebSiteFolders(current);
    });
}

// "acct/www" gives "acct"; a path without a slash, or with just a leading one, gives an empty
// string.
QString frmPublish::parentFolder(const QString& folder) {
    const qsizetype slash = folder.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : folder.left(slash);
}

// ---- why the server's folders could not be listed ----

void frmPublish::noteFolderFailure(qint32 code, bool loggedOn) {
    // Starts from an empty record, so calling this with 0 after a successful logon wipes an
    // earlier failure. loggedOn tells a failed logon (false) from a list that failed within an
    // open session (true).
    m_folderFailure = FtpFailure();
    if (code == 0)
        return;
    if (cvFtp::cvFtpObj* ftp = ProgramFtpObject())
        m_folderFailure = FtpFailure::of(*ftp, code, m_szFTPHostName, loggedOn);
    else
        m_folderFailure.explanation = QStringLiteral("The program's FTP component is not available.");
    m_folderFailure.code = code;
}

void frmPublish::reportFolderFailure() {
    // A listing the user cancelled ends without a message.
    if (!m_folderFailure.failed() || m_folderFailure.cancelled)
        return;
    QString text = QStringLiteral("The folders on the FTP server could not be listed.\r\n\r\n") +
                   m_folderFailure.reason();
    if (!m_folderFailure.advice().isEmpty())
        text += QStringLiteral("\r\n\r\n") + m_folderFailure.advice();
    Platform::Ui::msgBox(text, Platform::Ui::vbCritical, caption(), this);
}

} // namespace TamselPublishing
