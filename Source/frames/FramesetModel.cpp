/*
 * Replaces the records with a style's defaults, or fills them from a frameset text, and sets the
 * style and current frame to match. The loading flag holds back only ApplyStyle, not SetHTML.
 */
#include "FramesetModel.h"

#include "FrameStyles.h"
#include "FramesetReader.h"
#include "FramesetWriter.h"

#include <algorithm>

namespace TamselFrames {

FramesetModel::FramesetModel() {
    ApplyStyle(kFirstStyle);
}

void FramesetModel::setCurrentFrame(int frame) {
    m_current = std::clamp(frame, 1, kFramesPerDesigner);
}

bool FramesetModel::ApplyStyle(int style) {
    if (m_loading)
        return false;
    m_records.fill(FrameRecord{});
    m_style = style;
    m_current = 1;
    // A style outside 1 to 10 has no frames to set, so the records stay at their reset values.
    for (int frame = 1; frame <= FrameCount(style); ++frame) {
        const DefaultFrame preset = DefaultFrameOf(style, frame);
        FrameRecord& record = Record(frame);
        record.inUse = true;
        record.name = QString::fromUtf16(preset.name);
        record.size = preset.size;
        record.orientation = preset.orientation;
    }
    return true;
}

QString FramesetModel::GetHtml(int style) const {
    return TamselFrames::GetHtml(m_records, style);
}

QStringList FramesetModel::SetHTML(const QString& text) {
    // The records are not reset first, so what the text leaves unread keeps its earlier value.
    const FramesetReading reading = ReadFrameset(text, m_records);
    m_style = reading.style;
    m_current = 1;
    return reading.problems;
}

} // namespace TamselFrames
