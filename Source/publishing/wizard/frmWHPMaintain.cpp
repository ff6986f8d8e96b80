/*
 * Lists the installed provider profiles and lets the user update or remove them and choose the
 * default one. The wizard that owns the dialog fills the list, and each item carries the GUID and
 * file path that the later actions work on. Updating and removing take effect at once, while the
 * default is written only when OK is pressed. A check mark stands for the default, and the check
 * handler keeps at most one item checked, which OK relies on.
 */
#include "frmWHPMaintain.h"

#include "FunctionLibrary/RegistryFunctions.h"
#include "FunctionLibrary/TextFunctions.h"
#include "Platform/Twips.h"
#include "Platform/Ui/HelpKey.h"
#include "Platform/Ui/ModalDialogs.h"
#include "core/Help.h"
#include "core/HelpTopics.h"
#include "core/ListViewSort.h"
#include "core/ProfileFolders.h"
#include "core/Settings.h"
#include "core/SettingsValues.h"
#include "core/WebPages.h"
#include "cvWHP/WHP.h"
#include "frmPublish.h"
#include "project/DialogButtons.h"
#include "project/MainWindowHost.h"
#include "publishing/transfer/FtpWaitHandler.h"
#include "publishing/transfer/OpenFtpSession.h"
#include "publishing/transfer/ProfileUpdate.h"
#include "publishing/web/frmWaiting.h"

#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

using FunctionLibrary::QuoteText;
using Platform::Ui::msgBox;
using TamselCore::Settings;
using TamselPublishing::Transfer::FtpWaitHandler;
using TamselPublishing::Transfer::ProgramFtpObject;
using TamselPublishing::Transfer::UpdateWHPProfile;
using TamselPublishing::Web::frmWaiting;

namespace TamselPublishing {

namespace {

constexpr qint16 kMaintainHelpContext = TamselCore::HelpTopic::ProviderMaintenance;
constexpr int kPicture = 25;
// These indexes must follow the order of kColumns: 1 is Name and 6 is Publishing Server URL.
// Moving a column there without changing them would write the wrong text as the default's name or
// address.
constexpr int kNameColumn = 1;
constexpr int kPublishingColumn = 6;

// Widths are kept in twips, 1440 to the inch, and converted when the list is set up: at 96 dots
// per inch 2000 twips come to about 133 pixels.
struct Column {
    const char* caption;
    int twips;
};
constexpr std::array<Column, 9> kColumns{{{"Filename", 2000},
                                          {"Name", 2000},
                                          {"Community", 1500},
                                          {"City", 1500},
                                          {"State", 1500},
                                          {"Country", 1500},
                                          {"Publishing Server URL", 2500},
                                          {"Support Server URL", 2500},
                                          {"Modified", 1800}}};

QString itemGuid(const QTreeWidgetItem* item) {
    return item->data(0, Qt::UserRole).toString();
}

// The path stored with the item rather than one derived from its GUID, so that removal deletes the
// very file that was listed.
QString itemFile(const QTreeWidgetItem* item) {
    return item->data(0, frmPublish::ProfileFileRole).toString();
}

} // namespace

// The order matters: the list gets its columns and connections in setUpList before the wizard
// fills it, and UpdateUI comes after the filling because it looks at the number of rows.
frmWHPMaintain::frmWHPMaintain(frmPublish& wizard) : QDialog(&wizard) {
    setObjectName(QStringLiteral("frmWHPMaintain"));
    setWindowTitle(QStringLiteral("Update Web Hosting Provider Profiles"));
    auto* layout = new QVBoxLayout(this);
    tabMain = new QTabWidget(this);
    tabMain->addTab(buildGeneralTab(), QStringLiteral("General"));
    layout->addWidget(tabMain);

    layout->addLayout(TamselProject::makeOkCancelHelpRow(this, cmdOK, cmdHelp));
    // No button takes over as default when it gets the focus, so Return keeps meaning OK.
    for (QPushButton* button : {cmdOK[0], cmdOK[1], cmdHelp})
        button->setAutoDefault(false);
    cmdOK[0]->setDefault(true);
    for (int i = 0; i < 2; ++i)
        connect(cmdOK[i], &QPushButton::clicked, this, [this, i] { cmdOK_Click(i); });
    connect(cmdHelp, &QPushButton::clicked, this,
            [this] { TamselCore::ShowHelp(kMaintainHelpContext, this); });
    Platform::Ui::SetHelpKey(this, [this] { TamselCore::ShowHelp(kMaintainHelpContext, this); });

    imgWHP->setPixmap(TamselProject::mainWindowHost().MainWindowImage(kPicture).pixmap(32, 32));
    setUpList();
    wizard.PopulateWHPs(lvwWHP);
    lvwWHP->sortItems(0, Qt::AscendingOrder);
    UpdateUI();
    resize(640, 420);
}

void frmWHPMaintain::ShowModal(QWidget* owner) {
    auto* wizard = qobject_cast<frmPublish*>(owner);
    // The dialog needs the wizard to fill its list, so with any other owner nothing opens.
    if (!wizard)
        return;
    frmWHPMaintain dialog(*wizard);
    dialog.exec();
}

QWidget* frmWHPMaintain::buildGeneralTab() {
    auto* page = new QWidget(tabMain);
    auto* grid = new QGridLayout(page);
    imgWHP = new QLabel(page);
    imgWHP->setFixedSize(32, 32);
    lblDesc =
        new QLabel(QStringLiteral("Web Hosting Provider profiles may be added, updated or removed. A Web "
                                  "Hosting Provider profile may be set as the default profile by checking "
                                  "it."),
                   page);
    lblDesc->setWordWrap(true);
    grid->addWidget(imgWHP, 0, 0, Qt::AlignTop);
    grid->addWidget(lblDesc, 0, 1);
    // Only created here; the constructor configures it in setUpList and then has it filled.
    lvwWHP = new QTreeWidget(page);
    grid->addWidget(lvwWHP, 1, 0, 1, 2);
    const std::array<const char*, 3> captions{"&More...", "&Update...", "&Remove"};
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (int i = 0; i < 3; ++i) {
        cmdWHP[i] = new QPushButton(QString::fromLatin1(captions[i]), page);
        cmdWHP[i]->setAutoDefault(false);
        buttons->addWidget(cmdWHP[i]);
        // The index ties each button to its action in cmdWHP_Click: 0 More, 1 Update, 2 Remove.
        // The order of the captions must match.
        connect(cmdWHP[i], &QPushButton::clicked, this, [this, i] { cmdWHP_Click(i); });
    }
    grid->addLayout(buttons, 2, 0, 1, 2);
    grid->setRowStretch(1, 1);
    return page;
}

// A report list with a check box per item, whole rows selected, grid lines drawn, the
// selection shown without focus and no label editing.
void frmWHPMaintain::setUpList() {
    lvwWHP->setRootIsDecorated(false);
    lvwWHP->setAllColumnsShowFocus(true);
    lvwWHP->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvwWHP->setSelectionMode(QAbstractItemView::SingleSelection);
    lvwWHP->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A style sheet for the items replaces the style's drawing of the selection as well, so the
    // selected row names its colours, or its text would be drawn in the highlight's text colour
    // on a pale background.
    lvwWHP->setStyleSheet(QStringLiteral("QTreeView::item { border: 1px solid palette(midlight); }"
                                         "QTreeView::item:selected { background: palette(highlight); "
                                         "color: palette(highlighted-text); }"));
    lvwWHP->setColumnCount(int(kColumns.size()));
    QStringList captions;
    for (const Column& column : kColumns)
        captions << QString::fromLatin1(column.caption);
    lvwWHP->setHeaderLabels(captions);
    for (int i = 0; i < int(kColumns.size()); ++i)
        lvwWHP->setColumnWidth(i, Platform::Twips::toPixels(kColumns[i].twips));
    lvwWHP->header()->setSectionsClickable(true);
    lvwWHP->header()->setStretchLastSection(false);
    // This signal reports every change of an item, its texts included, not only a new check state.
    // The handler therefore tests the state itself, and updateSelected blocks the signal while it
    // rewrites an item.
    connect(lvwWHP, &QTreeWidget::itemChanged, this,
            [this](QTreeWidgetItem* item) { lvwWHP_ItemCheck(item); });
    connect(lvwWHP->header(), &QHeaderView::sectionClicked, this,
            [this](int section) { lvwWHP_ColumnClick(section); });
    connect(lvwWHP, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateUI(); });
}

// Update and Remove depend on the list having rows, not on a selection, so their handlers check
// the selection themselves. More is available only for the support values 0 and 2.
void frmWHPMaintain::UpdateUI() {
    const qint32 support = Settings::instance().WHPSupport;
    cmdWHP[0]->setEnabled(support == 0 || support == 2);
    cmdWHP[1]->setEnabled(lvwWHP->topLevelItemCount() > 0);
    cmdWHP[2]->setEnabled(cmdWHP[1]->isEnabled());
}

// Only opens the Web page with the profiles; the list in this dialog is not changed by it.
void frmWHPMaintain::AddWHP() {
    TamselCore::OpenWebPage(this,
                            TamselCore::MakerWebPage(QStringLiteral("/tamsel/client/whp/profiles/index.asp")),
                            1, true, false);
}

void frmWHPMaintain::cmdWHP_Click(int index) {
    if (index == 0)
        AddWHP();
    else if (index == 1)
        updateSelected();
    else if (index == 2)
        removeSelected();
    // Removing the last row has to disable Update and Remove, so the buttons are worked out again
    // after each action.
    UpdateUI();
}

// Fetches the selected provider's current profile; once installed, the item shows it and keeps
// its check and selection.
void frmWHPMaintain::updateSelected() {
    QTreeWidgetItem* item = lvwWHP->currentItem();
    // The current item is not necessarily selected, so both are tested before anything is done to
    // it.
    if (!item || !item->isSelected())
        return;
    const QString guid = itemGuid(item);
    bool updated = false;
    {
        // The fetch keeps the windows painting and can be cancelled.
        frmWaiting waiting(this);
        waiting.ShowStatus(QStringLiteral("Updating the profile of ") + QuoteText(item->text(kNameColumn)) +
                               QStringLiteral("…"),
                           true);
        // The handler refers to the waiting window and is declared after it, so it is destroyed
        // first. The enclosing block ends both before the new profile is read.
        const FtpWaitHandler waits(
            ProgramFtpObject(), [&waiting](const QString& text) { waiting.ShowStatus(text, true); },
            [&waiting] { return waiting.Cancelled(); });
        updated = UpdateWHPProfile(guid, true, ProgramFtpObject());
    }
    if (!updated)
        return;
    // The file is looked up again by its GUID, since the installed profile need not have the path
    // the item held before.
    const auto file = TamselCore::ProfileFolders::FindProfileFile(guid + QStringLiteral(".cwh"));
    cvWHP::WHP profile;
    profile.setSaveLogo(false);
    // If the new profile cannot be found or read, the item keeps showing its former values.
    if (!file || profile.Load(*file) != 0)
        return;
    // Rewriting the item would raise itemChanged for its data and run the check handler; blocked
    // signals leave the other check marks alone.
    const QSignalBlocker quiet(lvwWHP);
    frmPublish::SetProfileListItem(item, *file, profile);
}

// Deletes exactly the listed file of the selected provider after asking; the item goes only
// with its file.
void frmWHPMaintain::removeSelected() {
    QTreeWidgetItem* item = lvwWHP->currentItem();
    if (!item || !item->isSelected())
        return;
    const QString title = QStringLiteral("Remove");
    // No is the default button, so pressing Return by habit does not delete the profile.
    const int answer = msgBox(
        QStringLiteral("Are you sure you want to remove the following Web Hosting Provider?\r\n\r\n\t") +
            QuoteText(item->text(kNameColumn)),
        Platform::Ui::vbYesNo | Platform::Ui::vbQuestion | Platform::Ui::vbDefaultButton2, title, this);
    if (answer != Platform::Ui::vbYes)
        return;
    const QString file = itemFile(item);
    QFile profile(file);
    // A failed removal counts as an error only if the file is still there. If it had already
    // disappeared, the item is taken off the list as well.
    if (!profile.remove() && QFileInfo::exists(file)) {
        msgBox(QStringLiteral("The Web Hosting Provider profile ") + QuoteText(file) +
                   QStringLiteral(" could not be removed.\r\n\r\n") + profile.errorString(),
               Platform::Ui::vbExclamation, title, this);
        return;
    }
    // Deleting a tree item also takes it out of its list.
    delete item;
}

// Index 0 stores the checked item as the default and accepts; any other index rejects without
// touching the default.
void frmWHPMaintain::cmdOK_Click(int index) {
    if (index == 0) {
        for (int i = 0; i < lvwWHP->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* item = lvwWHP->topLevelItem(i);
            // The search ends at the first checked item. If none is checked, nothing is written
            // and the previous default stays in force.
            if (item->checkState(0) != Qt::Checked)
                continue;
            using namespace FunctionLibrary;
            const QString key = TamselCore::SettingsKey::WHP;
            // The key is created before the values are written, so that they have a place to go on
            // a first use.
            RegCreateKeyPath(HKEY_CURRENT_USER, key);
            RegWriteValue(HKEY_CURRENT_USER, key, QStringLiteral("Default GUID"), itemGuid(item), REG_SZ);
            RegWriteValue(HKEY_CURRENT_USER, key, QStringLiteral("Default Name"), item->text(kNameColumn),
                          REG_SZ);
            RegWriteValue(HKEY_CURRENT_USER, key, QStringLiteral("Default URL"),
                          item->text(kPublishingColumn), REG_SZ);
            // The settings in memory are changed along with the registry, so the running program
            // uses the new default without reading it again.
            Settings::instance().DefaultWHPGUID = itemGuid(item);
            break;
        }
    }
    // Done for both buttons, because rejecting the dialog does not undo the updates and removals
    // already carried out.
    TamselProject::mainWindowHost().SetHelpMenu();
    if (index == 0)
        accept();
    else
        reject();
}

// Checking an item unchecks every other one.
void frmWHPMaintain::lvwWHP_ItemCheck(QTreeWidgetItem* item) {
    // Unchecking the others raises this signal again for each of them, and m_checking turns those
    // nested calls away. Unchecking an item by hand also ends here, so having no default checked
    // is allowed.
    if (m_checking || item->checkState(0) != Qt::Checked)
        return;
    m_checking = true;
    for (int i = 0; i < lvwWHP->topLevelItemCount(); ++i) {
        QTreeWidgetItem* other = lvwWHP->topLevelItem(i);
        if (other != item)
            other->setCheckState(0, Qt::Unchecked);
    }
    m_checking = false;
}

void frmWHPMaintain::lvwWHP_ColumnClick(int section) {
    // The header counts sections from 0 and the sort function gets columns counted from 1, so a
    // click on Name, section 1, passes 2.
    TamselCore::SortListView(lvwWHP, qint16(section + 1), m_lastColumn);
}

void frmWHPMaintain::keyPressEvent(QKeyEvent* event) {
    // Escape takes the same way as the Cancel button, so the help menu is refreshed too; the base
    // class would reject without that. With a modifier held, the key goes to the base class.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        cmdOK_Click(1);
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace TamselPublishing
