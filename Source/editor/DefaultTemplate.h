#pragma once

#include <QString>
#include <memory>

namespace cvProj {
class Page;
}

namespace TamselEditor {

// The project's default page template, made from the current page (File > Set Default
// Template). Its files lie in the preview folder and are named after the project's Guid: the
// page "tmp<guid>.htm" (the name in lower case) with its pictures and backgrounds copied into the
// preview folder's media folder, and its picture "tmp<Guid>.jpg", also copied into that media
// folder. Errors are logged as "AppMain." and the procedure's name.

// Makes the current page the project's default template. The previous template is replaced only
// once this run's picture was written. 0 when done; -1 when nothing was made (no editor window or
// page, no picture) or the media folder is missing; otherwise the error number.
qint32 SetDefaultTemplate();

// Fills the template from the page file: loaded outside any editor, its local pictures and
// backgrounds copied into the media folder (as adding a page does: a name another file holds gets
// the first free name), the merge variables brought up to date, the references to copied files
// rewritten, then saved as the template file; then the template's fields and attachments. The
// template reference is released. 0 (also for a missing file or no template), or the error number.
qint32 InsertDefaultTemplate(const QString& szPageFile, std::shared_ptr<cvProj::Page>& objTemplate);

} // namespace TamselEditor
