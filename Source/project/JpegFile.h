#pragma once

#include <QString>

class QImage;

namespace TamselProject {

// Writes the image as a baseline JPEG of three 8-bit components at the highest quality,
// atomically (an existing file stays as it was when the write fails). Raises error 75 with the
// reason when the file cannot be written.
void WriteJpegFile(const QImage& image, const QString& file);

} // namespace TamselProject
