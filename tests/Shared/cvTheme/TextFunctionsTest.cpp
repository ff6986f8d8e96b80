// The four text functions the style sheet parsers share.
#include "ThemeTestSupport.h"

#include "cvTheme/ThemeSupportFunctions.h"
#include "support/ErrorOf.h"

#include <gtest/gtest.h>

using TamselTest::errorOf;

namespace {

// GetNextLine takes its argument by reference: it returns the text before the first CR LF and
// leaves in the argument what follows that pair. Without a pair the whole text is the line and
// nothing is left.
TEST(TextFunctionsTest, GetNextLineCutsAtCrLfOnlyAndDropsLeadingTabs) {
    struct Row {
        QString text;
        QString line;
        QString rest;
    };
    // A lone LF or CR stays inside the line, and an empty line still uses up its pair, so "\r\nb"
    // gives an empty line and leaves "b". Tabs go only from the front; a space or an inner tab
    // stays.
    const Row rows[] = {
        {QStringLiteral("no pair"), QStringLiteral("no pair"), QString()},
        {QStringLiteral("lone\nfeed"), QStringLiteral("lone\nfeed"), QString()},
        {QStringLiteral("last\r\n"), QStringLiteral("last"), QString()},
        {QStringLiteral("a\r\n\r\nb"), QStringLiteral("a"), QStringLiteral("\r\nb")},
        {QStringLiteral("\r\nb"), QString(), QStringLiteral("b")},
        {QStringLiteral("\t\t x\r\ny"), QStringLiteral(" x"), QStringLiteral("y")},
        {QStringLiteral("\tx\ty"), QStringLiteral("x\ty"), QString()},
        {QStringLiteral("a\r\rb\r\nc"), QStringLiteral("a\r\rb"), QStringLiteral("c")},
    };
    for (const Row& row : rows) {
        // The call changes its argument, so each row works on a copy and the original is still
        // there for the message.
        QString text = row.text;
        EXPECT_EQ(cvTheme::GetNextLine(text), row.line) << row.text.toStdString();
        EXPECT_EQ(text, row.rest) << row.text.toStdString();
    }
}

// A line without an rgb form gives an empty string, while a form that cannot be read as three
// numbers gives black, so callers can tell the two apart.
TEST(TextFunctionsTest, ParseRGBColorReadsTheThreeNumbersLikeVal) {
    struct Row {
        QString line;
        QString color;
    };
    // Values keep their low byte: 300 is 256 + 44 and gives 2C, -1 gives FF. Halves round to the
    // even neighbour, so 2.5 becomes 2 and 3.5 becomes 4. Hex (&H), octal (&o) and exponent forms
    // count, spaces inside a number are skipped, and a number too large for the conversion turns
    // the whole colour black.
    const Row rows[] = {
        {QStringLiteral("color: rgb(255, 102, 0);"), QStringLiteral("#FF6600")},
        {QStringLiteral("COLOR: RGB(0,0,128)"), QStringLiteral("#000080")},
        {QStringLiteral("color: #FF0000;"), QString()},
        {QStringLiteral("color: red;"), QString()},
        {QStringLiteral("color: rgb(1, 2)"), QStringLiteral("#000000")},
        {QStringLiteral("color: rgb(1, 2, 3"), QStringLiteral("#000000")},
        {QStringLiteral("color: rgb(1 2 3)"), QStringLiteral("#000000")},
        {QStringLiteral("color: rgb(300, -1, 15.5)"), QStringLiteral("#2CFF10")},
        {QStringLiteral("color: rgba(1, 2, 3, 0.5)"), QStringLiteral("#010203")},
        {QStringLiteral("color: rgb(2.5, 3.5, 0.5)"), QStringLiteral("#020400")},
        {QStringLiteral("color: rgb(&HFF, &o17, 1 6)"), QStringLiteral("#FF0F10")},
        {QStringLiteral("color: rgb(\t1,\n2, 3e1)"), QStringLiteral("#01021E")},
        {QStringLiteral("color: rgb(x, , 7y)"), QStringLiteral("#000007")},
        {QStringLiteral("color: rgb(1e10, 0, 0)"), QStringLiteral("#000000")},
        {QStringLiteral("color: rgb(&H123456789, 0, 0)"), QStringLiteral("#000000")},
        {QStringLiteral("color: rgb(") + QString(32766, QLatin1Char(' ')) + QStringLiteral("1,2,3)"),
         QStringLiteral("#000000")},
        {QStringLiteral("rgb(") + QString(32760, QLatin1Char(' ')) + QStringLiteral("1,2,3)"),
         QStringLiteral("#010203")},
    };
    for (const Row& row : rows)
        EXPECT_EQ(cvTheme::ParseRGBColor(row.line), row.color) << row.line.left(40).toStdString();
}

TEST(TextFunctionsTest, GetURLValueKeepsQuotesAndFailsWithoutAClosingBracket) {
    EXPECT_EQ(cvTheme::GetURLValue(QStringLiteral("background-image: url('bg.gif');")),
              QStringLiteral("'bg.gif'"));
    EXPECT_EQ(cvTheme::GetURLValue(QStringLiteral("x: URL( a b )")), QStringLiteral(" a b "));
    EXPECT_EQ(cvTheme::GetURLValue(QStringLiteral("version: 1.0;")), QString());
    // Without an opening bracket the value starts at the beginning of the text.
    EXPECT_EQ(cvTheme::GetURLValue(QStringLiteral("url a.png)")), QStringLiteral("url a.png"));
    EXPECT_EQ(errorOf([] { cvTheme::GetURLValue(QStringLiteral("image: url(a.png;")); }), 5);
    // A closing bracket that stands before the opening one fails just as a missing one does.
    EXPECT_EQ(errorOf([] { cvTheme::GetURLValue(QStringLiteral("url) (a")); }), 5);
}

TEST(TextFunctionsTest, GetStyleValueTrimsSpacesAndOneSemicolon) {
    struct Row {
        QString line;
        QString value;
    };
    // The value starts after the first colon, or is the whole line if there is none. Spaces are
    // trimmed before the semicolon goes, so "center ;" keeps its inner space, and of two
    // semicolons one stays.
    const Row rows[] = {
        {QStringLiteral("font-family: Verdana, Arial;"), QStringLiteral("Verdana, Arial")},
        {QStringLiteral("text-align: center ;"), QStringLiteral("center ")},
        {QStringLiteral("  no colon  "), QStringLiteral("no colon")},
        {QStringLiteral("font-family:\tArial\t;"), QStringLiteral("\tArial\t")},
        {QStringLiteral("a: b: c;;"), QStringLiteral("b: c;")},
    };
    for (const Row& row : rows)
        EXPECT_EQ(cvTheme::GetStyleValue(row.line), row.value) << row.line.toStdString();
}

} // namespace
