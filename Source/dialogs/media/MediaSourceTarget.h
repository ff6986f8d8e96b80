#pragma once

#include <QString>

namespace TamselDialogs {

// A dialog that opens the media source dialog and takes its choice: the image dialog (modes 0,
// image, and 1, video), the page properties dialog (3, background image, and 4, background
// sound) and the table dialog (5, table background). The path is the full path or address the
// user chose, trimmed.
class MediaSourceTarget {
public:
    virtual ~MediaSourceTarget() = default;
    virtual void SetMediaSource(quint8 mode, const QString& path) = 0;
};

} // namespace TamselDialogs
