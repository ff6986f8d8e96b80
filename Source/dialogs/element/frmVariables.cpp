/*
 * Shows the project's merge variables in two lists and lets the user paste, add, change and remove
 * them. LoadVariables copies the variables from the project into the lists; from then on the
 * custom list is a working copy that the buttons edit without touching the project's variables.
 * Each button press goes through cmdVariable_Click, which sets m_changed and refreshes the buttons
 * with SetUI. cmdProcess_Click is the only way back: if m_changed is set, it replaces the
 * project's custom variables with the rows of the list and then updates the pages.
 */
#include "frmVariables.h"

#include "NameValueTarget.h"
#include "frmNameValue.h"

#include "FunctionLibrary/TextFunctions.h"
#include "Platform/Twips.h"
#include "Platform/Ui/HelpKey.h"
#include "Platform/Ui/ModalDialogs.h"
#include "core/Help.h"
#include "core/ListViewSort.h"
#include "cvProj/Page.h"
#include "cvProj/Project.h"
#include "cvProj/Variable.h"
#include "cvProj/Variables.h"
#include "editor/ElementInsertion.h"
#include "project/ErrorTrap.h"
#include "project/ExplorerHost.h"
#include "project/MergeVariables.h"
#include "project/ProgramObjects.h"
#include "project/ProjectItems.h"
#include "project/frmProject.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace TamselDialogs {

using FunctionLibrary::QuoteText;
using TamselCore::ShowHelp;
using TamselCore::SortListView;
using TamselProject::explorerHost;
using TamselProject::GetCurrentPageKey;
using TamselProject::TheProject;

namespace {

// The category of a variable decides its list; LoadVariables leaves out a variable that has
// neither of these two.
const QString kBuiltIn = QStringLiteral("S");
const QString kCustom = QStringLiteral("C");
constexpr int kVariableImage = 20;
// This width and the next are in twips and go through Platform::Twips::toPixels before use, unlike
// the limit below them.
constexpr int kNameWidth = 1800;
constexpr int kValueWidth = 2680;
constexpr int kWidestNameColumn = 420; // pixels
// The values are positions in cmdVariable and in the constructor's captions, so all three must
// keep the same order.
enum Button { Insert = 0, Add = 1, Modify = 2, Remove = 3 };

} // namespace

frmVariables::frmVariables(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmVariables"));
    setWindowTitle(QStringLiteral("Merge Variables"));

    tabMain = new QTabWidget(this);
    tabMain->setObjectName(QStringLiteral("tabMain"));
    const std::array<const char*, 2> tabs{"Project", "Custom"};
    for (size_t i = 0; i < lvwVariables.size(); ++i) {
        // The list's index is also its tab's index; onCustomTab and currentList depend on that.
        lvwVariables[i] = new QTreeWidget(tabMain);
        lvwVariables[i]->setObjectName(QStringLiteral("lvwVariables_%1").arg(i));
        setUpList(lvwVariables[i]);
        tabMain->addTab(lvwVariables[i], QString::fromLatin1(tabs[i]));
    }

    const std::array<const char*, 4> captions{"&Insert", "&Add...", "&Modify...", "&Remove"};
    auto* buttons = new QVBoxLayout;
    for (size_t i = 0; i < cmdVariable.size(); ++i) {
        cmdVariable[i] = new QPushButton(QString::fromLatin1(captions[i]), this);
        cmdVariable[i]->setObjectName(QStringLiteral("cmdVariable_%1").arg(i));
        buttons->addWidget(cmdVariable[i]);
        connect(cmdVariable[i], &QPushButton::clicked, this,
                [this, i] { cmdVariable_Click(static_cast<int>(i)); });
    }
    buttons->addStretch(1);
    cmdProcess = new QPushButton(QStringLiteral("&Close"), this);
    cmdProcess->setObjectName(QStringLiteral("cmdProcess"));
    cmdHelp = new QPushButton(QStringLiteral("Help"), this);
    cmdHelp->setObjectName(QStringLiteral("cmdHelp"));
    buttons->addWidget(cmdProcess);
    buttons->addWidget(cmdHelp);

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(tabMain, 1);
    layout->addLayout(buttons);

    connect(cmdProcess, &QPushButton::clicked, this, [this] { cmdProcess_Click(); });
    connect(cmdHelp, &QPushButton::clicked, this, [this] { ShowHelp(HelpContext, this); });
    Platform::Ui::SetHelpKey(this, [this] { ShowHelp(HelpContext, this); });
    // Connected only now because adding the first tab already changes the current index, and SetUI
    // needs the buttons to exist.
    connect(tabMain, &QTabWidget::currentChanged, this, [this] { SetUI(); });

    // The lists are filled first, since SetUI decides by their row counts.
    LoadVariables(true, true);
    SetUI();
}

void frmVariables::setUpList(QTreeWidget* list) {
    list->setColumnCount(2);
    list->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Value")});
    list->setColumnWidth(0, Platform::Twips::toPixels(kNameWidth));
    list->setColumnWidth(1, Platform::Twips::toPixels(kValueWidth));
    list->setRootIsDecorated(false);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setSortingEnabled(true);
    list->sortByColumn(0, Qt::AscendingOrder);
    list->setMinimumSize(Platform::Twips::toPixels(kNameWidth + kValueWidth) + 24, 240);
    // Header clicks sort through SortListView, which keeps the last column of both lists.
    connect(list->header(), &QHeaderView::sectionClicked, this, [this, list](int column) {
        // The header counts columns from 0 and the call passes them from 1, so a click on Value
        // (column 1) passes 2.
        SortListView(list, static_cast<qint16>(column + 1), m_lastSortColumn);
    });
    connect(list, &QTreeWidget::itemDoubleClicked, this, [this] {
        // A double click does not pass through the button, so its enabled state is checked here.
        if (cmdVariable[Modify]->isEnabled())
            cmdVariable_Click(Modify);
    });
}

void frmVariables::addRow(QTreeWidget* list, const QString& name, const QString& value) {
    auto* row = new QTreeWidgetItem;
    row->setText(0, name);
    row->setText(1, value);
    row->setData(0, ListViewTarget::IconRole, kVariableImage);
    row->setIcon(0, explorerHost().ProjectExplorerImages().value(kVariableImage));
    list->addTopLevelItem(row);
}

// A list whose flag is false is neither cleared nor filled, which lets a caller refresh one list
// and keep unsaved rows in the other.
void frmVariables::LoadVariables(bool builtIn, bool custom) {
    cvProj::Project& project = TheProject();
    TamselProject::UpdateProjectMergeVariables(project);
    if (builtIn)
        lvwVariables[0]->clear();
    if (custom)
        lvwVariables[1]->clear();
    for (const auto& variable : *project.Variables()) {
        if (variable->Category() == kBuiltIn && builtIn)
            addRow(lvwVariables[0], variable->Name(), variable->Value());
        else if (variable->Category() == kCustom && custom)
            addRow(lvwVariables[1], variable->Name(), variable->Value());
    }
    // The names are shown whole: the name column is as wide as the longest (up to a limit that
    // keeps the dialog on the smallest screen) and both lists follow the wider one.
    int nameWidth = Platform::Twips::toPixels(kNameWidth);
    // The first pass finds the wider of the two name columns and the second applies it to both
    // lists. If the wider column needs 300 pixels, both get 308; if it needs 450, the limit holds
    // both at 420.
    for (QTreeWidget* list : lvwVariables) {
        list->resizeColumnToContents(0);
        nameWidth = std::max(nameWidth, list->columnWidth(0) + 8);
    }
    nameWidth = std::min(nameWidth, kWidestNameColumn);
    for (QTreeWidget* list : lvwVariables) {
        list->setColumnWidth(0, nameWidth);
        list->setMinimumWidth(nameWidth + Platform::Twips::toPixels(kValueWidth) + 24);
    }
}

bool frmVariables::onCustomTab() const {
    return tabMain->currentIndex() == 1;
}

QTreeWidget* frmVariables::currentList() const {
    return lvwVariables[onCustomTab() ? 1 : 0];
}

QTreeWidgetItem* frmVariables::selectedRow(QTreeWidget* list) {
    QTreeWidgetItem* row = list->currentItem();
    // A tree can have a current item that is not selected, so both are tested before the row
    // counts as chosen.
    return row && row->isSelected() ? row : nullptr;
}

// Must run after a change of tab or of the number of rows. With 99 custom rows Add is still
// enabled, with 100 it is not; on an empty Custom tab only Add is enabled, and it becomes the
// default button.
void frmVariables::SetUI() {
    const int rows = currentList()->topLevelItemCount();
    const bool custom = onCustomTab();
    cmdVariable[Insert]->setEnabled(rows > 0);
    cmdVariable[Add]->setEnabled(custom && rows < MaxCustomVariables);
    cmdVariable[Modify]->setEnabled(rows > 0);
    cmdVariable[Remove]->setEnabled(custom && rows > 0);
    cmdVariable[Insert]->setDefault(rows > 0);
    cmdVariable[Add]->setDefault(rows <= 0);
}

void frmVariables::cmdVariable_Click(int index) {
    // Set before the command runs, so a press counts even if it only inserts or the user then
    // cancels; Close will write the custom list back in those cases too.
    m_changed = true;
    switch (index) {
    case Insert:
        insertVariable();
        break;
    case Add:
    case Modify:
        if (onCustomTab())
            editCustomVariable(index == Add);
        else
            editProjectProperties();
        break;
    case Remove:
        removeVariable();
        break;
    default:
        break;
    }
    SetUI();
}

void frmVariables::insertVariable() {
    const QString pageKey = GetCurrentPageKey();
    const QTreeWidgetItem* row = selectedRow(currentList());
    // Without a current page or a selected row there is nothing to insert, and a variable with an
    // empty name or value is skipped as well.
    if (pageKey.isEmpty() || !row || row->text(0).isEmpty() || row->text(1).isEmpty())
        return;
    // A result other than 0 ends the method before the page and the project are marked as changed.
    if (TamselEditor::InsertHTMLAtCursor(pageKey,
                                         TamselProject::MergeElementHTML(row->text(0), row->text(1))) != 0)
        return;
    // As typing does: the page and the project have changed.
    if (const auto page = TamselProject::GetPage(pageKey))
        page->setIsDirty(true);
    TheProject().setIsDirty(true);
}

void frmVariables::editCustomVariable(bool add) {
    QTreeWidget* list = lvwVariables[1];
    const QTreeWidgetItem* row = selectedRow(list);
    // Only Modify needs a selected row; Add goes on without one.
    if (!add && !row)
        return;
    frmNameValue dialog(this);
    dialog.setWindowTitle(add ? QStringLiteral("Add Variable") : QStringLiteral("Modify Variable"));
    dialog.SetTag(add ? QStringLiteral("0") : QStringLiteral("1"));
    // The dialog gets the list itself as its target, so nothing is read back from it here after
    // exec.
    dialog.SetTarget(std::make_unique<ListViewTarget>(list, explorerHost().ProjectExplorerImages()));
    if (!add) {
        dialog.txtName->setText(row->text(0));
        dialog.txtValue->setText(row->text(1));
    }
    dialog.exec();
}

void frmVariables::editProjectProperties() {
    TamselProject::frmProject dialog(this);
    dialog.exec();
    // Only the built-in list is reloaded. Reloading the custom one would replace rows the user has
    // edited but not yet written back with the project's older values.
    LoadVariables(true, false);
}

void frmVariables::removeVariable() {
    QTreeWidget* list = lvwVariables[1];
    QTreeWidgetItem* row = selectedRow(list);
    if (!row)
        return;
    // The second button, No, is the default, so pressing Return by habit does not remove the
    // variable.
    const int answer = Platform::Ui::msgBox(
        QStringLiteral("Are you sure you want to remove custom merge variable ") + QuoteText(row->text(0)) +
            QStringLiteral("?"),
        Platform::Ui::vbYesNo | Platform::Ui::vbQuestion | Platform::Ui::vbDefaultButton2,
        QStringLiteral("Remove Merge Variable"), this);
    if (answer == Platform::Ui::vbYes)
        delete row;
}

void frmVariables::commitCustomVariables() {
    cvProj::Project& project = TheProject();
    // All custom variables are removed before the rows are added again, so renamed and deleted
    // rows leave no old entry behind and no row has to be matched to an existing variable.
    TamselProject::RemoveVariablesOfCategory(kCustom, project);
    const auto variables = project.Variables();
    QTreeWidget* list = lvwVariables[1];
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = list->topLevelItem(i);
        const auto variable = variables->Add();
        // A row for which Add returns nothing is passed over, and the rows after it are still
        // written.
        if (!variable)
            continue;
        variable->setName(row->text(0));
        variable->setValue(row->text(1));
        variable->setCategory(kCustom);
    }
    project.setIsDirty(true);
    // The variables must be complete by now, because the page updates follow from them: open pages
    // first, then closed ones.
    TamselProject::trapErrors(QStringLiteral("AppMain.UpdateMergeVariablesInOpenPages"),
                              [] { TamselProject::UpdateMergeVariablesInOpenPages(); });
    TamselProject::UpdateMergeVariablesInClosedPages(project, true);
}

void frmVariables::cmdProcess_Click() {
    // If no button was pressed, the project is not marked as changed and no page is updated.
    if (m_changed)
        commitCustomVariables();
    accept();
}

void frmVariables::keyPressEvent(QKeyEvent* event) {
    // QDialog would treat Esc as a rejection and close without writing the custom list back, so
    // the key is sent through the Close button instead.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        cmdProcess->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace TamselDialogs
