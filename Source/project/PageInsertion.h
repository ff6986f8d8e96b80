#pragma once

#include "ProjectProceduresHost.h"

#include <QHash>
#include <QString>
#include <memory>

namespace Platform::Html {
class Document;
}
namespace cvProj {
class Page;
}

namespace TamselProject {

// Adds a page made from an HTML file to a web site or folder of the program's project (nothing:
// the first web site). The local pictures and backgrounds the file uses are brought into the
// folder's media folder (see MediaImport.h) and the page refers to them there; the title
// placeholder "[%#TITLE#%]" becomes the page's title; the page file is written into the folder's
// directory. With bShowPage the page becomes the current page and opens in its editor; with
// bBlankPage too, the default font is applied to it. A non-empty szCopyName makes the title
// "Copy of " and the source's title; a non-empty szPageTitle replaces the source's title in the
// TITLE and the text. 0 (also for a source that does not exist, which adds nothing) or the error
// number; a page that could not be written is taken out of the project again. Trapped; the error
// stays in the error record (Platform::Err) for the caller.
qint32 InsertPage(const QString& szFilename, bool bBlankPage, bool bShowPage, PageParent& objParent,
                  QString& szCopyName, QString& szPageTitle);

// The page file name a source file gives in a folder: the default page "index", another page
// the source's base name in lower case when that is one plain name that an address can reach and
// no file of that name is there, else "page_" and number; always with ".htm".
QString NewPageFileName(const QString& szSource, bool bDefault, const QString& szFolder, qint32 lNumber);

// Copies every local picture and background file the document refers to (images and their low
// resolution sources, the body's, tables' and cells' backgrounds; relative to the source folder)
// into the media folder as adding a page does, and gives the new reference ("media/" and the
// copy's name) of each reference whose file was copied.
QHash<QString, QString> CopyPageMedia(const std::shared_ptr<Platform::Html::Document>& document,
                                      const QString& sourceFolder, const QString& mediaFolder);
// Sets each of those references in the document to its new one; the others stay.
void RewritePageMedia(const std::shared_ptr<Platform::Html::Document>& document,
                      const QHash<QString, QString>& copied);

// Writes a new blank page template (its title the placeholder "[%#TITLE#%]") into the working
// folder under a new name, deleting the previous one, and records its path in
// Settings.HTMLTemplateFilename. Raises when it cannot be written.
void CreateBlankPageTemplate();

// Sets a new page's created and modified stamps to now and to this computer's user
// ("COMPUTER\user").
void StampNewPage(cvProj::Page& page);

} // namespace TamselProject
