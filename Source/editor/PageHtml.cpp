/*
 * Carries page HTML between the editor, the stored page, the source view and the preview. For
 * storing, GetVirtualPath works out each image source's path as seen from the page, the document
 * is rewritten with the results, and only then is its text read and given its title and line ends.
 * A set of images read beforehand can be passed along, and rewriting keeps it in step with the
 * document. FileURLToPath and ResolveLocalPath lead the other way, from addresses to disk paths.
 */
#include "PageHtml.h"

#include "FunctionLibrary/FileFunctions.h"
#include "FunctionLibrary/PathFunctions.h"
#include "PageDocuments.h"
#include "Platform/ComError.h"
#include "Platform/ErrorNumbers.h"
#include "Platform/Html/Browser.h"
#include "Platform/Html/Document.h"
#include "Platform/Html/Element.h"
#include "Platform/Html/HtmlEditor.h"
#include "Platform/Html/RichTextBox.h"
#include "Platform/Html/TextRange.h"
#include "Platform/Twips.h"
#include "Platform/Ui/WaitCursor.h"
#include "core/LogError.h"
#include "core/Settings.h"
#include "cvProj/Page.h"
#include "cvProj/ProjectConstants.h"
#include "frmDocument.h"
#include "project/ErrorTrap.h"
#include "project/ProjectItems.h"

#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QUrl>
#include <optional>

namespace TamselEditor {

using FunctionLibrary::BuildPath;
using FunctionLibrary::GetParentFolderName;
using Platform::ComError;
using TamselCore::LogError;
using TamselCore::Settings;
using TamselProject::GetCurrentPageKey;
using TamselProject::GetPage;
using TamselProject::trapErrors;

namespace {

bool isFileUrl(const QString& text) {
    return text.startsWith(QLatin1String("file:"), Qt::CaseInsensitive);
}

// Stops at one character, so that the root "/" is not cut down to an empty folder.
QString withoutTrailingSeparator(QString folder) {
    while (folder.size() > 1 && (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\'))))
        folder.chop(1);
    return folder;
}

// The path below the folder ("" for the folder itself); nothing when the path is not in it.
std::optional<QString> pathBelow(const QString& path, const QString& folder) {
    // An empty folder would give the prefix "/", and every full path would then seem to lie in it.
    if (folder.isEmpty())
        return std::nullopt;
    if (path == folder)
        return QString();
    // The added "/" keeps a sibling out: "/w/site2/a.gif" begins with "/w/site" but not with
    // "/w/site/". For "/w/site/img/a.gif" the result is "img/a.gif".
    const QString prefix = folder + QLatin1Char('/');
    if (!path.startsWith(prefix))
        return std::nullopt;
    return path.mid(prefix.size());
}

// A path made of file names, written as the address a page uses.
QString asAddress(QString path) {
    // The percent sign goes first; later it would catch the escapes made below and turn "%20" into
    // "%2520".
    path.replace(QLatin1Char('%'), QStringLiteral("%25"));
    path.replace(QLatin1Char(' '), QStringLiteral("%20"));
    path.replace(QLatin1Char('#'), QStringLiteral("%23"));
    path.replace(QLatin1Char('?'), QStringLiteral("%3F"));
    return path;
}

// A colour of the settings (red in the lowest byte).
QColor colourOf(qint32 value) {
    const auto bits = static_cast<quint32>(value);
    return QColor(static_cast<int>(bits & 0xFF), static_cast<int>((bits >> 8) & 0xFF),
                  static_cast<int>((bits >> 16) & 0xFF));
}

// A colour of the settings (red in the lowest byte) as 0xRRGGBB.
quint32 rgbOf(qint32 value) {
    // Unsigned, so that shifting a negative setting brings in no sign bits. The outer bytes change
    // places and the top byte is dropped: 0x112233 becomes 0x332211.
    const auto bits = static_cast<quint32>(value);
    return ((bits & 0xFF) << 16) | (bits & 0xFF00) | ((bits >> 16) & 0xFF);
}

// The page key of the editor window that holds the editing control.
QString pageKeyOf(const QWidget& editor) {
    // The control may sit several widgets deep in its window, so the walk goes up until it meets a
    // frmDocument; without one the key is empty.
    for (const QWidget* widget = editor.parentWidget(); widget; widget = widget->parentWidget())
        if (const auto* window = qobject_cast<const frmDocument*>(widget))
            return window->Tag();
    return QString();
}

QString escapedText(QString text) {
    // The ampersand goes first, otherwise the "&lt;" made from "<" would end up as "&amp;lt;".
    text.replace(QLatin1Char('&'), QStringLiteral("&amp;"));
    text.replace(QLatin1Char('<'), QStringLiteral("&lt;"));
    text.replace(QLatin1Char('>'), QStringLiteral("&gt;"));
    return text;
}

// Copies a document property, or a body attribute, from the editor's document to the preview's.
void copyBodyAttribute(const Platform::Html::ElementPtr& from, const Platform::Html::ElementPtr& to,
                       const QString& name) {
    // An attribute the editor's body lacks is also taken off the target, so that no earlier value
    // stays behind there.
    if (const std::optional<QString> value = from->getAttribute(name))
        to->setAttribute(name, *value);
    else
        to->removeAttribute(name);
}

} // namespace

PageImages ReadPageImages(Platform::Html::HtmlEditor& editor) {
    PageImages images;
    if (const Platform::Html::DocumentPtr document = editor.DOM())
        images.media = document->pageMedia();
    return images;
}

namespace {

// Image sources inside the working folders become paths relative to the page; true when one
// changed. Each distinct source is looked at once, and the images that change are changed in one
// go. The images, when given, have their sources changed as the page's are.
bool makeSourcesSiteRelative(Platform::Html::HtmlEditor& editor, PageImages* images) {
    const Platform::Html::DocumentPtr document = editor.DOM();
    if (!document)
        return false;
    const QString key = pageKeyOf(editor);
    PageImages read;
    // Without a set from the caller the sources are read here, and the pointer then leads to the
    // local set, so the code below has one case to handle.
    if (!images) {
        read.media = document->pageMedia();
        images = &read;
    }
    QStringList& sources = images->media.sources;
    QList<qsizetype> changed;
    QStringList from;
    QStringList to;
    for (qsizetype i = 0; i < sources.size(); ++i) {
        const QString path = GetVirtualPath(sources.at(i), key);
        // GetVirtualPath gives an empty path when it fails or finds no page; such a source is left
        // alone and not blanked.
        if (!path.isEmpty() && path != sources.at(i)) {
            // The three lists grow together: entry n of each belongs to the same source, with its
            // position, its old text and its new text.
            changed.append(i);
            from.append(sources.at(i));
            to.append(path);
        }
    }
    if (changed.isEmpty())
        return false;
    document->rewriteImageSources(from, to);
    // Done after the document has been rewritten: if that raises an error, the caller's list still
    // holds the old sources.
    for (qsizetype i = 0; i < changed.size(); ++i)
        sources[changed.at(i)] = to.at(i);
    return true;
}

} // namespace

QString UpdateHTML(Platform::Html::HtmlEditor& editor, const PageImages* images) {
    QString html;
    trapErrors(QStringLiteral("AppMain.UpdateHTML"), [&] {
        editor.waitWhileBusy();
        const Platform::Html::DocumentPtr document = editor.DOM();
        if (!document)
            return;
        // The caller's set is const, so the rewriting works on a copy and the caller's sources
        // keep their old text.
        PageImages given = images ? *images : PageImages();
        // Must come before DocumentHTML below, so that the text already holds the rewritten
        // sources.
        makeSourcesSiteRelative(editor, images ? &given : nullptr);
        QString text = SetHTMLTitle(editor.DocumentHTML(), document->title());
        // Carriage returns are removed first so that lines already ending in CR LF do not end in
        // CR CR LF after the next step.
        text.remove(QLatin1Char('\r'));
        text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
        // Assigned last, so an error in any step above leaves the result empty rather than half
        // prepared.
        html = text;
    });
    return html;
}

void UpdateImageSources(Platform::Html::HtmlEditor& editor, PageImages* images) {
    trapErrors(QStringLiteral("AppMain.UpdateHTML"), [&] {
        editor.waitWhileBusy();
        // The page's text is made again at once after a change, so that the page writer that
        // follows has it and need not walk the page twice.
        if (makeSourcesSiteRelative(editor, images))
            editor.DocumentHTML();
    });
}

// Say the page's folder is "/w/p" and the preview folder "/w". "/w/p/media/a b.gif" has "/w/p" two
// levels up, so it becomes "media/a%20b.gif". "/w/img/b.gif" does not, so it is taken from the
// preview folder, and for a key with two letters F it becomes "../../img/b.gif". A file lying
// directly in the page's folder also takes this second way.
QString GetVirtualPath(const QString& szPath, const QString& szPageKey) {
    QString result;
    trapErrors(QStringLiteral("AppMain.GetVirtualPath"), [&] {
        if (szPath.isEmpty())
            return;
        const std::shared_ptr<cvProj::Page> page = GetPage(szPageKey);
        if (!page)
            return;
        QString path = isFileUrl(szPath) ? FileURLToPath(szPath) : szPath;
        const QString pageFolder = GetParentFolderName(page->Filename());
        const QString preview = withoutTrailingSeparator(Settings::instance().PreviewFolder);
        std::optional<QString> made;
        if (GetParentFolderName(GetParentFolderName(path)) != pageFolder) {
            if (const std::optional<QString> below = pathBelow(path, preview)) {
                // The folder depth is read from the key alone, by counting the letter F in either
                // case; the disk path plays no part.
                const qsizetype levels = szPageKey.count(QLatin1Char('F'), Qt::CaseInsensitive);
                made = below->isEmpty() ? *below : QStringLiteral("../").repeated(levels) + *below;
            }
        } else if (!pageFolder.isEmpty() && path.size() > pageFolder.size()) {
            // The extra 1 skips the separator. The condition above guards this cut: with an empty
            // page folder it would eat the first character of a relative path.
            made = path.mid(pageFolder.size() + 1);
        }
        // The test is whether a path was made, not whether it is empty: the preview folder itself
        // gives an empty path. A source passed through unchanged is not escaped, since a web
        // address may already carry its escapes.
        result = made ? asAddress(*made) : szPath;
        result.replace(QLatin1Char('\\'), QLatin1Char('/'));
    });
    return result;
}

QString ReadPageHTML(const QString& szPageKey) {
    QString html;
    try {
        if (frmDocument* window = FindDocument(szPageKey))
            html = window->docDHTMLEditor->DocumentHTML();
        // An open window comes first because it may hold unsaved edits; the stored HTML is read
        // only if there is no window or its text is empty.
        if (html.isEmpty())
            if (const std::shared_ptr<cvProj::Page> page = GetPage(szPageKey))
                html = page->HTML();
    } catch (...) {
        // A page whose window or record cannot be read has no HTML: callers treat "" as none.
    }
    return html;
}

QString SetHTMLTitle(const QString& szHTML, const QString& szTitle) {
    const QString open = QStringLiteral("<TITLE>");
    const QString close = QStringLiteral("</TITLE>");
    const qsizetype i = szHTML.indexOf(open, 0, Qt::CaseInsensitive);
    if (i < 0)
        return szHTML;
    const qsizetype j = szHTML.indexOf(close, i + open.size(), Qt::CaseInsensitive);
    if (j < 0)
        return szHTML;
    // The whole element as written, tags included. In "<title>a</title>" the start is 0 and the
    // closing tag is at 8, so 16 characters are taken.
    const QString old = szHTML.mid(i, j + close.size() - i);
    QString html = szHTML;
    // Replaces each exact copy of that text, in the same case; a second TITLE with other text
    // stays as it is.
    html.replace(old, open + escapedText(szTitle) + close);
    return html;
}

QString FileURLToPath(const QString& szText) {
    if (!isFileUrl(szText))
        return szText;
    const QUrl url(szText);
    if (url.isValid() && url.isLocalFile() && !url.toLocalFile().isEmpty())
        return QDir::toNativeSeparators(url.toLocalFile());
    // Not an address by its rules: the path after the scheme's slashes.
    QString path = szText.mid(5);
    if (path.startsWith(QLatin1String("//")))
        path = path.mid(2);
    return path;
}

QString ResolveLocalPath(const QString& szFolder, const QString& szPath) {
    if (isFileUrl(szPath))
        return FileURLToPath(szPath);
    // A full path that names no existing file falls through and is looked for below the folder.
    if (QDir::isAbsolutePath(szPath) && FunctionLibrary::FileExists(szPath))
        return szPath;
    const QString folder = isFileUrl(szFolder) ? FileURLToPath(szFolder) : szFolder;
    QString relative = szPath;
    relative.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString joined = BuildPath(folder, relative);
    // The name as written wins, so a file really called "a%20b.gif" is found before "a b.gif".
    // When neither exists the undecoded path is returned, so a result does not prove that the file
    // is there.
    if (!QFileInfo::exists(joined)) {
        const QString decoded = BuildPath(folder, QUrl::fromPercentEncoding(relative.toUtf8()));
        if (decoded != joined && QFileInfo::exists(decoded))
            return decoded;
    }
    return joined;
}

QString GetPageText(const QString& szPageKey) {
    QString text;
    // Tested outside the trap, so asking about a folder or other item gives an empty text without
    // an error.
    if (szPageKey.isEmpty() ||
        TamselProject::GetTypeFromKey(szPageKey).compare(QLatin1String("P"), Qt::CaseInsensitive) != 0)
        return text;
    trapErrors(QStringLiteral("AppMain.GetPageText"), [&] {
        // A missing window is raised as an error so that the trap reports it, while a document
        // without a body quietly gives an empty text.
        frmDocument* window = FindDocument(szPageKey);
        if (!window)
            throw ComError(Platform::ErrorNumbers::ObjectVariableNotSet, QStringLiteral("Tamsel"),
                           QStringLiteral("No editor window is open for the page ") + szPageKey +
                               QStringLiteral("."));
        const Platform::Html::DocumentPtr document = window->docDHTMLEditor->DOM();
        const Platform::Html::ElementPtr body = document ? document->body() : nullptr;
        if (body)
            text = body->createTextRange()->text();
    });
    return text;
}

// The box colours its text itself by the rules of the HTML colouring, so that the colours need not
// go through its RTF: a large page's source shows at once, and text typed into it is coloured
// too.
void ColorCodeHTML(Platform::Html::RichTextBox& box) {
    if (box.document()->isEmpty())
        return;
    Platform::Ui::WaitCursor wait;
    const Settings& settings = Settings::instance();
    // The background goes over as a QColor, the three text colours as 0xRRGGBB numbers in the
    // order tag, property, value.
    box.setBackColor(colourOf(settings.HTMLBackgroundColor));
    box.setSourceColouring(
        {rgbOf(settings.HTMLTagColor), rgbOf(settings.HTMLPropertyColor), rgbOf(settings.HTMLValueColor)});
    box.setSelStart(0);
    box.setProperty("Tag", QStringLiteral("0"));
    box.setVisible(true);
}

qint32 CopyPagePropertiesToPreview() {
    try {
        const QString key = GetCurrentPageKey();
        frmDocument* window = FindDocument(key);
        if (!window)
            throw ComError(Platform::ErrorNumbers::ObjectVariableNotSet, QStringLiteral("Tamsel"),
                           QStringLiteral("No editor window is open for the current page."));
        // The preview gets the whole HTML first and must finish loading before its document is
        // fetched; properties set earlier would be lost with the replaced page.
        window->docBrowser->setDocumentHTML(window->docDHTMLEditor->DocumentHTML());
        window->docBrowser->waitWhileBusy();
        const std::shared_ptr<cvProj::Page> page = GetPage(key);
        const Platform::Html::DocumentPtr editing = window->docDHTMLEditor->DOM();
        const Platform::Html::DocumentPtr preview = window->docBrowser->DOM();
        // Reported as success: 0 also means that there was nothing to copy to or from.
        if (!page || !editing || !preview)
            return 0;
        for (const char* name : {"title", "bgColor", "linkColor", "vlinkColor", "alinkColor"})
            preview->setProperty(QLatin1String(name), editing->property(QLatin1String(name)));
        if (page->Style() == cvProj::PageStyleConstants::cvHTML) {
            const Platform::Html::ElementPtr from = editing->body();
            const Platform::Html::ElementPtr to = preview->body();
            if (from && to)
                for (const char* name : {"background", "bgproperties", "text", "leftmargin", "topmargin"})
                    copyBodyAttribute(from, to, QLatin1String(name));
        }
        return 0;
    } catch (const ComError& error) {
        // A ComError keeps its own number for the caller; other standard exceptions share E_FAIL.
        return error.number();
    } catch (const std::exception&) {
        return Platform::ErrorNumbers::E_FAIL;
    }
}

qint32 GetTitleBarHeight(QWidget* window) {
    if (!window) {
        LogError(Platform::ErrorNumbers::ObjectVariableNotSet, QStringLiteral("AppMain.GetTitleBarHeight"),
                 QString());
        return 0;
    }
    // The frame geometry includes the title bar and the plain geometry does not, so the gap
    // between their tops is its height. 30 pixels at 96 dots per inch make 450 twips.
    const int pixels = window->geometry().top() - window->frameGeometry().top();
    return Platform::Twips::fromPixels(pixels, window->logicalDpiY());
}

} // namespace TamselEditor
