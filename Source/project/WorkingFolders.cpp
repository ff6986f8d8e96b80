#include "WorkingFolders.h"

#include "ErrorTrap.h"
#include "FunctionLibrary/FileFunctions.h"
#include "FunctionLibrary/FolderFunctions.h"
#include "FunctionLibrary/PathFunctions.h"
#include "Platform/ErrorNumbers.h"
#include "Platform/Html/Engine.h"
#include "Platform/PathConfinement.h"
#include "Platform/PrivateTempFolder.h"
#include "ProgramObjects.h"
#include "ProjectItems.h"
#include "core/LogError.h"
#include "core/Settings.h"
#include "cvProj/Attachment.h"
#include "cvProj/Attachments.h"
#include "cvProj/Page.h"
#include "cvProj/PageIDs.h"
#include "cvProj/Project.h"
#include "cvProj/Section.h"
#include "cvProj/Sections.h"
#include "cvProj/WebSite.h"
#include "cvProj/WebSites.h"

#include <QDir>
#include <QFileInfo>

namespace TamselProject {

using TamselCore::LogError;
using TamselCore::Settings;

namespace {

using FunctionLibrary::BuildPath;

const QString kWorkingName = QStringLiteral("~ct");

// The path as the file system resolves it (links followed) where it exists, else cleaned.
QString resolvedPath(const QString& path) {
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

bool exists(const QString& path) {
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// Whether the path may be deleted: inside the private working folder. A refusal is logged.
bool allowed(const QString& path, const QString& procedure) {
    const QString guard = PrivateWorkingFolder();
    if (!guard.isEmpty() && Platform::isInside(guard, path))
        return true;
    LogError(Platform::ErrorNumbers::PathFileAccessError, procedure,
             QStringLiteral("Not deleted because it lies outside the working folder: ") + path);
    return false;
}

// Deletes the files of the attachments of a page or of the project.
void deleteAttachmentFiles(cvProj::Attachments& attachments, const QString& procedure) {
    for (const auto& attachment : attachments)
        if (!attachment->Filename().isEmpty() && exists(attachment->Filename()))
            DeleteWorkingFile(attachment->Filename(), procedure);
}

void deletePageFiles(cvProj::Page& page, const QString& procedure) {
    deleteAttachmentFiles(*page.Attachments(), procedure);
    if (!page.Filename().isEmpty() && exists(page.Filename()))
        DeleteWorkingFile(page.Filename(), procedure);
}

} // namespace

QString PrivateWorkingFolder() {
    const QString root = Platform::privateTempFolder();
    return root.isEmpty() ? QString() : BuildPath(root, kWorkingName);
}

bool DeleteWorkingFile(const QString& path, const QString& procedure) {
    if (!allowed(path, procedure))
        return false;
    QFile::remove(path);
    return true;
}

bool DeleteWorkingFolder(const QString& path, const QString& procedure) {
    if (!allowed(path, procedure))
        return false;
    FunctionLibrary::DeleteFolder(path);
    return true;
}

void CreateWorkingFolders() {
    Settings& settings = Settings::instance();
    settings.WorkingFolder = PrivateWorkingFolder();
    if (settings.WorkingFolder.isEmpty()) {
        settings.PreviewFolder.clear();
        settings.MediaFolder.clear();
        settings.ThemePreviewFolder.clear();
        LogError(Platform::ErrorNumbers::PathNotFound, QStringLiteral("AppMain.CreateWorkingFolders"),
                 QStringLiteral("The private temporary folder cannot be created."));
        return;
    }
    settings.PreviewFolder = BuildPath(settings.WorkingFolder, QStringLiteral("preview"));
    settings.MediaFolder = BuildPath(settings.PreviewFolder, QStringLiteral("media"));
    settings.ThemePreviewFolder = BuildPath(settings.WorkingFolder, QStringLiteral("themes"));
    for (const QString& folder :
         {settings.WorkingFolder, settings.PreviewFolder, settings.MediaFolder, settings.ThemePreviewFolder})
        FunctionLibrary::CreateFolderIfMissing(folder);
    Platform::Html::Engine::setSiteFolders({settings.PreviewFolder, settings.ThemePreviewFolder});
    Platform::Html::Engine::setProgramFileRule(IsProgramFile);
}

bool IsProgramFile(const QString& path) {
    const QString file = resolvedPath(path);
    cvProj::Project* project = ProgramObjects::instance().project.get();
    const QString preview = Settings::instance().PreviewFolder;
    if (!project || preview.isEmpty())
        return false;
    const QString guid = project->Guid();
    QStringList own = {project->ThumbnailFilename()};
    if (!guid.isEmpty()) {
        const QString media = BuildPath(preview, QStringLiteral("media"));
        const QString thumbnail = QStringLiteral("~ct") + guid + QStringLiteral(".jpg");
        const QString templatePicture = QStringLiteral("tmp") + guid + QStringLiteral(".jpg");
        own << BuildPath(preview, thumbnail) << BuildPath(preview, templatePicture)
            << BuildPath(media, templatePicture)
            << BuildPath(preview, (QStringLiteral("tmp") + guid + QStringLiteral(".htm")).toLower())
            << BuildPath(preview, guid + QStringLiteral("_email.xml"));
    }
    if (const auto pageTemplate = project->DefaultTemplate())
        own << pageTemplate->Filename();
    for (const auto& attachment : *project->Attachments())
        if (attachment)
            own << attachment->Filename();
    for (const QString& name : own)
        if (!name.isEmpty() && resolvedPath(name) == file)
            return true;
    return false;
}

void ClearWorkingFolders(bool remove) {
    const QString procedure = QStringLiteral("AppMain.ClearWorkingFolders");
    const Settings& settings = Settings::instance();
    if (!settings.WorkingFolder.isEmpty()) {
        const QString preview = BuildPath(settings.WorkingFolder, QStringLiteral("preview"));
        const QStringList folders = {BuildPath(preview, QStringLiteral("media")), preview,
                                     settings.ThemePreviewFolder, settings.WorkingFolder};
        for (const QString& folder : folders) {
            if (folder.isEmpty() || !QFileInfo(folder).isDir() || !allowed(folder, procedure))
                continue;
            FunctionLibrary::DeleteFiles(BuildPath(folder, QStringLiteral("*.*")));
            if (remove)
                FunctionLibrary::DeleteFolder(folder);
        }
    }
    const QString root = Platform::privateTempFolder();
    if (root.isEmpty())
        return;
    const auto leftovers = QDir(root).entryInfoList({kWorkingName + QLatin1Char('*')},
                                                    QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo& file : leftovers)
        QFile::remove(file.filePath());
}

void DeleteProjectFiles(cvProj::Project* project) {
    if (!project)
        return;
    const QString procedure = QStringLiteral("AppMain.DeleteProjectFiles");
    trapErrors(procedure, [&] {
        const auto pageIds = project->PageIDs();
        for (const auto& entry : *pageIds)
            if (const auto page = GetPage(entry->ID(), *project))
                deletePageFiles(*page, procedure);
        deleteAttachmentFiles(*project->Attachments(), procedure);
        if (const auto pageTemplate = project->DefaultTemplate())
            deletePageFiles(*pageTemplate, procedure);
        if (!project->ThumbnailFilename().isEmpty() && exists(project->ThumbnailFilename()))
            DeleteWorkingFile(project->ThumbnailFilename(), procedure);
        if (const auto site = project->WebSites()->Item(1)) {
            for (const auto& section : *site->Sections()) {
                const auto folder =
                    Platform::confinedJoin(project->WorkingFolder(), section->WorkingFolder());
                if (!folder) {
                    LogError(Platform::ErrorNumbers::PathFileAccessError, procedure,
                             QStringLiteral("Not deleted because it leads outside the working folder: ") +
                                 section->WorkingFolder());
                    continue;
                }
                // A folder without a path of its own would name the whole preview folder.
                if (QDir::cleanPath(*folder) != QDir::cleanPath(project->WorkingFolder()) &&
                    QFileInfo(*folder).isDir())
                    DeleteWorkingFolder(*folder, procedure);
            }
        }
        project->Clear();
    });
}

} // namespace TamselProject
