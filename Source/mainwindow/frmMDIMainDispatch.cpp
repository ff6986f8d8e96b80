// The main window's command dispatch: the bar's events, the tool ranges and the menus they go to,
// and the states a menu is given just before it opens.
#include "frmMDIMain.h"

#include "CommandAvailability.h"
#include "GuardedCall.h"
#include "MenuLayout.h"
#include "PageWindowServices.h"
#include "Platform/Ui/CommandBand.h"
#include "Platform/Ui/CommandBar.h"
#include "Platform/Ui/CommandTool.h"
#include "ProgramModels.h"
#include "core/BarTools.h"
#include "core/ToolIds.h"
#include "cvProj/Project.h"
#include "mainwindow/menus/ContextMenu.h"
#include "mainwindow/menus/EditMenu.h"
#include "mainwindow/menus/FileMenu.h"
#include "mainwindow/menus/FormatMenu.h"
#include "mainwindow/menus/HelpMenu.h"
#include "mainwindow/menus/InsertMenu.h"
#include "mainwindow/menus/ServicesMenu.h"
#include "mainwindow/menus/TableMenu.h"
#include "mainwindow/menus/ToolsMenu.h"
#include "mainwindow/menus/ViewMenu.h"
#include "mainwindow/menus/WindowMenu.h"

namespace TamselMainWindow {

namespace Tool = TamselCore::Tool;
using Platform::Ui::CommandBand;
using Platform::Ui::CommandTool;
using TamselCore::IdOf;
using TamselCore::ToolOf;

// Carries the command bar's signals to the menu objects. A click goes through barMain_ToolClick to
// Dispatch, which picks a Menu handler by the range of the tool's ID, and the handler passes the
// tool on to its menu. Opening a band or pressing a shortcut first brings that band's tool states
// up to date through RefreshBand. Hovering leaves one piece of state behind, m_servicesCategory,
// which the services submenu reads when it opens. The menus must exist before the first signal
// arrives, since the handlers use their pointers unchecked.
void frmMDIMain::connectBar() {
    using Bar = Platform::Ui::CommandBar;
    connect(barMain, &Bar::toolClick, this, &frmMDIMain::barMain_ToolClick);
    connect(barMain, &Bar::comboChange, this, &frmMDIMain::barMain_ComboChange);
    connect(barMain, &Bar::bandOpen, this, &frmMDIMain::barMain_BandOpen);
    connect(barMain, &Bar::shortcutPending, this, &frmMDIMain::barMain_ShortcutPending);
    connect(barMain, &Bar::bandClose, this, &frmMDIMain::barMain_BandClose);
    connect(barMain, &Bar::toolHover, this, &frmMDIMain::barMain_ToolHover);
    connect(barMain, &Bar::toolLeave, this, &frmMDIMain::barMain_ToolLeave);
}

void frmMDIMain::barMain_ToolClick(CommandTool* tool) {
    if (!tool->enabled())
        return; // a disabled tool never runs, however it was triggered
    // From here on only the ID is used; the command no longer depends on the tool that was
    // clicked.
    const TamselCore::ToolId id = IdOf(*tool);
    RunGuarded("barMain_ToolClick", [&] { Dispatch(id); });
}

// A command that arrives while the project is being saved is dropped, not kept for later.
void frmMDIMain::Dispatch(TamselCore::ToolId tool) {
    if (m_models.ProgramProject().SaveInProgress())
        return;
    // The first range that contains the ID wins, so the order would decide if two ranges
    // overlapped. An ID in none of them does nothing.
    if (Tool::FileRange.contains(tool))
        MenuFile(tool);
    else if (Tool::EditRange.contains(tool))
        MenuEdit(tool);
    else if (Tool::ViewRange.contains(tool))
        MenuView(tool);
    else if (Tool::InsertRange.contains(tool))
        MenuInsert(tool);
    else if (Tool::FormatRange.contains(tool))
        MenuFormat(tool);
    else if (Tool::ToolsRange.contains(tool))
        MenuTools(tool);
    else if (Tool::TableRange.contains(tool))
        MenuTable(tool);
    else if (Tool::ServicesRange.contains(tool))
        MenuServices(tool);
    else if (Tool::WindowRange.contains(tool))
        MenuWindow(tool);
    else if (Tool::HelpRange.contains(tool))
        MenuHelp(tool);
    else if (Tool::ContextRange.contains(tool))
        MenuContext(tool);
    else if (Tool::DownloadSpeedRange.contains(tool))
        MenuDownload(tool);
}

void frmMDIMain::barMain_ComboChange(CommandTool* tool) {
    const TamselCore::ToolId id = IdOf(*tool);
    // Only the format tools act on a changed choice. Changes during an update of the user
    // interface are ignored, so that a combo box set by the program does not run its command as if
    // the user had chosen.
    if (!Tool::FormatRange.contains(id) || PaneState::IsUIUpdating())
        return;
    RunGuarded("barMain_ComboChange", [&] {
        MenuFormat(id);
        // Choosing from a combo box takes the keyboard focus, so it is given back to the current
        // page once the format command has run.
        m_pages.FocusDocument(m_pages.GetCurrentPageKey());
    });
}

void frmMDIMain::barMain_BandOpen(CommandBand* band) {
    // RefreshBand sets this band's states first; DisableUnbuilt then goes over the whole bar, so a
    // tool just enabled by the refresh is still subject to it.
    RunGuarded("barMain_BandOpen", [&] {
        RefreshBand(band->name());
        CommandAvailability::DisableUnbuilt(*barMain);
    });
}

// The states of a pop-up menu's tools as it would show them now.
void frmMDIMain::RefreshBand(const QString& name) {
    // The band's name decides which menu is asked. A band not named here keeps the states it has.
    if (name == QLatin1String("mnuFilePublish"))
        SetFilePublishMenu();
    else if (name == QLatin1String("mnuEdit"))
        SetEditMenu();
    else if (name == QLatin1String("mnuView"))
        SetViewMenu();
    else if (name == QLatin1String("mnuFormat"))
        SetFormatMenu();
    else if (name == QLatin1String("mnuInsertAdvanced"))
        SetInsertAdvancedMenu();
    else if (name == QLatin1String("mnuServices"))
        RefreshServicesCategories();
    else if (name == QLatin1String("mnuServicesItems"))
        SetServicesMenu(m_servicesCategory, true);
    else if (name == QLatin1String("mnuWindow"))
        SetWindowMenu();
}

// A shortcut of a menu's tool finds their states as the menu would show them now: the View
// menu's Properties, for one, follows the selection only when the menu opens.
void frmMDIMain::barMain_ShortcutPending(CommandBand* band) {
    RunGuarded("barMain_ShortcutPending", [&] { RefreshBand(band->name()); });
}

// The categories offer add-ins only while a page of a project is open.
void frmMDIMain::RefreshServicesCategories() {
    // Both conditions are needed: a created project without an open document still leaves the
    // categories disabled.
    const bool pageOpen = m_models.ProgramProject().IsCreated() && m_pages.OpenDocumentCount() > 0;
    for (qint32 place = 0; place < Tool::ServiceCategories.size(); ++place) {
        const TamselCore::ToolId category = Tool::ServiceCategories.at(place);
        // The false asks for the category's state without filling its items; they are filled when
        // "mnuServicesItems" opens.
        if (pageOpen)
            SetServicesMenu(category, false);
        else
            ToolOf(barMain->band(QStringLiteral("mnuServices")), category).setEnabled(false);
    }
}

// The user closed a toolbar: its View > Toolbars command hides it.
void frmMDIMain::barMain_BandClose(CommandBand* band) {
    // indexOf gives -1 for a band that is not one of the toolbars, and such a band is left alone.
    const qint32 place = static_cast<qint32>(MenuLayout::ToolbarNames().indexOf(band->name()));
    if (place < 0)
        return;
    // ToolbarNames and ToolbarEntries are matched by position: closing "Standard", at index 5,
    // runs entry 5. Both lists must keep the same order.
    RunGuarded("barMain_BandClose", [&] { MenuView(Tool::ToolbarEntries.at(place)); });
}

void frmMDIMain::barMain_ToolHover(CommandTool* tool) {
    SetStatusText(tool->description(), 0);
    const TamselCore::ToolId id = IdOf(*tool);
    // Both ends of the ID range count. Toolbar buttons are left out, so pointing at one does not
    // change which category's items the submenu shows.
    if (tool->band().kind() != CommandBand::Kind::Toolbar && id >= Tool::GetMoreServices &&
        id <= Tool::WebSiteServices)
        m_servicesCategory = id;
}

void frmMDIMain::barMain_ToolLeave(CommandTool*) {
    // Only the text is reset. m_servicesCategory stays, because the pointer leaves the category's
    // entry on its way into the submenu that needs it.
    SetStatusText(ReadyText(), 0);
}

// Lets other code offer a key to the bar's shortcuts; the result of keyHook is handed back
// unchanged.
bool frmMDIMain::ForwardShortcutKey(int keyCode, int shift) {
    return barMain->keyHook(keyCode, shift);
}

// ---- The menus ----

void frmMDIMain::MenuFile(TamselCore::ToolId tool) {
    // Like the handlers after it, this one is virtual and only forwards, so a derived window can
    // take over a command without touching Dispatch.
    m_fileMenu->MenuFile(tool);
}

// Dispatch has no branch to this handler; a caller has to name it directly.
void frmMDIMain::MenuFilePublish(TamselCore::ToolId tool) {
    m_fileMenu->MenuFilePublish(tool);
}

void frmMDIMain::MenuEdit(TamselCore::ToolId tool) {
    m_editMenu->MenuEdit(tool);
}

void frmMDIMain::MenuView(TamselCore::ToolId tool) {
    m_viewMenu->MenuView(tool);
}

void frmMDIMain::MenuInsert(TamselCore::ToolId tool) {
    m_insertMenu->MenuInsert(tool);
}

void frmMDIMain::MenuFormat(TamselCore::ToolId tool) {
    m_formatMenu->MenuFormat(tool);
}

void frmMDIMain::MenuTools(TamselCore::ToolId tool) {
    m_toolsMenu->MenuTools(tool);
}

void frmMDIMain::MenuTable(TamselCore::ToolId tool) {
    m_tableMenu->MenuTable(tool);
}

void frmMDIMain::MenuServices(TamselCore::ToolId tool) {
    m_servicesMenu->MenuServices(tool);
}

void frmMDIMain::MenuWindow(TamselCore::ToolId tool) {
    m_windowMenu->MenuWindow(tool);
}

void frmMDIMain::MenuHelp(TamselCore::ToolId tool) {
    // The one handler that passes the window along with the tool; HelpMenu is not given it when it
    // is built.
    m_helpMenu->MenuHelp(tool, this);
}

void frmMDIMain::MenuContext(TamselCore::ToolId tool) {
    m_contextMenu->MenuContext(tool);
}

void frmMDIMain::MenuContextEdit(TamselCore::ToolId tool) {
    m_contextMenu->MenuContextEdit(tool);
}

// ---- The menus' states ----

void frmMDIMain::SetFilePublishMenu() {
    m_fileMenu->SetFilePublishMenu();
}

void frmMDIMain::SetEditMenu() {
    m_editMenu->SetEditMenuItems();
}

void frmMDIMain::SetViewMenu() {
    m_viewMenu->SetViewMenu();
}

void frmMDIMain::SetFormatMenu() {
    m_formatMenu->SetFormatMenu();
}

void frmMDIMain::SetInsertAdvancedMenu() {
    // The states of this submenu are kept by InsertMenu; there is no separate menu object for it.
    m_insertMenu->SetInsertAdvancedMenu();
}

void frmMDIMain::SetServicesMenu(std::optional<TamselCore::ToolId> category, bool bFillItems) {
    // RefreshServicesCategories calls this once per category with bFillItems false, and the
    // opening submenu once with true.
    m_servicesMenu->SetServicesMenu(category, bFillItems);
}

void frmMDIMain::SetWindowMenu() {
    m_windowMenu->SetWindowMenu();
}

void frmMDIMain::SetContextMenu(bool bShow) {
    m_contextMenu->SetContextMenu(bShow);
}

void frmMDIMain::SetHelpMenu() {
    // Not part of RefreshBand: Form_Load calls it during construction, so m_helpMenu has to be set
    // by then.
    m_helpMenu->SetHelpMenu();
}

} // namespace TamselMainWindow
