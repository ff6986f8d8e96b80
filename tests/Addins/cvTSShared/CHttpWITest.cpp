// The add-ins' web request client against the scripted HTTP server on loopback.
#include "cvTSShared/CHttpWI.h"
#include "support/HttpTestServer.h"
#include "support/TestEnvironment.h"

#include <QJsonArray>
#include <QJsonObject>
#include <gtest/gtest.h>

using cvTSShared::CHttpWI;
using PublishingTest::HttpTestServer;
using PublishingTest::replyRule;

namespace {

// Gives each test its own scripted server and a client that points at it. A test starts the server
// with its rules, sets method and address on the client and calls GetFile, whose result is the
// HTTP status or a negative code. It then compares the data the client kept and, where the wire
// format matters, the raw requests the server received.
class CHttpWITest : public TamselTest::EnvironmentTest {
protected:
    // The server has to start first, because its address with the port is known only then. The
    // time limit is set here too, so a test that wants another one must set it after this call.
    void startServer(const QJsonArray& rules) {
        ASSERT_TRUE(server.start(env->root(), rules)) << server.errorText().toStdString();
        http.setHost(server.address());
        http.setTimeLimit(10000);
    }
    HttpTestServer server;
    CHttpWI http;
};

TEST_F(CHttpWITest, GetKeepsTheBodyOnlyForStatus200) {
    struct Case {
        const char* path;
        int status;
        const char* body;
        int expected;
        QByteArray data;
    };
    startServer({replyRule(QStringLiteral("/ok"), 200, QStringLiteral("hello \u00e9")),
                 replyRule(QStringLiteral("/empty"), 200, QString()),
                 replyRule(QStringLiteral("/moved"), 302, QStringLiteral("elsewhere")),
                 replyRule(QStringLiteral("/missing"), 404, QStringLiteral("not here"))});
    const Case cases[] = {
        {"ok", 200, "", 200, QByteArray("hello \xe9")},
        {"/empty", 200, "", 200, QByteArray()},
        {"/moved", 302, "", 302, QByteArray()},
        {"/missing", 404, "", 404, QByteArray()},
    };
    http.setMethod(QStringLiteral("GET"));
    // One client serves all cases in turn, so the empty data after "/empty" also shows that the
    // body of "/ok" was dropped.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        http.setURI(QString::fromLatin1(c.path));
        EXPECT_EQ(http.GetFile(), c.expected);
        EXPECT_EQ(http.Data(), c.data);
    }
    const QList<QByteArray> requests = server.requests();
    ASSERT_EQ(requests.size(), 4);
    EXPECT_TRUE(requests[0].startsWith("GET /ok HTTP/1.1\r\n")) << "a path without \"/\" gets one";
    EXPECT_TRUE(requests[0].contains("\r\nUser-Agent: Corvana\r\n"));
    EXPECT_TRUE(requests[0].contains("\r\nCache-Control: no-cache\r\n"));
    // One request per case; following the 302 would have added a fifth.
    EXPECT_EQ(requests.size(), 4) << "the redirection was not followed";
}

TEST_F(CHttpWITest, PostSendsHeadersAndBodyAndStatusFollowsTheBody) {
    QJsonObject big = replyRule(QStringLiteral("/form"), 200, QString());
    // 4500 bytes arrive as chunks of 2000, 2000 and 500, the three that the status count below
    // relies on.
    big.insert(QStringLiteral("body_size"), 4500);
    startServer({big});
    int statuses = 0;
    QObject::connect(&http, &CHttpWI::Status, [&statuses](const QString& text) {
        EXPECT_EQ(text, QStringLiteral("Connecting"));
        ++statuses;
    });
    http.setMethod(QStringLiteral("POST"));
    http.setURI(QStringLiteral("/form"));
    http.setHeaders(QStringLiteral("Accept: image/gif, */*"));
    http.setRequest(QStringLiteral("a=1&b=x+y"));
    EXPECT_EQ(http.GetFile(), 200);
    EXPECT_EQ(http.Data().size(), 4500);
    // Four on the way, three chunks of up to 2000 bytes, one at the end.
    EXPECT_EQ(statuses, 8);
    const QByteArray request = server.requests().value(0);
    EXPECT_TRUE(request.startsWith("POST /form HTTP/1.1\r\n"));
    EXPECT_TRUE(request.contains("\r\nAccept: image/gif, */*\r\n"));
    // The body follows the blank line exactly as given; encoding it is left to the caller.
    EXPECT_TRUE(request.endsWith("\r\n\r\na=1&b=x+y"));
}

TEST_F(CHttpWITest, FailuresGiveNegativeResultsAndNoData) {
    QJsonObject silent{{QStringLiteral("match"), QStringLiteral("/silent")},
                       {QStringLiteral("silent"), true}};
    QJsonObject endless{{QStringLiteral("match"), QStringLiteral("/endless")},
                        {QStringLiteral("endless"), true}};
    QJsonObject closing{{QStringLiteral("match"), QStringLiteral("/close")}, {QStringLiteral("close"), true}};
    startServer({silent, endless, closing});
    // Comes after startServer, which sets a longer limit, and keeps the wait for the silent server
    // short.
    http.setTimeLimit(1000);
    // The endless reply has no end of its own, so this bound is what stops it.
    http.setLargestReply(100000);
    http.setMethod(QStringLiteral("GET"));
    struct Case {
        const char* host; // empty: the server
        const char* uri;
        const char* method;
        int expected;
    };
    const TamselTest::RefusingPort refusing;
    const QString refusingHost = QStringLiteral("127.0.0.1:%1").arg(refusing.port());
    // The result names the stage that failed: NoConnection for a host that is missing, malformed
    // or refusing, NoRequest for an address or method the client will not send, and SendFailed
    // when no complete reply comes back.
    const Case cases[] = {
        {"-", "/", "GET", CHttpWI::NoConnection},          // no host at all
        {"bad host/x", "/", "GET", CHttpWI::NoConnection}, // not a host name
        {"refusing", "/", "GET", CHttpWI::NoConnection},   // nothing listens
        {"", "/a b", "GET", CHttpWI::NoRequest},           // a blank would end the request line
        {"", "/x\r\nInjected: 1", "GET", CHttpWI::NoRequest},
        {"", "/", "DELETE", CHttpWI::NoRequest},
        {"", "/silent", "GET", CHttpWI::SendFailed},  // the time limit
        {"", "/endless", "GET", CHttpWI::SendFailed}, // the largest reply
        {"", "/close", "GET", CHttpWI::SendFailed},   // closed without a reply
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.host) + c.uri);
        const QString host = QString::fromLatin1(c.host);
        // The table holds words for hosts known only at run time: "-" stands for none, "refusing"
        // for the port that refuses and an empty text for the server. Anything else is used as it
        // is.
        http.setHost(host == QLatin1String("-")          ? QString()
                     : host == QLatin1String("refusing") ? refusingHost
                     : host.isEmpty()                    ? server.address()
                                                         : host);
        http.setURI(QString::fromLatin1(c.uri));
        http.setMethod(QString::fromLatin1(c.method));
        EXPECT_EQ(http.GetFile(), c.expected);
        // This holds for "/endless" too, where part of a body had already arrived.
        EXPECT_TRUE(http.Data().isEmpty());
    }
    // A line break in the address would add a header line of the caller's choosing, so such a
    // request must not reach the server at all.
    for (const QByteArray& request : server.requests())
        EXPECT_FALSE(request.contains("Injected")) << request.toStdString();
}

TEST_F(CHttpWITest, TheDeclaredCharacterSetIsKeptWhenItIsAPlainName) {
    struct Case {
        const char* contentType;
        const char* charset;
    };
    // Quotes around a name are removed. A value with other characters, like the last one, counts
    // as no character set, just as a missing one does.
    const Case cases[] = {
        {"text/html; charset=UTF-8", "UTF-8"},
        {"text/html;charset=\"windows-1252\"", "windows-1252"},
        {"text/html", ""},
        {"text/html; charset=x\"><script>", ""},
    };
    QJsonArray rules;
    for (int i = 0; i < 4; ++i) {
        // The blank ends the path: "/1 " fits "GET /1 HTTP/1.1", while "/1" would also be found in
        // the "HTTP/1.1" of every request.
        QJsonObject rule = replyRule(QStringLiteral("/%1 ").arg(i), 200, QStringLiteral("page"));
        rule.insert(QStringLiteral("headers"),
                    QJsonObject{{QStringLiteral("Content-Type"), QString::fromLatin1(cases[i].contentType)}});
        rules.append(rule);
    }
    startServer(rules);
    http.setMethod(QStringLiteral("GET"));
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(cases[i].contentType);
        http.setURI(QStringLiteral("/%1").arg(i));
        EXPECT_EQ(http.GetFile(), 200);
        // The third case follows one with a character set, so its empty result shows that the
        // earlier name is not kept.
        EXPECT_EQ(http.Charset(), QString::fromLatin1(cases[i].charset));
    }
}

TEST_F(CHttpWITest, ThePortOfTheHostWinsOverThePortProperty) {
    startServer({replyRule(QStringLiteral("/"), 200, QStringLiteral("here"))});
    // The host already carries the server's port. If the property won, the client would try port 1
    // and miss the server, so status 200 proves which one was used.
    http.setPort(1);
    http.setMethod(QStringLiteral("GET"));
    http.setURI(QStringLiteral("/"));
    EXPECT_EQ(http.GetFile(), 200);
    EXPECT_EQ(http.Data(), QByteArray("here"));
}

} // namespace
