/*
 * Carries out commands on one page: saving it with its media under another name, finding the
 * element at the caret, and inserting comments or scripts. The current page key, or a key the
 * caller gives, leads through FindDocument to the editor window, whose document is read only after
 * the control has finished loading. Each command runs inside trapErrors, so a ComError raised by a
 * helper ends the command there and is logged. Scripts for a wizard-built project take another
 * path: the page's file is loaded, changed and written back without an editor window.
 */
#include "PageCommands.h"

#include "ElementInsertion.h"
#include "FrameBlock.h"
#include "FunctionLibrary/FileFunctions.h"
#include "FunctionLibrary/FolderFunctions.h"
#include "FunctionLibrary/PathFunctions.h"
#include "PageDocuments.h"
#include "PageExplorer.h"
#include "PageWriteFailure.h"
#include "Platform/ComError.h"
#include "Platform/ErrorNumbers.h"
#include "Platform/Html/Browser.h"
#include "Platform/Html/Document.h"
#include "Platform/Html/Element.h"
#include "Platform/Html/HtmlEditor.h"
#include "Platform/Html/PageLoader.h"
#include "Platform/Html/PageWriter.h"
#include "Platform/PathConfinement.h"
#include "Platform/Ui/ModalDialogs.h"
#include "core/FileDialogs.h"
#include "core/LogError.h"
#include "core/Settings.h"
#include "cvProj/Attachment.h"
#include "cvProj/Attachments.h"
#include "cvProj/Page.h"
#include "cvProj/Project.h"
#include "cvProj/ProjectConstants.h"
#include "frmDocument.h"
#include "project/ErrorTrap.h"
#include "project/ProjectItems.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace TamselEditor {

using cvProj::PageStyleConstants::cvFrame;
using FunctionLibrary::BuildPath;
using FunctionLibrary::GetFileName;
using FunctionLibrary::GetParentFolderName;
using Platform::ComError;
using Platform::Html::DocumentPtr;
using Platform::Html::ElementPtr;
using TamselCore::Settings;
using TamselProject::GetCurrentPageKey;
using TamselProject::GetPage;
using TamselProject::trapErrors;

namespace {

const QString kSavePageAs = QStringLiteral("Save Page As");

// The page's open editor window; raises when there is none.
frmDocument& openWindow(const QString& szPageKey, const QString& procedure) {
    // Raising here lets callers use the window without a null check, and the trap around the
    // command turns the error into a log entry and an error number.
    frmDocument* window = FindDocument(szPageKey);
    if (!window)
        throw ComError(Platform::ErrorNumbers::ObjectVariableNotSet, procedure,
                       QStringLiteral("No editor window is open for the page %1.").arg(szPageKey));
    return *window;
}

// ---- Save Page As ----

// Asks before an existing file is replaced; true to go on.
bool mayReplace(const QString& file, QWidget* owner) {
    // A path that names no existing file, a folder included, needs no question. No is the default
    // button, so pressing Enter by habit replaces nothing.
    if (!QFileInfo(file).isFile())
        return true;
    using namespace Platform::Ui;
    const QString question =
        GetFileName(file) + QStringLiteral(" already exists.\r\nDo you want to replace it?");
    return msgBox(question, vbYesNo | vbExclamation | vbDefaultButton2, kSavePageAs, owner) == vbYes;
}

// Writes the window's page to the file as the page's own file is written: a frames page in its
// live form. Gives the view that wrote.
Platform::Html::HtmlView& writePage(frmDocument& window, const cvProj::Page& page, const QString& file) {
    Platform::Html::HtmlEditor& editor = *window.docDHTMLEditor;
    // The document is complete only after loading ends. If the wait runs out of time it raises
    // before a file is touched, and SavePageAs reports that as a failed save.
    editor.waitWhileBusy();
    // The editor holds a frames page with its FRAMESET commented out, so the text passes through
    // live() on its way to the file; written as it stands, the saved copy would show no frames.
    if (page.Style() == cvFrame)
        Platform::Html::PageWriter::save(*editor.DOM(), file, [&window](const QString& written) {
            return window.FramesSource().live(written);
        });
    else
        Platform::Html::PageWriter::save(*editor.DOM(), file);
    return editor;
}

// The target includes the file name, so copyMedia can look for that very file first and then take
// its parent as the folder to copy into.
struct MediaCopy {
    QString source;
    QString target;
};

// The page's attachment files that lie in its media folder, each with where it goes in the
// "media" folder beside the saved file.
QList<MediaCopy> mediaToCopy(cvProj::Page& page, const QString& folder) {
    const QString source = TamselProject::GetMediaFolder(page.ID());
    const QString destination = BuildPath(folder, QStringLiteral("media"));
    QList<MediaCopy> copies;
    if (source.isEmpty())
        return copies;
    for (const auto& attachment : *page.Attachments()) {
        // Only the bare name counts: an attachment recorded under some other folder is still
        // looked up in the page's media folder, and is skipped when no such file is there.
        const QString name = GetFileName(attachment->Filename());
        const auto file = Platform::confinedJoin(source, name);
        const auto target = Platform::confinedJoin(destination, name);
        if (name.isEmpty() || !file || !target || !QFileInfo(*file).isFile())
            continue;
        // A picture used twice on the page may be two attachments with one file; it is listed
        // once, so the question in copyMedia doesn't name it twice.
        if (std::any_of(copies.cbegin(), copies.cend(),
                        [&](const MediaCopy& c) { return c.source == *file; }))
            continue;
        copies.append({*file, *target});
    }
    return copies;
}

bool sameContent(const QString& a, const QString& b) {
    QFile first(a);
    QFile second(b);
    // A file that can't be opened counts as different, so copyMedia asks about it instead of
    // silently leaving it out.
    if (first.size() != second.size() || !first.open(QIODevice::ReadOnly) ||
        !second.open(QIODevice::ReadOnly))
        return false;
    // The sizes are equal by now, so the end of the first file is also the end of the second.
    // Reading goes in blocks of 65536 bytes: a file of 150000 bytes takes three reads, the last of
    // 18928, and the first unequal block ends the comparison.
    while (!first.atEnd()) {
        if (first.read(1 << 16) != second.read(1 << 16))
            return false;
    }
    return true;
}

// Copies the page's media beside the saved file. Files already there with the same content are
// left; differing ones are replaced only when the user agrees (asked once).
void copyMedia(cvProj::Page& page, const QString& folder, QWidget* owner) {
    QList<MediaCopy> copies = mediaToCopy(page, folder);
    QStringList differing;
    // Sorts the list before anything is copied. With a.gif absent from the target, b.gif there
    // with equal content and c.gif there with other content, b.gif is dropped, a.gif and c.gif
    // stay, and only c.gif is asked about.
    for (auto it = copies.begin(); it != copies.end();) {
        if (!QFileInfo::exists(it->target)) {
            ++it;
            continue;
        }
        if (!sameContent(it->source, it->target))
            differing << GetFileName(it->target);
        // Erasing moves the later entries down, so the iterator it returns already points at the
        // next one; only a kept entry needs the step forward.
        it = sameContent(it->source, it->target) ? copies.erase(it) : it + 1;
    }
    if (!differing.isEmpty()) {
        using namespace Platform::Ui;
        const QString question =
            QStringLiteral(
                "The folder \"%1\" already holds files of these names with other contents:\r\n%2\r\n"
                "Do you want to replace them?")
                .arg(QDir::toNativeSeparators(BuildPath(folder, QStringLiteral("media"))),
                     differing.join(QStringLiteral(", ")));
        // Equal files have left the list already, so the targets that exist now are the differing
        // ones. On No these are removed, and files that are new to the folder are still copied.
        if (msgBox(question, vbYesNo | vbQuestion | vbDefaultButton2, kSavePageAs, owner) != vbYes)
            copies.removeIf([](const MediaCopy& c) { return QFileInfo::exists(c.target); });
    }
    for (const MediaCopy& copy : copies) {
        // The folder is made inside the loop, so a page without media to copy leaves no empty
        // "media" folder behind.
        const QString destination = GetParentFolderName(copy.target);
        if (!FunctionLibrary::FolderExists(destination))
            FunctionLibrary::CreateFolderIfMissing(destination);
        // The first failure stops the loop; files copied before it stay in the target folder.
        const qint32 status = FunctionLibrary::CopyFileToFolder(copy.source, destination);
        if (status != 0)
            throw ComError(
                status, QStringLiteral("SavePageAs"),
                QStringLiteral("\"%1\" could not be copied to \"%2\".")
                    .arg(QDir::toNativeSeparators(copy.source), QDir::toNativeSeparators(destination)));
    }
}

// Only shows the message; the caller throws the error on afterwards so that it is logged too.
void tellFailure(const QString& prompt, const QString& reason, QWidget* owner) {
    using namespace Platform::Ui;
    msgBoxWithDetail(prompt, reason, vbOKOnly | vbExclamation, kSavePageAs, owner);
}

// ---- Scripts ----

struct ScriptPlace {
    // A null document or target means there is nowhere to insert, and InsertScript then ends with
    // 0.
    DocumentPtr document;
    ElementPtr target;
    // The position relative to the target, in the words insertAdjacentElement takes.
    QString where;
    QString file; // the page file to write back; "" for an open page
};

ScriptPlace wizardPagePlace(const QString& szPageKey, bool bInHead, cvProj::Project& project) {
    ScriptPlace place;
    const std::shared_ptr<cvProj::Page> page = GetPage(szPageKey, project);
    if (!page || page->Filename().isEmpty() || !QFileInfo(page->Filename()).isFile())
        return place;
    // The absolute path serves both the file URL and the later write-back, so both mean the same
    // file.
    place.file = QFileInfo(page->Filename()).absoluteFilePath();
    place.document = Platform::Html::PageLoader::load(QUrl::fromLocalFile(place.file));
    place.target = place.document ? place.document->body() : nullptr;
    // "beforeBegin" of the BODY puts the script between HEAD and BODY, not inside the HEAD;
    // "beforeEnd" makes it the body's last child.
    place.where = bInHead ? QStringLiteral("beforeBegin") : QStringLiteral("beforeEnd");
    return place;
}

ScriptPlace openPagePlace(const QString& szPageKey, bool bInHead) {
    ScriptPlace place;
    Platform::Html::HtmlEditor& editor =
        *openWindow(szPageKey, QStringLiteral("InsertScript")).docDHTMLEditor;
    editor.waitWhileBusy();
    place.document = editor.DOM();
    if (!place.document)
        return place;
    if (bInHead) {
        place.target = place.document->body();
        place.where = QStringLiteral("beforeBegin");
    } else {
        // Null when there is no caret, in which case nothing is inserted.
        place.target = place.document->elementAtCaret();
        place.where = QStringLiteral("afterEnd");
    }
    return place;
}

// Acts on the current page's key, since that is the page the explorer shows, even when
// InsertScript was given another key.
void rebuildExplorerForComments() {
    if (Settings::instance().ShowCommentsInExplorer)
        UpdatePageExplorer(GetCurrentPageKey());
}

} // namespace

void SavePageAs(QWidget* owner) {
    const QString procedure = QStringLiteral("AppMain.SavePageAs");
    trapErrors(procedure, [&] {
        const std::shared_ptr<cvProj::Page> page = GetPage(GetCurrentPageKey());
        if (!page)
            return;
        // Suggests the page's own file name in the HTML page folder from the settings.
        const QString start = BuildPath(Settings::instance().HTMLPageFolder, GetFileName(page->Filename()));
        const QString filter = QStringLiteral("HTML (*.htm;*.html)|*.htm;*.html");
        const QString name = Platform::Ui::getSaveFileName(
            kSavePageAs, start, TamselCore::ConvertFileFilter(filter), owner, false);
        if (name.isEmpty() || !mayReplace(name, owner))
            return;
        // Comes after the dialog and the replace question, so that cancelling either writes
        // nothing. Pages that couldn't be written are reported, but the save goes on.
        ReportUnwrittenPages(UpdateOpenPageProperties(), owner);
        frmDocument& window = openWindow(page->ID(), QStringLiteral("SavePageAs"));
        // Set beforehand because writePage returns no view when it throws, and the failure message
        // needs one to work out the reason.
        Platform::Html::HtmlView* writer = window.docDHTMLEditor;
        try {
            writer = &writePage(window, *page, name);
        } catch (const ComError& error) {
            tellFailure(
                QStringLiteral("The page could not be saved as \"%1\".").arg(QDir::toNativeSeparators(name)),
                PageWriteReason(error, *writer, name), owner);
            // Passing the error on gets it logged by the trap and skips the media copy.
            throw;
        }
        try {
            copyMedia(*page, GetParentFolderName(QFileInfo(name).absoluteFilePath()), owner);
        } catch (const ComError& error) {
            tellFailure(QStringLiteral("The page was saved, but not all of its pictures were copied."),
                        error.description(), owner);
            throw;
        }
    });
}

ElementPtr GetElementAtCaret(const QString& szPageKey) {
    ElementPtr element;
    // Has its own trap, so a failure here reaches callers as a null element and not as an error.
    trapErrors(QStringLiteral("AppMain.GetElementAtCaret"), [&] {
        frmDocument* window = FindDocument(szPageKey);
        if (!window)
            return;
        Platform::Html::HtmlEditor& editor = *window->docDHTMLEditor;
        editor.waitWhileBusy();
        if (const DocumentPtr document = editor.DOM())
            element = document->elementAtCaret();
    });
    return element;
}

QString CommentSafeText(const QString& text) {
    QString safe = text;
    // One pass isn't enough for longer runs: "---" first becomes "- --", which still holds a pair,
    // and the second pass gives "- - -".
    while (safe.contains(QStringLiteral("--")))
        safe.replace(QStringLiteral("--"), QStringLiteral("- -"));
    return safe;
}

qint32 InsertComment(const QString& szText) {
    return trapErrors(QStringLiteral("AppMain.InsertComment"), [&] {
        const QString key = GetCurrentPageKey();
        // Also waits for the editor, so the document taken below is loaded. Its errors are trapped
        // inside, so a failed lookup ends as "no caret" with result 0.
        const ElementPtr element = GetElementAtCaret(key);
        if (key.isEmpty() || !element)
            return;
        const DocumentPtr document = openWindow(key, QStringLiteral("InsertComment")).docDHTMLEditor->DOM();
        const ElementPtr comment = document->createElement(QStringLiteral("COMMENT"));
        comment->setProperty(QStringLiteral("text"), CommentSafeText(szText));
        element->insertAdjacentElement(QStringLiteral("afterEnd"), comment);
        rebuildExplorerForComments();
    });
}

qint32 InsertScript(const QString& szPageKey, bool bInHead, const QString& szUrl, const QString& szText,
                    const QString& szType, bool bDefer, const QString& szScriptID,
                    cvProj::Project& objProject) {
    // Holds the outcome of the write-back, which comes as a number and not as an exception.
    qint32 result = 0;
    const qint32 error = trapErrors(QStringLiteral("AppMain.InsertScript"), [&] {
        const bool wizard = objProject.IsCreatedByStartwell();
        const ScriptPlace place =
            wizard ? wizardPagePlace(szPageKey, bInHead, objProject) : openPagePlace(szPageKey, bInHead);
        if (!place.document || !place.target)
            return;
        const ElementPtr script = place.document->createElement(QStringLiteral("SCRIPT"));
        if (!script)
            return;
        // An empty source address would make the browser load the page itself as the script.
        if (!szUrl.isEmpty())
            script->setAttribute(QStringLiteral("src"), szUrl);
        script->setProperty(QStringLiteral("text"), szText);
        if (!szType.isEmpty())
            script->setAttribute(QStringLiteral("type"), szType);
        // HTML counts the attribute's presence, not its value, so an empty string turns it on, and
        // without bDefer it must not be set at all.
        if (bDefer)
            script->setAttribute(QStringLiteral("defer"), QString());
        const ElementPtr inserted = place.target->insertAdjacentElement(place.where, script);
        // The id goes on the element the insertion returned, so it is set only when the script
        // really went in.
        if (inserted && !szScriptID.isEmpty())
            inserted->setAttribute(QStringLiteral("id"), szScriptID);
        // A wizard page was changed only in a document loaded for this call, so without the
        // write-back the script would be lost. An open page keeps the change in its editor until
        // it is saved.
        if (wizard)
            result = SaveDocumentHTML(place.document, place.file);
        else
            rebuildExplorerForComments();
    });
    // A trapped error takes precedence; otherwise the write-back's number is given, which stays 0
    // for an open page or when nothing was inserted.
    return error != 0 ? error : result;
}

} // namespace TamselEditor
