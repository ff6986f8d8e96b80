#pragma once

#include "FrameRecord.h"

#include <QString>
#include <QStringList>

namespace TamselFrames {

// What reading a frameset text found.
struct FramesetReading {
    int style = -1;       // -1: no FRAMESET carries a name; 0: the name is no style; else 1 to 10
    QStringList problems; // what could not be read, one sentence each; empty when all was read
};

// Reads the frameset text of a frames page into the records: the style by the name of the last
// named FRAMESET, then that style's sizes, borders and frames from the document's first
// FRAMESET on, stopping where an element is missing. Fields that are not read keep their
// values. One pass over the text; never fails.
FramesetReading ReadFrameset(const QString& text, FrameRecords& records);

} // namespace TamselFrames
