// The frame block written for a style and its records.
#include "frames/FramesetModel.h"

#include <gtest/gtest.h>

using TamselFrames::FramesetModel;

namespace {

// The tests compare both markers letter for letter. The two literals join into one, so the marker
// is a single line.
const QString kStart =
    QStringLiteral("<!-- Modifying the HTML contained within this block may cause the Frame "
                   "Properties Dialog to misinterpret the current settings -->");
const QString kEnd = QStringLiteral("<!-- End of Frame block -->");

QString Lines(const QStringList& lines) {
    // join puts a line end between the lines, and the one added here closes the last, as GetHtml
    // does after its end marker.
    return lines.join(u"\r\n"_qs) + u"\r\n"_qs;
}

// The body lines of a block, between its markers.
QStringList BodyLines(const QString& block) {
    // The block's final line end leaves an empty piece after the end marker, so a block of three
    // lines splits into four pieces.
    QStringList lines = block.split(u"\r\n"_qs);
    // EXPECT is used because ASSERT cannot stand in a function that returns a value. The empty
    // piece has to be taken off before the end marker. The block must hold at least its two marker
    // lines, since takeLast needs a list with something in it.
    EXPECT_EQ(lines.first(), kStart);
    EXPECT_EQ(lines.takeLast(), QString());
    EXPECT_EQ(lines.takeLast(), kEnd);
    lines.removeFirst();
    return lines;
}

// No style is applied here: a new model's records already fit style 1, with 20% for frame 1, 30%
// for frame 2 and borders of 3. The whole text is compared, so the attribute order, the two blanks
// in the nested FRAMESET and the blank before a FRAME's closing bracket all count.
TEST(FramesetWriter, WritesTheBannerStyleWithItsDefaults) {
    FramesetModel model;
    model.Record(1).source = QStringLiteral("a.htm");
    model.Record(2).source = QStringLiteral("b.htm");
    model.Record(3).source = QStringLiteral("c.htm");
    EXPECT_EQ(
        model.GetHtml(1),
        Lines(
            {kStart,
             u"<frameset name=\"Banner and Contents\" borders=\"3\" frameborder=\"yes\" framespacing=\"3\" "
             u"rows=\"20%,*\">"_qs,
             u"<frame src=\"a.htm\" name=\"Banner\" scrolling=\"yes\" marginheight=\"0\" marginwidth=\"10\" >"_qs,
             u"<frameset  borders=\"3\" frameborder=\"yes\" framespacing=\"3\" cols=\"30%,*\">"_qs,
             u"<frame src=\"b.htm\" name=\"Index\" scrolling=\"yes\" marginheight=\"0\" marginwidth=\"10\" >"_qs,
             u"<frame src=\"c.htm\" name=\"Content\" scrolling=\"yes\" marginheight=\"0\" marginwidth=\"10\" >"_qs,
             u"</frameset>"_qs, u"</frameset>"_qs, kEnd}));
}

TEST(FramesetWriter, WritesTheFooterStyleWithoutBordersOrResizing) {
    FramesetModel model;
    // Comes before the edits, so that what the style sets in the records cannot replace them.
    model.ApplyStyle(3);
    // Frame 1's width stands for the outer FRAMESET: 0 gives frameborder "no" and leaves
    // framespacing out.
    model.Record(1).borderWidth = 0;
    model.Record(1).source = QStringLiteral("a.htm");
    model.Record(2).source = QStringLiteral("b.htm");
    model.Record(2).size = 60;
    // Unit 0 is pixels, written as the bare number, so the list ends in 60 with no sign.
    model.Record(2).unit = 0;
    model.Record(2).resizable = false;
    // Scrolling is 0 for yes, 1 for no and 2 for auto.
    model.Record(2).scrolling = 1;
    EXPECT_EQ(
        BodyLines(model.GetHtml(3)),
        QStringList({u"<frameset name=\"Footer\" borders=\"0\" frameborder=\"no\" rows=\"*,60\">"_qs,
                     u"<frame src=\"a.htm\" name=\"Content\" scrolling=\"yes\" marginheight=\"0\" "
                     u"marginwidth=\"10\" >"_qs,
                     u"<frame src=\"b.htm\" name=\"Footer\" scrolling=\"no\" NORESIZE marginheight=\"0\" "
                     u"marginwidth=\"10\" >"_qs,
                     u"</frameset>"_qs}));
}

TEST(FramesetWriter, WritesBordersSizesAndStarsAsTheRecordsHoldThem) {
    const struct {
        const char* what;
        int style;
        // A plain function pointer, to which a lambda converts as long as it captures nothing.
        void (*edit)(FramesetModel&);
        int line;
        const char16_t* expected;
    } cases[] = {
        {"border 1", 2, [](FramesetModel& m) { m.Record(1).borderWidth = 1; }, 0,
         u"<frameset name=\"Contents\" borders=\"1\" frameborder=\"yes\" framespacing=\"1\" cols=\"30%,*\">"},
        {"border 0", 2, [](FramesetModel& m) { m.Record(1).borderWidth = 0; }, 0,
         u"<frameset name=\"Contents\" borders=\"0\" frameborder=\"no\" cols=\"30%,*\">"},
        {"border -3", 2, [](FramesetModel& m) { m.Record(1).borderWidth = -3; }, 0,
         u"<frameset name=\"Contents\" borders=\"-3\" frameborder=\"no\" cols=\"30%,*\">"},
        {"120 pixels", 2,
         [](FramesetModel& m) {
             m.Record(1).size = 120;
             m.Record(1).unit = 0;
         },
         0,
         u"<frameset name=\"Contents\" borders=\"3\" frameborder=\"yes\" framespacing=\"3\" cols=\"120,*\">"},
        {"a star in percent stays a star", 7, [](FramesetModel& m) { m.Record(2).size = -1; }, 0,
         u"<frameset name=\"Horizontal Split\" borders=\"3\" frameborder=\"yes\" framespacing=\"3\" "
         u"rows=\"50%,*\">"},
        {"the nested frameset's border is frame 2's", 8,
         [](FramesetModel& m) { m.Record(2).borderWidth = 5; }, 2,
         u"<frameset  borders=\"5\" frameborder=\"yes\" framespacing=\"5\" rows=\"20%,*\">"},
        {"style 6 has two blanks before its nested list", 6, [](FramesetModel&) {}, 2,
         u"<frameset  borders=\"3\" frameborder=\"yes\" framespacing=\"3\"  cols=\"30%,*\">"},
        {"style 6's fourth frame follows the nested frameset", 6,
         [](FramesetModel& m) { m.Record(4).source = u"f.htm"_qs; }, 6,
         u"<frame src=\"f.htm\" name=\"Footer\" scrolling=\"yes\" marginheight=\"0\" marginwidth=\"10\" >"},
        {"names and sources are escaped", 10,
         [](FramesetModel& m) {
             m.Record(1).name = u"a\"b & <c> -->"_qs;
             m.Record(1).source = u"x.htm?a=1&b=\"2\""_qs;
             m.Record(1).scrolling = 2;
         },
         1,
         u"<frame src=\"x.htm?a=1&amp;b=&quot;2&quot;\" name=\"a&quot;b &amp; &lt;c&gt; --&gt;\" "
         u"scrolling=\"auto\" "
         u"marginheight=\"0\" marginwidth=\"10\" >"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FramesetModel model;
        model.ApplyStyle(c.style);
        c.edit(model);
        const QStringList lines = BodyLines(model.GetHtml(c.style));
        // Guards the at call below, which needs an index inside the list. A failure ends the whole
        // test, later cases included.
        ASSERT_GT(lines.size(), c.line);
        EXPECT_EQ(lines.at(c.line), QString::fromUtf16(c.expected));
    }
}

TEST(FramesetWriter, WritesOnlyTheStylesFramesInTheirOrder) {
    const struct {
        int style;
        const char16_t* shape; // each line's first word and its list or name
    } cases[] = {
        {1, u"outer rows=20%,* | Banner | nested cols=30%,* | Index | Content | close | close"},
        {2, u"outer cols=30%,* | Index | Content | close"},
        {3, u"outer rows=*,20% | Content | Footer | close"},
        {4, u"outer rows=*,30% | Content | Footnotes | close"},
        {5, u"outer rows=20%,* | Header | Content | close"},
        {6, u"outer rows=20%,*,30% | Header | nested cols=30%,* | Index | Content | close | Footer | close"},
        {7, u"outer rows=50%,50% | Header | Content | close"},
        {8, u"outer cols=30%,* | Index | nested rows=20%,* | Header | Content | close | close"},
        {9, u"outer rows=20%,30%,* | Header | Index | Content | close"},
        {10, u"outer cols=50%,50% | Index | Content | close"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        FramesetModel model;
        model.ApplyStyle(c.style);
        QStringList shape;
        for (const QString& line : BodyLines(model.GetHtml(c.style))) {
            // Cut at the quotes, a FRAMESET line ends with its list and then the closing bracket,
            // so the last piece but one of rows="20%,*"> is 20%,*.
            const QString list = line.section(u'"', -2, -2);
            // This test has to come before the next, whose prefix an outer FRAMESET matches as
            // well. The last word of the line, cut at its equals sign, gives rows or cols, which
            // works because the lists hold no blanks. In a FRAME line the quoted piece 3 is the
            // name, even when the source is empty.
            if (line.startsWith(u"<frameset name"))
                shape.append(u"outer "_qs + line.section(u' ', -1).section(u'=', 0, 0) + u'=' + list);
            else if (line.startsWith(u"<frameset "))
                shape.append(u"nested "_qs + line.section(u' ', -1).section(u'=', 0, 0) + u'=' + list);
            else if (line.startsWith(u"<frame "))
                shape.append(line.section(u'"', 3, 3));
            else
                shape.append(line == u"</frameset>" ? u"close"_qs : line);
        }
        EXPECT_EQ(shape.join(u" | "_qs), QString::fromUtf16(c.shape));
    }
}

TEST(FramesetWriter, WritesTheMarkersAloneForNoStyle) {
    FramesetModel model;
    // Values on both sides of the range 1 to 10. 0 and -1 are also what FrameStyle gives after a
    // text without a known style name was read.
    for (int style : {0, -1, 11})
        EXPECT_EQ(model.GetHtml(style), kStart + u"\r\n"_qs + kEnd + u"\r\n"_qs) << style;
}

} // namespace
