#pragma once

#include <QString>

namespace FunctionLibrary {

// Width, height and colour count from the header of a GIF, BMP, PNG or JPEG file (chosen by
// the extension "gif", "bmp", "png", "jpg" or "jpeg"; the path is cleaned by StripURLScheme).
// Status: 0 on success, and also when the file is missing or of another type (the outputs are
// then left as they were); otherwise the run-time error number (62 for a file that ends inside
// the header, 6 for a size or colour count that does not fit) with the outputs as far as they
// were set. A JPEG without a baseline or progressive frame header leaves them unchanged.
qint32 GetImageSize(const QString& path, qint16& width, qint16& height, qint32& colors);

} // namespace FunctionLibrary
