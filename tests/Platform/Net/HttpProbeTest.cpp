// The head of an HTTP reply fetched with one GET, against the scripted HTTP server on loopback.
#include "Platform/Net/HttpProbe.h"
#include "support/HttpTestServer.h"
#include "support/ServerProcess.h"
#include "support/TestEnvironment.h"
#include "support/WaitUntil.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <gtest/gtest.h>
#include <optional>

using Platform::Net::HttpProbe;
using PublishingTest::HttpTestServer;
using Outcome = HttpProbe::Outcome;

namespace {

// One result as the probe's finished signal delivered it, kept so that a test can look at it after
// the event loop has run.
struct Reply {
    Outcome outcome = Outcome::Answered;
    QString head;
    QString error;
};

// The reply is taken by value, so adding the match text changes only this copy. The match texts
// end in a space because a space follows the path in a request line: "/ok " is found in "GET /ok
// HTTP/1.1".
QJsonObject rule(const char* match, QJsonObject reply) {
    reply.insert(QStringLiteral("match"), QString::fromLatin1(match));
    return reply;
}

// For replies whose exact bytes matter, such as a status line without a reason or no status line
// at all. The other rules leave the status line and some headers to the server.
QJsonObject raw(const char* match, const char* bytes) {
    return rule(match, {{QStringLiteral("raw"), QString::fromLatin1(bytes)}});
}

// Gives each test a running server and a probe whose results are collected in replies. A test
// either calls fetch(), which waits for one more entry, or drives the probe itself and reads
// replies directly.
class HttpProbeTest : public TamselTest::EnvironmentTest {
protected:
    void SetUp() override {
        const QJsonObject okHeaders{{QStringLiteral("Content-Type"), QStringLiteral("TEXT/HTML")}};
        const QJsonArray rules{
            rule("/ok ", {{QStringLiteral("status"), 200},
                          {QStringLiteral("headers"), okHeaders},
                          {QStringLiteral("body_size"), 1500}}),
            rule("/moved ", {{QStringLiteral("status"), 301},
                             {QStringLiteral("reason"), QStringLiteral("Moved Permanently")},
                             {QStringLiteral("headers"),
                              QJsonObject{{QStringLiteral("Location"), QStringLiteral("/ok")}}}}),
            raw("/bare ", "HTTP/1.1 200\r\nContent-Length: 0\r\n\r\n"),
            raw("/garbage ", "no status line here\r\n\r\n"),
            raw("/interim ", "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 204 No Content\r\nX-Step: final\r\n\r\n"),
            rule("/big ", {{QStringLiteral("status"), 200}, {QStringLiteral("endless"), true}}),
            rule("/slow ", {{QStringLiteral("status"), 200}, {QStringLiteral("delay"), 30}}),
            rule("/a?b ", {{QStringLiteral("status"), 200}}),
        };
        // A fatal failure in SetUp() makes GoogleTest skip the test body, so no test runs against
        // a server that did not start.
        ASSERT_TRUE(server.start(env->path(QStringLiteral("http")), rules))
            << server.errorText().toStdString();
        QObject::connect(&probe, &HttpProbe::finished,
                         [this](Outcome outcome, const QString& head, const QString& error) {
                             replies.append({outcome, head, error});
                         });
    }

    QString url(const QString& path) const {
        return QStringLiteral("http://%1%2").arg(server.address(), path);
    }

    // Waits (bounded) for the probe's next result.
    std::optional<Reply> fetch(const QString& address) {
        // Counted before get() is called, so a result reported from within get() itself is noticed
        // too.
        const qsizetype before = replies.size();
        probe.get(address);
        QDeadlineTimer deadline(TamselTest::PatienceMs);
        while (replies.size() == before && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        // No result came in time. The callers assert on the optional before they read it, so a
        // silent probe fails the test instead of hanging it.
        if (replies.size() == before)
            return std::nullopt;
        return replies.last();
    }

    // Gives the request's text up to its first line break, or an empty array when the server has
    // not seen that many requests, so a comparison fails instead of reading past the end.
    QByteArray requestLine(int index) const {
        const QList<QByteArray> requests = server.requests();
        return index < requests.size() ? requests[index].left(requests[index].indexOf("\r\n")) : QByteArray();
    }

    HttpTestServer server;
    HttpProbe probe;
    QList<Reply> replies;
};

struct HeadCase {
    const char* path;
    const char* head;
};

// Each reply's head as the server sent it, and no request beyond the one GET.
TEST_F(HttpProbeTest, GivesTheHeadOfTheReplyToOneGet) {
    // Upper-case header values stay as sent, and the blank line that ends a head is left out. A
    // reply without a status line still counts as answered, but its head is empty. After an
    // interim 100 reply, the head of the final 204 is given.
    const HeadCase cases[] = {
        {"/ok", "HTTP/1.0 200 OK\r\nContent-Type: TEXT/HTML\r\nContent-Length: 1500"},
        {"/moved",
         "HTTP/1.0 301 Moved Permanently\r\nContent-Type: text/plain\r\nContent-Length: 0\r\nLocation: /ok"},
        {"/bare", "HTTP/1.1 200\r\nContent-Length: 0"},
        {"/garbage", ""},
        {"/interim", "HTTP/1.1 204 No Content\r\nX-Step: final"},
    };
    int requests = 0;
    for (const HeadCase& c : cases) {
        const auto reply = fetch(url(QString::fromLatin1(c.path)));
        ASSERT_TRUE(reply) << c.path;
        EXPECT_EQ(reply->outcome, Outcome::Answered) << c.path << " " << reply->error.toStdString();
        EXPECT_EQ(reply->head, QString::fromLatin1(c.head)) << c.path;
        ++requests;
        // The server's list covers the whole test, so the expected count grows by one per case.
        // Following the redirect of "/moved" would make it three instead of two.
        EXPECT_EQ(server.requests().size(), requests) << c.path;
        EXPECT_EQ(requestLine(requests - 1), "GET " + QByteArray(c.path) + " HTTP/1.1") << c.path;
    }
}

// The fragment never leaves the program; the query does.
TEST_F(HttpProbeTest, RequestsTheAddressWithoutItsFragment) {
    const auto reply = fetch(url(QStringLiteral("/a?b#c")));
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->outcome, Outcome::Answered);
    EXPECT_EQ(requestLine(0), "GET /a?b HTTP/1.1");
}

// An endless body is not read: the connection is closed once the head is in.
TEST_F(HttpProbeTest, ClosesTheConnectionAfterTheHead) {
    const auto reply = fetch(url(QStringLiteral("/big")));
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->outcome, Outcome::Answered);
    EXPECT_TRUE(reply->head.startsWith(QStringLiteral("HTTP/1.0 200 OK"))) << reply->head.toStdString();
    // The server never ends this body by itself, so a closed connection means that the probe hung
    // up.
    EXPECT_TRUE(server.waitForClosed(1));
}

TEST_F(HttpProbeTest, AHeadLaterThanTheTimeLimitTimesOut) {
    // Kept far below the delay of the "/slow" rule, so the limit is what ends the request.
    probe.setTimeLimit(300);
    const auto reply = fetch(url(QStringLiteral("/slow")));
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->outcome, Outcome::TimedOut);
    EXPECT_TRUE(reply->head.isEmpty());
    // Running out of time also drops the connection and does not merely report the outcome.
    EXPECT_TRUE(server.waitForClosed(1));
}

// abort() reports at once and drops the connection long before the server would answer; nothing
// more comes for that request.
TEST_F(HttpProbeTest, AbortEndsTheRequestAtOnce) {
    probe.get(url(QStringLiteral("/slow")));
    // Waits until the request has reached the server, so that abort() hits one that is truly under
    // way.
    ASSERT_TRUE(server.waitForRequests(1));
    EXPECT_TRUE(probe.isRunning());
    probe.abort();
    // No events are processed between abort() and this check, so the result must have been
    // delivered from inside the call.
    ASSERT_EQ(replies.size(), 1);
    EXPECT_EQ(replies[0].outcome, Outcome::Aborted);
    EXPECT_FALSE(probe.isRunning());
    EXPECT_TRUE(server.waitForClosed(1));
    // A later request is answered as usual, and only that one is reported.
    const auto reply = fetch(url(QStringLiteral("/bare")));
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->outcome, Outcome::Answered);
    // The aborted request and this one make two; a late report for "/slow" would make it three.
    EXPECT_EQ(replies.size(), 2);
}

// Proxies named in the environment are not used: the request goes straight to the server.
TEST_F(HttpProbeTest, IgnoresProxiesOfTheEnvironment) {
    // Connections to this port are refused, so a request sent through the proxy would fail and an
    // answered one must have gone direct.
    TamselTest::RefusingPort proxy;
    const QByteArray proxyAddress = "http://127.0.0.1:" + QByteArray::number(proxy.port());
    const char* names[] = {"http_proxy", "HTTPS_PROXY", "https_proxy", "ALL_PROXY", "all_proxy"};
    for (const char* name : names)
        qputenv(name, proxyAddress);
    // The result is only stored here and checked after the variables are removed, because a failed
    // ASSERT_TRUE leaves the test at once and would otherwise leave them set for later tests.
    const auto reply = fetch(url(QStringLiteral("/bare")));
    for (const char* name : names)
        qunsetenv(name);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->outcome, Outcome::Answered) << reply->error.toStdString();
    EXPECT_EQ(server.requests().size(), 1);
}

// Requests that cannot be made: a refused connection, a certificate the system does not trust,
// a scheme other than http and https.
TEST_F(HttpProbeTest, RequestsThatCannotBeMadeCannotBeTested) {
    HttpTestServer tlsServer;
    ASSERT_TRUE(tlsServer.start(env->path(QStringLiteral("https")), QJsonArray{}, {}, true));
    TamselTest::RefusingPort refusing;
    const QString addresses[] = {
        QStringLiteral("http://127.0.0.1:%1/ok").arg(refusing.port()),
        QStringLiteral("https://%1/ok").arg(tlsServer.address()),
        QStringLiteral("ftp://%1/ok").arg(server.address()),
        QStringLiteral("mailto:someone@example.com"),
    };
    for (const QString& address : addresses) {
        const auto reply = fetch(address);
        ASSERT_TRUE(reply) << address.toStdString();
        // Each failure still ends in a finished signal with an error text, including the schemes
        // for which no connection is attempted; otherwise fetch() would run into its deadline.
        EXPECT_EQ(reply->outcome, Outcome::CannotTest) << address.toStdString();
        EXPECT_FALSE(reply->error.isEmpty()) << address.toStdString();
    }
    // The certificate is turned down during the TLS handshake, before any HTTP request is sent, so
    // even the server that was contacted has none on record.
    EXPECT_TRUE(tlsServer.requests().isEmpty());
    EXPECT_TRUE(server.requests().isEmpty());
}

} // namespace
