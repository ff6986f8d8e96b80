#pragma once

#include <QString>
#include <QStringList>

namespace TamselFrames {

// The ten frame styles, numbered 1 to 10 in list order. A style is recognised only by its exact
// name (case and blanks matter) in the outermost FRAMESET's name attribute.
constexpr int kFirstStyle = 1;
constexpr int kLastStyle = 10;
constexpr int kFramesPerDesigner = 4;

inline bool IsFrameStyle(int style) {
    return style >= kFirstStyle && style <= kLastStyle;
}

// The default frame of a style: name, size (-1 for "*"; others percent) and orientation.
struct DefaultFrame {
    const char16_t* name;
    qint16 size;
    qint16 orientation; // 1 row, 2 column
};

// The ten names in style order.
const QStringList& FrameStyleNames();
// The name of a style; "" outside 1 to 10.
QString FrameStyleName(int style);
// The style whose name equals the text exactly; 0 when none does.
int GetStyleFromName(const QString& name);
// How many frames the style has (2 to 4); 0 outside 1 to 10.
int FrameCount(int style);
// The default of frame 1 to FrameCount(style).
DefaultFrame DefaultFrameOf(int style, int frame);
// Styles whose frames 2 and 3 lie in a nested FRAMESET after frame 1.
bool HasNestedFrameset(int style);

} // namespace TamselFrames
