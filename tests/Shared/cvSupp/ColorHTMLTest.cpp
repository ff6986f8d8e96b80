// Colouring and uncolouring of HTML source held as RTF.
#include "cvSupp/ColorHTML.h"
#include "Platform/ComError.h"
#include "Platform/ErrorNumbers.h"
#include "support/TextPrinting.h"

#include <gtest/gtest.h>
#include <ostream>

using cvSupp::ColorHTML;

namespace {

// Red is the lowest byte: 0x0000FF is red 255 and 0xFF0000 is blue 255.
constexpr qint32 tagColour = 0x0000FF;      // red
constexpr qint32 propertyColour = 0x008000; // green
constexpr qint32 valueColour = 0xFF0000;    // blue
// The place in the table is the number of the switch: \cf0 is black for plain text, \cf1 the tag,
// \cf2 the property and \cf3 the value colour.
const QString table =
    QStringLiteral("{\\colortbl\\red0\\green0\\blue0;\\red255\\green0\\blue0;\\red0\\green128\\blue0;"
                   "\\red0\\green0\\blue255;}\r\n");

// The arguments run value, property, tag, text, the reverse of the order in the table. The last
// one, 0, is the black of entry 0.
QString colorize(const QByteArray& rtf) {
    return ColorHTML().Colorize(rtf, valueColour, propertyColour, tagColour, 0);
}

// The document brings a colour table of its own, with one entry that colouring has to replace.
QByteArray rtfOf(const QByteArray& body) {
    return "{\\rtf1\\ansi{\\fonttbl{\\f0 Courier;}}{\\colortbl ;\\red10\\green20\\blue30;}\r\n\\pard " +
           body + "}";
}

// The new table ends in a line break and the input's own break after its table stays, so two stand
// before \pard.
QString expected(const QString& body) {
    return QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Courier;}}") + table + QStringLiteral("\r\n\\pard ") +
           body + QStringLiteral("}");
}

TEST(ColorHTMLTest, ColouringMarksTagsPropertiesAndValues) {
    struct Case {
        const char* name;
        QByteArray body;
        QString coloured;
    };
    // The blank after a switch belongs to the switch, so "\cf1 a " adds no space to the text. An
    // equals sign starts the value colour even inside quotes, hence the second \cf3 in "a=b".
    // While a quote opened in the text is still open, the x of <b x> gets no property colour; once
    // it is closed, the y of <i y> does.
    const Case cases[] = {
        {"an anchor with one quoted attribute", "<a href=\"page.htm\">link</a>",
         QStringLiteral("<\\cf1 a \\cf2 href=\\cf3 \"page.htm\"\\cf0 >link<\\cf1 /a\\cf0 >")},
        {"a blank inside a quoted value", "<font face=\"Times New\">",
         QStringLiteral("<\\cf1 font \\cf2 face=\\cf3 \"Times New\"\\cf0 >")},
        {"an equals sign inside a quoted value", "<a title=\"a=b\">",
         QStringLiteral("<\\cf1 a \\cf2 title=\\cf3 \"a=\\cf3 b\"\\cf0 >")},
        {"a quote in the text flips until the next quote", "say \"hi <b x> \" <i y>",
         QStringLiteral("say \"hi <\\cf1 b x\\cf0 > \" <\\cf1 i \\cf2 y\\cf0 >")},
        {"text outside tags stays as it is", "a = b and c", QStringLiteral("a = b and c")},
        {"control words and escapes pass through", "<p>caf\\'e9\\par\r\n<br>",
         QStringLiteral("<\\cf1 p\\cf0 >caf\\'e9\\par\r\n<\\cf1 br\\cf0 >")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(colorize(rtfOf(c.body)), expected(c.coloured));
    }
}

// The way back does not restore every byte: the input's own colour entry is lost and a plain black
// table takes its place.
TEST(ColorHTMLTest, UncolouringGivesBackTheInputWithAPlainTable) {
    const QByteArray body = "<a href=\"page.htm\" title=\"x y=z\">link</a>\\par\r\n<p class=big>text</p>";
    const QByteArray input = rtfOf(body);
    const QString coloured = colorize(input);
    const QString plain = ColorHTML().DeColorize(coloured.toLatin1());
    // The plain table and its line break, one \cf0, the line break colouring put behind its
    // table, and then the input's own text after its table.
    EXPECT_EQ(plain,
              QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Courier;}}{\\colortbl\\red0\\green0\\blue0;}\r\n"
                             "\\cf0 \r\n\r\n\\pard ") +
                  QString::fromLatin1(body) + QStringLiteral("}"));
}

TEST(ColorHTMLTest, UncolouringRemovesOnlyColourSwitches) {
    struct Case {
        const char* name;
        QByteArray body;
        QString plain;
    };
    // A switch takes one following blank with it, but leaves a control word such as \b alone.
    // Backslashes count in pairs: in "\\cf2" the pair is a backslash of the text and cf2 is text,
    // while in "\\\cf2 " the third one starts a real switch. A switch without digits goes too.
    const Case cases[] = {
        {"a switch followed by a blank", "<\\cf1 a\\cf0 >", QStringLiteral("<a>")},
        {"a switch directly followed by another control word", "\\cf1\\b bold", QStringLiteral("\\b bold")},
        {"a backslash of the text before cf", "C:\\\\cfiles\\\\cf2 x",
         QStringLiteral("C:\\\\cfiles\\\\cf2 x")},
        {"an escaped backslash before a real switch", "a\\\\\\cf2 b", QStringLiteral("a\\\\b")},
        {"a switch at the very end", "x\\cf", QStringLiteral("x")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The input is no more than a table and the body, so all that comes before the plain text
        // is what uncolouring puts there itself.
        EXPECT_EQ(ColorHTML().DeColorize("{\\colortbl;}" + c.body),
                  QStringLiteral("{\\colortbl\\red0\\green0\\blue0;}\r\n\\cf0 ") + c.plain);
    }
}

TEST(ColorHTMLTest, TextWithoutAColourTableComesBackUnchanged) {
    // The \cf1 stays as well: without a table, switches are neither added nor removed.
    const QByteArray rtf = "{\\rtf1 <a href=\"x\">\\cf1 y</a>\\'e9}";
    EXPECT_EQ(colorize(rtf), QString::fromLatin1(rtf));
    EXPECT_EQ(ColorHTML().DeColorize(rtf), QString::fromLatin1(rtf));
    // The text ends at its first zero byte.
    EXPECT_EQ(ColorHTML().DeColorize(QByteArray("ab\0cd", 5)), QStringLiteral("ab"));
}

TEST(ColorHTMLTest, EmptyTextIsRefused) {
    struct Case {
        const char* member;
        std::function<void()> call;
    };
    // Text that begins with a zero byte counts as empty, since it ends there, whatever follows.
    const Case cases[] = {
        {"CColorHTML.Colorize", [] { colorize(QByteArray()); }},
        {"CColorHTML.Colorize", [] { colorize(QByteArray("\0x", 2)); }},
        {"CColorHTML.DeColorize", [] { ColorHTML().DeColorize(QByteArray()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.member);
        try {
            c.call();
            FAIL() << "no error";
        } catch (const Platform::ComError& e) {
            // The error's description holds the name of the refused member, so the two calls can
            // be told apart by it.
            EXPECT_EQ(e.number(), Platform::ErrorNumbers::E_INVALIDARG);
            EXPECT_EQ(e.description(), QString::fromLatin1(c.member));
        }
    }
}

} // namespace
