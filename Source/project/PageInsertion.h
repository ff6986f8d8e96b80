#pragma once

#include "ProjectHost.h"

#include <QString>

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

// Writes a new blank page template (its title the placeholder "[%#TITLE#%]") into the working
// folder under a new name, deleting the previous one, and records its path in
// Settings.HTMLTemplateFilename. Raises when it cannot be written.
void CreateBlankPageTemplate();

} // namespace TamselProject
