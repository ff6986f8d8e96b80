// Reading a frameset text back into the designer's records.
#include "frames/FrameStyles.h"
#include "frames/FramesetModel.h"

#include <gtest/gtest.h>

using TamselFrames::FrameRecord;
using TamselFrames::FramesetModel;

namespace {

// "25% b3 src=a.htm name=Index s0 m0,10": size and unit, border width, source, name,
// scrolling, " noresize" when not resizable, margin height and width.
QString Describe(const FrameRecord& r) {
    // Source and name go in through one two-text arg call, so a marker inside the source is not
    // filled with the name. The later calls fill the lowest marker left, so a case's source or
    // name must not hold a percent sign followed by a digit. A star in a size list is held as -1
    // with unit 0 and shows as -1px.
    return QStringLiteral("%1%2 b%3 src=%4 name=%5 s%6%7 m%8,%9")
        .arg(r.size)
        .arg(r.unit == 0 ? QStringLiteral("px") : QStringLiteral("%"))
        .arg(r.borderWidth)
        .arg(r.source, r.name)
        .arg(r.scrolling)
        .arg(r.resizable ? QString() : QStringLiteral(" noresize"))
        .arg(r.marginHeight)
        .arg(r.marginWidth);
}

// One text and what reading it must give. The table's rows fill the members by position, so their
// order here is fixed by the rows. Frames left off the end of a row are null.
struct ReadCase {
    const char* what;
    // fromUtf16 stops at the first NUL, so a text that holds NUL characters cannot be a row of
    // this table.
    const char16_t* text;
    // 1 to 10 for a known style name, 0 for a FRAMESET name that is no style, -1 when no FRAMESET
    // has a name.
    int style;
    const char16_t* frames[4]; // nullptr: not looked at
    const char16_t* problems;  // one per line
};

// What frames 1 and 2 hold when the text gives them nothing. The margin width shows it: 10 is the
// untouched default, while a FRAME tag without margin attributes reads as 0.
const char16_t* const kBanner = u"20% b3 src= name=Banner s0 m0,10";
const char16_t* const kIndex = u"30% b3 src= name=Index s0 m0,10";

// A missing list entry reads as 10%, and an empty one or a star after a blank as 0 pixels. So a
// Header style that looks for rows where the first FRAMESET has just cols gives 0px for frame 1
// and 10% for frame 2. Halves round to the even number: 33.5 is 34, 32.5 is 32, 7.5 is 8. Blanks
// inside a number drop out, so " 1 2" is 12. Framespacing becomes the border width when
// frameborder is yes, in capitals or not; with 1 the width is 0.
const ReadCase kReadCases[] = {
    {"a named frameset",
     u"<frameset name=\"Contents\" cols=\"25%,*\"><frame src=\"a.htm\"><frame src=\"b.htm\"></frameset>",
     2,
     {u"25% b0 src=a.htm name= s0 m0,0", u"-1px b0 src=b.htm name= s0 m0,0"},
     u""},
    {"a name in other capitals is no style",
     u"<frameset name=\"contents\" cols=\"25%,*\"><frame src=\"a.htm\"><frame src=\"b.htm\"></frameset>",
     0,
     {kBanner, kIndex},
     u"The FRAMESET name \"contents\" is not the name of a frame style."},
    {"no named frameset",
     u"<FRAMESET cols=\"30%,*\"><FRAME src=a></FRAMESET>",
     -1,
     {kBanner},
     u"No FRAMESET carries the name of a frame style."},
    {"changed: a FRAME without src has no source",
     u"<frameset name=\"Contents\" cols=\"30%,*\"><frame name=\"a\"><frame src=\"b.htm\" "
     u"name=\"b\"></frameset>",
     2,
     {u"30% b0 src= name=a s0 m0,0", u"-1px b0 src=b.htm name=b s0 m0,0"},
     u""},
    {"changed: blanks around the equals sign and single quotes",
     u"<frameset name=\"Contents\" cols=\"30%,*\"><frame SRC = x.htm name=x ><frame src='y.htm' "
     u"name='y'></frameset>",
     2,
     {u"30% b0 src=x.htm name=x s0 m0,0", u"-1px b0 src=y.htm name=y s0 m0,0"},
     u""},
    {"changed: src inside a name is part of the name",
     u"<frameset name=\"Contents\" cols=\"30%,*\"><frame name=\"src=z.htm\" src=\"a.htm\"><frame "
     u"src=\"b.htm\">"
     u"</frameset>",
     2,
     {u"30% b0 src=a.htm name=src=z.htm s0 m0,0", u"-1px b0 src=b.htm name= s0 m0,0"},
     u""},
    {"changed: the NOFRAMES body takes no frame's source",
     u"<frameset name=\"Contents\" cols=\"30%,*\"><frame src=\"a.htm\"><noframes><body><img src=\"i.gif\">"
     u"<frame src=\"no.htm\"></noframes><frame src=\"b.htm\"></frameset>",
     2,
     {u"30% b0 src=a.htm name= s0 m0,0", u"-1px b0 src=b.htm name= s0 m0,0"},
     u""},
    {"changed: a source is decoded like a name",
     u"<frameset name=\"Contents\" cols=\"30%,*\"><frame src=\"p.htm?a=1&amp;b=2\" name=\"A&amp;B\"><frame "
     u"src=b>"
     u"</frameset>",
     2,
     {u"30% b0 src=p.htm?a=1&b=2 name=A&B s0 m0,0"},
     u""},
    {"a missing entry is 10 percent",
     u"<frameset name=\"Header\" rows=\"20%\"><frame src=a><frame src=b></frameset>",
     5,
     {u"20% b0 src=a name= s0 m0,0", u"10% b0 src=b name= s0 m0,0"},
     u""},
    {"a blank before a star is no star",
     u"<frameset name=\"Contents\" cols=\" *,*\"><frame src=a><frame src=b></frameset>",
     2,
     {u"0px b0 src=a name= s0 m0,0"},
     u""},
    {"halves go to the even number and 2* is pixels",
     u"<frameset name=\"Top Down Hierarchy\" rows=\"33.5%,32.5%,2*\"><frame src=a><frame src=b><frame src=c>"
     u"</frameset>",
     9,
     {u"34% b0 src=a name= s0 m0,0", u"32% b0 src=b name= s0 m0,0", u"2px b0 src=c name= s0 m0,0"},
     u""},
    {"YES with a spacing, Auto, blanks inside a number, noresize",
     u"<frameset name=\"Vertical Split\" cols=\"50%,50%\" frameborder=\"YES\" framespacing=\"5\">"
     u"<frame src=a scrolling=\"Auto\" marginheight=\" 1 2\" marginwidth=\"7.5\">"
     u"<frame src=b scrolling=\"maybe\" NoResize></frameset>",
     10,
     {u"50% b5 src=a name= s2 m12,8", u"50% b5 src=b name= s0 noresize m0,0"},
     u""},
    {"frameborder 1 is no border",
     u"<frameset name=\"Vertical Split\" cols=\"50%,50%\" frameborder=\"1\" framespacing=\"4\"><frame src=a>"
     u"<frame src=b></frameset>",
     10,
     {u"50% b0 src=a name= s0 m0,0"},
     u""},
    {"a nested named frameset decides, read from the first frameset",
     u"<frameset name=\"Contents\" cols=\"40%,*\"><frame src=a name=a><frameset name=\"Header\" "
     u"rows=\"25%,*\">"
     u"<frame src=b name=b><frame src=c name=c></frameset></frameset>",
     5,
     {u"0px b0 src=a name=a s0 m0,0", u"10% b0 src=b name=b s0 m0,0"},
     u"1 FRAME beyond the style's frames is left out."},
    {"a nested name that is no style",
     u"<frameset name=\"Contents\" cols=\"40%,*\"><frame src=a name=a><frameset name=\"Bogus\" "
     u"rows=\"25%,*\">"
     u"<frame src=b name=b></frameset></frameset>",
     0,
     {u"40% b0 src=a name=a s0 m0,0", u"-1px b0 src=b name=b s0 m0,0"},
     u"The FRAMESET name \"Bogus\" is not the name of a frame style."},
    {"style 6 without its fourth FRAME",
     u"<frameset name=\"Header, Footer and Contents\" rows=\"10%,*,15%\" frameborder=\"yes\" "
     u"framespacing=\"2\">"
     u"<frame src=a name=h><frameset cols=\"30%,*\"><frame src=b name=i><frame src=c "
     u"name=c></frameset></frameset>",
     6,
     {u"10% b2 src=a name=h s0 m0,0", u"30% b0 src=b name=i s0 m0,0", u"-1px b0 src=c name=c s0 m0,0",
      u"15% b2 src= name= s0 m0,10"},
     u"The FRAME of frame 4 is missing."},
    {"a nested frameset missing",
     u"<frameset name=\"Banner and Contents\" rows=\"15%,*\"><frame src=a name=t><frame src=b></frameset>",
     1,
     {u"15% b0 src=a name=t s0 m0,0", kIndex},
     u"The nested FRAMESET after frame 1 is missing."},
    {"a style 2 name on rows",
     u"<frameset name=\"Contents\" rows=\"20%,*\"><frame src=a><frame src=b></frameset>",
     2,
     {u"0px b0 src=a name= s0 m0,0", u"10% b0 src=b name= s0 m0,0"},
     u""},
    {"FRAMEs beyond the style's",
     u"<frameset name=\"Contents\" cols=\"30%,*\"><frame src=a><frame src=b><frame src=c><frame "
     u"src=d></frameset>",
     2,
     {u"30% b0 src=a name= s0 m0,0", u"-1px b0 src=b name= s0 m0,0"},
     u"2 FRAMEs beyond the style's frames are left out."},
    {"numbers beyond 16 bits are clamped",
     u"<frameset name=\"Header\" rows=\"99999999999999999999%,*\"><frame src=a marginwidth=\"-70000\"><frame "
     u"src=b>"
     u"</frameset>",
     5,
     {u"32767% b0 src=a name= s0 m0,-32768"},
     u"The number \"99999999999999999999%\" lies beyond -32768 to 32767; 32767 is used.\n"
     u"The number \"-70000\" lies beyond -32768 to 32767; -32768 is used."},
};

class FramesetReaderTest : public testing::TestWithParam<ReadCase> {};

TEST_P(FramesetReaderTest, ReadsTheStyleTheFramesAndWhatItCouldNotRead) {
    const ReadCase& c = GetParam();
    FramesetModel model;
    // Moves off frame 1, so the check below shows that SetHTML moves back to it, also for texts
    // that give no style.
    model.setCurrentFrame(2);
    const QStringList problems = model.SetHTML(QString::fromUtf16(c.text));
    EXPECT_EQ(model.FrameStyle(), c.style);
    EXPECT_EQ(model.CurrentFrame(), 1);
    for (int frame = 1; frame <= 4; ++frame) {
        if (c.frames[frame - 1]) {
            EXPECT_EQ(Describe(model.Record(frame)), QString::fromUtf16(c.frames[frame - 1]))
                << "frame " << frame;
        }
    }
    // Joining makes the number and the order of the problems count. An empty list joins to a null
    // string, which QString compares as equal to the table's empty one.
    EXPECT_EQ(problems.join(u'\n'), QString::fromUtf16(c.problems));
}

INSTANTIATE_TEST_SUITE_P(Texts, FramesetReaderTest, testing::ValuesIn(kReadCases),
                         [](const testing::TestParamInfo<ReadCase>& info) {
                             // Test names may hold just letters, digits and underscores, so the
                             // row's description with its blanks cannot serve. The index counts
                             // from 0: "no named frameset", the third row, runs as case2, and a
                             // row put in before it changes that number.
                             return "case" + std::to_string(info.index);
                         });

// Record values a frame can hold; frame k of a style takes variant (k + shift) mod 3.
void SetVariant(FrameRecord& r, int variant) {
    // Together the variants cover the three scrolling values, both units, both resize states and
    // borders of 0, 1 and 5. With shift 0, frame 1 takes variant 1, frame 2 the default branch,
    // frame 3 variant 0 and frame 4 variant 1 again.
    switch (variant) {
    case 0:
        r.size = 120;
        r.unit = 0;
        r.borderWidth = 0;
        r.scrolling = 1;
        r.resizable = false;
        r.marginHeight = 5;
        r.marginWidth = 7;
        r.name = QStringLiteral("Left frame");
        r.source = QStringLiteral("pages/a b.htm");
        break;
    case 1:
        r.size = 25;
        r.unit = 1;
        r.borderWidth = 1;
        r.scrolling = 2;
        r.resizable = true;
        r.marginHeight = 0;
        r.marginWidth = 999;
        // A raw quote would end the attribute early, and --> is the text that closes an HTML
        // comment, so this name has to be escaped when written and decoded when read.
        r.name = QStringLiteral("say \"hi\" & <b> -->");
        r.source = QStringLiteral("x.htm?src=1&y=<2>");
        break;
    default:
        // A star held with the percent unit. It is written as a bare star and read back with unit
        // 0, so the unit changes on the way although the text stays the same.
        r.size = -1;
        r.unit = 1;
        r.borderWidth = 5;
        r.scrolling = 0;
        r.resizable = true;
        r.marginHeight = 12;
        r.marginWidth = 0;
        // An attribute's name used as a value. A plain search for src in the tag would find it
        // here, and again inside the source below.
        r.name = QStringLiteral("src");
        r.source = QStringLiteral("http://example.com/src = 'q'");
    }
}

TEST(FramesetRoundTrip, WritingReadingAndWritingAgainGivesTheSameText) {
    for (int style = 1; style <= 10; ++style) {
        // Three shifts take each frame through all three variants, which makes 30 round trips.
        for (int shift = 0; shift < 3; ++shift) {
            SCOPED_TRACE(testing::Message() << "style " << style << " shift " << shift);
            FramesetModel written;
            written.ApplyStyle(style);
            for (int frame = 1; frame <= 4; ++frame)
                SetVariant(written.Record(frame), (frame + shift) % 3);
            const QString block = written.GetHtml(style);
            FramesetModel read;
            EXPECT_EQ(read.SetHTML(block), QStringList());
            EXPECT_EQ(read.FrameStyle(), style);
            // Texts are compared rather than whole records, since a block cannot carry all of a
            // record: borders are written per FRAMESET, so in style 2 frame 2's border has no
            // place. Name and source have one for each of the style's frames and are also compared
            // directly.
            EXPECT_EQ(read.GetHtml(read.FrameStyle()), block);
            for (int frame = 1; frame <= TamselFrames::FrameCount(style); ++frame) {
                EXPECT_EQ(read.Record(frame).name, written.Record(frame).name);
                EXPECT_EQ(read.Record(frame).source, written.Record(frame).source);
            }
        }
    }
}

QString Repeated(const QString& part, int times) {
    QString text;
    // Reserves the full length once, so the appends need not reallocate: 100,000 copies of a
    // 22-character FRAME tag are 2.2 million characters.
    text.reserve(part.size() * times);
    for (int i = 0; i < times; ++i)
        text += part;
    return text;
}

// No time is measured: a reader that went back over the text for each tag or attribute would show
// as a run that drags on. What is checked is the style, the problems and, where given, frame 1.
TEST(FramesetHostileText, IsReadInOnePassWithoutFailing) {
    const QString head = QStringLiteral("<frameset name=\"Contents\" cols=\"30%,*\">");
    const QString twoFrames = QStringLiteral("<frame src=a name=one><frame src=b name=two>");
    const QString close = QStringLiteral("</frameset>");
    // The texts are QStrings, which keep their own length and so can hold NUL characters. An
    // unclosed quote or comment takes in the rest of the text, and just the first FRAME then
    // lacking is reported: with the quote open in frame 1's tag, frame 2 goes unmentioned. A NUL
    // ends a number but keeps its percent sign, so 3, NUL, 0% reads as 3%. The style uses 2 of the
    // 100,000 FRAMEs, which leaves 99,998 to report.
    const struct {
        const char* what;
        QString text;
        int style;
        QString frame1; // Describe of frame 1; empty: not looked at
        // Unlike frame1, an empty text is checked too: it means that no problem may be reported.
        QString problems;
    } cases[] = {
        {"an unclosed quote", head + u"<frame src=\"a.htm name=x><frame src=b>"_qs, 2, QString(),
         u"The FRAME of frame 1 is missing."_qs},
        {"an unclosed comment", head + u"<frame src=a name=one><!-- <frame src=b>"_qs, 2, QString(),
         u"The FRAME of frame 2 is missing."_qs},
        {"a frameset start at the end", head + twoFrames + u"<frameset"_qs, 2,
         u"30% b0 src=a name=one s0 m0,0"_qs, QString()},
        {"a 1 MB attribute",
         head + u"<frame src=a name=\""_qs + Repeated(u"x"_qs, 1 << 20) + u"\"><frame>"_qs + close, 2,
         QString(), QString()},
        {"100,000 FRAMEs", head + Repeated(u"<frame src=a name=one>"_qs, 100000) + close, 2,
         u"30% b0 src=a name=one s0 m0,0"_qs, u"99998 FRAMEs beyond the style's frames are left out."_qs},
        {"1,000 nested framesets",
         Repeated(u"<frameset name=\"Header\" rows=\"20%,*\">"_qs, 1000) + twoFrames + Repeated(close, 1000),
         5, u"20% b0 src=a name=one s0 m0,0"_qs, QString()},
        {"NUL characters",
         u"<frameset name=\"Contents\" cols=\"3"_qs + QChar(0) + u"0%,*\"><frame src=\"a"_qs + QChar(0) +
             u"b\" name=one><frame>"_qs + close,
         2, u"3% b0 src=a"_qs + QChar(0) + u"b name=one s0 m0,0"_qs, QString()},
        {"a huge number",
         u"<frameset name=\"Contents\" cols=\"99999999999999999999%,*\">"_qs + twoFrames + close, 2,
         u"32767% b0 src=a name=one s0 m0,0"_qs,
         u"The number \"99999999999999999999%\" lies beyond -32768 to 32767; 32767 is used."_qs},
        {"100,000 src",
         head + u"<frame src=a name=\""_qs + Repeated(u"src=x "_qs, 100000) + u"\">"_qs +
             u"<frame src=b name=two>"_qs + close,
         2, QString(), QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FramesetModel model;
        const QStringList problems = model.SetHTML(c.text);
        EXPECT_EQ(model.FrameStyle(), c.style);
        if (!c.frame1.isEmpty()) {
            EXPECT_EQ(Describe(model.Record(1)), c.frame1);
        }
        EXPECT_EQ(problems.join(u'\n'), c.problems);
    }
}

} // namespace
