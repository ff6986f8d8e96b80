/*
 * Carries out the File menu's commands by handing each one to the project, task or page service
 * that does the work, and reports several results in the main window's status line. MenuFile is
 * the entry point; it passes publish commands to the window's MenuFilePublish, while the method of
 * that name here updates the open pages and starts the chosen kind of publishing. Commands that
 * replace the project must get past the save question first. The project's file name is shared
 * through Settings.
 */
#include "FileMenu.h"

#include "FunctionLibrary/TextFunctions.h"
#include "Platform/Ui/CommandBand.h"
#include "Platform/Ui/CommandBar.h"
#include "Platform/Ui/CommandTool.h"
#include "Platform/Ui/ModalDialogs.h"
#include "core/BarTools.h"
#include "core/FileDialogs.h"
#include "core/Settings.h"
#include "core/ToolIds.h"
#include "cvProj/Page.h"
#include "cvProj/Project.h"
#include "mainwindow/CommandAvailability.h"
#include "mainwindow/FilePublish.h"
#include "mainwindow/PageWindowServices.h"
#include "mainwindow/ProgramModels.h"
#include "mainwindow/ProjectServices.h"
#include "mainwindow/TaskServices.h"
#include "mainwindow/frmMDIMain.h"

#include <QDir>
#include <QFileInfo>
#include <QTreeWidget>

namespace TamselMainWindow {

namespace Tool = TamselCore::Tool;
using Platform::Ui::CommandBand;
using TamselCore::FindTool;
using TamselCore::Settings;
using TamselCore::ToolOf;

namespace {

// The project dialog's mode for the command that opens it (see ProjectServices).
qint32 openDialogModeOf(TamselCore::ToolId tool) {
    // NewPage gives 2 and NewProject 3; any other ID gets 6, the mode OpenProject uses. A further
    // command sent through this dialog needs its own case, or it opens in that mode.
    switch (tool) {
    case Tool::NewPage:
        return 2;
    case Tool::NewProject:
        return 3;
    default:
        return 6;
    }
}

} // namespace

void FileMenu::MenuFile(TamselCore::ToolId tool) {
    if ((tool == Tool::NewProject || tool == Tool::OpenProject) && !QuerySaveBeforeReplacing(tool))
        return;
    switch (tool) {
    case Tool::NewPage:
    case Tool::OpenProject:
        m_project.ShowProjectOpenDialog(openDialogModeOf(tool));
        break;
    case Tool::NewProject:
        if (Settings::instance().ShowStartwell)
            m_project.RunStartwell();
        else
            m_project.ShowProjectOpenDialog(openDialogModeOf(tool));
        break;
    case Tool::NewFolder:
        m_project.InsertFolder();
        break;
    case Tool::NewTask: {
        m_tasks.RunTaskDialog(QStringLiteral("1"));
        QTreeWidget* tasks = m_window.TaskListTree();
        if (tasks->isEnabled() && tasks->isVisible())
            tasks->setFocus();
        break;
    }
    case Tool::SaveProject:
        if (m_project.SaveProject(true, false))
            ReportProjectSaved();
        break;
    case Tool::SaveProjectAs:
        SaveProjectAs();
        break;
    case Tool::SavePageAs:
        m_pages.SavePageAs();
        break;
    case Tool::ProjectProperties:
        m_project.ShowProjectProperties();
        break;
    case Tool::CreateThumbnail: {
        // The stored name is emptied before the picture is made, so CreateThumbnail starts without
        // the name of an earlier file.
        m_models.ProgramProject().setThumbnailFilename(QString());
        const QString page = CurrentPageName();
        m_window.SetStatusText(
            m_pages.CreateThumbnail()
                ? QStringLiteral("The project's thumbnail picture was made from the page %1.").arg(page)
                : QStringLiteral("The project's thumbnail picture could not be made from the page %1.")
                      .arg(page));
        break;
    }
    case Tool::SetDefaultTemplate: {
        const QString page = CurrentPageName();
        m_window.SetStatusText(
            m_pages.SetDefaultTemplate()
                ? QStringLiteral("The page %1 is now the project's default page template.").arg(page)
                : QStringLiteral("The page %1 could not be made the project's default page template.")
                      .arg(page));
        break;
    }
    case Tool::Print:
        m_pages.IEPrint();
        break;
    case Tool::PublishWebSite:
    case Tool::PublishTrialHost:
    case Tool::PublishViaProvider:
    case Tool::PublishViaFtp:
    case Tool::PublishAsHtml:
        m_window.MenuFilePublish(tool);
        break;
    case Tool::Exit:
        m_window.close();
        break;
    default:
        break;
    }
}

// Turns the user's answer into go or stop: Cancel gives false, Yes gives the result of the save,
// and No gives true without saving. An ID other than NewProject gets the wording for opening a
// project.
bool FileMenu::QuerySaveBeforeReplacing(TamselCore::ToolId tool) {
    const QString lead =
        tool == Tool::NewProject
            ? QStringLiteral("Any changes made to this project will be lost by creating a new project.")
            : QStringLiteral("Any changes made to this project will be lost by opening a project.");
    const QString prompt = lead + QStringLiteral("\r\n\r\nDo you want to save project ") +
                           FunctionLibrary::QuoteText(m_models.ProgramProject().Name()) + QStringLiteral("?");
    // New Project is looked up in the mnuFileNew band and Open Project in mnuFile. If the band or
    // the tool is not found, the question is asked with a title made from an empty caption.
    const CommandBand* band = m_window.barMain->findBand(
        tool == Tool::NewProject ? QStringLiteral("mnuFileNew") : QStringLiteral("mnuFile"));
    const Platform::Ui::CommandTool* entry = band ? FindTool(*band, tool) : nullptr;
    const QString title = FunctionLibrary::StripPunctuation(entry ? entry->caption() : QString());
    const qint32 answer = m_project.QuerySaveProject(prompt, title);
    if (answer == Platform::Ui::vbCancel)
        return false;
    // A save that failed or whose file dialog was cancelled stops the command: the new or
    // opened project would otherwise discard the work the user asked to keep.
    if (answer == Platform::Ui::vbYes)
        return m_project.SaveProject(true, false);
    return true;
}

// Asks for a file name only if the project already has one; otherwise it goes straight to
// SaveProject. Cancelling the dialog gives an empty name and leaves the stored one unchanged.
void FileMenu::SaveProjectAs() {
    Settings& settings = Settings::instance();
    if (!settings.ProjectFilename.isEmpty()) {
        const qint16 filterIndex =
            QFileInfo(settings.ProjectFilename).suffix() == QLatin1String("ctp") ? 1 : 2;
        const QString chosen = TamselCore::GetSaveFilename(
            &m_window, settings.ProjectFilename, QStringLiteral("Projects (*.ctp)|*.ctp"),
            QStringLiteral("ctp"), filterIndex, QStringLiteral("Save Project As"));
        if (chosen.isEmpty())
            return;
        // SaveProject is given no file name, so the choice has to be in Settings before the call.
        // ReportProjectSaved reads the same field.
        settings.ProjectFilename = chosen;
    }
    if (m_project.SaveProject(true, false))
        ReportProjectSaved();
}

void FileMenu::ReportProjectSaved() {
    // Both values go into one arg call, which fills the places in a single pass. With two chained
    // calls, a project name containing "%2" would have that part replaced by the file name.
    m_window.SetStatusText(QStringLiteral("Project %1 saved as %2.")
                               .arg(FunctionLibrary::QuoteText(m_models.ProgramProject().Name()),
                                    QDir::toNativeSeparators(Settings::instance().ProjectFilename)));
}

QString FileMenu::CurrentPageName() const {
    const QString key = m_pages.GetCurrentPageKey();
    // An empty key is not looked up, and a key without a page is used as the name itself.
    const auto page = key.isEmpty() ? nullptr : m_project.GetPage(key);
    return FunctionLibrary::QuoteText(page ? page->Name() : key);
}

void FileMenu::MenuFilePublish(TamselCore::ToolId tool) {
    // Done ahead of the switch, so it happens for each publish command; only the HTML export is
    // given the list of pages that could not be written.
    const QStringList unwritten = m_project.UpdateOpenPageProperties();
    const auto makeMissingThumbnail = [this] {
        // An empty name and a name whose file is gone both fail isFile, so either one leads to a
        // new picture, while an existing file is kept. Publishing goes on whatever CreateThumbnail
        // returns.
        if (!QFileInfo(m_models.ProgramProject().ThumbnailFilename()).isFile())
            m_pages.CreateThumbnail();
    };
    switch (tool) {
    case Tool::PublishWebSite:
    case Tool::PublishViaProvider:
        makeMissingThumbnail();
        m_project.RunPublishWizard(QStringLiteral("False"));
        break;
    case Tool::PublishTrialHost:
        makeMissingThumbnail();
        m_project.TrialPublish();
        break;
    case Tool::PublishViaFtp:
        m_project.RunPublishWizard(QStringLiteral("True"));
        break;
    case Tool::PublishAsHtml:
        PublishAsHTML(unwritten);
        break;
    default:
        break;
    }
}

void FileMenu::PublishAsHTML(const QStringList& unwritten) {
    // The namespace is needed: inside the class the plain name finds the one-parameter member,
    // which hides the free function, and the call would not compile.
    TamselMainWindow::PublishAsHTML(&m_window, m_models.ProgramProject(), unwritten);
}

void FileMenu::SetFilePublishMenu() {
    CommandBand& publish = m_window.barMain->band(QStringLiteral("mnuFilePublish"));
    const bool available = TrialPublishAvailable(&m_models.ProgramProject(), Settings::instance().WHPFolder);
    ToolOf(publish, Tool::PublishTrialHost)
        .setEnabled(available && CommandAvailability::IsBuilt(Tool::PublishTrialHost));
}

} // namespace TamselMainWindow
