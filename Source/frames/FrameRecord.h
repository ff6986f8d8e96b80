#pragma once

#include <QString>

#include <array>

namespace TamselFrames {

// The editable properties of one frame of a frames page. Fields keep their order; the values
// after construction are the reset values.
struct FrameRecord {
    bool inUse = false;       // the frame belongs to the current style (informative)
    qint16 orientation = 1;   // 1: size is a height in a rows list; 2: a width in a cols list
    qint16 size = 0;          // height or width; -1 is "*", the rest of the space
    qint16 unit = 1;          // 0 pixels, 1 percent
    QString name;             // the FRAME's name
    QString source;           // the FRAME's src: a path relative to the frames page, or a URL
    qint16 borderWidth = 3;   // of the FRAMESET the size belongs to; 0 or less: no border
    QString secondText;       // kept for the record's layout; nothing reads it
    qint16 scrolling = 0;     // 0 yes, 1 no, anything else auto
    bool resizable = true;    // false writes NORESIZE
    qint16 secondInteger = 1; // kept for the record's layout; nothing reads it
    qint16 marginWidth = 10;  // marginwidth
    qint16 marginHeight = 0;  // marginheight

    bool operator==(const FrameRecord&) const = default;
};

// A designer owns four records, frames 1 to 4 at indexes 0 to 3.
using FrameRecords = std::array<FrameRecord, 4>;

} // namespace TamselFrames
