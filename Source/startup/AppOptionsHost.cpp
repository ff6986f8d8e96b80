/*
 * Serves the Options dialog from three sources: the main window for pictures, menus and
 * visibility, the editor functions for changes to open pages, and the program-wide objects for the
 * document count and colour picker. It holds nothing but a reference to the window, so answers are
 * read afresh on each call.
 */
#include "AppOptionsHost.h"

#include "AppMain.h"
#include "Platform/Ui/CommandBand.h"
#include "Platform/Ui/CommandBar.h"
#include "Platform/Ui/CommandTool.h"
#include "core/BarTools.h"
#include "editor/PageDocuments.h"
#include "editor/PageExplorer.h"
#include "mainwindow/MainMenus.h"
#include "mainwindow/frmMDIMain.h"
#include "project/ProgramObjects.h"
#include "project/ProjectItems.h"
#include "startup/services/AppPageWindowServices.h"

#include <QTreeWidget>

namespace TamselStartup {

namespace MainMenus = TamselMainWindow::MainMenus;
using cvColor::ColorPicker;
using TamselProject::ProgramObjects;

QIcon AppOptionsHost::FramePicture(int number) {
    return m_window.imlVarious32.Item(number);
}

QString AppOptionsHost::GetConnectionSpeedName(qint32 speed) {
    return MainMenus::GetConnectionSpeedName(speed);
}

QString AppOptionsHost::PreviewToolCaption(TamselCore::ToolId tool) {
    // The caption comes from the tool in the preview menu's band; a missing band or a missing tool
    // gives an empty string.
    const Platform::Ui::CommandBand* band = m_window.barMain->findBand(QStringLiteral("mnuViewPreview"));
    const Platform::Ui::CommandTool* found = band ? TamselCore::FindTool(*band, tool) : nullptr;
    return found ? found->caption() : QString();
}

bool AppOptionsHost::PageExplorerVisible() {
    // Qt counts a widget as visible only if its parents are too, so this is false while the main
    // window is hidden.
    return m_window.PageExplorerTree()->isVisible();
}

bool AppOptionsHost::MainWindowVisible() {
    return m_window.isVisible();
}

void AppOptionsHost::MenuDownload(TamselCore::ToolId tool) {
    m_window.MenuDownload(tool);
}

void AppOptionsHost::SetupToolbars() {
    m_window.SetupToolbars();
}

QString AppOptionsHost::GetCurrentPageKey() {
    return TamselProject::GetCurrentPageKey();
}

int AppOptionsHost::OpenDocumentCount() {
    return ProgramObjects::instance().Documents().Count();
}

void AppOptionsHost::UpdatePageExplorer(const QString& pageKey) {
    TamselEditor::UpdatePageExplorer(pageKey);
}

void AppOptionsHost::UpdateDownloadTimePanel() {
    ShowDownloadEstimate(&m_window);
}

void AppOptionsHost::ColorCodeSourceViews() {
    TamselEditor::ColorCodeSourceViews();
}

void AppOptionsHost::SetSnapToGrid(qint32 x, qint32 y) {
    TamselEditor::SetSnapToGrid(x, y);
}

ColorPicker& AppOptionsHost::Picker() {
    // The picker must exist: createComponents makes it before the main window, and releaseObjects
    // frees it.
    return *TheColorPicker();
}

} // namespace TamselStartup
