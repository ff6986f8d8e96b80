// The source view's rich text box and its RTF subset: what the HTML colouring reads and writes.
#include "Platform/Html/RichTextBox.h"
#include "Platform/AnsiCodec.h"
#include "Platform/Html/RtfText.h"
#include "support/HtmlTestSupport.h"
#include "support/WaitUntil.h"

#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>

using namespace Platform::Html;

namespace {

TEST(RtfTextTest, ReadsTheSubset) {
    struct Case {
        const char* name;
        QByteArray rtf;
        QList<RtfText::Run> runs;
    };
    const Case cases[] = {
        {"colours by table entry, paragraphs, escapes",
         "{\\rtf1\\ansi{\\fonttbl{\\f0 "
         "Courier;}}{\\colortbl\\red0\\green0\\blue0;\\red255\\green0\\blue0;}\r\n"
         "\\pard <\\cf1 p\\cf0 >caf\\'e9 \\{x\\}\\\\\\par\r\nnext\\tab end\\par\r\n}",
         {{QStringLiteral("<"), 0x000000},
          {QStringLiteral("p"), 0xFF0000},
          {QStringLiteral(">caf\u00e9 {x}\\\nnext\tend"), 0x000000}}},
        {"an empty first entry is the default colour",
         "{\\rtf1{\\colortbl;\\red0\\green0\\blue255;}a\\cf1 b\\cf0 c}",
         {{QStringLiteral("a"), RtfText::Auto},
          {QStringLiteral("b"), 0x0000FF},
          {QStringLiteral("c"), RtfText::Auto}}},
        {"unicode, skipped groups and unknown words",
         "{\\rtf1{\\*\\generator x;}{\\info{\\title t}}\\uc1\\u8594?\\b x\\b0 \\u-4064?}",
         {{QStringLiteral("\u2192x\uf020"), RtfText::Auto}}},
        {"a colour number beyond the table",
         "{\\rtf1{\\colortbl\\red1\\green2\\blue3;}\\cf9 x}",
         {{QStringLiteral("x"), RtfText::Auto}}},
        {"a missing closing brace",
         "{\\rtf1{\\colortbl\\red1\\green2\\blue3;}\\cf0 x",
         {{QStringLiteral("x"), 0x010203}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RtfText::read(c.rtf), c.runs);
    }
}

TEST(RtfTextTest, WritesWhatItReadsBack) {
    const QList<RtfText::Run> runs{{QStringLiteral("<a href=\"x\">"), 0x112233},
                                   {QStringLiteral("caf\u00e9 \u2192 {\\}\n\tline two"), RtfText::Auto},
                                   {QStringLiteral("blue"), 0x0000FF}};
    const QByteArray rtf = RtfText::write(runs);
    EXPECT_TRUE(
        rtf.contains("{\\colortbl\\red0\\green0\\blue0;\\red17\\green34\\blue51;\\red0\\green0\\blue255;}"));
    EXPECT_TRUE(rtf.contains(
        "\\cf1 <a href=\"x\">\\cf0 caf\\'e9 \\u8594? \\{\\\\\\}\\par\r\n\\tab line two\\cf2 blue"));
    QList<RtfText::Run> expected = runs;
    expected[1].colour = 0x000000;
    EXPECT_EQ(RtfText::read(rtf), expected);
}

TEST(RichTextBoxTest, TextAndRtfOfTheBox) {
    RichTextBox box;
    QSignalSpy changed(&box, &RichTextBox::Change);
    box.setText(QStringLiteral("<p>\r\nsecond line</p>"));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(box.Text(), QStringLiteral("<p>\nsecond line</p>"));
    const QByteArray rtf = box.TextRTF();
    EXPECT_TRUE(rtf.contains("{\\colortbl\\red0\\green0\\blue0;}"));
    EXPECT_TRUE(rtf.contains("<p>\\par\r\nsecond line</p>"));

    // Coloured RTF shows in colour, and comes back out with the same colours.
    box.setTextRTF(
        "{\\rtf1{\\colortbl\\red0\\green0\\blue0;\\red0\\green0\\blue255;}<\\cf1 b\\cf0 >bold\\par\r\nend}");
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(box.Text(), QStringLiteral("<b>bold\nend"));
    const QList<RtfText::Run> runs = RtfText::read(box.TextRTF());
    ASSERT_EQ(runs.size(), 3);
    EXPECT_EQ(runs.at(1), (RtfText::Run{QStringLiteral("b"), 0x0000FF}));

    box.setBackColor(QColor(0xFF, 0xFF, 0xE0));
    EXPECT_EQ(box.BackColor(), QColor(0xFF, 0xFF, 0xE0));

    // A no-break space in the source stays one (a plain-text copy of the box makes it a space).
    box.setText(QStringLiteral("<p>a\u00a0b</p>\nc"));
    EXPECT_EQ(box.Text(), QStringLiteral("<p>a\u00a0b</p>\nc"));
}

TEST(RichTextBoxTest, SelectionAndTyping) {
    RichTextBox box;
    box.setText(QStringLiteral("one two\nthree"));
    box.setSelStart(4);
    box.setSelLength(3);
    EXPECT_EQ(box.SelText(), QStringLiteral("two"));
    box.setSelText(QStringLiteral("2"));
    EXPECT_EQ(box.Text(), QStringLiteral("one 2\nthree"));
    box.setSelStart(0);
    box.setSelLength(100);
    EXPECT_EQ(box.SelLength(), 11);
    EXPECT_EQ(box.SelText(), QStringLiteral("one 2\nthree"));

    box.show();
    QSignalSpy changed(&box, &RichTextBox::Change);
    QSignalSpy mouseUp(&box, &RichTextBox::MouseUp);
    box.setSelStart(0);
    QTest::keyClicks(box.viewport(), QStringLiteral("x"));
    EXPECT_EQ(changed.count(), 1);
    QTest::mouseClick(box.viewport(), Qt::LeftButton, Qt::ShiftModifier, QPoint(5, 5));
    ASSERT_EQ(mouseUp.count(), 1);
    EXPECT_EQ(mouseUp.first().at(0).toInt(), 1);
    EXPECT_EQ(mouseUp.first().at(1).toInt(), 1);
}

// A long source is coloured where the user looks: what is in view, and after a scroll to the end
// the end; the colours stay few, however long the lines or the source.
TEST(RichTextBoxTest, ColoursWhatIsInViewOfALongSource) {
    struct Case {
        const char* name;
        QString separator;
    };
    const Case cases[] = {{"many lines", QStringLiteral("\n")}, {"one long line", QString()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString source;
        for (int row = 0; row < 5000; ++row)
            source += QStringLiteral("<td class=\"c%1\">row %1</td>").arg(row) + c.separator;
        source += QStringLiteral("<p id=\"last\">end</p>");
        RichTextBox box;
        box.resize(400, 300);
        box.setText(source);
        box.setSourceColouring({0xFF0000, 0x00FF00, 0x0000FF});
        box.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&box, TamselTest::PatienceMs));

        // Whether the tag colour is on the character at the position, and the colours are few.
        const auto tagColourAt = [&box](qsizetype position) {
            const QList<QTextEdit::ExtraSelection> selections = box.extraSelections();
            if (selections.size() > 1000)
                return false;
            return std::any_of(selections.begin(), selections.end(), [&](const auto& selection) {
                return selection.cursor.selectionStart() <= position &&
                       position < selection.cursor.selectionEnd() &&
                       selection.format.foreground().color() == QColor(0xFF, 0, 0);
            });
        };
        EXPECT_TRUE(HtmlTest::waitUntil([&] { return tagColourAt(1); }));

        box.verticalScrollBar()->setValue(box.verticalScrollBar()->maximum());
        box.horizontalScrollBar()->setValue(box.horizontalScrollBar()->maximum());
        const qsizetype lastTag = source.lastIndexOf(QStringLiteral("<p")) + 1;
        EXPECT_TRUE(HtmlTest::waitUntil([&] { return tagColourAt(lastTag); }));
        EXPECT_FALSE(tagColourAt(1));
        const QByteArray rtf = box.TextRTF();
        EXPECT_TRUE(rtf.contains("\\cf1 p \\cf2 id=\\cf3 \"last\"")) << rtf.right(200).toStdString();
    }
}

// Whether a pixel of the colour is painted over the characters from first to last.
bool paintedIn(RichTextBox& box, const QImage& image, int first, int last, QColor colour) {
    QTextCursor from(box.document());
    from.setPosition(first);
    QTextCursor to(box.document());
    to.setPosition(last);
    const QRect area = box.cursorRect(from).united(box.cursorRect(to));
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (std::abs(pixel.red() - colour.red()) < 60 && std::abs(pixel.green() - colour.green()) < 60 &&
                std::abs(pixel.blue() - colour.blue()) < 60)
                return true;
        }
    return false;
}

} // namespace

// What the user sees: each tag's name is painted in the tag colour, also the first tags of a line
// and those that close at once.
TEST(RichTextBoxTest, PaintsEveryTagNameInTheTagColour) {
    const QString source = QStringLiteral("<html><head><TITLE>Colour test</TITLE></head>\n"
                                          "<body><h1 align=\"center\">Heading</h1>\n"
                                          "<p class=\"x\">Some text <b>bold</b></p>\n</body></html>\n");
    RichTextBox box;
    box.resize(600, 200);
    box.setText(source);
    box.setSourceColouring({0xFF0000, 0x00FF00, 0x0000FF});
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box, TamselTest::PatienceMs));
    ASSERT_TRUE(HtmlTest::waitUntil([&] { return !box.extraSelections().isEmpty(); }));
    const QImage image = box.viewport()->grab().toImage();
    for (const QString& tag : {QStringLiteral("html"), QStringLiteral("TITLE"), QStringLiteral("body"),
                               QStringLiteral("/h1"), QStringLiteral("b>"), QStringLiteral("/p")}) {
        const int at = static_cast<int>(source.indexOf(QLatin1Char('<') + tag)) + 1;
        EXPECT_TRUE(paintedIn(box, image, at, at + 1, QColor(0xFF, 0, 0))) << tag.toStdString();
    }
}
