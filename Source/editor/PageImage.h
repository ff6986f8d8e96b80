#pragma once

#include <QString>

namespace TamselEditor {

// Pictures of the current page. Errors are logged as "AppMain." and the
// procedure's name.

// Takes a picture of the view that the current page's editor window shows (Normal, HTML or
// Preview), inset from its edges and without its scroll bars, and writes it to the file as a
// baseline JPEG of three 8-bit components. The picture is rendered from the view itself, so no
// other window can get into it. 0 when written; -2 when there is no editor window for the current
// page key or it shows no view (nothing is written then); otherwise the error number.
qint32 CreatePageImage(const QString& file);

// Makes the project's thumbnail: when Project.ThumbnailFilename names no existing file, it
// becomes "~ct" + the project's Guid + ".jpg" in the preview folder; then CreatePageImage of it.
qint32 CreateThumbnail();

} // namespace TamselEditor
