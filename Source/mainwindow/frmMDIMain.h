#pragma once

#include "PaneState.h"
#include "Platform/Ui/KeyboardLocks.h"
#include "core/ImageList.h"
#include "core/ToolIds.h"

#include <QList>
#include <QMainWindow>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QKeyEvent;
class QMouseEvent;
class QLabel;
class QMdiArea;
class QProgressBar;
class QSplitter;
class QStatusBar;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;

namespace Platform::Ui {
class CommandBand;
class CommandBar;
class CommandTool;
} // namespace Platform::Ui

namespace TamselMainWindow {

using TamselCore::ImageList;

class ApplicationServices;
class ContextMenu;
class EditMenu;
class FileMenu;
class FormatMenu;
class HelpMenu;
class InsertMenu;
class PageWindowServices;
class ProgramModels;
class ProjectServices;
class ServicesMenu;
class TableMenu;
class TaskServices;
class ToolsMenu;
class ViewMenu;
class WindowMenu;
struct MainWindowServices;

// The program's main window: a multiple-document frame for the page editor windows with the
// menus and toolbars of the command bar, the explorer pane (project explorer above page
// explorer) at the left, the task list across the bottom, splitters between them and the
// document area, the status bar with its progress bar, and the auto-save timer. Every command
// arrives from the bar as a tool ID and goes by its range to the handler of its menu; each menu
// is a part of its own (menus/) that takes only the services it calls.
//
// Its code: frmMDIMain.cpp builds the window and sets it up, frmMDIMainDispatch.cpp hands the
// bar's events to the menus, frmMDIMainPanes.cpp keeps the panes, frmMDIMainStatusBar.cpp the
// status bar, and frmMDIMainSaving.cpp the auto-save and the question when the window closes.
class frmMDIMain : public QMainWindow {
    Q_OBJECT
public:
    explicit frmMDIMain(const MainWindowServices& services, QWidget* parent = nullptr);
    ~frmMDIMain() override;

    // The menu and toolbar bar: its bands and tools are the program's command vocabulary,
    // reached by band name and tool ID from everywhere. The image lists are borrowed by other
    // windows. Every other control is the window's own.
    Platform::Ui::CommandBar* barMain = nullptr;
    ImageList imlVarious16 = ImageList(16);
    ImageList imlVarious32 = ImageList(32);

    // The status bar panel by its 1-based number: 1 message, 2 progress, 3 download estimate,
    // 4 "CAPS", 5 "NUM", 6 activity icon, 7 connection indicator.
    QLabel* Panel(int number) const;

    // ---- Panes, for the project model that fills them, the menus, the window layout and shutdown ----
    QTreeWidget* ProjectExplorerTree() const { return tvwProjectExplorer; }
    QTreeWidget* PageExplorerTree() const { return tvwPageExplorer; }
    QTreeWidget* TaskListTree() const { return lvwTasks; }
    QProgressBar* ProgressBar() const { return pbrMain; }
    // Whether a pane (project explorer, page explorer or task list) is shown, as far as the
    // window is concerned (it may itself be hidden yet).
    bool IsPaneShown(PaneState::Pane pane) const;
    // Shows or hides one pane; the containers and splitters follow with SetPaneContainers.
    void ShowPane(PaneState::Pane pane, bool shown);
    // The explorer pane and the task pane show while one of their panes does.
    void SetPaneContainers();
    // The View entries of the panes are checked while their panes show.
    void CheckPaneEntries();
    // Shows the explorer pane and its splitter.
    void ShowExplorerPane();
    // The auto-save minute counter starts again from 0.
    void ResetAutoSaveCounter();
    // Shutdown: no more automatic saves; the progress bar moves into the bottom strip; the task
    // list, the explorer pane and their splitters are hidden.
    void StopAutoSave();
    void MoveProgressBarToProperties();
    void HidePanes();

    // ---- The work area, where the page editor windows live ----
    QMdiArea* MdiArea() const { return mdiArea; }

    // ---- Start-up ----
    // Descriptions and captions that follow the co-brand caption, the client type and the
    // provider; the download-speed tools.
    void InitMainMenus();
    void InitToolbarImages();
    // Toolbars and panes for the skill level (and, for advanced users, as stored).
    void SetupToolbars();
    // The panes' containers and splitters follow their bands; the View entries follow the panes.
    void ApplyToolbarMenuChecks();
    // Shares the explorer pane's height among its shown bands.
    void ArrangeToolbarBands();
    // Shows the toolbars of a "Toolbars" bit mask (bit 0 "Format", 1 "Forms", 2 "Insert",
    // 3 "Insert Advanced", 4 "Layering", 5 "Standard", 6 "Table") and hides the others.
    void ShowToolbars(quint32 mask);

    // ---- Status bar ----
    // Panel 1 shows the text and panel 6 the activity picture (icon 1 wait, 2 page, any other
    // none); the status bar shows it at once, also during work that does not return to the event
    // loop. Every call asks for the connection state; panel 7's indicator changes only with it.
    void SetStatusText(const QString& text, int icon = 0);
    // Shows or hides panel 3, the download estimate.
    void ShowProgressPanel(bool show);
    // Panel 3 shows the estimate's text after the picture of that number of imlVarious16 (0 none).
    void SetDownloadEstimate(const QString& text, int image);
    // The progress bar goes back into panel 2, just before the estimate, when something moved it.
    void PlaceProgressBar();
    // Whether an Internet connection is present, as the indicator asks it; tests replace it.
    std::function<bool()> ConnectionProbe;
    // The keyboard's lock states as panels 4 ("CAPS") and 5 ("NUM") show them; tests replace it.
    std::function<std::optional<Platform::Ui::KeyboardLocks>()> KeyboardLocksProbe;
    // Panels 4 and 5 show the lock states as the probe reads them now.
    void ShowKeyboardLocks();

    // ---- Command dispatch ----
    // Runs the command of a tool as a click would (nothing while a save runs).
    Q_INVOKABLE void Dispatch(TamselCore::ToolId tool);
    // Passes a key with its shift state (1 Shift, 2 Ctrl, 4 Alt) to the tools' shortcuts.
    bool ForwardShortcutKey(int keyCode, int shift);
    void SetExpandedState(const QString& key, bool expanded);

    // ---- Menu handlers, one per menu, each taking the tool; each hands it to its menu ----
    virtual void MenuFile(TamselCore::ToolId tool);
    virtual void MenuFilePublish(TamselCore::ToolId tool);
    virtual void MenuEdit(TamselCore::ToolId tool);
    virtual void MenuView(TamselCore::ToolId tool);
    virtual void MenuInsert(TamselCore::ToolId tool);
    virtual void MenuFormat(TamselCore::ToolId tool);
    virtual void MenuTools(TamselCore::ToolId tool);
    virtual void MenuTable(TamselCore::ToolId tool);
    virtual void MenuServices(TamselCore::ToolId tool);
    virtual void MenuWindow(TamselCore::ToolId tool);
    virtual void MenuHelp(TamselCore::ToolId tool);
    virtual void MenuContext(TamselCore::ToolId tool);
    virtual void MenuContextEdit(TamselCore::ToolId tool);
    // The status bar's menu of connection speeds.
    virtual void MenuDownload(TamselCore::ToolId tool);

    // ---- Menu states, refreshed just before a menu opens ----
    virtual void SetFilePublishMenu();
    virtual void SetEditMenu();
    virtual void SetViewMenu();
    virtual void SetFormatMenu();
    virtual void SetInsertAdvancedMenu();
    virtual void SetServicesMenu(std::optional<TamselCore::ToolId> category, bool bFillItems);
    virtual void SetWindowMenu();
    // Sets the context menu's entries for the focus pane and, when bShow is true, pops it up.
    void SetContextMenu(bool bShow);
    // Rebuilds the Help menu's provider entries.
    void SetHelpMenu();

    // The eServices entry the pointer entered last (Get More eServices or a category), none
    // before any.
    std::optional<TamselCore::ToolId> ServicesCategory() const { return m_servicesCategory; }

    // The auto-save tick: runs every 60 seconds while auto-save is on.
    void tmrAutoSave_Timer();
    // The project's progress report.
    void ProjectProgressChanged(qint16 iPosition);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QMdiArea* mdiArea = nullptr;
    QSplitter* splitterTask = nullptr;     // document area and explorer pane above, task pane below
    QSplitter* splitterExplorer = nullptr; // explorer pane left, document area right
    QSplitter* barExplorer = nullptr;      // band 1 project explorer, band 2 page explorer
    QTreeWidget* tvwProjectExplorer = nullptr;
    QTreeWidget* tvwPageExplorer = nullptr;
    QWidget* barTask = nullptr; // band 1 the task list
    QTreeWidget* lvwTasks = nullptr;
    QWidget* picProperties = nullptr;
    QStatusBar* sbrMain = nullptr;
    QProgressBar* pbrMain = nullptr;
    QTimer* tmrAutoSave = nullptr; // its "Tag" property counts the minutes since the last save

    void createMenus(const MainWindowServices& services);
    void Form_Load();
    void createPanes();
    void connectPanes();
    void createTaskList();
    void createStatusBar();
    void watchLockKeys();
    void setUpTaskList();
    // "For Help, press F1": the status line while no command or tool is pointed at.
    static QString ReadyText();
    void connectBar();
    bool QueryClose();
    void ShowNewerVersionNotice();

    void barMain_ToolClick(Platform::Ui::CommandTool* tool);
    void barMain_ComboChange(Platform::Ui::CommandTool* tool);
    void barMain_BandOpen(Platform::Ui::CommandBand* band);
    void barMain_ShortcutPending(Platform::Ui::CommandBand* band);
    void RefreshBand(const QString& name);
    void barMain_BandClose(Platform::Ui::CommandBand* band);
    void barMain_ToolHover(Platform::Ui::CommandTool* tool);
    void barMain_ToolLeave(Platform::Ui::CommandTool* tool);
    void RefreshServicesCategories();

    void tvwProjectExplorer_NodeClick(QTreeWidgetItem* node);
    void tvwProjectExplorer_MouseUp(bool rightButton);
    void tvwPageExplorer_MouseDown();
    void lvwTasks_MouseDown(bool rightButton);
    void lvwTasks_ColumnClick(int section);
    void paneMouseEvent(QObject* watched, QMouseEvent* event);
    bool paneKeyPress(PaneState::Pane pane, QKeyEvent* key);
    QWidget* PaneWidget(PaneState::Pane pane) const;
    PaneState::Pane PaneOf(const QObject* widget) const;
    bool PaneKeyDown(PaneState::Pane pane, QKeyEvent* key);
    void ExplorerKeyUp(PaneState::Pane pane, const QKeyEvent* key);
    void ApplyExplorersValue(quint32 explorers);

    // What the window itself calls; its menus take what they call.
    ProgramModels& m_models;
    ProjectServices& m_project;
    TaskServices& m_tasks;
    PageWindowServices& m_pages;
    ApplicationServices& m_application;

    std::unique_ptr<FileMenu> m_fileMenu;
    std::unique_ptr<EditMenu> m_editMenu;
    std::unique_ptr<ViewMenu> m_viewMenu;
    std::unique_ptr<InsertMenu> m_insertMenu;
    std::unique_ptr<FormatMenu> m_formatMenu;
    std::unique_ptr<ToolsMenu> m_toolsMenu;
    std::unique_ptr<TableMenu> m_tableMenu;
    std::unique_ptr<ServicesMenu> m_servicesMenu;
    std::unique_ptr<WindowMenu> m_windowMenu;
    std::unique_ptr<HelpMenu> m_helpMenu;
    std::unique_ptr<ContextMenu> m_contextMenu;

    QList<QLabel*> m_panels;
    int m_connectionImage = 0; // the indicator's picture in panel 7, 0 before the first message
    bool m_bRightButton = false;
    // The explorer's selected node when a key that is not a tool's shortcut went down.
    std::optional<std::pair<PaneState::Pane, QPersistentModelIndex>> m_nodeBeforeKey;
    qint16 m_iTaskSortColumn = 0;
    std::optional<TamselCore::ToolId> m_servicesCategory;
    // A close came while the program waited for a page; it is taken up when the wait has ended.
    bool m_closeWaiting = false;
};

} // namespace TamselMainWindow
