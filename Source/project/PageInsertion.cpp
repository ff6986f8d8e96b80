#include "PageInsertion.h"

#include "DocumentWindow.h"
#include "ErrorTrap.h"
#include "ExplorerHost.h"
#include "MainWindowHost.h"
#include "MediaImport.h"
#include "OpenDocuments.h"
#include "PageEditorHost.h"
#include "ProgramObjects.h"
#include "ProjectItems.h"
#include "ProjectLifeCycle.h"
#include "StatusBarHost.h"

#include "FunctionLibrary/FileFunctions.h"
#include "FunctionLibrary/FolderFunctions.h"
#include "FunctionLibrary/PathFunctions.h"
#include "FunctionLibrary/SystemFunctions.h"
#include "FunctionLibrary/TextFileFunctions.h"
#include "FunctionLibrary/TextFunctions.h"
#include "FunctionLibrary/VersionFunctions.h"
#include "Platform/ComError.h"
#include "Platform/Err.h"
#include "Platform/ErrorNumbers.h"
#include "Platform/Html/Document.h"
#include "Platform/Html/Element.h"
#include "Platform/Html/ElementCollection.h"
#include "Platform/Html/HtmlEditor.h"
#include "Platform/Html/TextRange.h"
#include "Platform/OleDate.h"
#include "core/Settings.h"
#include "core/ToolIds.h"
#include "cvProj/Page.h"
#include "cvProj/Pages.h"
#include "cvProj/Project.h"
#include "cvProj/ProjectConstants.h"
#include "cvProj/Section.h"
#include "cvProj/WebSite.h"
#include "cvProj/WebSites.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <memory>

namespace TamselProject {

using FunctionLibrary::BuildPath;
using FunctionLibrary::GetBaseName;
using FunctionLibrary::GetParentFolderName;
using Platform::ComError;
using Platform::Html::DocumentPtr;
using Platform::Html::ElementCollection;
using Platform::Html::ElementPtr;
using TamselCore::Settings;
namespace ErrorNumbers = Platform::ErrorNumbers;
namespace PageStyle = cvProj::PageStyleConstants;
namespace Tool = TamselCore::Tool;

namespace {

const QString kTitlePlaceholder = QStringLiteral("[%#TITLE#%]");
constexpr qint32 kFindMatchCase = 4;

// The web site or folder a page goes to, with what the page takes from it.
struct Target {
    std::shared_ptr<cvProj::Pages> pages;
    QString key;
    QString name; // "" for a web site
};

Target targetOf(const PageParent& parent, cvProj::Project& project) {
    if (const auto* folder = std::get_if<std::shared_ptr<cvProj::Section>>(&parent); folder && *folder) {
        (*folder)->setExpanded(true);
        return {(*folder)->Pages(), (*folder)->ID(), (*folder)->Name()};
    }
    std::shared_ptr<cvProj::WebSite> site;
    if (const auto* passed = std::get_if<std::shared_ptr<cvProj::WebSite>>(&parent))
        site = *passed;
    if (!site)
        site = project.WebSites()->Item(1);
    if (!site)
        throw ComError(ErrorNumbers::ObjectVariableNotSet, QStringLiteral("Tamsel"),
                       QStringLiteral("The project has no web site to add the page to."));
    return {site->Pages(), site->ID(), QString()};
}

// The elements whose attribute names a picture or background, with the attribute's name and
// each element's value, read in one call per kind.
struct MediaAttribute {
    ElementCollection elements;
    QString name;
    QVariantList values;
};

QList<MediaAttribute> mediaAttributes(const DocumentPtr& document) {
    QList<MediaAttribute> found;
    const auto add = [&found](const ElementCollection& elements, const QString& name) {
        if (elements.length() > 0)
            found.append({elements, name, elements.propertyOfEach(name)});
    };
    const ElementCollection all = document->all();
    add(all.tags(QStringLiteral("BODY")), QStringLiteral("background"));
    const ElementCollection images = document->images();
    add(images, QStringLiteral("src"));
    add(images, QStringLiteral("lowsrc"));
    add(all.tags(QStringLiteral("TABLE")), QStringLiteral("background"));
    add(all.tags(QStringLiteral("TD")), QStringLiteral("background"));
    return found;
}

// Copies every local picture the document refers to into the media folder; gives the new
// reference of each reference whose file was copied. A file that holds no picture stays where
// it is, and the user is told which references named such files.
QHash<QString, QString> copyMedia(const DocumentPtr& document, const QString& sourceFolder,
                                  const QString& mediaFolder) {
    QHash<QString, QString> copied;
    QSet<QString> seen;
    QStringList leftOut;
    for (const MediaAttribute& attribute : mediaAttributes(document)) {
        for (const QVariant& value : attribute.values) {
            const QString reference = value.toString();
            if (reference.isEmpty() || seen.contains(reference))
                continue;
            seen.insert(reference);
            const QString file = ResolveMediaReference(sourceFolder, reference);
            const PictureCopy copy = file.isEmpty() ? PictureCopy{} : CopyPictureFile(file, mediaFolder);
            if (!copy.path.isEmpty())
                copied.insert(reference, QStringLiteral("media/") + FunctionLibrary::GetFileName(copy.path));
            else if (copy.refused)
                leftOut << reference;
        }
    }
    ReportReferencesLeftOut(document, leftOut);
    return copied;
}

void rewriteMedia(const DocumentPtr& document, const QHash<QString, QString>& copied) {
    if (copied.isEmpty())
        return;
    for (const MediaAttribute& attribute : mediaAttributes(document)) {
        QList<int> indexes;
        QStringList references;
        for (int i = 0; i < attribute.values.size(); ++i) {
            const auto it = copied.constFind(attribute.values.at(i).toString());
            if (it != copied.constEnd()) {
                indexes << i;
                references << *it;
            }
        }
        attribute.elements.setAttributeOfEach(indexes, attribute.name, references);
    }
}

// Replaces the text in the page's text (never in its markup), matching case.
void replaceInText(const DocumentPtr& document, const QString& from, const QString& to) {
    const ElementPtr body = document->body();
    if (from.isEmpty() || from == to || !body)
        return;
    const Platform::Html::TextRangePtr range = body->createTextRange();
    while (range->findText(from, 1073741823, kFindMatchCase)) {
        range->setText(to);
        range->collapse(false);
    }
}

// The page's title, settled as the caller asked; the document holds it in TITLE and text.
QString settleTitle(const DocumentPtr& document, const QString& currentTitle, bool copy,
                    const QString& passedTitle, const QString& defaultTitle) {
    QString title = currentTitle;
    if (copy) {
        title = QStringLiteral("Copy of ") + title;
        document->setTitle(title);
    }
    if (passedTitle.isEmpty()) {
        if (!title.isEmpty() && title != kTitlePlaceholder)
            return title;
        replaceInText(document, kTitlePlaceholder, defaultTitle);
        document->setTitle(defaultTitle);
        return defaultTitle;
    }
    replaceInText(document, title, passedTitle);
    document->setTitle(passedTitle);
    return passedTitle;
}

// A base name a link can reach as a file: one plain name without "#", "%", "?" or control
// characters.
bool isReachableName(const QString& name) {
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (const QChar c : name)
        if (c == QLatin1Char('\\') || c == QLatin1Char('/') || c == QLatin1Char('#') ||
            c == QLatin1Char('%') || c == QLatin1Char('?') || c.category() == QChar::Other_Control)
            return false;
    return true;
}

// The new page becomes the current page and opens in its editor window, which loads its file.
void openNewPage(const cvProj::Page& page) {
    SetCurrentPageKey(page.ID());
    RefreshProjectExplorer();
    pageEditorHost().ShowPage(page.ID(), page.Name(), page.Filename(), page.Style());
}

// A blank page takes the default font; the status bar estimates the new page's download time.
void finishNewPage(bool blank) {
    if (blank) {
        MainWindowHost& host = mainWindowHost();
        const Settings& settings = Settings::instance();
        host.SetToolText(QStringLiteral("Format"), Tool::FontName, settings.DefaultFont);
        host.SetToolText(QStringLiteral("Format"), Tool::FontSize, QString::number(settings.DefaultFontSize));
        host.MenuFormat(Tool::FontName);
        host.MenuFormat(Tool::FontSize);
    }
    statusBarHost().UpdateDownloadTimePanel();
}

// Whether a page file's bytes may hold a frame (FRAME, FRAMESET or IFRAME): they hold "<frame" or
// "<iframe" in any case, or they are not in a character set that writes markup in single bytes
// (a NUL byte), where they cannot be looked at this way.
bool mayHoldFrames(const QByteArray& bytes) {
    const QByteArray lower = bytes.toLower();
    return lower.contains('\0') || lower.contains("<frame") || lower.contains("<iframe");
}

// What adding a page settles on its document, wherever that is loaded: the style, the media
// brought in and referred to there, the merge variables' values and the title.
struct NewPageWork {
    QString sourceFolder;
    QString mediaFolder;
    bool copy = false;
    QString passedTitle;
    QString defaultTitle;
};

struct Settled {
    QString title;
    qint32 style = PageStyle::cvHTML;
    bool mediaRewritten = false;
};

Settled settlePage(Platform::Html::HtmlEditor& editor, const NewPageWork& work) {
    const DocumentPtr document = editor.DOM();
    if (!document)
        throw ComError(ErrorNumbers::PathFileAccessError, QStringLiteral("Tamsel"),
                       QStringLiteral("The page did not load."));
    Settled settled;
    settled.style = document->frames().length() > 0 ? PageStyle::cvFrame : PageStyle::cvHTML;
    const QHash<QString, QString> copied = copyMedia(document, work.sourceFolder, work.mediaFolder);
    pageEditorHost().UpdateMergeVariablesOnThisPage(document, TheProject());
    rewriteMedia(document, copied);
    settled.mediaRewritten = !copied.isEmpty();
    settled.title =
        settleTitle(document, editor.DocumentTitle(), work.copy, work.passedTitle, work.defaultTitle);
    return settled;
}

void setPage(cvProj::Page& page, const Settled& settled, const QString& file) {
    page.setName(settled.title);
    page.setStyle(settled.style);
    page.setFilename(file);
    StampNewPage(page);
}

// Adds the page through an editor of its own, hidden, that loads the source and writes the page
// file; the page's window, when it is to be shown, loads that file once the editor is gone.
void addThroughHiddenEditor(const QString& source, const NewPageWork& work, const QString& file,
                            const std::shared_ptr<cvProj::Page>& page, bool show, bool blank) {
    {
        Platform::Html::HtmlEditor editor;
        editor.LoadDocument(source);
        editor.waitWhileBusy();
        const Settled settled = settlePage(editor, work);
        editor.SaveDocument(file);
        setPage(*page, settled, file);
        TheProject().setIsDirty(true);
        if (!show && !blank)
            SaveDocumentAttachments(editor.DOM(), GetParentFolderName(file), page);
    }
    if (show) {
        openNewPage(*page);
        finishNewPage(blank);
    }
}

// Adds the page in its own window, which loads the page once: the source's bytes become the page
// file, the window shows it under the title the page will have unless its document names
// another, and what adding settles is done in its editor, which then writes the file. (A host that
// opens no window gets the work done in a hidden editor.) Nothing of the page stays when that
// fails: the window closes writing nothing and the file goes.
void addInItsWindow(const QByteArray& bytes, const NewPageWork& work, const QString& file, cvProj::Page& page,
                    bool blank) {
    {
        QFile out(file);
        const bool created = out.open(QIODevice::NewOnly);
        if (!created || out.write(bytes) != bytes.size()) {
            if (created)
                out.remove();
            throw ComError(
                ErrorNumbers::PathFileAccessError, QStringLiteral("Tamsel"),
                QStringLiteral("The page file \"%1\" could not be written: %2").arg(file, out.errorString()));
        }
    }
    page.setFilename(file);
    page.setStyle(PageStyle::cvHTML);
    page.setName(work.passedTitle.isEmpty() ? work.defaultTitle : work.passedTitle);
    DocumentWindow* window = nullptr;
    try {
        openNewPage(page);
        window = ProgramObjects::instance().Documents().Item(page.ID());
        Platform::Html::HtmlEditor* shown = window ? window->DHTMLEditor() : nullptr;
        std::unique_ptr<Platform::Html::HtmlEditor> hidden;
        if (!shown) {
            hidden = std::make_unique<Platform::Html::HtmlEditor>();
            hidden->LoadDocument(file);
        }
        Platform::Html::HtmlEditor& editor = shown ? *shown : *hidden;
        editor.waitWhileBusy();
        const Settled settled = settlePage(editor, work);
        editor.SaveDocument(file);
        setPage(page, settled, file);
        TheProject().setIsDirty(true);
        if (window)
            window->setCaption(settled.title + QStringLiteral(" [") + FunctionLibrary::GetFileName(file) +
                               QLatin1Char(']'));
        RefreshProjectExplorer();
        if (window && settled.mediaRewritten)
            pageEditorHost().UpdatePageExplorer(page.ID());
    } catch (...) {
        if (window) {
            window->NewDocument();
            window->Unload();
        }
        QFile::remove(file);
        page.setFilename(QString());
        throw;
    }
    finishNewPage(blank);
}

} // namespace

QHash<QString, QString> CopyPageMedia(const DocumentPtr& document, const QString& sourceFolder,
                                      const QString& mediaFolder) {
    return copyMedia(document, sourceFolder, mediaFolder);
}

void RewritePageMedia(const DocumentPtr& document, const QHash<QString, QString>& copied) {
    rewriteMedia(document, copied);
}

QString NewPageFileName(const QString& szSource, bool bDefault, const QString& szFolder, qint32 lNumber) {
    const auto taken = [&](const QString& name) {
        return QFileInfo::exists(BuildPath(szFolder, name + QStringLiteral(".htm")));
    };
    const QString numbered = QStringLiteral("page_") + QString::number(lNumber);
    if (bDefault)
        return taken(QStringLiteral("index")) ? numbered : QStringLiteral("index");
    const QString base = GetBaseName(szSource).toLower();
    if (szSource != Settings::instance().HTMLTemplateFilename && isReachableName(base) && !taken(base))
        return base;
    return numbered;
}

qint32 InsertPage(const QString& szFilename, bool bBlankPage, bool bShowPage, PageParent& objParent,
                  QString& szCopyName, QString& szPageTitle) {
    std::shared_ptr<cvProj::Page> page;
    std::shared_ptr<cvProj::Pages> pages;
    Platform::Err::Clear();
    const qint32 result = trapErrors(QStringLiteral("AppMain.InsertPage"), [&] {
        try {
            if (!QFileInfo(szFilename).isFile())
                return;
            cvProj::Project& project = TheProject();
            if (project.PageNumber() == std::numeric_limits<qint16>::max())
                throw ComError(ErrorNumbers::Overflow, QStringLiteral("Tamsel"),
                               QStringLiteral("Too many pages."));
            project.setPageNumber(static_cast<qint16>(project.PageNumber() + 1));
            const Target target = targetOf(objParent, project);
            pages = target.pages;
            page = pages->Add();
            page->setID(target.key + page->ID());
            explorerHost().SetProjectExplorerTag(page->ID());

            const QString folder = GetFolderPath(page->ID());
            if (folder.isEmpty() || !QFileInfo(folder).isDir())
                throw ComError(ErrorNumbers::PathNotFound, QStringLiteral("Tamsel"),
                               QStringLiteral("The folder \"%1\" of the page does not exist.").arg(folder));
            const QString media = BuildPath(folder, QStringLiteral("media"));
            FunctionLibrary::CreateFolderIfMissing(media);

            const qint32 number = GetUniqueFileName(QStringLiteral("page_"), QStringLiteral("htm"), folder);
            NewPageWork work;
            work.sourceFolder = GetParentFolderName(szFilename);
            work.mediaFolder = media;
            work.copy = !szCopyName.isEmpty();
            work.passedTitle = szPageTitle;
            work.defaultTitle = page->Default() ? (target.name + QStringLiteral(" Home Page")).trimmed()
                                                : QStringLiteral("Page ") + QString::number(number);
            const QString file =
                BuildPath(folder, NewPageFileName(szFilename, page->Default(), folder, number) +
                                      QStringLiteral(".htm"));
            // A page that is shown is loaded only by its window; a frames page is written first,
            // its window then shows it with its frameset held as a comment.
            QByteArray bytes;
            if (bShowPage) {
                QFile source(szFilename);
                if (source.open(QIODevice::ReadOnly))
                    bytes = source.readAll();
            }
            if (bShowPage && !bytes.isEmpty() && !mayHoldFrames(bytes))
                addInItsWindow(bytes, work, file, *page, bBlankPage);
            else
                addThroughHiddenEditor(szFilename, work, file, page, bShowPage, bBlankPage);
        } catch (const ComError& error) {
            error.record(); // the caller may say why
            throw;
        }
    });
    // A page without its file would stop the project from being saved.
    if (result != 0 && page && pages && page->Filename().isEmpty())
        pages->RemoveByID(page->ID());
    return result;
}

void CreateBlankPageTemplate() {
    const Settings& current = Settings::instance();
    const QString color =
        current.DefaultFontColor.isEmpty() ? QStringLiteral("#000000") : current.DefaultFontColor;
    const QStringList lines{
        QStringLiteral("<HTML>"),
        QStringLiteral("<HEAD>"),
        QStringLiteral("<META NAME=\"GENERATOR\" CONTENT=") +
            FunctionLibrary::DoubleQuote(QStringLiteral("Corvana Tamsel ") +
                                         FunctionLibrary::GetAppVersionText()) +
            QStringLiteral(">"),
        QStringLiteral("<TITLE>") + kTitlePlaceholder + QStringLiteral("</TITLE></HEAD>"),
        QStringLiteral("<BODY text=") + color + QStringLiteral(" bgColor=#ffffff>"),
        QStringLiteral("<P>&nbsp;</P>"),
        QStringLiteral("</BODY>"),
        QStringLiteral("</HTML>"),
    };
    const QString name = FunctionLibrary::GetTempFileNameWithExt(QString(), QStringLiteral("htm"));
    Settings& settings = Settings::instance();
    FunctionLibrary::DeleteFiles(settings.HTMLTemplateFilename);
    settings.HTMLTemplateFilename = BuildPath(settings.WorkingFolder, name);
    const qint32 status = FunctionLibrary::WriteTextFile(lines.join(QStringLiteral("\r\n")),
                                                         settings.HTMLTemplateFilename, false);
    if (status != 0)
        throw ComError(status, QStringLiteral("Tamsel"),
                       QStringLiteral("The blank page template \"%1\" could not be written.")
                           .arg(settings.HTMLTemplateFilename));
}

void StampNewPage(cvProj::Page& page) {
    page.setCreated(Platform::OleDate::fromDateTime(QDateTime::currentDateTime()));
    page.setCreatedBy(FunctionLibrary::GetComputerNameText() + QLatin1Char('\\') +
                      FunctionLibrary::GetUserNameText());
    page.setModified(page.Created());
    page.setModifiedBy(page.CreatedBy());
}

} // namespace TamselProject
