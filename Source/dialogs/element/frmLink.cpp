/*
 * Builds and runs a modal dialog that turns a chosen page, typed address or attachment into a link
 * address plus a target name. The constructor creates the controls, connects them and then fills
 * them; after that the click handlers keep three things in step: the tree selection, the source
 * label and the state of the OK button. The source label only displays the source, whereas the
 * target label is itself the stored target. Commit reads the selection, the address field and the
 * target label, and stores two results, which RunLinkDialog hands to its caller only after an
 * accepted dialog that produced an address.
 */
#include "frmLink.h"

#include "core/FieldChecks.h"

#include "Platform/ComError.h"
#include "Platform/ErrorNumbers.h"
#include "Platform/Html/Document.h"
#include "Platform/Html/Element.h"
#include "Platform/Html/ElementCollection.h"
#include "Platform/Html/HtmlEditor.h"
#include "Platform/Html/PageLoader.h"
#include "Platform/Ui/ModalDialogs.h"
#include "Platform/Ui/TreeWidgetView.h"
#include "cvProj/Attachment.h"
#include "cvProj/Page.h"
#include "cvProj/Project.h"
#include "cvProj/WebSites.h"
#include "editor/PageDocuments.h"
#include "editor/PageHtml.h"
#include "editor/frmDocument.h"
#include "project/ErrorTrap.h"
#include "project/ExplorerHost.h"
#include "project/PageEditorHost.h"
#include "project/ProgramObjects.h"
#include "project/ProjectItems.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QUrl>
#include <QVBoxLayout>

using Platform::Ui::TreeWidgetView;
using TamselProject::explorerHost;
using TamselProject::pageEditorHost;
using TamselProject::TheProject;
using TamselProject::trapErrors;

namespace TamselDialogs {

namespace {

// Both texts also work as values: targetName compares the target label with kNone to recognise "no
// target", so that label must be reset with this constant and not with another wording.
const QString kNone = QStringLiteral("[none]");
const QString kNoBookmark = QStringLiteral("(none)");
// A closed page's bookmarks are read within this time.
constexpr int kBookmarkLoadMs = 15000;

// A static inside a function is created at the first call, so a builder can be installed before
// any dialog exists, whatever the order in which other globals are set up. One builder serves
// every instance.
frmLink::TargetsListBuilder& targetsListBuilder() {
    static frmLink::TargetsListBuilder builder;
    return builder;
}

// A null node gives an empty key, so callers can pass the result of an empty selection straight
// in.
QString keyOf(const QTreeWidgetItem* node) {
    return node ? node->data(0, TreeWidgetView::KeyRole).toString() : QString();
}

// The letter in front of the key's last four characters: "P" a page, "A" an attachment.
QChar kindOf(const QString& key) {
    // For a key such as "P0012" the size is 5 and the character at index 0 is "P"; longer keys may
    // carry anything in front of that letter. A shorter key gives a null character, which matches
    // neither kind.
    return key.size() >= 5 ? key.at(key.size() - 5) : QChar();
}

void setUpTree(QTreeWidget* tree) {
    tree->setHeaderHidden(true);
    tree->setRootIsDecorated(true);
    tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree->setIndentation(16);
}

// Filling a tree may leave a current item behind. It is cleared together with the selection,
// because the selection is what later counts as the user's choice, and the dialog must open with
// nothing chosen.
void fillProjectTree(QTreeWidget* tree, bool attachments) {
    TreeWidgetView view(tree, explorerHost().ProjectExplorerImages());
    TheProject().Display(view, attachments);
    tree->expandAll();
    tree->setCurrentItem(nullptr);
    tree->clearSelection();
}

// Counts the nodes of all levels, not just the top ones; fillTargets depends on that to notice
// frames below the web sites.
int nodeCount(QTreeWidget* tree) {
    int count = 0;
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        ++count;
    return count;
}

// The label starts without a parent; the layout it is added to gives it one, and with that an
// owner. The buddy makes the "&" letter in the text move the focus to the control.
QLabel* parentlessBuddyLabel(const QString& text, QWidget* buddy) {
    auto* label = new QLabel(text);
    label->setBuddy(buddy);
    return label;
}

} // namespace

void frmLink::SetBuildTargetsList(TargetsListBuilder builder) {
    targetsListBuilder() = std::move(builder);
}

// The order matters. Open pages are written back first, so that the trees are filled from the
// current project. The handlers are connected before the lists are filled, so the fill already
// triggers some of them, and fillLists resets what they leave behind.
frmLink::frmLink(QWidget* parent) : ElementDialog(parent) {
    setObjectName(QStringLiteral("frmLink"));
    setWindowTitle(QStringLiteral("Link Properties"));
    SetHelpContextID(PageHelpContext);
    pageEditorHost().UpdateOpenPageProperties();
    buildLayout();
    connectHandlers();
    fillLists();
}

frmLink::~frmLink() = default;

void frmLink::buildLayout() {
    tabMain = new QTabWidget(this);
    tabMain->setObjectName(QStringLiteral("tabMain"));
    tabMain->addTab(buildGeneralPage(), QStringLiteral("General"));
    tabMain->addTab(buildFramesPage(), QStringLiteral("Frames"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabMain);
    layout->addLayout(makeButtonRow());
    // Room for an address of some length. Nothing in the dialog needs more room than it has (the
    // trees scroll), so it keeps the size of its content: no resizing.
    setMinimumWidth(420);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// The index of each fraLink panel is also the LinkType value and the row in cboLinkType: 0 the
// project tree, 1 the address fields, 2 the attachment tree. A new kind of link needs the same
// position in all three.
QWidget* frmLink::buildGeneralPage() {
    auto* page = new QWidget;
    cboLinkType = new QComboBox;
    cboLinkType->setObjectName(QStringLiteral("cboLinkType"));
    auto* typeRow = new QHBoxLayout;
    typeRow->addWidget(parentlessBuddyLabel(QStringLiteral("Link &Type:"), cboLinkType));
    typeRow->addWidget(cboLinkType, 1);
    auto* divider = new QFrame;
    divider->setObjectName(QStringLiteral("fraDivider"));
    divider->setFrameShape(QFrame::HLine);

    tvwProject = new QTreeWidget;
    tvwProject->setObjectName(QStringLiteral("tvwProject"));
    fraLink[0] = new QWidget;
    auto* pageLayout = new QVBoxLayout(fraLink[0]);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->addWidget(parentlessBuddyLabel(QStringLiteral("Select &page to link to:"), tvwProject));
    pageLayout->addWidget(tvwProject);

    cboURL = new QComboBox;
    cboURL->setObjectName(QStringLiteral("cboURL"));
    txtURL = new QLineEdit;
    txtURL->setObjectName(QStringLiteral("txtURL"));
    fraLink[1] = new QWidget;
    auto* urlLayout = new QGridLayout(fraLink[1]);
    urlLayout->setContentsMargins(0, 0, 0, 0);
    urlLayout->addWidget(parentlessBuddyLabel(QStringLiteral("&Protocol:"), cboURL), 0, 0);
    urlLayout->addWidget(cboURL, 0, 1);
    urlLayout->addWidget(parentlessBuddyLabel(QStringLiteral("&URL:"), txtURL), 1, 0);
    urlLayout->addWidget(txtURL, 1, 1);
    urlLayout->setRowStretch(2, 1);

    tvwAttachments = new QTreeWidget;
    tvwAttachments->setObjectName(QStringLiteral("tvwAttachments"));
    fraLink[2] = new QWidget;
    auto* attachmentLayout = new QVBoxLayout(fraLink[2]);
    attachmentLayout->setContentsMargins(0, 0, 0, 0);
    attachmentLayout->addWidget(
        parentlessBuddyLabel(QStringLiteral("Select &attachment to link to:"), tvwAttachments));
    attachmentLayout->addWidget(tvwAttachments);

    cboBookmark = new QComboBox;
    cboBookmark->setObjectName(QStringLiteral("cboBookmark"));
    fraBookmark = new QGroupBox(QStringLiteral("Bookmarks"));
    fraBookmark->setObjectName(QStringLiteral("fraBookmark"));
    auto* bookmarkLayout = new QHBoxLayout(fraBookmark);
    bookmarkLayout->addWidget(parentlessBuddyLabel(QStringLiteral("S&election:"), cboBookmark));
    bookmarkLayout->addWidget(cboBookmark, 1);

    auto* layout = new QVBoxLayout(page);
    layout->addLayout(typeRow);
    layout->addWidget(divider);
    // All three panels are added to the layout, and cboLinkType_Click shows just one of them at a
    // time, so they appear to share one place.
    for (int i = 0; i < 3; ++i) {
        fraLink[i]->setObjectName(QStringLiteral("fraLink_%1").arg(i));
        layout->addWidget(fraLink[i], 1);
    }
    layout->addWidget(fraBookmark);
    for (QTreeWidget* tree : {tvwProject, tvwAttachments})
        setUpTree(tree);
    // The three panels stand in one place, each as large as the largest: a dialog opened on an
    // address keeps room for the page tree when the user turns to a page.
    QSize largest;
    for (QWidget* panel : fraLink)
        largest = largest.expandedTo(panel->sizeHint());
    for (QWidget* panel : fraLink)
        panel->setMinimumSize(largest);
    // The bookmarks keep their place while another kind of link hides them: the dialog keeps its size.
    QSizePolicy keptPlace = fraBookmark->sizePolicy();
    keptPlace.setRetainSizeWhenHidden(true);
    fraBookmark->setSizePolicy(keptPlace);
    return page;
}

QWidget* frmLink::buildFramesPage() {
    auto* page = new QWidget;
    lblSource = new QLabel(kNone);
    lblSource->setObjectName(QStringLiteral("lblSource"));
    lblTarget = new QLabel(kNone);
    lblTarget->setObjectName(QStringLiteral("lblTarget"));
    auto* selections = new QGridLayout;
    selections->addWidget(new QLabel(QStringLiteral("Source Selection:")), 0, 0);
    selections->addWidget(lblSource, 0, 1);
    selections->addWidget(new QLabel(QStringLiteral("Target Selection:")), 1, 0);
    selections->addWidget(lblTarget, 1, 1);
    selections->setColumnStretch(1, 1);

    tvwTargets = new QTreeWidget;
    tvwTargets->setObjectName(QStringLiteral("tvwTargets"));
    setUpTree(tvwTargets);
    lblNoTargets = new QLabel(QStringLiteral("There are no frame targets available in this project"));
    lblNoTargets->setObjectName(QStringLiteral("lblNoTargets"));
    lblNoTargets->setWordWrap(true);
    auto* projectTargets = new QWidget;
    auto* projectLayout = new QVBoxLayout(projectTargets);
    projectLayout->addWidget(tvwTargets);
    projectLayout->addWidget(lblNoTargets);
    projectLayout->addStretch();

    lstCommonTargets = new QListWidget;
    lstCommonTargets->setObjectName(QStringLiteral("lstCommonTargets"));
    // targetName looks these captions up word for word. A caption changed here alone would be
    // written into the link as if it were a frame's name.
    for (const char* caption : {"Same Frame", "Whole Page", "New Window", "Parent"})
        lstCommonTargets->addItem(QString::fromLatin1(caption));

    tabTargets = new QTabWidget;
    tabTargets->setObjectName(QStringLiteral("tabTargets"));
    tabTargets->addTab(projectTargets, QStringLiteral("Project"));
    tabTargets->addTab(lstCommonTargets, QStringLiteral("Common"));

    auto* layout = new QVBoxLayout(page);
    layout->addLayout(selections);
    layout->addWidget(tabTargets, 1);
    return page;
}

// The combo boxes are connected through activated, which Qt sends only when the user picks an
// entry. Code that sets an index therefore has to call the matching click method itself, as
// fillLists and PresetFromAddress do.
void frmLink::connectHandlers() {
    connect(cboLinkType, qOverload<int>(&QComboBox::activated), this, [this] { cboLinkType_Click(); });
    connect(cboURL, qOverload<int>(&QComboBox::activated), this, [this] { cboURL_Click(); });
    connect(txtURL, &QLineEdit::textChanged, lblSource, &QLabel::setText);
    // Pressing the mouse on a node can already choose it through currentItemChanged before the
    // click arrives. The test against m_chosen avoids reading the bookmarks a second time, and a
    // further click on the chosen page keeps the bookmark selected for it.
    connect(tvwProject, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* node) {
        if (node != m_chosen)
            tvwProject_NodeClick(node);
    });
    // The node is chosen anew without the m_chosen test, which refills the bookmarks and goes back
    // to "(none)", so a double click confirms the page itself and not one of its bookmarks.
    connect(tvwProject, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* node) {
        tvwProject_NodeClick(node);
        cmdOK_Click();
    });
    connect(tvwAttachments, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* node) {
        if (node != m_chosen)
            tvwAttachments_NodeClick(node);
    });
    connect(tvwAttachments, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* node) {
        tvwAttachments_NodeClick(node);
        cmdOK_Click();
    });
    for (QTreeWidget* tree : {tvwProject, tvwAttachments})
        connect(tree, &QTreeWidget::currentItemChanged, this,
                [this, tree](QTreeWidgetItem* node) { chooseByKeyboard(tree, node); });
    connect(tvwTargets, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* node) { tvwTargets_NodeClick(node); });
    connect(tvwTargets, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* node) { tvwTargets_NodeClick(node); });
    connect(lstCommonTargets, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { lblTarget->setText(item->text()); });
    connect(lstCommonTargets, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        lblTarget->setText(item->text());
        cmdOK_Click();
    });
    // A click on a tab moves the focus to whichever of OK and Cancel is the default at that
    // moment.
    for (QTabWidget* tabs : {tabMain, tabTargets})
        connect(tabs, &QTabWidget::tabBarClicked, this, [this] { focusDefaultButton(); });
}

void frmLink::fillLists() {
    fillProjectTree(tvwProject, false);
    // These entries must stay in the order of LinkType, since the current index is compared with
    // its values directly.
    for (const char* type : {"Page in this project", "External site", "Page attachment"})
        cboLinkType->addItem(QString::fromLatin1(type));
    cboLinkType->setCurrentIndex(ProjectPage);
    cboLinkType_Click();
    cboBookmark->addItem(kNoBookmark);
    cboBookmark->setCurrentIndex(0);
    for (const char* protocol :
         {"file://", "ftp://", "gopher://", "http://", "https://", "mailto:", "news:", "telnet:", "wais:"})
        cboURL->addItem(QString::fromLatin1(protocol));
    cboURL->setCurrentIndex(3);
    cboURL_Click();
    fillProjectTree(tvwAttachments, true);
    allowOK(false);
    lblSource->setText(kNone);
    fillTargets();
}

void frmLink::fillTargets() {
    const auto sites = TheProject().WebSites();
    // An empty std::function tests as false; the tree then stays empty and the note about missing
    // targets is shown instead.
    if (targetsListBuilder()) {
        TreeWidgetView view(tvwTargets, explorerHost().ProjectExplorerImages());
        targetsListBuilder()(sites, view);
        tvwTargets->expandAll();
    }
    // The builder adds one node for each web site, so only nodes beyond that number are frames.
    // With two sites, two nodes mean that there is no frame and three mean that there is one. A
    // null site list counts as zero.
    const bool anyFrame = nodeCount(tvwTargets) > (sites ? sites->Count() : 0);
    tvwTargets->setVisible(anyFrame);
    lblNoTargets->setVisible(!anyFrame);
}

void frmLink::PresetFromAddress(const QString& address) {
    int protocol = -1;
    for (int i = 0; i < cboURL->count(); ++i)
        if (address.startsWith(cboURL->itemText(i), Qt::CaseInsensitive))
            protocol = i;
    if (protocol >= 0) {
        // This has to come before the address is set below, because cboURL_Click replaces the
        // whole field with the bare protocol.
        cboURL->setCurrentIndex(protocol);
        cboURL_Click();
    }
    cboLinkType->setCurrentIndex(protocol >= 0 ? ExternalSite : ProjectPage);
    cboLinkType_Click();
    if (protocol >= 0)
        txtURL->setText(address);
}

// Each panel keeps its own selection while it is hidden, so OK and the source label are worked out
// again from the panel now shown. A user who chose a page, looked at the external kind and came
// back finds the page still chosen and OK enabled.
void frmLink::cboLinkType_Click() {
    const int kind = cboLinkType->currentIndex();
    for (int i = 0; i < 3; ++i)
        fraLink[i]->setVisible(i == kind);
    fraBookmark->setVisible(kind == ProjectPage);
    bool allowed = false;
    if (kind == ExternalSite) {
        SetHelpContextID(ExternalHelpContext);
        allowed = !txtURL->text().isEmpty();
        lblSource->setText(txtURL->text());
    } else {
        QTreeWidget* tree = kind == ProjectPage ? tvwProject : tvwAttachments;
        SetHelpContextID(kind == ProjectPage ? PageHelpContext : AttachmentHelpContext);
        // value(0) gives a null pointer for an empty selection where an index would fail; the
        // lines below treat null as nothing chosen.
        QTreeWidgetItem* node = tree->selectedItems().value(0);
        allowed = node && kindOf(keyOf(node)) == (kind == ProjectPage ? QLatin1Char('P') : QLatin1Char('A'));
        lblSource->setText(node ? node->text(0) : kNone);
    }
    allowOK(allowed);
}

// Picking a protocol discards whatever was typed. The focus moves only when the dialog is on
// screen, not while it is being filled, and the cursor goes behind the protocol without selecting
// it, so that typing continues the address.
void frmLink::cboURL_Click() {
    txtURL->setText(cboURL->currentText());
    if (isVisible()) {
        txtURL->setFocus();
        txtURL->end(false);
    }
}

// Moving through a tree with the arrow keys chooses each page (or attachment) it reaches, as a
// click does; a folder or web site passed on the way only takes the choice away, without the
// click's message.
void frmLink::chooseByKeyboard(QTreeWidget* tree, QTreeWidgetItem* node) {
    // The node is null when the current item is cleared, and a tree without the focus is being
    // changed by code, for example during filling; neither is a choice by the user.
    if (!node || node == m_chosen || !tree->hasFocus())
        return;
    const QChar wanted = tree == tvwProject ? QLatin1Char('P') : QLatin1Char('A');
    if (kindOf(keyOf(node)) != wanted) {
        m_chosen = nullptr;
        allowOK(false);
        lblSource->setText(kNone);
        return;
    }
    if (tree == tvwProject)
        tvwProject_NodeClick(node);
    else
        tvwAttachments_NodeClick(node);
}

// The old choice is dropped and OK disabled before anything else, so nothing can be confirmed
// while the new page's bookmarks are read, and a refused node leaves no earlier choice behind. The
// node's tag holds the path of the page file.
void frmLink::tvwProject_NodeClick(QTreeWidgetItem* node) {
    m_chosen = nullptr;
    allowOK(false);
    if (kindOf(keyOf(node)) != QLatin1Char('P')) {
        tvwProject->clearSelection();
        lblSource->setText(kNone);
        Platform::Ui::msgBox(
            QStringLiteral("Links can only be made to a page.\n\nPlease select a page & try again."),
            Platform::Ui::vbExclamation | Platform::Ui::vbOKOnly, windowTitle(), this);
        return;
    }
    // The list is rebuilt for each page with "(none)" at index 0; sourceAddress takes any higher
    // index as a real bookmark.
    cboBookmark->clear();
    cboBookmark->addItem(kNoBookmark);
    fillBookmarks(keyOf(node), node->data(0, TreeWidgetView::TagRole).toString());
    cboBookmark->setCurrentIndex(0);
    lblSource->setText(node->text(0));
    m_chosen = node;
    allowOK(true);
}

// The names of the page's anchors that are not links, in document order: from the open page's
// editor, or from the page file read by a loader that is released as soon as they are read.
void frmLink::fillBookmarks(const QString& pageKey, const QString& file) {
    // Errors are trapped here so that a page whose anchors cannot be read can still be linked to;
    // the list then holds the names found up to that point.
    trapErrors(QStringLiteral("Link.tvwProject_NodeClick"), [&] {
        Platform::Html::DocumentPtr document;
        // An open window comes first because its document can hold anchors that the file on disk
        // does not have yet. The editor must have finished loading before its document is asked
        // for.
        if (TamselEditor::frmDocument* window = TamselEditor::FindDocument(pageKey)) {
            window->docDHTMLEditor->waitWhileBusy();
            document = window->docDHTMLEditor->DOM();
        } else if (!file.isEmpty() && QFileInfo(file).isFile()) {
            document = Platform::Html::PageLoader::load(QUrl::fromLocalFile(file), kBookmarkLoadMs);
        }
        if (!document)
            return;
        const Platform::Html::ElementCollection anchors = document->anchors();
        for (int i = 0; i < anchors.length(); ++i) {
            const Platform::Html::ElementPtr anchor = anchors.item(i);
            // A missing and an empty href are treated alike. An anchor with the name "top" and no
            // href adds "top", while an anchor with an address is passed over, whether it has a
            // name or not.
            if (anchor->getAttribute(QStringLiteral("href")).value_or(QString()).isEmpty())
                cboBookmark->addItem(anchor->getAttribute(QStringLiteral("name")).value_or(QString()));
        }
    });
}

// Follows the same steps as the project tree's handler, without bookmarks: the choice is withdrawn
// first and given back only for an attachment node.
void frmLink::tvwAttachments_NodeClick(QTreeWidgetItem* node) {
    m_chosen = nullptr;
    allowOK(false);
    if (kindOf(keyOf(node)) != QLatin1Char('A')) {
        lblSource->setText(kNone);
        Platform::Ui::msgBox(
            QStringLiteral(
                "Links can only be made to an attachment.\n\nPlease select an attachment & try again."),
            Platform::Ui::vbExclamation | Platform::Ui::vbOKOnly, windowTitle(), this);
        tvwAttachments->clearSelection();
        return;
    }
    lblSource->setText(node->text(0));
    m_chosen = node;
    allowOK(true);
}

// Only a node tagged 1 is a frame. A click on a web site's node, whose tag does not read as 1,
// sets the target back to none.
void frmLink::tvwTargets_NodeClick(QTreeWidgetItem* node) {
    const bool frame = node && node->data(0, TreeWidgetView::TagRole).toInt() == 1;
    lblTarget->setText(frame ? node->text(0) : kNone);
}

// The default role moves along with the permission, so the Enter key acts on Cancel as long as
// there is nothing to confirm.
void frmLink::allowOK(bool allowed) {
    cmdOK[0]->setEnabled(allowed);
    cmdOK[0]->setDefault(allowed);
    cmdOK[1]->setDefault(!allowed);
}

void frmLink::focusDefaultButton() {
    (cmdOK[0]->isEnabled() ? cmdOK[0] : cmdOK[1])->setFocus();
}

// "New Window" becomes "_blank", while a caption outside the table, such as a frame called "main",
// is returned as it is.
QString frmLink::targetName() const {
    const QString caption = lblTarget->text();
    if (caption == kNone)
        return {};
    static const std::pair<const char*, const char*> common[] = {
        {"Same Frame", "_self"}, {"Whole Page", "_top"}, {"New Window", "_blank"}, {"Parent", "_parent"}};
    for (const auto& [shown, written] : common)
        if (caption == QLatin1String(shown))
            return QString::fromLatin1(written);
    return caption;
}

// The address of the chosen source relative to the page being edited; nothing when the chosen
// page or attachment has no file. Raises error 91 when nothing is chosen.
std::optional<QString> frmLink::sourceAddress() const {
    const int kind = cboLinkType->currentIndex();
    if (kind == ExternalSite)
        return txtURL->text();
    QTreeWidget* tree = kind == ProjectPage ? tvwProject : tvwAttachments;
    const QString key = keyOf(tree->selectedItems().value(0));
    if (key.isEmpty())
        throw Platform::ComError(Platform::ErrorNumbers::ObjectVariableNotSet, QStringLiteral("cmdOK_Click"),
                                 QStringLiteral("Object variable not set"),
                                 QStringLiteral("nothing is chosen"));
    QString file;
    if (kind == ProjectPage) {
        const auto page = TamselProject::GetPage(key);
        file = page ? page->Filename() : QString();
    } else {
        const auto attachment = TamselProject::GetAttachment(key);
        file = attachment ? attachment->Filename() : QString();
    }
    // No value is different from an empty address: it lets RunLinkDialog report that there is no
    // link, although the dialog itself was accepted.
    if (file.isEmpty())
        return std::nullopt;
    QString address = TamselEditor::GetVirtualPath(file, TamselProject::GetCurrentPageKey());
    // A page address "news.htm" with the bookmark "top" becomes "news.htm#top"; index 0 is
    // "(none)" and adds nothing.
    if (kind == ProjectPage && cboBookmark->currentIndex() > 0)
        address += QLatin1Char('#') + cboBookmark->currentText();
    return address;
}

// Returns false after a refused address or a trapped error. The flag is set as the last step, so
// an exception from sourceAddress leaves it false, and m_address and m_target keep their former
// values.
bool frmLink::Commit() {
    if (cboLinkType->currentIndex() == ExternalSite &&
        !TamselCore::CheckAddressField(txtURL, QStringLiteral("URL"), windowTitle(), this))
        return false;
    bool done = false;
    trapErrors(QStringLiteral("Link.cmdOK_Click"), [&] {
        const QString target = targetName();
        m_address = sourceAddress();
        m_target = m_address ? target : QString();
        done = true;
    });
    return done;
}

// The two output strings are written only when the result is true, so a caller's values survive
// Cancel and a source without a file.
bool RunLinkDialog(const QString& existingAddress, QString& address, QString& target) {
    frmLink dialog;
    if (!existingAddress.isEmpty())
        dialog.PresetFromAddress(existingAddress);
    if (dialog.ShowModal() != QDialog::Accepted || !dialog.ResultAddress())
        return false;
    address = *dialog.ResultAddress();
    target = dialog.ResultTarget();
    return true;
}

} // namespace TamselDialogs
