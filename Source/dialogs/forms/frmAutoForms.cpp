/*
 * Shows the forms of one list file at a time and pastes the chosen one into the current page. A
 * change of tab reads that tab's file again, so nothing is cached between tabs. Each row carries
 * its form's HTML, and Commit takes it from the current row, so sorting the rows needs no link
 * back to the order of the file. The buttons are set after each load by whether the list holds
 * rows.
 */
#include "frmAutoForms.h"

#include "AutoFormList.h"

#include "FunctionLibrary/PathFunctions.h"
#include "FunctionLibrary/TextFunctions.h"
#include "Platform/Ui/ModalDialogs.h"
#include "core/AppFolders.h"
#include "core/CBrand.h"
#include "core/HelpTopics.h"
#include "editor/ElementInsertion.h"
#include "project/ErrorTrap.h"
#include "project/MainWindowHost.h"
#include "project/ProjectItems.h"

#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QPushButton>
#include <QTabBar>
#include <QTreeWidget>
#include <QVBoxLayout>

using FunctionLibrary::BuildPath;
using FunctionLibrary::QuoteText;
using TamselProject::GetCurrentPageKey;

namespace TamselDialogs {

namespace {

// In the order of the tabs, since the index of the tab picks the file name.
const char* const kFiles[] = {"business.ctf", "personal.ctf", "custom.ctf"};
constexpr int kHtmlRole = Qt::UserRole;

QString caption() {
    return QStringLiteral("AutoForm");
}

} // namespace

QString frmAutoForms::UserCustomListPath() {
    return BuildPath(TamselCore::AppFolders::UserDataFolder(), QStringLiteral("custom.ctf"));
}

QString frmAutoForms::ListPath(int tab) {
    // A tab bar without a current tab gives -1, which is taken as the first list.
    const int index = std::clamp(tab, 0, 2);
    // Asked at every call, so the Custom tab turns to the user's file at the first load after that
    // file exists.
    if (index == 2 && QFileInfo::exists(UserCustomListPath()))
        return UserCustomListPath();
    return BuildPath(TamselCore::AppFolders::SupportFolder(), QString::fromLatin1(kFiles[index]));
}

frmAutoForms::frmAutoForms(QWidget* parent) : ElementDialog(parent) {
    setWindowTitle(caption());
    SetHelpContextID(TamselCore::HelpTopic::AutoForms);
    tabMain = new QTabBar(this);
    for (const char* name : {"Business", "Personal", "Custom"})
        tabMain->addTab(QString::fromLatin1(name));
    lvwAutoForms = new QTreeWidget(this);
    lvwAutoForms->setObjectName(QStringLiteral("lvwAutoForms"));
    lvwAutoForms->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Description")});
    lvwAutoForms->setRootIsDecorated(false);
    lvwAutoForms->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvwAutoForms->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvwAutoForms->setSortingEnabled(true);
    lvwAutoForms->sortByColumn(0, Qt::AscendingOrder);
    lvwAutoForms->setColumnWidth(0, 140);
    lvwAutoForms->setMinimumSize(140 + 420, 220);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabMain);
    layout->addWidget(lvwAutoForms, 1);
    layout->addLayout(makeButtonRow());
    cmdOK[0]->setText(QStringLiteral("&Insert"));

    // Connected after the tabs were added, because adding the first tab already sends
    // currentChanged, when there is no list to fill yet. The first load is therefore asked for
    // explicitly below.
    connect(tabMain, &QTabBar::currentChanged, this, [this] { LoadAutoForms(); });
    connect(lvwAutoForms, &QTreeWidget::itemDoubleClicked, this, [this] { cmdOK_Click(); });
    LoadAutoForms();
}

void frmAutoForms::LoadAutoForms() {
    lvwAutoForms->clear();
    const int tab = tabMain->currentIndex();
    const QString file = QString::fromLatin1(kFiles[std::clamp(tab, 0, 2)]);
    const QString path = ListPath(tab);
    if (!QFileInfo::exists(path)) {
        Platform::Ui::msgBox(
            QStringLiteral("The ") + QuoteText(file) +
                QStringLiteral(" AutoForm file could not be located.\r\n\r\nPlease re-install ") +
                TamselCore::CBrand::instance().FormCaption() + QStringLiteral(" to restore settings."),
            Platform::Ui::vbExclamation, caption(), this);
        updateInsert();
        return;
    }
    const AutoFormListContent content = AutoFormList::Read(path);
    // After an error the content holds no forms and no bad lines, so the rest of the method only
    // sets the buttons for an empty list.
    if (!content.error.isEmpty())
        Platform::Ui::msgBoxWithDetail(
            QStringLiteral("The AutoForm file %1 could not be read.").arg(QDir::toNativeSeparators(path)),
            content.error, Platform::Ui::vbExclamation, caption(), this);
    const QIcon icon = TamselProject::mainWindowHost().MainWindowImage(30);
    for (const AutoForm& form : content.forms) {
        auto* row = new QTreeWidgetItem(lvwAutoForms, {form.name, form.description});
        row->setIcon(0, icon);
        row->setData(0, kHtmlRole, form.html);
    }
    if (!content.badLines.isEmpty()) {
        QStringList lines;
        for (const int line : content.badLines)
            lines << QString::number(line);
        Platform::Ui::msgBox(
            QStringLiteral("The AutoForm file %1 holds lines that are no AutoForm (a name, a "
                           "description and the form, separated by \"|\"); they were skipped: "
                           "line %2.")
                .arg(QDir::toNativeSeparators(path), lines.join(QStringLiteral(", "))),
            Platform::Ui::vbExclamation, caption(), this);
    }
    // The rows are sorted as they are added, so this is the top row as shown, not the first form
    // of the file.
    if (QTreeWidgetItem* first = lvwAutoForms->topLevelItem(0))
        lvwAutoForms->setCurrentItem(first);
    updateInsert();
}

// With no rows the default passes to the second button, so that Enter does not ask for an
// insertion.
void frmAutoForms::updateInsert() {
    const bool any = lvwAutoForms->topLevelItemCount() > 0;
    cmdOK[0]->setEnabled(any);
    cmdOK[0]->setDefault(any);
    cmdOK[1]->setDefault(!any);
}

bool frmAutoForms::Commit() {
    QTreeWidgetItem* row = lvwAutoForms->currentItem();
    // The current row can be unselected, for instance after a Ctrl+click on it; nothing is
    // inserted then.
    if (!row || !row->isSelected())
        return false;
    const QString html = row->data(0, kHtmlRole).toString();
    TamselProject::trapErrors(QStringLiteral("AutoForms.cmdOK_Click"),
                              [&] { TamselEditor::InsertHTMLAtCursor(GetCurrentPageKey(), html); });
    return true;
}

} // namespace TamselDialogs
