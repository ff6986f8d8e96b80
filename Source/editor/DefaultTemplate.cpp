/*
 * Makes the project's default template from the current page in two stages. SetDefaultTemplate
 * creates the page's picture, asks the project for a new template page and attaches the picture to
 * it; InsertDefaultTemplate then loads the page file into a hidden editor, adapts it, saves it as
 * the template file and fills in the template page. Each stage runs its work inside trapErrors,
 * which turns a failure into an error number. The file names derive from the project's Guid, so a
 * later run for the same project writes to the same paths.
 */
#include "DefaultTemplate.h"

#include "FunctionLibrary/FileFunctions.h"
#include "FunctionLibrary/PathFunctions.h"
#include "PageDocuments.h"
#include "PageImage.h"
#include "Platform/Html/Document.h"
#include "Platform/Html/ElementCollection.h"
#include "Platform/Html/HtmlEditor.h"
#include "Platform/Html/PageLoader.h"
#include "core/Settings.h"
#include "cvProj/Attachment.h"
#include "cvProj/Attachments.h"
#include "cvProj/Page.h"
#include "cvProj/Project.h"
#include "cvProj/ProjectConstants.h"
#include "project/ErrorTrap.h"
#include "project/MediaImport.h"
#include "project/PageEditorHost.h"
#include "project/PageInsertion.h"
#include "project/ProgramObjects.h"
#include "project/ProjectItems.h"

#include <QFileInfo>
#include <QUrl>

namespace TamselEditor {

using FunctionLibrary::BuildPath;
using TamselCore::Settings;
using TamselProject::trapErrors;

namespace {

// The result SetDefaultTemplate starts with; each of its early returns leaves it in place.
constexpr qint32 kNothingMade = -1;

// The Guid keeps its letter case here, unlike in the page's file name: a Guid "AB12" gives
// "tmpAB12.jpg" beside "tmpab12.htm".
QString pictureFile(const cvProj::Project& project) {
    return BuildPath(Settings::instance().PreviewFolder,
                     QStringLiteral("tmp") + project.Guid() + QStringLiteral(".jpg"));
}

// The picture as the template's first attachment, embedded in the project file; its copy goes
// into the media folder. False when there is no media folder.
bool attachPicture(cvProj::Page& templatePage, const QString& picture) {
    const auto attachment = templatePage.Attachments()->Add();
    if (!attachment)
        return false;
    const QString media = Settings::instance().MediaFolder;
    if (media.isEmpty() || !FunctionLibrary::FolderExists(media))
        return false;
    FunctionLibrary::CopyFileTo(picture, BuildPath(media, FunctionLibrary::GetFileName(picture)));
    // The attachment names the picture in the preview folder, not the copy in the media folder.
    attachment->setFilename(picture);
    attachment->setSize(FunctionLibrary::GetFileSize(picture));
    attachment->setSave(cvProj::AttachmentSaveConstants::cvSave);
    attachment->setMode(cvProj::AttachmentModeConstants::cvUser);
    return true;
}

} // namespace

qint32 SetDefaultTemplate() {
    qint32 result = kNothingMade;
    const qint32 error = trapErrors(QStringLiteral("AppMain.SetDefaultTemplate"), [&] {
        const QString key = TamselProject::GetCurrentPageKey();
        if (!FindDocument(key))
            return;
        const std::shared_ptr<cvProj::Page> page = TamselProject::GetPage(key);
        UpdateOpenPageProperties();
        if (!page)
            return;
        cvProj::Project& project = TamselProject::TheProject();
        const QString picture = pictureFile(project);
        // Nothing of the previous template goes before this run's picture is there.
        if (CreatePageImage(picture) != 0 || !QFileInfo(picture).isFile())
            return;
        std::shared_ptr<cvProj::Page> templatePage = project.NewDefaultTemplate();
        if (!templatePage)
            return;
        // Without a media folder the result is -1, yet the template is still filled by the call
        // below.
        result = attachPicture(*templatePage, picture) ? 0 : kNothingMade;
        InsertDefaultTemplate(page->Filename(), templatePage);
    });
    // A trapped error takes precedence over whatever result was set before it occurred.
    return error != 0 ? error : result;
}

qint32 InsertDefaultTemplate(const QString& szPageFile, std::shared_ptr<cvProj::Page>& objTemplate) {
    const qint32 error = trapErrors(QStringLiteral("AppMain.InsertDefaultTemplate"), [&] {
        if (!objTemplate || !QFileInfo(szPageFile).isFile())
            return;
        const Settings& settings = Settings::instance();
        cvProj::Project& project = TamselProject::TheProject();
        // Made absolute because both the file URL and the parent folder below are derived from it.
        const QString pageFile = QFileInfo(szPageFile).absoluteFilePath();

        // This separate load supplies the frame count and the media to copy; the changes are made
        // later, in the editor's own document.
        const Platform::Html::DocumentPtr source =
            Platform::Html::PageLoader::load(QUrl::fromLocalFile(pageFile));
        // One frame is enough to make the template a frame page.
        const qint32 style = source->frames().length() > 0 ? cvProj::PageStyleConstants::cvFrame
                                                           : cvProj::PageStyleConstants::cvHTML;
        // The map of copied files is kept for RewritePageMedia, which applies it to the editor's
        // document.
        const QHash<QString, QString> copied =
            TamselProject::CopyPageMedia(source, FunctionLibrary::GetParentFolderName(pageFile),
                                         BuildPath(settings.PreviewFolder, QStringLiteral("media")));

        Platform::Html::HtmlEditor editor; // never shown
        editor.LoadDocument(pageFile);
        // The document is read only once loading has finished; before that it could be incomplete.
        editor.waitWhileBusy();
        const Platform::Html::DocumentPtr document = editor.DOM();
        TamselProject::pageEditorHost().UpdateMergeVariablesOnThisPage(document, project);
        TamselProject::RewritePageMedia(document, copied);
        const QString title = editor.DocumentTitle();
        // Only the file's own name is lower case: the folders are as they are.
        const QString file =
            BuildPath(settings.PreviewFolder,
                      (QStringLiteral("tmp") + project.Guid() + QStringLiteral(".htm")).toLower());
        // Saved after the merge variables and media references were changed, so the file contains
        // both updates.
        editor.SaveDocument(file);

        objTemplate->setName(title);
        objTemplate->setStyle(style);
        objTemplate->setFilename(file);
        TamselProject::StampNewPage(*objTemplate);
        // Needs the editor with its rewritten document, so it runs before the editor goes out of
        // scope.
        TamselProject::SaveAttachments(&editor, objTemplate);
    });
    // Stands outside the trap, so the caller's pointer is released after success, an early return
    // or an error alike.
    objTemplate.reset();
    return error;
}

} // namespace TamselEditor
