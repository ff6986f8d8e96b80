// The colour, base text and graphics style sheet parsers, and the value rule their objects read
// by, each on a sheet of a few lines.
#include "ThemeTestSupport.h"

#include "cvTheme/CColor.h"
#include "cvTheme/CGraph.h"
#include "cvTheme/CThemeBase.h"
#include "support/ErrorOf.h"

#include <functional>
#include <gtest/gtest.h>

using cvTheme::CColor;
using cvTheme::CGraph;
using cvTheme::CGraphObject;
using cvTheme::CThemeBase;
using TamselTest::errorOf;
using ThemeTesting::sheet;

namespace {

// Feeds short style sheets to three parsers and reads the result back through the style objects of
// their containers. For each table row a parameterized test creates a new container, switches
// theme settings on, parses a copy of the row's text, checks that the text was used up and hands
// the container to the row's lambda. Colour and graphics rows also name the set to fill, which
// need not be the set selected for reading. Separate tests cover the choice between theme and
// custom values, and errors 5 and 9, which stop a parse midway.
const QString kFolder = QStringLiteral("/themes/work");

// ---- colour sheets -----------------------------------------------------------------------------

struct ColorCase {
    const char* name;
    QString text;
    // The set the sheet is parsed into. Set 0 stays selected for reading, so a row with 1 has to
    // call setIndex(1) in its check to see the values.
    qint16 set;
    std::function<void(CColor&)> check;
};

QString linkColor(CColor& colors) {
    return colors.Item(QStringLiteral("link"))->Color();
}

const ColorCase kColorCases[] = {
    {"a block sets the theme colours of its element",
     sheet({"<style>", "a:link", "{", "\tcolor: rgb(0, 0, 255);", "\tbackground-color: rgb(1, 2, 3);", "}",
            "table", "{", "\ttable-border-color-light: rgb(4, 5, 6);",
            "\ttable-border-color-dark: rgb(7, 8, 9);", "}", "</style>"}),
     0,
     [](CColor& c) {
         // rgb() values are stored as # and two upper-case hex digits for each part, so 0, 0, 255
         // becomes #0000FF.
         EXPECT_EQ(linkColor(c), QStringLiteral("#0000FF"));
         // The lookup ignores case, but the parser does not: A:LINK as a selector names nothing in
         // a later row.
         EXPECT_EQ(c.Item(QStringLiteral("LINK"))->BackgroundColor(), QStringLiteral("#010203"));
         EXPECT_EQ(c.Item(QStringLiteral("table"))->TableBorderColorLight(), QStringLiteral("#040506"));
         EXPECT_EQ(c.Item(QStringLiteral("table"))->TableBorderColorDark(), QStringLiteral("#070809"));
         EXPECT_EQ(c.Item(QStringLiteral("visited"))->Color(), QString());
     }},
    {"a brace on the selector line opens no block", sheet({"a:link {", "color: rgb(0, 0, 255);", "}"}), 0,
     [](CColor& c) { EXPECT_EQ(linkColor(c), QString()); }},
    {"an upper-case A:LINK and another selector name nothing",
     sheet({"A:LINK", "{", "color: rgb(0, 0, 255);", "}", "p", "{", "color: rgb(0, 0, 255);", "}"}), 0,
     [](CColor& c) { EXPECT_EQ(linkColor(c), QString()); }},
    {"the selector stays in force after its block; a later block overwrites",
     sheet({"h1", "{", "color: rgb(1, 1, 1);", "}", "{", "color: rgb(2, 2, 2);", "}"}), 0,
     [](CColor& c) { EXPECT_EQ(c.Item(QStringLiteral("h1"))->Color(), QStringLiteral("#020202")); }},
    {"a colour name is stored as an empty theme value", sheet({"body", "{", "color: red;", "}"}), 0,
     [](CColor& c) { EXPECT_EQ(c.Item(QStringLiteral("body"))->Color(), QString()); }},
    {"a property indented with blanks is not read; one indented with tabs is",
     sheet({"h2", "{", "  color: rgb(1, 1, 1);", "\t\tbackground-color: rgb(2, 2, 2);", "}"}), 0,
     [](CColor& c) {
         // Leading tabs are skipped but blanks are not, so the line indented with two blanks
         // matches no property and the colour stays empty.
         EXPECT_EQ(c.Item(QStringLiteral("h2"))->Color(), QString());
         EXPECT_EQ(c.Item(QStringLiteral("h2"))->BackgroundColor(), QStringLiteral("#020202"));
     }},
    {"a sheet with LF line ends is one line and sets nothing",
     QStringLiteral("a:link\n{\ncolor: rgb(0, 0, 255);\n}\n"), 0,
     [](CColor& c) { EXPECT_EQ(linkColor(c), QString()); }},
    {"a set 1 parse while set 0 is selected shows only once set 1 is selected",
     sheet({"a:link", "{", "color: rgb(0, 0, 255);", "}"}), 1,
     [](CColor& c) {
         EXPECT_EQ(c.Index(), 0);
         EXPECT_EQ(linkColor(c), QString());
         c.setIndex(1);
         EXPECT_EQ(linkColor(c), QStringLiteral("#0000FF"));
     }},
};

void PrintTo(const ColorCase& parseCase, std::ostream* os) {
    *os << parseCase.name;
}

class ColorSheetTest : public ::testing::TestWithParam<ColorCase> {};

TEST_P(ColorSheetTest, Parses) {
    SCOPED_TRACE(GetParam().name);
    CColor colors;
    // With both kinds of settings off a colour reads as empty, as the value rule test shows, so
    // the rows need this switch to see what was parsed.
    colors.setUseThemeSettings(true);
    // ParseCSS removes what it has read from the string it is given. The parameter is const and
    // must keep its text, so a copy is parsed.
    QString text = GetParam().text;
    colors.ParseCSS(kFolder, text, GetParam().set);
    EXPECT_TRUE(text.isEmpty()) << "the text is used up";
    GetParam().check(colors);
}

INSTANTIATE_TEST_SUITE_P(StyleSheets, ColorSheetTest, ::testing::ValuesIn(kColorCases),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

// The set number is checked when a colour is stored, not when ParseCSS starts. The sheet for p
// names no element, stores nothing and parses with set 7. The second sheet fails at the colour of
// a:link, with the h1 block still waiting in the text.
TEST(ColorSheetErrorTest, ASetOtherThan0Or1FailsAtTheFirstColourOfAnElement) {
    CColor colors;
    colors.setUseThemeSettings(true);
    QString harmless = sheet({"p", "{", "color: rgb(1, 1, 1);", "}"});
    colors.ParseCSS(kFolder, harmless, 7);
    EXPECT_EQ(colors.Index(), 0) << "a sheet without element blocks parses";
    QString text =
        sheet({"a:link", "{", "color: rgb(1, 1, 1);", "}", "h1", "{", "color: rgb(2, 2, 2);", "}"});
    EXPECT_EQ(errorOf([&] { colors.ParseCSS(kFolder, text, 7); }), 9);
    EXPECT_FALSE(text.isEmpty()) << "the rest stays unparsed";
}

// ---- the value rule ----------------------------------------------------------------------------

TEST(ValueRuleTest, CustomValuesWinOnlyWhenSetAndSwitchedOn) {
    struct Row {
        bool theme;
        bool custom;
        const char* customValue;
        const char* read;
    };
    // The theme value is #0000FF in all rows. A custom value wins if custom settings are on and it
    // is not empty; otherwise the theme value is read if theme settings are on; otherwise the
    // result is empty. So on, on and an empty custom value gives #0000FF, while off, on and an
    // empty one gives an empty string.
    const Row rows[] = {
        {true, false, "#000000", "#0000FF"},
        {true, true, "#000000", "#000000"},
        {true, true, "", "#0000FF"},
        {false, true, "#000000", "#000000"},
        {false, true, "", ""},
        {false, false, "#000000", ""},
    };
    for (const Row& row : rows) {
        CColor colors;
        QString text = sheet({"a:link", "{", "color: rgb(0, 0, 255);", "}"});
        colors.ParseCSS(kFolder, text, 0);
        // The switches are set after the parse and still decide what Color returns, so they act
        // when a value is read and not when it is stored.
        colors.setUseThemeSettings(row.theme);
        colors.setUseCustomSettings(row.custom);
        const auto link = colors.Item(QStringLiteral("link"));
        link->setColor(QLatin1String(row.customValue));
        EXPECT_EQ(link->Color(), QLatin1String(row.read))
            << "theme " << row.theme << " custom " << row.custom << " value " << row.customValue;
    }
}

TEST(ValueRuleTest, ASetOtherThan0Or1FailsOnlyWhereAThemeValueIsRead) {
    CGraph graphics;
    graphics.setUseThemeSettings(true);
    // An index of 3 is accepted here without an error; error 9 comes later, when SeparatorImage
    // goes to the theme value.
    graphics.setIndex(3);
    const auto base = graphics.Item(QStringLiteral("base"));
    EXPECT_EQ(errorOf([&] { base->SeparatorImage(); }), 9);
    // base was fetched before this call and still follows it, so a style object sees later changes
    // to its container's switches.
    graphics.setUseCustomSettings(true);
    base->setSeparatorImage(QStringLiteral("mine.png"));
    EXPECT_EQ(base->SeparatorImage(), QStringLiteral("mine.png"))
        << "the custom value does not reach the check";
    graphics.setUseThemeSettings(false);
    // ListImage1 has no custom value, but with theme settings off no theme value is looked up
    // either, so the index 3 raises nothing.
    EXPECT_EQ(errorOf([&] { base->ListImage1(); }), 0);
}

// ---- base sheets -------------------------------------------------------------------------------

struct BaseCase {
    const char* name;
    QString text;
    std::function<void(CThemeBase&)> check;
};

QString fontOf(CThemeBase& base, const char* name) {
    return base.Item(QLatin1String(name))->FontFamily();
}

const BaseCase kBaseCases[] = {
    {"selector lines name the styles",
     sheet({".mstheme",
            "{",
            "font-family: Base;",
            "}",
            ".mstheme-topbar-font",
            "{",
            "font-family: Top;",
            "}",
            "body",
            "{",
            "font-family: Body;",
            "}",
            "H1",
            "{",
            "font-family: One;",
            "}",
            "a:.mstheme-h2",
            "{",
            "font-family: Two;",
            "}"}),
     [](CThemeBase& b) {
         // The selector is reduced to a style name: .mstheme alone is base, the prefix .mstheme-
         // is dropped, also after a:, the hyphen in topbar-font does not count, and H1 is h1.
         EXPECT_EQ(fontOf(b, "base"), QStringLiteral("Base"));
         EXPECT_EQ(fontOf(b, "topbarfont"), QStringLiteral("Top"));
         EXPECT_EQ(fontOf(b, "body"), QStringLiteral("Body"));
         EXPECT_EQ(fontOf(b, "h1"), QStringLiteral("One"));
         EXPECT_EQ(fontOf(b, "h2"), QStringLiteral("Two"));
     }},
    {"a blank line between a selector and its brace selects the base style",
     sheet({"h3", "", "{", "font-family: Blank;", "}", "h4", "   ", "{", "color: rgb(1, 2, 3);", "}"}),
     [](CThemeBase& b) {
         // The empty line takes the place of h3 as the selector and stands for the base style, so
         // the block goes there. The line of three blanks after h4 acts the same way, which is why
         // the colour lands in base too.
         EXPECT_EQ(fontOf(b, "base"), QStringLiteral("Blank"));
         EXPECT_EQ(b.Item(QStringLiteral("base"))->Color(), QStringLiteral("#010203"));
         EXPECT_EQ(fontOf(b, "h3"), QString());
     }},
    {"a selector that names no style opens no block; its lines are selectors",
     sheet({".mstheme-bannertxt", "{", "font-family: Lost;", "}"}),
     [](CThemeBase& b) { EXPECT_EQ(fontOf(b, "base"), QString()); }},
    {"the one-line body rule first gives the body its image and folder and opens no block",
     sheet({"body { background-image: url('bg.gif'); }", "font-family: NotRead;", "h5", "{",
            "font-family: Five;", "}"}),
     [](CThemeBase& b) {
         // When it comes first, the one-line rule is handled whole: its url is stored without the
         // quotes and no block is opened. The font-family line after it is therefore taken as a
         // selector, and the body gets no font.
         const auto body = b.Item(QStringLiteral("body"));
         EXPECT_EQ(body->BackgroundImage(), QStringLiteral("bg.gif"));
         EXPECT_EQ(body->FontFamily(), QString());
         b.setIncludePath(true);
         // The folder is joined when the value is read, so the same object returns bg.gif before
         // the switch and the full path after it.
         EXPECT_EQ(body->BackgroundImage(), kFolder + QStringLiteral("/bg.gif"));
         EXPECT_EQ(b.Item(QStringLiteral("h5"))->BackgroundImage(), QString()) << "no folder was given to h5";
         EXPECT_EQ(fontOf(b, "h5"), QStringLiteral("Five"));
     }},
    {"after an H1 block the one-line body rule opens a block for H1",
     sheet({"h1", "{", "font-family: One;", "}", "body { background-image: url('bg.gif'); }",
            "font-family: Again;", "}"}),
     [](CThemeBase& b) {
         // With h1 still in force as the selector, the same line does not reach the body. It acts
         // as an opening brace, and the font after it replaces One.
         EXPECT_EQ(b.Item(QStringLiteral("body"))->BackgroundImage(), QString());
         EXPECT_EQ(fontOf(b, "h1"), QStringLiteral("Again"));
     }},
    {"values are taken by their own rules",
     sheet({"body", "{", "background-image: url('bg.gif');", "navbutton-background-color: rgb(0, 0, 0);",
            "top-bar-button: url(top.gif);", "font-weight: bold ;", "text-align: center;",
            "vertical-align: top;", "  font-family: Blank;", "color: rgb(255, 0, 0);", "}"}),
     [](CThemeBase& b) {
         const auto body = b.Item(QStringLiteral("body"));
         // Inside a block the quotes stay part of the value, unlike in the one-line rule.
         EXPECT_EQ(body->BackgroundImage(), QStringLiteral("'bg.gif'"));
         EXPECT_EQ(body->NavButtonBackgroundColor(), QString());
         EXPECT_EQ(body->TopBarButton(), QStringLiteral("top.gif"));
         // The value runs up to the semicolon, so the blank in front of it is kept.
         EXPECT_EQ(body->FontWeight(), QStringLiteral("bold "));
         EXPECT_EQ(body->TextAlign(), QStringLiteral("center"));
         EXPECT_EQ(body->VerticalAlign(), QStringLiteral("top"));
         EXPECT_EQ(body->FontFamily(), QString()) << "blank indentation";
         EXPECT_EQ(body->Color(), QStringLiteral("#FF0000"));
     }},
    {"with IncludePath an unset image reads as the folder alone",
     sheet({"body { background-image: url(''); }"}),
     [](CThemeBase& b) {
         const auto body = b.Item(QStringLiteral("body"));
         EXPECT_EQ(body->BackgroundImage(), QString());
         b.setIncludePath(true);
         // The rule gave the body a folder although its url is empty, so the folder and a slash
         // come back. With IncludePath on, an empty result is therefore no test for an unset
         // image.
         EXPECT_EQ(body->BackgroundImage(), kFolder + QStringLiteral("/"));
         EXPECT_EQ(b.Item(QStringLiteral("h6"))->BackgroundImage(), QString()) << "no folder set";
     }},
};

void PrintTo(const BaseCase& parseCase, std::ostream* os) {
    *os << parseCase.name;
}

class BaseSheetTest : public ::testing::TestWithParam<BaseCase> {};

TEST_P(BaseSheetTest, Parses) {
    SCOPED_TRACE(GetParam().name);
    CThemeBase base;
    base.setUseThemeSettings(true);
    QString text = GetParam().text;
    base.ParseCSS(kFolder, text);
    EXPECT_TRUE(text.isEmpty());
    GetParam().check(base);
}

INSTANTIATE_TEST_SUITE_P(StyleSheets, BaseSheetTest, ::testing::ValuesIn(kBaseCases),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

// The parse stops at the url that lacks its bracket, so the text is not used up and the caller is
// left with the remainder.
TEST(BaseSheetErrorTest, AUrlWithoutClosingBracketStopsTheParseWithError5) {
    CThemeBase base;
    QString text = sheet({"body", "{", "background-image: url(bg.gif;", "font-family: After;", "}"});
    EXPECT_EQ(errorOf([&] { base.ParseCSS(kFolder, text); }), 5);
    EXPECT_FALSE(text.isEmpty());
}

// ---- graphics sheets ---------------------------------------------------------------------------

struct GraphCase {
    const char* name;
    QString text;
    qint16 set;
    std::function<void(CGraph&)> check;
};

QString fontOf(CGraph& graphics, const char* name) {
    return graphics.Item(QLatin1String(name))->FontFamily();
}

const GraphCase kGraphCases[] = {
    {"selector lines name the styles; the normalisation is case-sensitive, the lookup is not",
     sheet({".mstheme-bannertxt",
            "{",
            "font-family: Banner;",
            "}",
            "a:.mstheme-navtxthome",
            "{",
            "font-family: Home;",
            "}",
            ".mstheme",
            "{",
            "font-family: Base;",
            "}",
            ".MSTHEME-navtxtup",
            "{",
            "font-family: Lost;",
            "}",
            "Horiz-NavTxt",
            "{",
            "font-family: Horizontal;",
            "}"}),
     0,
     [](CGraph& g) {
         EXPECT_EQ(fontOf(g, "bannertxt"), QStringLiteral("Banner"));
         EXPECT_EQ(fontOf(g, "navtxthome"), QStringLiteral("Home"));
         EXPECT_EQ(fontOf(g, "base"), QStringLiteral("Base"));
         // The prefix is removed only in lower case, so .MSTHEME-navtxtup matches no style and its
         // block is lost.
         EXPECT_EQ(fontOf(g, "navtxtup"), QString());
         // Horiz-NavTxt in the sheet and horiznavtxt in the lookup reach the same style: neither
         // case nor the hyphen counts.
         EXPECT_EQ(fontOf(g, "horiznavtxt"), QStringLiteral("Horizontal"));
     }},
    {"prefixes are matched without regard to case, values by their kind",
     sheet({"base", "{", "NAV-BANNER-IMAGE: url(b.gif)", "navbutton-up-pushed: url(up.gif);",
            "list-image-3: none;", "color: rgb(1, 2, 3);", "text-align: right;", "}"}),
     0,
     [](CGraph& g) {
         const auto base = g.Item(QStringLiteral("base"));
         // This line has no semicolon; the value of a url is what stands between the brackets.
         EXPECT_EQ(base->NavBannerImage(), QStringLiteral("b.gif"));
         EXPECT_EQ(base->NavButtonUpPushed(), QStringLiteral("up.gif"));
         EXPECT_EQ(base->ListImage3(), QString());
         EXPECT_EQ(base->Color(), QStringLiteral("#010203"));
         EXPECT_EQ(base->TextAlign(), QStringLiteral("right"));
     }},
    {"a blank line selects the base style; a brace before any selector reads into nothing",
     sheet({"{", "separator-image: url(lost.gif);", "}", "bannertxt", "", "{", "separator-image: url(s.gif);",
            "}"}),
     0,
     [](CGraph& g) {
         // s.gif goes to base because of the empty line after bannertxt. The first block had no
         // selector before it, so lost.gif was read but stored in no style.
         EXPECT_EQ(g.Item(QStringLiteral("base"))->SeparatorImage(), QStringLiteral("s.gif"));
         EXPECT_EQ(g.Item(QStringLiteral("bannertxt"))->SeparatorImage(), QString());
     }},
    {"a brace or closing brace that shares its line with text is not recognised",
     sheet({"base {", "list-image-1: url(a.gif);", "}", "base", "{", "list-image-2: url(b.gif);", "} x",
            "list-image-3: url(c.gif);", "}"}),
     0,
     [](CGraph& g) {
         const auto base = g.Item(QStringLiteral("base"));
         // The line with base and a brace is taken as a selector and opens nothing, so a.gif is
         // not read. A closing brace followed by x does not end the block, which is why c.gif
         // after it still counts.
         EXPECT_EQ(base->ListImage1(), QString());
         EXPECT_EQ(base->ListImage2(), QStringLiteral("b.gif"));
         EXPECT_EQ(base->ListImage3(), QStringLiteral("c.gif"));
     }},
    {"a set 1 parse while set 0 is selected leaves set 0 in use",
     sheet({"base", "{", "separator-image: url(one.gif);", "}"}), 1,
     [](CGraph& g) {
         // ParseCSS puts the earlier selection back when it finishes normally; the error test
         // below shows that it does not after an error.
         EXPECT_EQ(g.Index(), 0);
         EXPECT_EQ(g.Item(QStringLiteral("base"))->SeparatorImage(), QString());
         g.setIndex(1);
         EXPECT_EQ(g.Item(QStringLiteral("base"))->SeparatorImage(), QStringLiteral("one.gif"));
     }},
    {"the folder of a rule's style comes in front of its images with IncludePath",
     sheet({"base", "{", "nav-banner-image: url(banner.gif);", "color: rgb(0, 0, 0);", "}"}), 0,
     [](CGraph& g) {
         g.setIncludePath(true);
         const auto base = g.Item(QStringLiteral("base"));
         EXPECT_EQ(base->NavBannerImage(), kFolder + QStringLiteral("/banner.gif"));
         // The folder belongs to the style and not to a single image, so an image the rule never
         // mentions also reads as the folder and a slash.
         EXPECT_EQ(base->ListImage2(), kFolder + QStringLiteral("/"));
         EXPECT_EQ(base->Color(), QStringLiteral("#000000"));
         EXPECT_EQ(g.Item(QStringLiteral("bannertxt"))->ListImage2(), QString()) << "no rule, no folder";
     }},
    {"blank indentation and LF-only sheets set nothing",
     QStringLiteral(
         "base\r\n{\r\n  separator-image: url(x.gif);\r\n}\r\nbase\n{\nlist-image-1: url(y.gif);\n}"),
     0,
     [](CGraph& g) {
         // The text joins two sheets. The first has CRLF line ends, but its property is indented
         // with blanks; the second has LF line ends, so its lines run together and open no block.
         EXPECT_EQ(g.Item(QStringLiteral("base"))->SeparatorImage(), QString());
         EXPECT_EQ(g.Item(QStringLiteral("base"))->ListImage1(), QString());
     }},
};

void PrintTo(const GraphCase& parseCase, std::ostream* os) {
    *os << parseCase.name;
}

class GraphSheetTest : public ::testing::TestWithParam<GraphCase> {};

TEST_P(GraphSheetTest, Parses) {
    SCOPED_TRACE(GetParam().name);
    CGraph graphics;
    graphics.setUseThemeSettings(true);
    QString text = GetParam().text;
    graphics.ParseCSS(kFolder, text, GetParam().set);
    EXPECT_TRUE(text.isEmpty());
    GetParam().check(graphics);
}

INSTANTIATE_TEST_SUITE_P(StyleSheets, GraphSheetTest, ::testing::ValuesIn(kGraphCases),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(GraphSheetErrorTest, ErrorsStopTheParseAndKeepTheSetItStoppedOn) {
    CGraph graphics;
    graphics.setUseThemeSettings(true);
    QString badSet = sheet({"base", "{", "separator-image: url(a.gif);", "}"});
    EXPECT_EQ(errorOf([&] { graphics.ParseCSS(kFolder, badSet, 2); }), 9);
    // The parse selects the set it fills, and the error leaves before the earlier selection is
    // restored. A caller that catches the error has to set the index again.
    EXPECT_EQ(graphics.Index(), 2);
    // Set 0 is selected again so that the failed parse has no part in the next check, where error
    // 5 comes from the url alone.
    graphics.setIndex(0);
    QString badUrl = sheet({"base", "{", "separator-image: url(a.gif;", "}"});
    EXPECT_EQ(errorOf([&] { graphics.ParseCSS(kFolder, badUrl, 0); }), 5);
}

} // namespace
