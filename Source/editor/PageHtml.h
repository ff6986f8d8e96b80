#pragma once

#include "Platform/Html/Document.h"

#include <QString>
#include <QStringList>

class QWidget;

namespace Platform::Html {
class HtmlEditor;
class RichTextBox;
} // namespace Platform::Html

namespace TamselEditor {

// Moving a page's HTML around: preparing an editor's HTML for storing, turning disk paths and
// file addresses into the paths the pages use and back, reading a page's HTML or text, colouring
// the source view and copying page properties into the preview. Paths are the system's own (a
// file address becomes a path by the rules of addresses); "\" appears only in stored data. The
// procedures that trap their errors log them as "AppMain." and the procedure's name.

// The sources of the images of an editor's document as the page holds them (each distinct one
// once), with the rest of its pictures and backgrounds and the elements its statistics count, read
// once, so that writing a page back reads them once for its size, its statistics, its
// site-relative sources and its attachments. Valid while the document does not change (but for
// the site-relative sources, which are changed here too).
struct PageImages {
    Platform::Html::PageMedia media;
};

// The images of the editor's document; nothing loaded, no images. Raises the control's errors.
PageImages ReadPageImages(Platform::Html::HtmlEditor& editor);

// Prepares the editor's document for storing and gives the HTML to store: image sources inside
// the working folders become paths relative to the page, the TITLE element holds the document's
// title, and lines end with CR LF. "" when it fails (trapped; sources already rewritten stay so).
// The images, when given, are the document's as ReadPageImages read them.
QString UpdateHTML(Platform::Html::HtmlEditor& editor, const PageImages* images = nullptr);

// What UpdateHTML does to the document (the image sources), for a caller that writes the page
// itself and needs no text: the title and the line ends are the page writer's. Trapped as
// UpdateHTML. The images, when given, have their sources changed as the page's are.
void UpdateImageSources(Platform::Html::HtmlEditor& editor, PageImages* images = nullptr);

// The path a page uses for a file: for a file in a direct sub-folder of the page's folder (its
// "media" folder) the path below the page's folder; for another file in the working folders the
// path from the web site's folder, with one "../" for each folder level of the page; anything
// else (relative paths, web addresses, files outside the working folders) as it is. A path made
// here is written as an address ("a b#1.gif" as "a%20b%231.gif"); "\" becomes "/". "" when the
// key names no page (trapped).
QString GetVirtualPath(const QString& szPath, const QString& szPageKey);

// The HTML of the page's open editor window, else the page's stored HTML; "" when neither.
QString ReadPageHTML(const QString& szPageKey);

// The HTML with every copy of its first TITLE element (found in any case) replaced by one holding
// the title ("&", "<" and ">" written as character references); without a TITLE element the HTML
// as it is.
QString SetHTMLTitle(const QString& szHTML, const QString& szTitle);

// A file address as a path (by the rules of addresses: "%20" is a blank); anything else as it is.
QString FileURLToPath(const QString& szText);

// The disk path that a path or file address names: a file address as a path; an existing full
// path as it is; anything else below the folder (never below the working directory), "\" read as
// "/", and with its "%" escapes read when only that names an existing file.
QString ResolveLocalPath(const QString& szFolder, const QString& szPath);

// The plain text of the body of the page's open editor window; "" for an empty key, a key that
// is no page, or a page without an open window (trapped).
QString GetPageText(const QString& szPageKey);

// Colours the box's HTML source by tag, property and value with the colours of the settings, on
// its background colour; leaves the caret at the start, the box's Tag "0" and the box shown. An
// empty box stays as it is. Trapped.
void ColorCodeHTML(Platform::Html::RichTextBox& box);

// Copies the document's title and colours, and for an ordinary page the body's background, text
// colour and margins, from the editor into the preview of the current page's window. 0, or the
// error number (not logged).
qint32 CopyPagePropertiesToPreview();

// The height of the window's title bar (from its outer top edge to its client area) in twips; 0
// when it fails (trapped).
qint32 GetTitleBarHeight(QWidget* window);

} // namespace TamselEditor
