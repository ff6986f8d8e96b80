/*
 * Passes requests about the main window's frame on to the window, if there is one. Without a
 * window, setters and menu calls do nothing, and getters return null, an empty icon or an empty
 * string. ResetUI is the exception: it goes to the editor code and does not test m_window. Tool
 * captions and texts are reached in two steps, first the band by name and then the tool in it.
 */
#include "AppMainWindowHost.h"

#include "Platform/Ui/CommandBand.h"
#include "Platform/Ui/CommandBar.h"
#include "Platform/Ui/CommandTool.h"
#include "core/BarTools.h"
#include "editor/MenuAvailability.h"
#include "mainwindow/frmMDIMain.h"

namespace TamselStartup {

QWidget* AppMainWindowHost::MainWindow() {
    return m_window;
}

QIcon AppMainWindowHost::MainWindowImage(int index) {
    return m_window ? m_window->imlVarious32.Item(index) : QIcon();
}

void AppMainWindowHost::SetMainCaption(const QString& caption) {
    if (m_window)
        m_window->setWindowTitle(caption);
}

void AppMainWindowHost::SetHelpMenu() {
    if (m_window)
        m_window->SetHelpMenu();
}

void AppMainWindowHost::ResetAutoSaveCounter() {
    if (m_window)
        m_window->ResetAutoSaveCounter();
}

void AppMainWindowHost::ResetUI() {
    TamselEditor::ResetUI();
}

void AppMainWindowHost::ApplyToolbarMenuChecks() {
    if (m_window)
        m_window->ApplyToolbarMenuChecks();
}

void AppMainWindowHost::SetupToolbars() {
    if (m_window)
        m_window->SetupToolbars();
}

QString AppMainWindowHost::ToolCaption(const QString& band, TamselCore::ToolId tool) {
    const Platform::Ui::CommandBand* found = m_window ? m_window->barMain->findBand(band) : nullptr;
    const Platform::Ui::CommandTool* entry = found ? TamselCore::FindTool(*found, tool) : nullptr;
    // An empty result can mean no window, no such band, no such tool, or a tool whose caption is
    // empty.
    return entry ? entry->caption() : QString();
}

void AppMainWindowHost::SetToolText(const QString& band, TamselCore::ToolId tool, const QString& text) {
    const Platform::Ui::CommandBand* found = m_window ? m_window->barMain->findBand(band) : nullptr;
    // FindTool gives a pointer that can be written through even though the band is const here. The
    // text is set only when both band and tool were found.
    if (Platform::Ui::CommandTool* entry = found ? TamselCore::FindTool(*found, tool) : nullptr)
        entry->setText(text);
}

void AppMainWindowHost::MenuFormat(TamselCore::ToolId tool) {
    if (m_window)
        m_window->MenuFormat(tool);
}

void AppMainWindowHost::MenuFile(TamselCore::ToolId tool) {
    if (m_window)
        m_window->MenuFile(tool);
}

} // namespace TamselStartup
