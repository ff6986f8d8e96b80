#include "ProjectLifeCycle.h"

#include "DocumentWindow.h"
#include "ErrorTrap.h"
#include "FunctionLibrary/FileFunctions.h"
#include "FunctionLibrary/FolderFunctions.h"
#include "FunctionLibrary/FormatFunctions.h"
#include "FunctionLibrary/PathFunctions.h"
#include "FunctionLibrary/SystemFunctions.h"
#include "FunctionLibrary/TextFunctions.h"
#include "FunctionLibrary/VersionFunctions.h"
#include "Platform/ComError.h"
#include "Platform/MetaInvoke.h"
#include "Platform/OleDate.h"
#include "Platform/Ui/ModalDialogs.h"
#include "Platform/Ui/TreeWidgetView.h"
#include "Platform/Ui/WaitCursor.h"
#include "ProgramObjects.h"
#include "ProjectBackup.h"
#include "ProjectHost.h"
#include "ProjectItems.h"
#include "WorkingFolders.h"
#include "core/FileDialogs.h"
#include "core/Settings.h"
#include "cvProj/Page.h"
#include "cvProj/Project.h"
#include "cvProj/WebSite.h"
#include "cvProj/WebSites.h"
#include "cvWHP/WHP.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace TamselProject {

using TamselCore::GetSaveFilename;
using TamselCore::LogError;
using TamselCore::Settings;

namespace {

using namespace FunctionLibrary;
using Platform::Ui::msgBox;

const QString kRestingText = QStringLiteral("For Help, press F1");
const QString kLineBreaks = QStringLiteral("\r\n\r\n");
constexpr int kCriticalOk = Platform::Ui::vbCritical | Platform::Ui::vbOKOnly;

std::vector<std::function<void()>>& idleActions() {
    static std::vector<std::function<void()>> actions;
    return actions;
}

void runIdleActions() {
    auto actions = std::move(idleActions());
    idleActions().clear();
    for (auto& action : actions)
        action();
}

double now() {
    return Platform::OleDate::fromDateTime(QDateTime::currentDateTime());
}

QString computerAndUser() {
    return GetComputerNameText() + QLatin1Char('\\') + GetUserNameText();
}

void setProgressVisible(bool visible) {
    if (QObject* bar = projectHost().ProgressBar())
        Platform::setProperty(bar, QStringLiteral("Visible"), visible);
}

void setCurrentPageVisible(bool visible) {
    if (GetCurrentPageKey().isEmpty())
        return;
    if (const auto page = GetPage(GetCurrentPageKey()))
        page->setVisible(visible);
}

QString itemKey(const QTreeWidgetItem* item) {
    return item->data(0, Platform::Ui::TreeWidgetView::KeyRole).toString();
}

// Whether the key names the home page of the first web site (W0001P0001), or a page of the
// first folder of the first web site: only the numbers of the first two segments are read.
bool isFirstPageKey(const QString& key) {
    const QStringList segments = KeySegments(key);
    return segments.size() >= 2 && segments[0].mid(1).toInt() == 1 && segments[1].mid(1).toInt() == 1;
}

// Shows the first project explorer page that was open at the last save and is the first page.
void reopenPage(cvProj::Project& project) {
    QTreeWidget* tree = projectHost().ProjectExplorer();
    if (!tree)
        return;
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        const QString key = itemKey(*it);
        if (GetTypeFromKey(key) != QLatin1String("P") || !isFirstPageKey(key))
            continue;
        const auto page = GetPage(key, project);
        if (!page || !page->Visible())
            continue;
        projectHost().ShowPage(key, (*it)->text(0),
                               (*it)->data(0, Platform::Ui::TreeWidgetView::TagRole).toString(),
                               page->Style());
        return;
    }
}

void selectCurrentPageNode() {
    const QString key = GetCurrentPageKey();
    QTreeWidget* tree = projectHost().ProjectExplorer();
    if (key.isEmpty() || ProgramObjects::instance().Documents().Count() < 1)
        return;
    if (tree) {
        for (QTreeWidgetItemIterator it(tree); *it; ++it) {
            if (itemKey(*it) == key) {
                tree->setCurrentItem(*it);
                break;
            }
        }
    }
    projectHost().UpdatePageExplorer(key);
}

// Writes the project; false when the write failed (a raised error is logged first).
bool writeProject(cvProj::Project& project, const QString& file) {
    project.setModifiedBy(computerAndUser());
    project.setModified(now());
    project.setMediaFolder(QStringLiteral("media"));
    project.setProgressBar(projectHost().ProgressBar());
    project.setDisplayProgress(true);
    project.setSkillLevel(Settings::instance().SkillLevel);
    try {
        return project.Save(file) == 0;
    } catch (const Platform::ComError& error) {
        LogError(error.number(), QStringLiteral("AppMain.SaveProject"), QString());
    } catch (const std::exception&) {
        LogError(Platform::ErrorNumbers::InvalidProcedureCall, QStringLiteral("AppMain.SaveProject"),
                 QString());
    }
    return false;
}

} // namespace

void InitProjectProperties(cvProj::Project& project) {
    const Settings& settings = Settings::instance();
    project.setGuid(NewGUIDText(false));
    project.setWorkingFolder(settings.PreviewFolder);
    project.setClientVersion(GetAppVersionText());
    project.setCompanyName(settings.UserCompany);
    project.setAuthorName(settings.UserName().isEmpty() ? GetUserNameText() : settings.UserName());
    project.setAuthorEMail(settings.UserEmail);
    project.setVersionMajor(1);
    project.setVersionMinor(0);
    project.setVersionRevision(0);
    project.setVersionAuto(true);
    project.setEmailStatus(!settings.UserEmail.isEmpty());
    project.setCreatedBy(computerAndUser());
    project.setCreated(now());
    project.setModifiedBy(project.CreatedBy());
    project.setModified(now());
    project.setDateFormat(0);
    Settings::instance().ProjectFilename.clear();
}

void InitNewProject(cvProj::Project* project) {
    trapErrors(QStringLiteral("AppMain.InitNewProject"), [&] {
        if (!project)
            throw Platform::ComError(Platform::ErrorNumbers::ObjectVariableNotSet, QStringLiteral("Tamsel"),
                                     QStringLiteral("No project to reset."));
        ProjectHost& host = projectHost();
        project->setIsCreated(false);
        HideAllDocuments(true);
        if (QTreeWidget* tree = host.ProjectExplorer())
            tree->clear();
        if (QTreeWidget* tree = host.PageExplorer())
            tree->clear();
        DeleteProjectFiles(project);
        project->Clear();
        InitProjectProperties(*project);
        const auto site = project->WebSites()->Add();
        site->setName(QStringLiteral("Web Site"));
        site->setExpanded(true);
        host.SetPageSizeText(FormatByteSize(0));
        host.SetProjectExplorerTag(QString());
        host.ResetAutoSaveCounter();
        host.ClearPendingClipboardItem();
        ClearWorkingFolders(false);
    });
}

void OpenProject(const QString& szFilename, bool bSilent) {
    trapErrors(QStringLiteral("AppMain.OpenProject"), [&] {
        ProjectHost& host = projectHost();
        cvProj::Project& project = TheProject();
        if (!FileExists(szFilename)) {
            host.SetStatusText(kRestingText, 0);
            if (!bSilent)
                msgBox(QStringLiteral("Project file ") + QuoteText(szFilename) +
                           QStringLiteral(" does not exist.") + kLineBreaks +
                           QStringLiteral("Please choose another project and try again."),
                       kCriticalOk, QStringLiteral("Open Project"), host.MainWindow());
            return;
        }
        ClearWorkingFolders(false);
        CreateWorkingFolders();
        host.PlaceProgressBar();

        project.Clear();
        project.setWorkingFolder(Settings::instance().PreviewFolder);
        project.setProgressBar(host.ProgressBar());
        project.setDisplayProgress(true);
        setProgressVisible(true);
        project.Load(szFilename);
        setProgressVisible(false);
        if (project.ErrorCode() != 0) {
            if (!bSilent)
                msgBox(QStringLiteral("Project ") + QuoteText(GetFileName(szFilename)) +
                           QStringLiteral(" can not be opened.") + kLineBreaks +
                           QStringLiteral("Please try again."),
                       kCriticalOk, QStringLiteral("Open Project"), host.MainWindow());
            return;
        }

        Settings::instance().ProjectFilename = szFilename;
        project.setIsCreated(true);
        TheWHP().Clear();
        RefreshProjectExplorer();
        reopenPage(project);
        selectCurrentPageNode();
    });
    runIdleActions();
}

bool SaveProject(bool bSave, bool bSilent) {
    bool saved = false;
    trapErrors(QStringLiteral("AppMain.SaveProject"), [&] {
        ProjectHost& host = projectHost();
        cvProj::Project& project = TheProject();
        Settings& settings = Settings::instance();
        if (settings.ProjectFilename.isEmpty() && !bSilent) {
            settings.ProjectFilename =
                GetSaveFilename(host.MainWindow(), BuildPath(settings.ProjectsFolder, project.Name()),
                                QStringLiteral("Projects (*.ctp)|*.ctp"), QStringLiteral("ctp"), 1,
                                QStringLiteral("Save Project As"));
        }
        const QString file = settings.ProjectFilename;
        if (!bSave || file.isEmpty())
            return;

        Platform::Ui::WaitCursor wait;
        host.SetStatusText(
            QStringLiteral("Saving project ") + QuoteText(GetFileName(file)) + QStringLiteral("..."), 1);
        CreateFolderIfMissing(GetParentFolderName(file));
        host.UpdateOpenPageProperties();
        if (!FileExists(project.ThumbnailFilename()))
            host.CreateThumbnail();

        ProjectBackup backup(file);
        const bool backedUp = backup.make();
        host.PlaceProgressBar();
        setCurrentPageVisible(true);
        setProgressVisible(true);
        saved = backedUp && writeProject(project, file);
        setCurrentPageVisible(false);
        setProgressVisible(false);

        if (saved) {
            backup.discard();
            project.setIsDirty(false);
        } else {
            backup.restore();
            project.setIsDirty(true);
            if (!bSilent)
                msgBox(QStringLiteral("Project ") + QuoteText(project.Name()) +
                           QStringLiteral(" can not be saved.") + kLineBreaks +
                           QStringLiteral("Please try again."),
                       kCriticalOk, QStringLiteral("Save Project"), host.MainWindow());
        }
        host.SetStatusText(kRestingText, 0);
    });
    runIdleActions();
    return saved;
}

int QuerySaveProject(const QString& szPrompt, const QString& szTitle) {
    cvProj::Project& project = TheProject();
    if (!project.IsCreated() || !project.IsDirty())
        return 0;
    return msgBox(szPrompt, Platform::Ui::vbYesNoCancel | Platform::Ui::vbQuestion, szTitle,
                  projectHost().MainWindow());
}

void HideAllDocuments(bool bClear) {
    OpenDocuments& documents = ProgramObjects::instance().Documents();
    for (int i = documents.Count(); i >= 1; --i) {
        DocumentWindow* window = documents.Item(i);
        if (!window)
            continue;
        window->Hide();
        if (bClear)
            window->NewDocument();
        while (window->Busy())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        window->Unload();
        documents.Remove(window);
    }
}

void RefreshProjectExplorer() {
    cvProj::Project& project = TheProject();
    QTreeWidget* tree = projectHost().ProjectExplorer();
    if (!project.IsCreated() || !tree)
        return;
    Platform::Ui::TreeWidgetView view(tree, projectHost().ProjectExplorerImages());
    project.Display(view, false);
}

void ShowProjectOpenDialog(qint32 mode) {
    projectHost().RunProjectOpenDialog(mode);
}

void WhenProjectIdle(std::function<void()> action) {
    if (ProgramObjects::instance().project && TheProject().Busy())
        idleActions().push_back(std::move(action));
    else
        action();
}

} // namespace TamselProject
