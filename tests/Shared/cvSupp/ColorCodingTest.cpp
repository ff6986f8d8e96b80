// The source view's colouring as the page editor runs it: the rich text box's RTF is uncoloured,
// put back, coloured and put back again.
#include "Platform/AnsiCodec.h"
#include "Platform/Html/RichTextBox.h"
#include "cvSupp/ColorHTML.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

using cvSupp::ColorHTML;
using Platform::Html::RichTextBox;

namespace {

constexpr qint32 valueColour = 0xFF0000;    // blue, red in the lowest byte
constexpr qint32 propertyColour = 0x008000; // green
constexpr qint32 tagColour = 0x0000FF;      // red

void colourCode(RichTextBox& box) {
    const ColorHTML colouring;
    box.setTextRTF(Platform::AnsiCodec::encode(colouring.DeColorize(box.TextRTF())));
    box.setTextRTF(Platform::AnsiCodec::encode(
        colouring.Colorize(box.TextRTF(), valueColour, propertyColour, tagColour, 0)));
}

// The colour of the character at a position of the box's text.
QColor colourAt(RichTextBox& box, int position) {
    QTextCursor cursor(box.document());
    cursor.setPosition(position + 1);
    return cursor.charFormat().foreground().color();
}

TEST(ColorCodingTest, TheSourceViewShowsTagsPropertiesAndValuesInTheirColours) {
    const QString html = QStringLiteral(
        "<a href=\"page.htm\" title=\"caf\u00e9 \u2192\">link</a>\n<p class=big>\\cf1 {x}</p>");
    RichTextBox box;
    box.setText(html);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        colourCode(box);
        EXPECT_EQ(box.Text(), html);
        struct Check {
            const char* what;
            int position;
            QColor colour;
        };
        const Check checks[] = {
            {"<", 0, Qt::black},
            {"tag name", 1, QColor(255, 0, 0)},
            {"attribute name", 3, QColor(0, 128, 0)},
            {"quoted value", 8, QColor(0, 0, 255)},
            {"blank inside the quoted value", static_cast<int>(html.indexOf(QStringLiteral(" \u2192"))),
             QColor(0, 0, 255)},
            {">", static_cast<int>(html.indexOf(QLatin1Char('>'))), Qt::black},
            {"link text", static_cast<int>(html.indexOf(QStringLiteral("link"))), Qt::black},
            {"text that looks like a switch", static_cast<int>(html.indexOf(QStringLiteral("\\cf1"))),
             Qt::black},
        };
        for (const Check& c : checks) {
            SCOPED_TRACE(c.what);
            EXPECT_EQ(colourAt(box, c.position), c.colour);
        }
    }
}

} // namespace
