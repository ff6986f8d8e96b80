#pragma once

#include "FrameRecord.h"

#include <QString>
#include <QStringList>

namespace TamselFrames {

// What the frameset designer edits: a frame style, its four frame records, the current frame
// and the loading flag, with the writer and the reader over them.
class FramesetModel {
public:
    // The records start with the first style's defaults.
    FramesetModel();

    int FrameStyle() const { return m_style; }
    int CurrentFrame() const { return m_current; }
    void setCurrentFrame(int frame);
    bool Loading() const { return m_loading; }
    void setLoading(bool loading) { m_loading = loading; }

    const FrameRecords& Records() const { return m_records; }
    const FrameRecord& Record(int frame) const { return m_records.at(frame - 1); }
    FrameRecord& Record(int frame) { return m_records.at(frame - 1); }

    // Applies a style: every record reset, the style's default frames set, frame 1 current.
    // Nothing while the loading flag is set. False when nothing was applied.
    bool ApplyStyle(int style);

    // The frame block of the style for the records as they stand.
    QString GetHtml(int style) const;
    // Reads a frameset text into the records (frame 1 current); gives what could not be read.
    QStringList SetHTML(const QString& text);

private:
    FrameRecords m_records;
    int m_style = 0;
    int m_current = 1;
    bool m_loading = false;
};

} // namespace TamselFrames
