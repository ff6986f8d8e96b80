/*
 * Answers questions about the frame styles by style number or by exact name, mostly from one fixed
 * table. Style numbers start at 1 while the table and the name list start at 0, so a lookup in
 * either shifts the number by one.
 */
#include "FrameStyles.h"

#include <array>

namespace TamselFrames {

namespace {

constexpr qint16 kRow = 1;
constexpr qint16 kColumn = 2;

struct StyleEntry {
    const char16_t* name;
    int frames;
    std::array<DefaultFrame, kFramesPerDesigner> defaults;
};

// An entry's place gives the style its number. HasNestedFrameset and the switches of the preview
// and the reader go by these numbers, so a reordered table needs them changed too.
const std::array<StyleEntry, kLastStyle> kStyles{{
    {u"Banner and Contents",
     3,
     {{{u"Banner", 20, kRow}, {u"Index", 30, kColumn}, {u"Content", -1, kColumn}, {}}}},
    {u"Contents", 2, {{{u"Index", 30, kColumn}, {u"Content", -1, kColumn}, {}, {}}}},
    {u"Footer", 2, {{{u"Content", -1, kRow}, {u"Footer", 20, kRow}, {}, {}}}},
    {u"Footnotes", 2, {{{u"Content", -1, kRow}, {u"Footnotes", 30, kRow}, {}, {}}}},
    {u"Header", 2, {{{u"Header", 20, kRow}, {u"Content", -1, kRow}, {}, {}}}},
    {u"Header, Footer and Contents",
     4,
     {{{u"Header", 20, kRow}, {u"Index", 30, kColumn}, {u"Content", -1, kColumn}, {u"Footer", 30, kRow}}}},
    {u"Horizontal Split", 2, {{{u"Header", 50, kRow}, {u"Content", 50, kRow}, {}, {}}}},
    {u"Nested Hierarchy", 3, {{{u"Index", 30, kColumn}, {u"Header", 20, kRow}, {u"Content", -1, kRow}, {}}}},
    {u"Top Down Hierarchy", 3, {{{u"Header", 20, kRow}, {u"Index", 30, kRow}, {u"Content", -1, kRow}, {}}}},
    {u"Vertical Split", 2, {{{u"Index", 50, kColumn}, {u"Content", 50, kColumn}, {}, {}}}},
}};

} // namespace

const QStringList& FrameStyleNames() {
    static const QStringList names = [] {
        QStringList list;
        for (const StyleEntry& style : kStyles)
            list.append(QString::fromUtf16(style.name));
        return list;
    }();
    return names;
}

QString FrameStyleName(int style) {
    return IsFrameStyle(style) ? FrameStyleNames().at(style - 1) : QString();
}

int GetStyleFromName(const QString& name) {
    const qsizetype at = FrameStyleNames().indexOf(name);
    return at < 0 ? 0 : int(at) + 1;
}

int FrameCount(int style) {
    return IsFrameStyle(style) ? kStyles[style - 1].frames : 0;
}

// Both indexes are checked by at(), which throws std::out_of_range for a style outside 1 to 10 or
// a frame outside 1 to 4. A frame beyond the style's count, such as frame 3 of style 2, gives a
// zeroed entry whose name is null.
DefaultFrame DefaultFrameOf(int style, int frame) {
    return kStyles.at(style - 1).defaults.at(frame - 1);
}

bool HasNestedFrameset(int style) {
    return style == 1 || style == 6 || style == 8;
}

} // namespace TamselFrames
