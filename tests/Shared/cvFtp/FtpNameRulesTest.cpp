#include "cvFtp/FtpNameRules.h"
#include "cvFtp/FtpTreeText.h"

#include <gtest/gtest.h>

using cvFtp::FtpNameRules;
using cvFtp::FtpTreeText;

TEST(FtpNameRules, RefusesNamesThatCouldLeaveTheirFolder) {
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
    EXPECT_TRUE(FtpNameRules::matchesPattern(QStringLiteral("README"), QStringLiteral("*.*")));
    EXPECT_TRUE(FtpNameRules::matchesPattern(QStringLiteral("Page.HTM"), QStringLiteral("*.htm")));
    EXPECT_TRUE(FtpNameRules::matchesPattern(QStringLiteral("a1.txt"), QStringLiteral("a?.txt")));
    EXPECT_FALSE(FtpNameRules::matchesPattern(QStringLiteral("page.html"), QStringLiteral("*.htm")));
    EXPECT_FALSE(FtpNameRules::matchesPattern(QStringLiteral("b1.txt"), QStringLiteral("a*")));

    EXPECT_EQ(FtpNameRules::extensionOf(QStringLiteral("report.final.htm")), QStringLiteral("final.htm"));
    EXPECT_EQ(FtpNameRules::extensionOf(QStringLiteral("README")), QStringLiteral("Other"));
    EXPECT_EQ(FtpNameRules::extensionOf(QStringLiteral("trailing.")), QStringLiteral("Other"));
    EXPECT_EQ(FtpNameRules::extensionOf(QStringLiteral(".profile")), QStringLiteral("profile"));
}

TEST(FtpTreeText, EscapesNamesSoTheyReadBack) {
    FtpTreeText text(QStringLiteral("a&b"));
    text.addFolder(QStringLiteral("<dir>"));
    text.addFile(QStringLiteral("say \"hi\".txt"));
    EXPECT_EQ(text.finished(), QStringLiteral("<root name=\"a&amp;b\"><dir name=\"&lt;dir&gt;\"></dir>"
                                              "<file name=\"say &quot;hi&quot;.txt\"></file></root>"));
}
