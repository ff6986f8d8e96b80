/*
 * Checks the rules for entry names and the text form in which a folder listing is passed on. The
 * name tests call static functions with fixed inputs. The tree tests build text with FtpTreeText,
 * one folder or file at a time, and parse it again with read(), so writer and reader are held to
 * the same escaping; malformed text has to give no result at all.
 */
#include "cvFtp/FtpNameRules.h"
#include "cvFtp/FtpTreeText.h"

#include <gtest/gtest.h>

using cvFtp::FtpNameRules;
using cvFtp::FtpTreeText;

TEST(FtpNameRules, RefusesNamesThatCouldLeaveTheirFolder) {
    // Only one and two dots are special, so three dots pass as an ordinary name. Both kinds of
    // slash are refused, as either can separate folders depending on the platform.
    const std::pair<QString, bool> cases[] = {
        {QStringLiteral("index.htm"), true},
        {QStringLiteral(".htaccess"), true},
        {QStringLiteral("..."), true},
        {QStringLiteral("name with space"), true},
        {QStringLiteral(""), false},
        {QStringLiteral("."), false},
        {QStringLiteral(".."), false},
        {QStringLiteral("../x"), false},
        {QStringLiteral("a/b"), false},
        {QStringLiteral("a\\b"), false},
        {QStringLiteral("a") + QChar(0), false},
    };
    for (const auto& [name, safe] : cases)
        EXPECT_EQ(FtpNameRules::isSafeEntryName(name), safe) << name.toStdString();
}

TEST(FtpNameRules, MatchesPatternsAndFindsExtensions) {
    // The pattern "*.*" takes every name as it does in DOS, even one with no dot. Case is ignored,
    // and the pattern must cover the whole name, so "*.htm" does not take "page.html".
    EXPECT_TRUE(FtpNameRules::matchesPattern(QStringLiteral("README"), QStringLiteral("*.*")));
    EXPECT_TRUE(FtpNameRules::matchesPattern(QStringLiteral("Page.HTM"), QStringLiteral("*.htm")));
    EXPECT_TRUE(FtpNameRules::matchesPattern(QStringLiteral("a1.txt"), QStringLiteral("a?.txt")));
    EXPECT_FALSE(FtpNameRules::matchesPattern(QStringLiteral("page.html"), QStringLiteral("*.htm")));
    EXPECT_FALSE(FtpNameRules::matchesPattern(QStringLiteral("b1.txt"), QStringLiteral("a*")));

    // The extension starts after the first dot, not the last. With no dot, or nothing behind it,
    // the result is the word "Other".
    EXPECT_EQ(FtpNameRules::extensionOf(QStringLiteral("report.final.htm")), QStringLiteral("final.htm"));
    EXPECT_EQ(FtpNameRules::extensionOf(QStringLiteral("README")), QStringLiteral("Other"));
    EXPECT_EQ(FtpNameRules::extensionOf(QStringLiteral("trailing.")), QStringLiteral("Other"));
    EXPECT_EQ(FtpNameRules::extensionOf(QStringLiteral(".profile")), QStringLiteral("profile"));
}

TEST(FtpTreeText, EscapesNamesSoTheyReadBack) {
    // The root name goes to the constructor; each added folder is closed at once, so all entries
    // are siblings.
    FtpTreeText text(QStringLiteral("a&b"));
    text.addFolder(QStringLiteral("<dir>"));
    text.addFile(QStringLiteral("say \"hi\".txt"));
    EXPECT_EQ(text.finished(), QStringLiteral("<root name=\"a&amp;b\"><dir name=\"&lt;dir&gt;\"></dir>"
                                              "<file name=\"say &quot;hi&quot;.txt\"></file></root>"));
}

// Every name a server can send comes back exactly, also those that markup cannot carry as written.
TEST(FtpTreeText, ReadsBackEveryName) {
    // XML 1.0 cannot hold ESC, BEL or a lone surrogate even as a reference, and parsers normalise
    // tabs and line breaks in attributes. The second name already contains "&amp;", which must not
    // come back as a bare ampersand.
    const QString names[] = {
        QStringLiteral("index.htm"),
        QStringLiteral("a&amp;b \"q\" <x> 'y'"),
        QStringLiteral("esc") + QChar(0x1B) + QStringLiteral("[31mred"),
        QStringLiteral("bell") + QChar(0x07),
        QStringLiteral("tab\tline\nreturn\r end "),
        QStringLiteral("del") + QChar(0x7F) + QChar(0x85),
        QStringLiteral("caf\u00e9 \u65e5\u672c \U0001F600"),
        QString(QChar(0xD800)) + QStringLiteral("lone"),
        QStringLiteral("  spaced  "),
    };
    FtpTreeText text(names[1]);
    for (const QString& name : names) {
        text.addFolder(name);
        text.addFile(name);
    }
    const auto listing = FtpTreeText::read(text.finished());
    ASSERT_TRUE(listing.has_value()) << text.finished().toStdString();
    EXPECT_EQ(listing->rootName, names[1]);
    QList<FtpTreeText::Entry> expected;
    for (const QString& name : names)
        expected << FtpTreeText::Entry{name, true} << FtpTreeText::Entry{name, false};
    EXPECT_EQ(listing->entries, expected);
    for (const QChar c : text.finished())
        EXPECT_GE(c.unicode(), 0x20) << "no control character is written as it is";
}

TEST(FtpTreeText, RefusesTextThatIsNoListing) {
    // In order: nothing, an unclosed root, text after the root, a wrong end tag, an unknown
    // entity, a code point above 0x10FFFF, a raw "<" in a value, and an unknown element.
    const char* texts[] = {
        "",
        "<root name=\"/\">",
        "<root name=\"/\"></root>trailing",
        "<root name=\"/\"><dir name=\"a\"></file></root>",
        "<root name=\"/\"><dir name=\"a&bogus;\"></dir></root>",
        "<root name=\"/\"><dir name=\"a&#x110000;\"></dir></root>",
        "<root name=\"/\"><dir name=\"a<b\"></dir></root>",
        "<root name=\"/\"><link name=\"a\"></link></root>",
    };
    for (const char* text : texts)
        EXPECT_FALSE(FtpTreeText::read(QString::fromLatin1(text)).has_value()) << text;
    // An empty root is accepted, which shows that the refusals above are not caused by the shared
    // wrapper.
    EXPECT_TRUE(FtpTreeText::read(QStringLiteral("<root name=\"/\"></root>")).has_value());
}
