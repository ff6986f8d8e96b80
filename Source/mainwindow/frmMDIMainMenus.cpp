// The main window's menu handlers and menu-state routines. Each menu's commands live with its
// handler; the handlers of menus whose commands are not part of the window itself are the
// places where those commands are connected.
#include "frmMDIMain.h"

#include "CommandAvailability.h"
#include "FilePublish.h"
#include "FunctionLibrary/FolderFunctions.h"
#include "FunctionLibrary/FunctionLibrary.h"
#include "FunctionLibrary/ShellFunctions.h"
#include "HelpMenu.h"
#include "MainWindowServices.h"
#include "MenuLayout.h"
#include "Platform/ComError.h"
#include "Platform/Ui/CommandBand.h"
#include "Platform/Ui/CommandBar.h"
#include "Platform/Ui/CommandTool.h"
#include "Platform/Ui/ModalDialogs.h"
#include "Platform/Ui/WaitCursor.h"
#include "ServicesMenu.h"
#include "core/FileDialogs.h"
#include "core/Settings.h"
#include "core/ToolIds.h"
#include "cvProj/Page.h"
#include "cvProj/Project.h"

#include <QDir>
#include <QFileInfo>

#include <QTreeWidget>
#include <exception>

namespace TamselMainWindow {

namespace Tool = TamselCore::Tool;

using Platform::Ui::CommandBand;
using TamselCore::GetSaveFilename;
using TamselCore::Settings;

namespace {
// MenuDownload puts this text back on the status bar once a connection speed has been chosen.
const QString kRestingStatusText = QStringLiteral("For Help, press F1");
} // namespace

// Runs one File menu command, chosen by tool id. The two commands that replace the loaded project
// first go through QuerySaveBeforeReplacing, and a false answer ends the command before anything
// has changed. Ids without a case do nothing.
void frmMDIMain::MenuFile(qint32 lToolID) {
    if ((lToolID == Tool::NewProject || lToolID == Tool::OpenProject) && !QuerySaveBeforeReplacing(lToolID))
        return;
    switch (lToolID) {
    // New Page shares the dialog with Open Project but not the save question above, which is asked
    // only for New Project and Open Project. The id is passed on so that the dialog can tell the
    // commands apart.
    case Tool::NewPage:
    case Tool::OpenProject:
        m_services.ShowProjectOpenDialog(lToolID);
        break;
    case Tool::NewProject:
        if (Settings::instance().ShowStartwell)
            m_services.RunStartwell();
        else
            m_services.ShowProjectOpenDialog(lToolID);
        break;
    case Tool::NewFolder:
        m_services.InsertFolder();
        break;
    case Tool::NewTask:
        m_services.RunTaskDialog(QStringLiteral("1"));
        // The focus moves to the task list only if the list can take it; a hidden or disabled list
        // leaves the focus where it is.
        if (lvwTasks->isEnabled() && lvwTasks->isVisible())
            lvwTasks->setFocus();
        break;
    case Tool::SaveProject:
        if (m_services.SaveProject(true, false))
            ReportProjectSaved();
        break;
    case Tool::SaveProjectAs:
        SaveProjectAs();
        break;
    case Tool::SavePageAs:
        m_services.SavePageAs();
        break;
    case Tool::ProjectProperties:
        m_services.ShowProjectProperties();
        break;
    case Tool::CreateThumbnail: {
        m_services.ProgramProject().setThumbnailFilename(QString());
        // The name is read before the thumbnail is made, so both messages name the page that was
        // current when the command began.
        const QString page = CurrentPageName();
        SetStatusText(
            m_services.CreateThumbnail()
                ? QStringLiteral("The project's thumbnail picture was made from the page %1.").arg(page)
                : QStringLiteral("The project's thumbnail picture could not be made from the page %1.")
                      .arg(page));
        break;
    }
    case Tool::SetDefaultTemplate: {
        const QString page = CurrentPageName();
        SetStatusText(
            m_services.SetDefaultTemplate()
                ? QStringLiteral("The page %1 is now the project's default page template.").arg(page)
                : QStringLiteral("The page %1 could not be made the project's default page template.")
                      .arg(page));
        break;
    }
    case Tool::Print:
        m_services.IEPrint();
        break;
    case Tool::PublishWebSite:
    case Tool::PublishTrialHost:
    case Tool::PublishViaProvider:
    case Tool::PublishViaFtp:
    case Tool::PublishAsHtml:
        MenuFilePublish(lToolID);
        break;
    case Tool::Exit:
        close();
        break;
    default:
        break;
    }
}

// Returns true when the calling command may go on. Cancel returns false, Yes returns the result of
// the save, and any other answer goes on without saving.
bool frmMDIMain::QuerySaveBeforeReplacing(qint32 lToolID) {
    const QString lead =
        lToolID == Tool::NewProject
            ? QStringLiteral("Any changes made to this project will be lost by creating a new project.")
            : QStringLiteral("Any changes made to this project will be lost by opening a project.");
    const QString prompt = lead + QStringLiteral("\r\n\r\nDo you want to save project ") +
                           FunctionLibrary::QuoteText(m_services.ProgramProject().Name()) +
                           QStringLiteral("?");
    // The question's title is the caption of the chosen menu entry, and the two entries sit in
    // different bands: New Project in mnuFileNew, Open Project in mnuFile. If the band or the tool
    // is not found, an empty caption is used instead.
    const CommandBand* band = barMain->findBand(lToolID == Tool::NewProject ? QStringLiteral("mnuFileNew")
                                                                            : QStringLiteral("mnuFile"));
    const Platform::Ui::CommandTool* tool = band ? band->findTool(lToolID) : nullptr;
    const QString title = FunctionLibrary::StripPunctuation(tool ? tool->caption() : QString());
    const qint32 answer = m_services.QuerySaveProject(prompt, title);
    if (answer == Platform::Ui::vbCancel)
        return false;
    // A save that failed or whose file dialog was cancelled stops the command: the new or
    // opened project would otherwise discard the work the user asked to keep.
    if (answer == Platform::Ui::vbYes)
        return m_services.SaveProject(true, false);
    return true;
}

// Asks for a new file name only when the project already has one. With no name yet, the choice of
// a file is left to SaveProject, as in a plain save.
void frmMDIMain::SaveProjectAs() {
    Settings& settings = Settings::instance();
    if (!settings.ProjectFilename.isEmpty()) {
        const qint16 filterIndex =
            QFileInfo(settings.ProjectFilename).suffix() == QLatin1String("ctp") ? 1 : 2;
        const QString chosen =
            GetSaveFilename(this, settings.ProjectFilename, QStringLiteral("Projects (*.ctp)|*.ctp"),
                            QStringLiteral("ctp"), filterIndex, QStringLiteral("Save Project As"));
        // An empty result means that no file was chosen: the current file name stays and nothing
        // is saved.
        if (chosen.isEmpty())
            return;
        // SaveProject is given no file name, so the chosen one has to be in the settings before
        // the call below.
        settings.ProjectFilename = chosen;
    }
    if (m_services.SaveProject(true, false))
        ReportProjectSaved();
}

// Call this only after a successful save, because it reports whatever file name the settings hold
// at that moment. Both values go into a single arg call, so a project name that itself contains %2
// is shown as it is and not replaced by the path.
void frmMDIMain::ReportProjectSaved() {
    SetStatusText(QStringLiteral("Project %1 saved as %2.")
                      .arg(FunctionLibrary::QuoteText(m_services.ProgramProject().Name()),
                           QDir::toNativeSeparators(Settings::instance().ProjectFilename)));
}

// The current page's name in quotes, for the status line of a command on it.
QString frmMDIMain::CurrentPageName() const {
    // An empty key skips the page lookup. A key for which no page is found is itself shown in
    // place of the name.
    const QString key = m_services.GetCurrentPageKey();
    const auto page = key.isEmpty() ? nullptr : m_services.GetPage(key);
    return FunctionLibrary::QuoteText(page ? page->Name() : key);
}

void frmMDIMain::MenuFilePublish(qint32 lToolID) {
    // Runs ahead of every publish command, so that open pages' properties are updated before a
    // thumbnail is made or anything is published. The returned list is used only by PublishAsHTML.
    const QStringList unwritten = m_services.UpdateOpenPageProperties();
    // An empty name, a path that does not exist and a folder all count as missing; an existing
    // file is kept.
    const auto makeMissingThumbnail = [this] {
        if (!QFileInfo(m_services.ProgramProject().ThumbnailFilename()).isFile())
            m_services.CreateThumbnail();
    };
    switch (lToolID) {
    case Tool::PublishWebSite:
    case Tool::PublishViaProvider:
        makeMissingThumbnail();
        m_services.RunPublishWizard(QStringLiteral("False"));
        break;
    case Tool::PublishTrialHost:
        makeMissingThumbnail();
        m_services.TrialPublish();
        break;
    case Tool::PublishViaFtp:
        m_services.RunPublishWizard(QStringLiteral("True"));
        break;
    case Tool::PublishAsHtml:
        PublishAsHTML(unwritten);
        break;
    default:
        break;
    }
}

// Publishes the project's site into a folder named after the project inside a folder the user
// picks. Pages that could not be written first are not published as they were.
void frmMDIMain::PublishAsHTML(const QStringList& unwritten) {
    // The namespace must be spelled out: inside this method the plain name would find the member
    // function, not the free function of the same name.
    TamselMainWindow::PublishAsHTML(this, m_services.ProgramProject(), unwritten);
}

void frmMDIMain::TogglePane(qint32 lToolID) {
    // The check mark is flipped first and the pane then follows it, so the menu entry decides what
    // is shown.
    auto& tool = barMain->band(QStringLiteral("mnuView")).toolById(lToolID);
    tool.setChecked(!tool.checked());
    const bool shown = tool.checked();
    QWidget* pane = lToolID == Tool::ProjectExplorer ? static_cast<QWidget*>(tvwProjectExplorer)
                    : lToolID == Tool::PageExplorer  ? static_cast<QWidget*>(tvwPageExplorer)
                                                     : static_cast<QWidget*>(lvwTasks);
    // This must come before SetPaneContainers, which works out the containers' visibility from the
    // panes' own hidden state. ArrangeToolbarBands then shares the height among the shown bands:
    // 600 pixels give two bands 300 each, or a single one all 600.
    pane->setVisible(shown);
    if (shown && lToolID == Tool::ProjectExplorer)
        m_services.RefreshProjectExplorer();
    else if (shown && lToolID == Tool::PageExplorer)
        m_services.UpdatePageExplorer(m_services.GetCurrentPageKey());
    SetPaneContainers();
    ArrangeToolbarBands();
    m_services.ResetUI();
}

void frmMDIMain::ToggleToolbar(qint32 lToolID) {
    // The id's distance from FormatToolbar is the index into the name list: FormatToolbar itself
    // gives entry 0, the next id entry 1. The toolbar ids must therefore be consecutive and in the
    // same order as the names.
    CommandBand& toolbar = barMain->band(MenuLayout::ToolbarNames().at(lToolID - Tool::FormatToolbar));
    toolbar.setVisible(!toolbar.visible());
    barMain->recalcLayout();
}

void frmMDIMain::MenuServices(qint32 lToolID) {
    m_servicesMenu->MenuServices(lToolID);
}

void frmMDIMain::MenuHelp(qint32 lToolID) {
    m_helpMenu->MenuHelp(lToolID, this);
}

// Selects a connection speed: its entry alone carries the check mark.
void frmMDIMain::MenuDownload(qint32 lToolID) {
    CommandBand& download = barMain->band(QStringLiteral("mnuDownload"));
    const int count = download.toolCount();
    for (int i = 0; i < count; ++i)
        download.tool(i).setChecked(false);
    download.toolById(lToolID).setChecked(true);
    // The speed is stored as the id's distance from DownloadSpeedMenu, so an id three above it is
    // stored as 3. Renumbering these ids would change the meaning of stored values.
    Settings::instance().ConnectionSpeed = lToolID - Tool::DownloadSpeedMenu;
    m_services.UpdateDownloadTime();
    SetStatusText(kRestingStatusText, 0);
}

// The trial entry can be used once a project exists and the trial profile is installed.
void frmMDIMain::SetFilePublishMenu() {
    CommandBand& publish = barMain->band(QStringLiteral("mnuFilePublish"));
    const bool available =
        TrialPublishAvailable(&m_services.ProgramProject(), Settings::instance().WHPFolder);
    // Both conditions must hold: the entry stays disabled if the command is not built, even when
    // trial publishing is available.
    publish.toolById(Tool::PublishTrialHost)
        .setEnabled(available && CommandAvailability::IsBuilt(Tool::PublishTrialHost));
}

void frmMDIMain::SetServicesMenu(qint32 lCategory, bool bFillItems) {
    m_servicesMenu->SetServicesMenu(lCategory, bFillItems);
}

void frmMDIMain::SetHelpMenu() {
    m_helpMenu->SetHelpMenu();
}

void frmMDIMain::SetHelpWHPMenuSubItems(const QString& szDefaultURL) {
    m_helpMenu->SetHelpWHPMenuSubItems(szDefaultURL);
}

} // namespace TamselMainWindow
