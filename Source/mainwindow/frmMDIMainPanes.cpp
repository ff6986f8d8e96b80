// The main window's panes: the project explorer, the page explorer and the task list, their
// containers and splitters, and what the mouse and the keyboard do in them.
#include "frmMDIMain.h"

#include "GuardedCall.h"
#include "NodeKeys.h"
#include "PageWindowServices.h"
#include "Platform/Twips.h"
#include "Platform/Ui/CommandBand.h"
#include "Platform/Ui/CommandBar.h"
#include "Platform/Ui/CommandTool.h"
#include "ProjectServices.h"
#include "TaskServices.h"
#include "core/BarTools.h"
#include "core/ListViewSort.h"
#include "core/ToolIds.h"
#include "cvProj/Section.h"
#include "cvProj/WebSite.h"
#include "mainwindow/menus/EditMenu.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QSplitter>
#include <QTreeWidget>
#include <algorithm>
#include <utility>

namespace TamselMainWindow {

namespace Tool = TamselCore::Tool;
using Platform::Twips::toPixels;
using TamselCore::ToolOf;
using namespace PaneState;

namespace {

int ShiftOf(Qt::KeyboardModifiers modifiers) {
    int shift = 0;
    if (modifiers & Qt::ShiftModifier)
        shift |= 1;
    if (modifiers & Qt::ControlModifier)
        shift |= 2;
    if (modifiers & Qt::AltModifier)
        shift |= 4;
    return shift;
}

} // namespace

void frmMDIMain::connectPanes() {
    for (QTreeWidget* tree : {tvwProjectExplorer, tvwPageExplorer, lvwTasks}) {
        tree->installEventFilter(this);
        tree->viewport()->installEventFilter(this);
    }
    connect(tvwProjectExplorer, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* node) {
        RunGuarded("tvwProjectExplorer_NodeClick", [&] { tvwProjectExplorer_NodeClick(node); });
    });
    connect(tvwProjectExplorer, &QTreeWidget::itemExpanded, this,
            [this](QTreeWidgetItem* node) { SetExpandedState(KeyOf(node), true); });
    connect(tvwProjectExplorer, &QTreeWidget::itemCollapsed, this,
            [this](QTreeWidgetItem* node) { SetExpandedState(KeyOf(node), false); });
    connect(tvwPageExplorer, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* node) { m_pages.SelectPageNode(KeyOf(node)); });
    connect(lvwTasks, &QTreeWidget::itemDoubleClicked, this, [this] { m_tasks.ShowTaskDialog(); });
    connect(lvwTasks->header(), &QHeaderView::sectionClicked, this, &frmMDIMain::lvwTasks_ColumnClick);
}

// ---- Showing and hiding ----

void frmMDIMain::SetPaneContainers() {
    const bool tasks = !lvwTasks->isHidden();
    barTask->setVisible(tasks);
    const bool explorers = !tvwProjectExplorer->isHidden() || !tvwPageExplorer->isHidden();
    barExplorer->setVisible(explorers);
}

void frmMDIMain::CheckPaneEntries() {
    Platform::Ui::CommandBand& view = barMain->band(QStringLiteral("mnuView"));
    ToolOf(view, Tool::ProjectExplorer).setChecked(!tvwProjectExplorer->isHidden());
    ToolOf(view, Tool::PageExplorer).setChecked(!tvwPageExplorer->isHidden());
    ToolOf(view, Tool::TaskExplorer).setChecked(!barTask->isHidden());
}

void frmMDIMain::ApplyToolbarMenuChecks() {
    SetPaneContainers();
    ArrangeToolbarBands();
    CheckPaneEntries();
}

// The shown bands share the explorer pane's height equally. Before the window is laid out the
// pane has no height of its own yet; equal shares keep their proportion when it gets one.
void frmMDIMain::ArrangeToolbarBands() {
    QList<int> sizes;
    int shown = 0;
    for (int i = 0; i < barExplorer->count(); ++i)
        shown += barExplorer->widget(i)->isHidden() ? 0 : 1;
    const int height = barExplorer->height();
    const int band = shown > 0 ? std::max(height / shown, 1) : 0;
    for (int i = 0; i < barExplorer->count(); ++i)
        sizes << (barExplorer->widget(i)->isHidden() ? 0 : band);
    barExplorer->setSizes(sizes);
    QCoreApplication::processEvents();
    for (int i = 0; i < barExplorer->count(); ++i)
        barExplorer->widget(i)->setMinimumHeight(toPixels(200));
}

QWidget* frmMDIMain::PaneWidget(Pane pane) const {
    switch (pane) {
    case ProjectExplorer:
        return tvwProjectExplorer;
    case PageExplorer:
        return tvwPageExplorer;
    case TaskList:
        return lvwTasks;
    default:
        return nullptr;
    }
}

// The pane a widget of the window is, the editor (0) for any other widget.
Pane frmMDIMain::PaneOf(const QObject* widget) const {
    for (Pane pane : {ProjectExplorer, PageExplorer, TaskList})
        if (widget == PaneWidget(pane))
            return pane;
    return Editor;
}

bool frmMDIMain::IsPaneShown(Pane pane) const {
    const QWidget* widget = PaneWidget(pane);
    return widget && !widget->isHidden();
}

void frmMDIMain::ShowPane(Pane pane, bool shown) {
    if (QWidget* widget = PaneWidget(pane))
        widget->setVisible(shown);
}

void frmMDIMain::ShowExplorerPane() {
    barExplorer->show();
    splitterExplorer->show();
}

void frmMDIMain::HidePanes() {
    for (QWidget* widget : {static_cast<QWidget*>(lvwTasks), barTask, static_cast<QWidget*>(splitterTask),
                            static_cast<QWidget*>(splitterExplorer), static_cast<QWidget*>(barExplorer)})
        widget->hide();
}

// ---- The explorers and the task list ----

void frmMDIMain::tvwProjectExplorer_NodeClick(QTreeWidgetItem* node) {
    if (node)
        tvwProjectExplorer->setCurrentItem(node);
    quint8 pane = ProjectExplorer;
    if (const QTreeWidgetItem* selected = tvwProjectExplorer->currentItem()) {
        const QString key = KeyOf(selected);
        const QString kind = KindOfKey(key).toUpper();
        if (key != m_pages.GetCurrentPageKey() && kind != QLatin1String("F") && kind != QLatin1String("W") &&
            kind != QLatin1String("R"))
            pane = Editor;
    }
    SetEditCommandPane(Editor);
    SetFocusPane(pane);
    m_pages.ResetUI();
    m_project.OpenPageFromTreeNode(KeyOf(node));
}

void frmMDIMain::tvwProjectExplorer_MouseUp(bool rightButton) {
    SetEditCommandPane(Editor);
    SetFocusPane(ProjectExplorer);
    const QTreeWidgetItem* selected = tvwProjectExplorer->currentItem();
    // No node selected (an empty tree): nothing to offer a menu for.
    if (!selected || KindOfKey(KeyOf(selected)).toUpper() == QLatin1String("W"))
        return;
    m_pages.SetContextMenu(rightButton);
}

void frmMDIMain::SetExpandedState(const QString& key, bool expanded) {
    if (key.isEmpty() || key.startsWith(QLatin1Char('R'), Qt::CaseInsensitive))
        return;
    if (KindOfKey(key).toUpper() == QLatin1String("W")) {
        if (const auto site = m_project.GetWebSite(key))
            site->setExpanded(expanded);
    } else if (const auto folder = m_project.GetFolder(key)) {
        folder->setExpanded(expanded);
    }
}

void frmMDIMain::tvwPageExplorer_MouseDown() {
    SetEditCommandPane(Editor);
    SetFocusPane(PageExplorer);
    m_pages.ResetUI();
}

void frmMDIMain::lvwTasks_MouseDown(bool rightButton) {
    m_bRightButton = rightButton;
    if (GetFocusPane() != TaskList) {
        SetEditCommandPane(Editor);
        SetFocusPane(TaskList);
    }
    m_pages.ResetUI();
}

void frmMDIMain::lvwTasks_ColumnClick(int section) {
    TamselCore::SortListView(lvwTasks, static_cast<qint16>(section + 1), m_iTaskSortColumn);
}

// ---- Mouse and keyboard ----

// A key pressed in a pane goes to the tools first, when it is one of their shortcuts, and acts
// on the press; every other key is the pane's own. The pane becomes the focus pane. Without
// Shift, Ctrl or Alt the command acts on the pane, never on the page editor: the edit command
// pane is the pane for as long as the command runs.
bool frmMDIMain::PaneKeyDown(Pane pane, QKeyEvent* key) {
    const Qt::KeyboardModifiers modifiers =
        key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const QKeySequence sequence(QKeyCombination(modifiers, static_cast<Qt::Key>(key->key())));
    const int shift = ShiftOf(modifiers);
    const auto focusThePane = [&] {
        if (GetFocusPane() != pane) {
            SetEditCommandPane(Editor);
            SetFocusPane(pane);
            m_pages.ResetUI();
        }
    };
    // The tools' states follow once the pane is the focus pane (the bar brings them up to date
    // before it chooses the tool): a key that no enabled tool takes then stays the pane's own.
    if (shift != 0) {
        if (!barMain->carriesShortcut(sequence))
            return false;
        focusThePane();
        return ForwardShortcutKey(key->key(), shift);
    }
    struct EditCommandPane {
        explicit EditCommandPane(Pane pane) { SetEditCommandPane(pane); }
        ~EditCommandPane() { SetEditCommandPane(Editor); }
    };
    {
        // The Edit commands' states as they act on this pane (Del deletes the selected node).
        const EditCommandPane onThePane(pane);
        m_editMenu->SetEditMenuItems();
    }
    if (!barMain->carriesShortcut(sequence))
        return false;
    focusThePane();
    const EditCommandPane onThePane(pane);
    return ForwardShortcutKey(key->key(), 0);
}

// An element chosen in the page explorer with the keyboard (arrow keys, Home, End, a typed
// letter) is selected in the page, as a click would. Only the key's last release acts, so holding
// an arrow key down selects the element where it stops. Moving through the project explorer
// opens nothing: the focus stays in the tree until Return opens the page.
void frmMDIMain::ExplorerKeyUp(Pane pane, const QKeyEvent* key) {
    if (pane == ProjectExplorer)
        m_nodeBeforeKey.reset();
    if (key->isAutoRepeat() || pane == ProjectExplorer)
        return;
    auto* tree = static_cast<QTreeWidget*>(PaneWidget(pane));
    const auto before = std::exchange(m_nodeBeforeKey, std::nullopt);
    const QModelIndex current = tree->currentIndex();
    if (!before || before->first != pane || !current.isValid() || current == before->second)
        return;
    m_pages.SelectPageNode(KeyOf(tree->currentItem()));
}

bool frmMDIMain::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease) {
        RunGuarded("Pane_Mouse", [&] { paneMouseEvent(watched, static_cast<QMouseEvent*>(event)); });
        return false;
    }
    if (type == QEvent::KeyPress) {
        if (const Pane pane = PaneOf(watched); pane != Editor)
            return paneKeyPress(pane, static_cast<QKeyEvent*>(event));
    }
    if (type == QEvent::KeyRelease) {
        if (const Pane pane = PaneOf(watched); pane == ProjectExplorer || pane == PageExplorer)
            RunGuarded("Pane_KeyUp", [&] { ExplorerKeyUp(pane, static_cast<QKeyEvent*>(event)); });
    }
    return QMainWindow::eventFilter(watched, event);
}

// A button going down or up in a pane or on a panel of the status bar.
void frmMDIMain::paneMouseEvent(QObject* watched, QMouseEvent* event) {
    const bool press = event->type() == QEvent::MouseButtonPress;
    const bool right = event->button() == Qt::RightButton;
    if (watched == tvwProjectExplorer->viewport()) {
        if (press)
            m_bRightButton = right;
        else
            tvwProjectExplorer_MouseUp(right);
    } else if (watched == tvwPageExplorer->viewport()) {
        if (press) {
            tvwPageExplorer_MouseDown();
        } else {
            // The menu is the one of the element whose node was right-clicked.
            const QPoint at = event->position().toPoint();
            if (QTreeWidgetItem* node = right ? tvwPageExplorer->itemAt(at) : nullptr) {
                tvwPageExplorer->setCurrentItem(node);
                m_pages.SelectPageNode(KeyOf(node));
            }
            if (!right || tvwPageExplorer->topLevelItemCount() > 0)
                m_pages.SetContextMenu(right);
        }
    } else if (watched == lvwTasks->viewport()) {
        if (press)
            lvwTasks_MouseDown(right);
        else if (!right || lvwTasks->topLevelItemCount() > 0)
            m_pages.SetContextMenu(right);
    } else if (auto* panel = qobject_cast<QLabel*>(watched); panel && m_panels.contains(panel)) {
        if (press) {
            m_bRightButton = right;
        } else if (watched == Panel(3) && m_bRightButton) {
            m_bRightButton = false;
            barMain->band(QStringLiteral("mnuDownload")).popupMenu();
        }
    }
}

// Return in the project explorer opens the current node's page when no tool takes the key.
bool frmMDIMain::paneKeyPress(Pane pane, QKeyEvent* key) {
    bool handled = false;
    RunGuarded("Pane_KeyDown", [&] { handled = PaneKeyDown(pane, key); });
    if (!handled && pane == ProjectExplorer && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier &&
        (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
        if (QTreeWidgetItem* node = tvwProjectExplorer->currentItem())
            RunGuarded("tvwProjectExplorer_NodeClick", [&] { tvwProjectExplorer_NodeClick(node); });
        return true;
    }
    const bool explorer = pane == ProjectExplorer || pane == PageExplorer;
    if (explorer && !key->isAutoRepeat()) {
        const auto* tree = static_cast<const QTreeWidget*>(PaneWidget(pane));
        m_nodeBeforeKey.reset();
        if (!handled)
            m_nodeBeforeKey = std::pair(pane, QPersistentModelIndex(tree->currentIndex()));
    }
    return handled;
}

} // namespace TamselMainWindow
