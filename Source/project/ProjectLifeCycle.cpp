/*
 * Resets, opens and saves the project behind TheProject() and keeps the explorers, caption, status
 * bar and editor windows in step with it. Settings.ProjectFilename is the shared current file:
 * InitProjectProperties empties it, OpenProject sets it after a good load, and saveProject reads
 * it or asks for it. A save marks the current page visible while the file is written, and the next
 * open reads that mark to decide whether to show a page again. Work that must not run in the
 * middle of a save or open is queued through WhenProjectIdle and run when either ends.
 */
#include "ProjectLifeCycle.h"

#include "DocumentWindow.h"
#include "ErrorTrap.h"
#include "ExplorerHost.h"
#include "FunctionLibrary/FileFunctions.h"
#include "FunctionLibrary/FolderFunctions.h"
#include "FunctionLibrary/FormatFunctions.h"
#include "FunctionLibrary/PathFunctions.h"
#include "FunctionLibrary/SystemFunctions.h"
#include "FunctionLibrary/TextFunctions.h"
#include "FunctionLibrary/VersionFunctions.h"
#include "MainWindowHost.h"
#include "PageEditorHost.h"
#include "Platform/ComError.h"
#include "Platform/Err.h"
#include "Platform/FileFailure.h"
#include "Platform/MetaInvoke.h"
#include "Platform/OleDate.h"
#include "Platform/Ui/ModalDialogs.h"
#include "Platform/Ui/TreeWidgetView.h"
#include "Platform/Ui/WaitCursor.h"
#include "ProgramObjects.h"
#include "ProjectBackup.h"
#include "ProjectHost.h"
#include "ProjectItems.h"
#include "ProjectProceduresHost.h"
#include "StatusBarHost.h"
#include "UnstorableNames.h"
#include "WorkingFolders.h"
#include "core/AppInfo.h"
#include "core/CBrand.h"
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
#include <cerrno>

namespace TamselProject {

using TamselCore::GetSaveFilename;
using TamselCore::LogError;
using TamselCore::Settings;

namespace {

using namespace FunctionLibrary;
using Platform::Ui::msgBox;
using Platform::Ui::msgBoxWithDetail;

// Put back in the status bar when a save ends or the file to open is missing.
const QString kRestingText = QStringLiteral("For Help, press F1");
const QString kLineBreaks = QStringLiteral("\r\n\r\n");
constexpr int kCriticalOk = Platform::Ui::vbCritical | Platform::Ui::vbOKOnly;

// The queue is filled by WhenProjectIdle while the project is busy. It has no lock, so it relies
// on being used from one thread.
std::vector<std::function<void()>>& idleActions() {
    static std::vector<std::function<void()>> actions;
    return actions;
}

// Takes the whole list out before running it, so an action that calls WhenProjectIdle again adds
// to an empty list and cannot disturb this loop. Such an action waits for the next save or open to
// end.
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
    if (QObject* bar = statusBarHost().ProgressBar())
        Platform::setProperty(bar, QStringLiteral("Visible"), visible);
}

// The visible flag goes into the project file as the record of which page was open: saveProject
// sets it just before the write and clears it afterwards, and reopenPage looks for it after a
// load. Without a current page nothing is marked.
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
    // Each segment is one letter and a number, so "W0001" gives 1. W0002P0001 fails on its first
    // number, and a segment without a valid number gives 0 and fails too.
    const QStringList segments = KeySegments(key);
    return segments.size() >= 2 && segments[0].mid(1).toInt() == 1 && segments[1].mid(1).toInt() == 1;
}

// Shows the first project explorer page that was open at the last save and is the first page.
void reopenPage(cvProj::Project& project) {
    // Walks the tree rather than the project because ShowPage needs the node's text and tag, so
    // the explorer must have been filled first.
    QTreeWidget* tree = explorerHost().ProjectExplorer();
    if (!tree)
        return;
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        const QString key = itemKey(*it);
        if (GetTypeFromKey(key) != QLatin1String("P") || !isFirstPageKey(key))
            continue;
        const auto page = GetPage(key, project);
        // A node without a page in the project is passed over, as is a page that was not marked
        // visible when the file was saved.
        if (!page || !page->Visible())
            continue;
        pageEditorHost().ShowPage(key, (*it)->text(0),
                                  (*it)->data(0, Platform::Ui::TreeWidgetView::TagRole).toString(),
                                  page->Style());
        // One page at most is shown; later matches are ignored.
        return;
    }
}

// Brings both explorers in line with the page being edited. It needs a current page key and at
// least one open document, so it does nothing when reopenPage found no page to show.
void selectCurrentPageNode() {
    const QString key = GetCurrentPageKey();
    QTreeWidget* tree = explorerHost().ProjectExplorer();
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
    // Runs even when there is no project tree or the key has no node in it, since the page
    // explorer does not depend on the selection.
    pageEditorHost().UpdatePageExplorer(key);
}

// The error log's custom text of a failed open or save: the file and why.
QString failureText(const QString& file, const QString& reason) {
    // saveProject also compares this text with g_failureLogged, so the same reason for another
    // file counts as a new failure.
    return file + QStringLiteral(": ") + reason;
}

// Why a save cannot go on when open pages could not be written back; "" when all were.
QString unwrittenPagesText(const QStringList& unwritten) {
    if (unwritten.isEmpty())
        return QString();
    // A single name follows on the same line; two or more start on a new line and stand one below
    // the other.
    return (unwritten.size() == 1 ? QStringLiteral("This page could not be written: ")
                                  : QStringLiteral("These pages could not be written:\r\n")) +
           unwritten.join(QStringLiteral("\r\n"));
}

// Writes the project; "" when it was written, else why not (logged first).
QString writeProject(cvProj::Project& project, const QString& file) {
    // The modification stamp and media folder are set on the project before Save. They stay set
    // when the save fails.
    project.setModifiedBy(computerAndUser());
    project.setModified(now());
    project.setMediaFolder(QStringLiteral("media"));
    project.setProgressBar(statusBarHost().ProgressBar());
    project.setDisplayProgress(true);
    project.setSkillLevel(Settings::instance().SkillLevel);
    qint32 number = 0;
    QString reason;
    // Save reports failure in two ways, by a number other than 0 with the text left in
    // Platform::Err, or by an exception. Both end up in number and reason, so the caller sees one
    // kind of result.
    try {
        number = project.Save(file);
        if (number == 0)
            return QString();
        // The more specific reason is preferred; the general description is used when there is
        // none.
        reason = Platform::Err::Reason().isEmpty() ? Platform::Err::Description() : Platform::Err::Reason();
    } catch (const Platform::ComError& error) {
        number = error.number();
        reason = error.reason().isEmpty() ? error.description() : error.reason();
    } catch (const std::bad_alloc&) {
        // This handler must stand before the one for std::exception, which is the base class of
        // bad_alloc and would otherwise catch it.
        number = Platform::ErrorNumbers::OutOfMemory;
        reason = QStringLiteral("There is not enough memory.");
    } catch (const std::exception& error) {
        number = Platform::ErrorNumbers::InvalidProcedureCall;
        reason = QString::fromLocal8Bit(error.what());
    }
    // An empty text means success to the caller, so a failure that came without words must be
    // given some here. Otherwise saveProject would discard the backup and mark the project
    // unchanged.
    if (reason.isEmpty())
        reason = QStringLiteral("The project file could not be written.");
    LogError(number, QStringLiteral("AppMain.SaveProject"), failureText(file, reason));
    return reason;
}

// A file that cannot be opened although something of its name may be there: a folder, or a
// path the file system refuses to look into.
bool unreachableButThere(const QString& file) {
    const int code = Platform::FileFailure::pathError(file);
    // ENOENT and ENOTDIR mean that nothing of that name exists. With another code OpenProject goes
    // on to Load, so that the user gets the reason for the failure instead of "does not exist".
    return code != ENOENT && code != ENOTDIR && !file.isEmpty();
}

} // namespace

// Expects a project that has just been cleared. Author, company and e-mail come from the user's
// settings.
void InitProjectProperties(cvProj::Project& project) {
    const Settings& settings = Settings::instance();
    project.setGuid(NewGUIDText(false));
    project.setWorkingFolder(settings.PreviewFolder);
    project.setClientVersion(GetAppVersionText());
    project.setCompanyName(settings.UserCompany);
    // The account name of the system stands in when the settings hold no user name.
    project.setAuthorName(settings.UserName().isEmpty() ? GetUserNameText() : settings.UserName());
    project.setAuthorEMail(settings.UserEmail);
    project.setVersionMajor(1);
    project.setVersionMinor(0);
    project.setVersionRevision(0);
    project.setVersionAuto(true);
    // The e-mail status is on exactly when the settings hold an address.
    project.setEmailStatus(!settings.UserEmail.isEmpty());
    project.setCreatedBy(computerAndUser());
    project.setCreated(now());
    project.setModifiedBy(project.CreatedBy());
    project.setModified(now());
    project.setDateFormat(0);
    // With no current file, the next save that is not silent asks for a name instead of writing
    // over the file of the previous project.
    Settings::instance().ProjectFilename.clear();
}

void InitNewProject(cvProj::Project* project) {
    trapErrors(QStringLiteral("AppMain.InitNewProject"), [&] {
        if (!project)
            throw Platform::ComError(Platform::ErrorNumbers::ObjectVariableNotSet, QStringLiteral("Tamsel"),
                                     QStringLiteral("No project to reset."));
        // Comes first because closing the windows below can let the message loop run: while the
        // project is not created, QuerySaveProject asks nothing and RefreshProjectExplorer draws
        // nothing.
        project->setIsCreated(false);
        HideAllDocuments(true);
        if (QTreeWidget* tree = explorerHost().ProjectExplorer())
            tree->clear();
        if (QTreeWidget* tree = explorerHost().PageExplorer())
            tree->clear();
        // Must run before Clear, while the project object still describes the old project.
        DeleteProjectFiles(project);
        project->Clear();
        // Follows Clear, which would otherwise wipe the new values.
        InitProjectProperties(*project);
        const auto site = project->WebSites()->Add();
        site->setName(QStringLiteral("Web Site"));
        site->setExpanded(true);
        statusBarHost().SetPageSizeText(FormatByteSize(0));
        explorerHost().SetProjectExplorerTag(QString());
        mainWindowHost().ResetAutoSaveCounter();
        explorerHost().ClearPendingClipboardItem();
        explorerHost().LoadTaskList();
        ClearWorkingFolders(false);
    });
}

void OpenProject(const QString& szFilename, bool bSilent) {
    trapErrors(QStringLiteral("AppMain.OpenProject"), [&] {
        cvProj::Project& project = TheProject();
        // A path that is missing is turned away here, before the working folders and the project
        // are cleared, so the project in memory is left as it was.
        if (!FileExists(szFilename) && !unreachableButThere(szFilename)) {
            statusBarHost().SetStatusText(kRestingText, 0);
            // A path through a file says so; a plain missing file needs no more words.
            const QString detail = Platform::FileFailure::pathError(szFilename) == ENOTDIR
                                       ? Platform::FileFailure::pathReason(szFilename)
                                       : QString();
            if (!bSilent)
                msgBoxWithDetail(QStringLiteral("Project file ") + QuoteText(szFilename) +
                                     QStringLiteral(" does not exist.") + kLineBreaks +
                                     QStringLiteral("Please choose another project and try again."),
                                 detail, kCriticalOk, QStringLiteral("Open Project"),
                                 mainWindowHost().MainWindow());
            return;
        }
        ClearWorkingFolders(false);
        CreateWorkingFolders();
        statusBarHost().PlaceProgressBar();

        // From here on the old contents are gone, even if the load fails.
        project.Clear();
        project.setWorkingFolder(Settings::instance().PreviewFolder);
        project.setProgressBar(statusBarHost().ProgressBar());
        project.setDisplayProgress(true);
        setProgressVisible(true);
        project.Load(szFilename);
        setProgressVisible(false);
        // Load leaves its outcome in the project's ErrorCode and ErrorReason, where 0 means
        // success. The failure is logged even when bSilent keeps the message away.
        if (project.ErrorCode() != 0) {
            LogError(project.ErrorCode(), QStringLiteral("AppMain.OpenProject"),
                     failureText(szFilename, project.ErrorReason()));
            if (!bSilent)
                msgBoxWithDetail(QStringLiteral("Project ") + QuoteText(GetFileName(szFilename)) +
                                     QStringLiteral(" can not be opened.") + kLineBreaks +
                                     QStringLiteral("Please try again."),
                                 project.ErrorReason(), kCriticalOk, QStringLiteral("Open Project"),
                                 mainWindowHost().MainWindow());
            return;
        }

        // Set only after a good load, so a failed one does not make its file the target of the
        // next save.
        Settings::instance().ProjectFilename = szFilename;
        // Must come before RefreshProjectExplorer, which returns at once for a project that is not
        // created. The refresh in turn must come before reopenPage, which searches the tree for
        // the page.
        project.setIsCreated(true);
        TheWHP().Clear();
        RefreshProjectExplorer();
        ShowProjectName();
        reopenPage(project);
        selectCurrentPageNode();
    });
    // Stands outside the trapped function, so the early returns above, which leave only the
    // lambda, still reach it.
    runIdleActions();
}

namespace {

// Names the project file cannot hold would be saved with "?" in place of those characters: the
// user is told which, and the project is saved only when they agree.
bool acceptUnstorableNames(cvProj::Project& project, QWidget* owner) {
    const QStringList names = UnstorableNames(project);
    if (names.isEmpty())
        return true;
    const QString prompt = QStringLiteral("Some names hold characters that the project file cannot store:") +
                           kLineBreaks + names.join(QStringLiteral("\r\n")) + kLineBreaks +
                           QStringLiteral("If you save now, each of these characters is saved as \"?\". "
                                          "Do you want to save anyway?");
    // No is the default button, so pressing Enter by habit does not give up the characters.
    return msgBox(prompt,
                  Platform::Ui::vbExclamation | Platform::Ui::vbYesNo | Platform::Ui::vbDefaultButton2,
                  QStringLiteral("Save Project"), owner) == Platform::Ui::vbYes;
}

} // namespace

namespace {

// The refusal the last automatic save showed, until a save succeeds.
QString g_automaticRefusalShown;
// The failure the error log holds last, until a save succeeds: a save refused for the same reason
// (at every auto-save tick) is logged once.
QString g_failureLogged;

// Shared by SaveProject and AutoSaveProject. The steps depend on their order: find a file name,
// write the open pages back, make the backup, write the project, then discard or restore the
// backup. With bSave false it goes no further than asking for a missing file name and returns
// false.
bool saveProject(bool bSave, bool bSilent, bool automatic) {
    // Stays false on every early return, so a missing file name or a declined question counts as
    // not saved.
    bool saved = false;
    trapErrors(QStringLiteral("AppMain.SaveProject"), [&] {
        cvProj::Project& project = TheProject();
        Settings& settings = Settings::instance();
        if (settings.ProjectFilename.isEmpty() && !bSilent) {
            settings.ProjectFilename = GetSaveFilename(
                mainWindowHost().MainWindow(), BuildPath(settings.ProjectsFolder, project.Name()),
                QStringLiteral("Projects (*.ctp)|*.ctp"), QStringLiteral("ctp"), 1,
                QStringLiteral("Save Project As"));
        }
        const QString file = settings.ProjectFilename;
        // The name is still empty when the save is silent and the project was never saved; nothing
        // is written then.
        if (!bSave || file.isEmpty())
            return;

        Platform::Ui::WaitCursor wait;
        statusBarHost().SetStatusText(
            QStringLiteral("Saving project ") + QuoteText(GetFileName(file)) + QStringLiteral("..."), 1);
        // The folder must exist before the backup and the project file are written into it.
        CreateFolderIfMissing(GetParentFolderName(file));
        // Pages that fail here do not stop the save at once; they are turned into the failure text
        // below.
        const QStringList unwritten = pageEditorHost().UpdateOpenPageProperties();
        if (!bSilent && !acceptUnstorableNames(project, mainWindowHost().MainWindow())) {
            statusBarHost().SetStatusText(kRestingText, 0);
            // Nothing has been backed up or written yet and the dirty flag is untouched, so
            // declining needs no undoing.
            return;
        }
        if (!FileExists(project.ThumbnailFilename()))
            pageEditorHost().CreateThumbnail();

        // A page whose file could not be written would go into the project as it was before:
        // the project file is left as it is and the project stays changed.
        QString failure = unwrittenPagesText(unwritten);
        ProjectBackup backup(file);
        // Records that a backup was attempted, not that it worked. When open pages could not be
        // written the project file is not touched, and there is nothing to restore.
        const bool backingUp = failure.isEmpty();
        if (backingUp && !backup.make())
            failure = backup.failureReason();
        // Covers only failed pages and a failed backup, since writeProject logs its own errors. At
        // auto-save ticks that fail alike, the first is logged and the rest are skipped.
        if (!failure.isEmpty() && failureText(file, failure) != g_failureLogged) {
            LogError(Platform::ErrorNumbers::PathFileAccessError, QStringLiteral("AppMain.SaveProject"),
                     failureText(file, failure));
            g_failureLogged = failureText(file, failure);
        }
        statusBarHost().PlaceProgressBar();
        // Must surround the write: the flag has to be on when the file is written and off again
        // afterwards, whether or not the save worked.
        setCurrentPageVisible(true);
        setProgressVisible(true);
        // Skipped after an earlier failure, so the existing project file is not overwritten.
        if (failure.isEmpty())
            failure = writeProject(project, file);
        saved = failure.isEmpty();
        setCurrentPageVisible(false);
        setProgressVisible(false);

        if (saved) {
            backup.discard();
            project.setIsDirty(false);
            // Forgetting both texts lets the same problem be shown and logged afresh if it comes
            // back after a good save.
            g_automaticRefusalShown.clear();
            g_failureLogged.clear();
        } else {
            if (backingUp)
                backup.restore();
            project.setIsDirty(true);
            // An automatic save that fails as the last one did says nothing new: it is not shown
            // again (the error log has it).
            const bool toldAlready = automatic && failure == g_automaticRefusalShown;
            // A page lost with its engine process is written only once the user has loaded it
            // again: the details say so, and trying again cannot help.
            const QString advice = !unwritten.isEmpty() && pageEditorHost().AnyOpenPageLost()
                                       ? QString()
                                       : kLineBreaks + QStringLiteral("Please try again.");
            if (!bSilent && !toldAlready)
                msgBoxWithDetail(QStringLiteral("Project ") + QuoteText(project.Name()) +
                                     QStringLiteral(" can not be saved.") + advice,
                                 failure, kCriticalOk, QStringLiteral("Save Project"),
                                 mainWindowHost().MainWindow());
            // Remembers only what an automatic save has shown. If ticks fail with A, A and B, the
            // first and third show a message; a save started by the user always shows its own
            // unless silent.
            if (automatic && !bSilent)
                g_automaticRefusalShown = failure;
        }
        statusBarHost().SetStatusText(kRestingText, 0);
    });
    runIdleActions();
    return saved;
}

} // namespace

bool SaveProject(bool bSave, bool bSilent) {
    return saveProject(bSave, bSilent, false);
}

bool AutoSaveProject() {
    // Not silent, so a project without a file name makes the timer's save ask for one, and a first
    // failure is shown.
    return saveProject(true, false, true);
}

int QuerySaveProject(const QString& szPrompt, const QString& szTitle) {
    cvProj::Project& project = TheProject();
    // The 0 matches none of the three button values, so a caller can tell "nothing to save" from
    // an answer.
    if (!project.IsCreated() || !project.IsDirty())
        return 0;
    return msgBox(szPrompt, Platform::Ui::vbYesNoCancel | Platform::Ui::vbQuestion, szTitle,
                  mainWindowHost().MainWindow());
}

void HideAllDocuments(bool bClear) {
    OpenDocuments& documents = ProgramObjects::instance().Documents();
    // Counts down from the last item, numbered from 1, because each pass removes a window and
    // would shift those after it.
    for (int i = documents.Count(); i >= 1; --i) {
        DocumentWindow* window = documents.Item(i);
        if (!window)
            continue;
        window->Hide();
        if (bClear)
            window->NewDocument();
        // A window must have finished its work before it is unloaded. Events are handled in slices
        // of up to 50 ms, so other program code can run during this loop.
        while (window->Busy())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        window->Unload();
        documents.Remove(window);
    }
}

QString ProjectCaption(const QString& projectName) {
    const TamselCore::CBrand& brand = TamselCore::CBrand::instance();
    return (brand.IsValid() ? brand.FormCaption() : TamselCore::AppInfo::ProductName) +
           QStringLiteral(" - ") + projectName.trimmed();
}

void ShowProjectName() {
    const QString name = TheProject().Name();
    mainWindowHost().SetMainCaption(ProjectCaption(name));
    QTreeWidget* tree = explorerHost().ProjectExplorer();
    if (!tree)
        return;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* root = tree->topLevelItem(i);
        // R0000 is the key of the project's own node; other top-level nodes keep their text.
        if (itemKey(root) == QLatin1String("R0000"))
            root->setText(0, name);
    }
}

void RefreshProjectExplorer() {
    cvProj::Project& project = TheProject();
    QTreeWidget* tree = explorerHost().ProjectExplorer();
    if (!project.IsCreated() || !tree)
        return;
    Platform::Ui::TreeWidgetView view(tree, explorerHost().ProjectExplorerImages());
    project.Display(view, false);
}

void ShowProjectOpenDialog(qint32 mode) {
    projectProceduresHost().RunProjectOpenDialog(mode);
}

void WhenProjectIdle(std::function<void()> action) {
    // Whether a project exists is checked first, so TheProject() is not called without one. The
    // queue is emptied only at the end of OpenProject and saveProject.
    if (ProgramObjects::instance().project && TheProject().Busy())
        idleActions().push_back(std::move(action));
    else
        action();
}

} // namespace TamselProject
