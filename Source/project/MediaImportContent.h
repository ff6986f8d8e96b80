#pragma once

#include <QByteArray>
#include <QString>

namespace TamselProject {

// What a file brought into a page's media folder holds, told from its first bytes, never from
// its name.

// How many leading bytes IsPictureContent looks at.
inline constexpr qint64 PictureSniffBytes = 4096;

// Whether the bytes begin a picture that a page can show as an image or a background: PNG,
// JPEG, GIF, BMP, ICO or CUR, WebP, AVIF, or an SVG document.
bool IsPictureContent(const QByteArray& head);

// Whether the file is a FlashPix picture whatever its name: a compound document (the container
// of structured storage) whose root storage is of a FlashPix class, or whose first storages bear
// the names FlashPix gives them.
bool IsFlashPixFile(const QString& path);

} // namespace TamselProject
