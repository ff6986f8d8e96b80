#pragma once

#include "FrameRecord.h"

#include <QString>

namespace TamselFrames {

// The frame block of a frames page for a style and its records: the start marker, the FRAMESET
// (nested where the style needs it) with one FRAME per frame of the style, and the end marker,
// every line ended by CR LF. A style outside 1 to 10 gives the two markers alone. Names and
// sources are escaped ("&", quotes, "<" and ">"); every other value is written as it stands.
QString GetHtml(const FrameRecords& records, int style);

} // namespace TamselFrames
