#include "FunctionLibrary/UrlFunctions.h"

#include <gtest/gtest.h>

using namespace FunctionLibrary;

TEST(UrlFunctionsTest, CrackURLSplitsAddressesWithOrWithoutScheme) {
    struct Case {
        QString url;
        URLComponents expected;
    };
    const std::vector<Case> cases = {
        {QStringLiteral("www.example.com/a/b.htm?x=1"),
         {QStringLiteral("http"),
          3,
          QStringLiteral("www.example.com"),
          80,
          {},
          {},
          QStringLiteral("/a/b.htm"),
          QStringLiteral("?x=1")}},
        {QStringLiteral("HTTP://user:p%40ss@Host.example:8080/p/q.asp#top"),
         {QStringLiteral("HTTP"), 3, QStringLiteral("Host.example"), 8080, QStringLiteral("user"),
          QStringLiteral("p%40ss"), QStringLiteral("/p/q.asp"), QStringLiteral("#top")}},
        {QStringLiteral("updates.example.net"),
         {QStringLiteral("http"), 3, QStringLiteral("updates.example.net"), 80, {}, {}, {}, {}}},
        {QStringLiteral("host?q=a b"),
         {QStringLiteral("http"), 3, QStringLiteral("host"), 80, {}, {}, {}, QStringLiteral("?q=a b")}},
        {QStringLiteral("127.0.0.1:21/profiles"),
         {QStringLiteral("http"),
          3,
          QStringLiteral("127.0.0.1"),
          21,
          {},
          {},
          QStringLiteral("/profiles"),
          {}}},
        {QStringLiteral("[::1]:8000/x"),
         {QStringLiteral("http"), 3, QStringLiteral("[::1]"), 8000, {}, {}, QStringLiteral("/x"), {}}},
        {QStringLiteral("h/") + QString(126, QLatin1Char('p')),
         {QStringLiteral("http"),
          3,
          QStringLiteral("h"),
          80,
          {},
          {},
          QStringLiteral("/") + QString(126, QLatin1Char('p')),
          {}}},
    };
    for (const auto& c : cases) {
        URLComponents parts;
        ASSERT_EQ(CrackURL(c.url, parts), 0) << c.url.toStdString();
        EXPECT_EQ(parts.scheme, c.expected.scheme);
        EXPECT_EQ(parts.schemeNumber, c.expected.schemeNumber);
        EXPECT_EQ(parts.hostName, c.expected.hostName) << c.url.toStdString();
        EXPECT_EQ(parts.port, c.expected.port) << c.url.toStdString();
        EXPECT_EQ(parts.userName, c.expected.userName);
        EXPECT_EQ(parts.password, c.expected.password);
        EXPECT_EQ(parts.urlPath, c.expected.urlPath) << c.url.toStdString();
        EXPECT_EQ(parts.extraInfo, c.expected.extraInfo) << c.url.toStdString();
    }
}

TEST(UrlFunctionsTest, CrackURLRefusesWhatCannotBeSplitAndLeavesThePartsAlone) {
    const std::vector<QString> bad = {
        QString(),
        QStringLiteral("http://"),
        QStringLiteral("http:///path"),
        QStringLiteral("host:99999/x"),
        QStringLiteral("host:0/x"),
        QStringLiteral("host:8o/x"),
        QStringLiteral("bad host/x"),
        QStringLiteral("h/") + QString(127, QLatin1Char('p')),
        QString(128, QLatin1Char('h')),
    };
    for (const QString& url : bad) {
        URLComponents parts;
        parts.hostName = QStringLiteral("untouched");
        parts.port = 7;
        EXPECT_EQ(CrackURL(url, parts), 1) << url.toStdString();
        EXPECT_EQ(parts.hostName, QStringLiteral("untouched"));
        EXPECT_EQ(parts.port, 7);
    }
}

TEST(UrlFunctionsTest, QueryValuesAreEncodedOneByOne) {
    EXPECT_EQ(BuildQueryText({{QStringLiteral("v"), QStringLiteral("2.0.12")},
                              {QStringLiteral("c"), QStringLiteral("a b&c=d?e#f")},
                              {QStringLiteral("cb"), QStringLiteral("\u00DCn\u00EF")},
                              {QStringLiteral("empty"), QString()}}),
              QStringLiteral("v=2.0.12&c=a%20b%26c%3Dd%3Fe%23f&cb=%C3%9Cn%C3%AF&empty="));
    EXPECT_EQ(BuildQueryText({}), QString());
}
