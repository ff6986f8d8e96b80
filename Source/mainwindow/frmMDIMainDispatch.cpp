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
    const qint32 id = tool->id();
    RunGuarded("barMain_ToolClick", [&] { Dispatch(id); });
}

void frmMDIMain::Dispatch(qint32 lToolID) {
    if (m_models.ProgramProject().SaveInProgress())
        return;
    if (Tool::FileRange.contains(lToolID))
        MenuFile(lToolID);
    else if (Tool::EditRange.contains(lToolID))
        MenuEdit(lToolID);
    else if (Tool::ViewRange.contains(lToolID))
        MenuView(lToolID);
    else if (Tool::InsertRange.contains(lToolID))
        MenuInsert(lToolID);
    else if (Tool::FormatRange.contains(lToolID))
        MenuFormat(lToolID);
    else if (Tool::ToolsRange.contains(lToolID))
        MenuTools(lToolID);
    else if (Tool::TableRange.contains(lToolID))
        MenuTable(lToolID);
    else if (Tool::ServicesRange.contains(lToolID))
        MenuServices(lToolID);
    else if (Tool::WindowRange.contains(lToolID))
        MenuWindow(lToolID);
    else if (Tool::HelpRange.contains(lToolID))
        MenuHelp(lToolID);
    else if (Tool::ContextRange.contains(lToolID))
        MenuContext(lToolID);
    else if (Tool::DownloadSpeedRange.contains(lToolID))
        MenuDownload(lToolID);
}

void frmMDIMain::barMain_ComboChange(CommandTool* tool) {
    const qint32 id = tool->id();
    if (!Tool::FormatRange.contains(id) || PaneState::IsUIUpdating())
        return;
    RunGuarded("barMain_ComboChange", [&] {
        MenuFormat(id);
        m_pages.FocusDocument(m_pages.GetCurrentPageKey());
    });
}

void frmMDIMain::barMain_BandOpen(CommandBand* band) {
    RunGuarded("barMain_BandOpen", [&] {
        RefreshBand(band->name());
        CommandAvailability::DisableUnbuilt(*barMain);
    });
}

// The states of a pop-up menu's tools as it would show them now.
void frmMDIMain::RefreshBand(const QString& name) {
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
        SetServicesMenu(m_lServicesCategory, true);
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
    const bool pageOpen = m_models.ProgramProject().IsCreated() && m_pages.OpenDocumentCount() > 0;
    for (qint32 category = Tool::BusinessServices; category <= Tool::WebSiteServices; ++category) {
        if (pageOpen)
            SetServicesMenu(category, false);
        else
            barMain->band(QStringLiteral("mnuServices")).toolById(category).setEnabled(false);
    }
}

// The user closed a toolbar: its View > Toolbars command hides it.
void frmMDIMain::barMain_BandClose(CommandBand* band) {
    const qint32 index = static_cast<qint32>(MenuLayout::ToolbarNames().indexOf(band->name()));
    if (index < 0)
        return;
    RunGuarded("barMain_BandClose", [&] { MenuView(Tool::FormatToolbar + index); });
}

void frmMDIMain::barMain_ToolHover(CommandTool* tool) {
    SetStatusText(tool->description(), 0);
    if (tool->band().kind() != CommandBand::Kind::Toolbar && tool->id() >= Tool::GetMoreServices &&
        tool->id() <= Tool::WebSiteServices)
        m_lServicesCategory = tool->id();
}

void frmMDIMain::barMain_ToolLeave(CommandTool*) {
    SetStatusText(ReadyText(), 0);
}

bool frmMDIMain::ForwardShortcutKey(int keyCode, int shift) {
    return barMain->keyHook(keyCode, shift);
}

// ---- The menus ----

void frmMDIMain::MenuFile(qint32 lToolID) {
    m_fileMenu->MenuFile(lToolID);
}

void frmMDIMain::MenuFilePublish(qint32 lToolID) {
    m_fileMenu->MenuFilePublish(lToolID);
}

void frmMDIMain::MenuEdit(qint32 lToolID) {
    m_editMenu->MenuEdit(lToolID);
}

void frmMDIMain::MenuView(qint32 lToolID) {
    m_viewMenu->MenuView(lToolID);
}

void frmMDIMain::MenuInsert(qint32 lToolID) {
    m_insertMenu->MenuInsert(lToolID);
}

void frmMDIMain::MenuFormat(qint32 lToolID) {
    m_formatMenu->MenuFormat(lToolID);
}

void frmMDIMain::MenuTools(qint32 lToolID) {
    m_toolsMenu->MenuTools(lToolID);
}

void frmMDIMain::MenuTable(qint32 lToolID) {
    m_tableMenu->MenuTable(lToolID);
}

void frmMDIMain::MenuServices(qint32 lToolID) {
    m_servicesMenu->MenuServices(lToolID);
}

void frmMDIMain::MenuWindow(qint32 lToolID) {
    m_windowMenu->MenuWindow(lToolID);
}

void frmMDIMain::MenuHelp(qint32 lToolID) {
    m_helpMenu->MenuHelp(lToolID, this);
}

void frmMDIMain::MenuContext(qint32 lToolID) {
    m_contextMenu->MenuContext(lToolID);
}

void frmMDIMain::MenuContextEdit(qint32 lToolID) {
    m_contextMenu->MenuContextEdit(lToolID);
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
    m_insertMenu->SetInsertAdvancedMenu();
}

void frmMDIMain::SetServicesMenu(qint32 lCategory, bool bFillItems) {
    m_servicesMenu->SetServicesMenu(lCategory, bFillItems);
}

void frmMDIMain::SetWindowMenu() {
    m_windowMenu->SetWindowMenu();
}

void frmMDIMain::SetContextMenu(bool bShow) {
    m_contextMenu->SetContextMenu(bShow);
}

void frmMDIMain::SetHelpMenu() {
    m_helpMenu->SetHelpMenu();
}

} // namespace TamselMainWindow
