/*
 * Runs CHttp against a test server whose replies follow JSON rules, and checks both what the
 * server received and what the caller gets back. GetUrlData turns an address into a complete
 * request, sends it directly or through the user's proxy, and returns 0 or an error code; the HTTP
 * status is asked for separately. Proxy variable, settings and default TLS configuration belong to
 * the whole process, so the tests set them before a request and put them back afterwards. The
 * cases cover request text, proxy choice, time limits, broken replies, size limit and
 * certificates.
 */
#include "support/HttpTestServer.h"

#include "FunctionLibrary/RegistryFunctions.h"
#include "core/Settings.h"
#include "publishing/web/CHttp.h"
#include "support/ServerProcess.h"
#include "support/TestEnvironment.h"

#include <QJsonArray>
#include <QSslConfiguration>
#include <gtest/gtest.h>

using PublishingTest::HttpTestServer;
using PublishingTest::replyRule;
using TamselCore::Settings;
using TamselPublishing::Web::CHttp;

namespace {

// Key below HKEY_CURRENT_USER that holds the user's proxy switch and proxy list.
const QString kInternetSettings =
    QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings");

// Gives each test default settings and no http_proxy variable, so that a proxy configured on the
// machine cannot divert its requests.
class CHttpTest : public TamselTest::EnvironmentTest {
protected:
    void SetUp() override {
        Settings::instance().reset();
        m_savedProxy = qgetenv("http_proxy");
        // qgetenv returns an empty array for an unset variable and for an empty one, so this flag
        // decides whether TearDown sets or removes it.
        m_hadProxy = qEnvironmentVariableIsSet("http_proxy");
        qunsetenv("http_proxy");
    }
    void TearDown() override {
        if (m_hadProxy)
            qputenv("http_proxy", m_savedProxy);
        else
            qunsetenv("http_proxy");
        Settings::instance().reset();
    }

    // Each rule describes a reply. The hosts are the names the server answers for, with {port}
    // standing for its own port. A failed ASSERT leaves only this helper, not the test that called
    // it.
    void startServer(const QJsonArray& rules, const QStringList& hosts = {}, bool tls = false) {
        ASSERT_TRUE(server.start(env->path(QStringLiteral("http")), rules, hosts, tls))
            << server.errorText().toStdString();
    }

    static void setRegistryProxy(const QVariant& enable, const QString& servers) {
        using namespace FunctionLibrary;
        // The key must exist before values can be written to it.
        RegCreateKeyPath(HKEY_CURRENT_USER, kInternetSettings);
        // The switch is stored as text if a string is passed and as a number otherwise, so that
        // both forms can be tested.
        RegWriteValue(HKEY_CURRENT_USER, kInternetSettings, QStringLiteral("ProxyEnable"), enable,
                      enable.typeId() == QMetaType::QString ? REG_SZ : REG_DWORD);
        RegWriteValue(HKEY_CURRENT_USER, kInternetSettings, QStringLiteral("ProxyServer"), servers, REG_SZ);
    }

    HttpTestServer server;

private:
    QByteArray m_savedProxy;
    bool m_hadProxy = false;
};

// Compares the request byte by byte with what the server received, and checks that GetUrlData
// writes this text back into its argument. An address without a method gets GET; a given method
// keeps its spelling, as with "post".
TEST_F(CHttpTest, SendsTheRequestWithItsHostLineOnce) {
    startServer({replyRule(QString(), 200, QStringLiteral("hello"))}, {QStringLiteral("127.0.0.1:{port}")});
    const QString a = server.address();
    // The Host line is the last header, so the blank line that ends the request follows it.
    const QString hostLine = QStringLiteral("\r\nHost: ") + a + QStringLiteral("\r\n\r\n");
    const struct {
        QString given;
        QString sent;
        // 0 marks the case that hands over a complete request text; the others give the status the
        // server must answer with.
        int status;
    } cases[] = {
        {QStringLiteral("http://") + a + QStringLiteral("/a/b?x=1"),
         QStringLiteral("GET http://") + a + QStringLiteral("/a/b?x=1 HTTP/1.0") + hostLine, 200},
        // A user part is no part of the host.
        {QStringLiteral("http://ann@") + a + QStringLiteral("/u"),
         QStringLiteral("GET http://ann@") + a + QStringLiteral("/u HTTP/1.0") + hostLine, 200},
        {QStringLiteral("post http://") + a + QStringLiteral("/p"),
         QStringLiteral("post http://") + a + QStringLiteral("/p HTTP/1.0") + hostLine, 200},
        {QStringLiteral("GET /v HTTP/1.1\r\nHost: ") + a + QStringLiteral("\r\n\r\n"),
         QStringLiteral("GET /v HTTP/1.1\r\nHost: ") + a + QStringLiteral("\r\n\r\n"), 0},
        // The server answers only for the host it serves.
        {QStringLiteral("http://localhost:%1/w").arg(server.port()),
         QStringLiteral("GET http://localhost:%1/w HTTP/1.0\r\nHost: localhost:%1\r\n\r\n")
             .arg(server.port()),
         400},
    };
    // One server collects the requests of all cases, so the number to wait for grows with each.
    int expectedRequests = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given.toStdString());
        CHttp http;
        QStringList statuses;
        QObject::connect(&http, &CHttp::Status, [&](const QString& text) { statuses << text; });
        if (c.status == 0) {
            // A complete request text of the caller's goes to the host and port set beforehand.
            http.setHost(QStringLiteral("127.0.0.1"));
            http.setPort(server.port());
            http.setRequest(c.given);
            EXPECT_EQ(http.GetFile(), 0);
        } else {
            // GetUrlData takes a reference and replaces the address by the request text, so it
            // gets a copy.
            QString url = c.given;
            EXPECT_EQ(http.GetUrlData(url), 0);
            EXPECT_EQ(url, c.sent);
            // A reply of 400 is still a completed transfer: the status reports it while GetUrlData
            // returns 0.
            EXPECT_EQ(http.GetStatusCode(), c.status);
        }
        ASSERT_TRUE(server.waitForRequests(++expectedRequests));
        EXPECT_EQ(server.requests().constLast(), c.sent.toLatin1());
        EXPECT_EQ(http.Error(), 0);
        if (c.status == 200) {
            EXPECT_TRUE(http.Data().endsWith(QStringLiteral("\r\n\r\nhello"))) << http.Data().toStdString();
        }
        // Only the first four texts and the last one are fixed, because the ones between depend on
        // the pieces in which the reply arrives.
        EXPECT_EQ(statuses.mid(0, 4), (QStringList{QStringLiteral("Connecting to remote host"),
                                                   QStringLiteral("Connection established to remote host"),
                                                   QStringLiteral("Connection ready for data"),
                                                   QStringLiteral("Received 0 bytes of data")}));
        EXPECT_EQ(statuses.constLast(), QStringLiteral("Connection closed"));
    }
}

// The example hosts are never contacted themselves. The test server plays the proxy and must
// receive the whole address in the request line, with the original host in the Host line.
TEST_F(CHttpTest, GoesThroughTheUsersProxyWithTheWholeAddress) {
    startServer({replyRule(QString(), 200, QStringLiteral("via proxy"))});
    const QString proxy = server.address();
    const struct {
        QString name;
        std::function<void()> configure;
    } proxies[] = {
        {QStringLiteral("registry http= entry"),
         [&] {
             // A list with one entry per protocol: the http= entry has to be picked from between
             // the other two.
             setRegistryProxy(1, QStringLiteral("ftp=ftp.example.com:21;http=") + proxy +
                                     QStringLiteral(";https=secure.example.com:443"));
         }},
        {QStringLiteral("registry text 1, one server"),
         [&] { setRegistryProxy(QStringLiteral("1"), proxy); }},
        {QStringLiteral("http_proxy"),
         [&] {
             // The registry still holds the proxy of the case before, so it is switched off first.
             // Only then can the variable be seen to work, and its scheme and closing slash must
             // be dropped.
             setRegistryProxy(0, QStringLiteral("unused.example.com:1"));
             qputenv("http_proxy", (QStringLiteral("http://") + proxy + QStringLiteral("/")).toLatin1());
         }},
    };
    int count = 0;
    for (const auto& p : proxies) {
        SCOPED_TRACE(p.name.toStdString());
        p.configure();
        for (const QString& host :
             {QStringLiteral("www.example.com"), QStringLiteral("www.example.com:8080")}) {
            CHttp http;
            QString url = QStringLiteral("http://") + host + QStringLiteral("/site/page.htm");
            EXPECT_EQ(http.GetUrlData(url), 0);
            // Port() tells the port really connected to, the proxy's, even if the address asks for
            // 8080.
            EXPECT_EQ(http.Port(), server.port());
            ASSERT_TRUE(server.waitForRequests(++count));
            EXPECT_EQ(server.requests().constLast(),
                      "GET http://" + host.toLatin1() +
                          "/site/page.htm HTTP/1.0\r\nHost: " + host.toLatin1() + "\r\n\r\n");
            EXPECT_TRUE(http.Data().endsWith(QStringLiteral("via proxy")));
        }
    }
}

// Failures come back as Winsock error codes: 10061 for a refused connection, 11001 for a host not
// found and 10049 for an address that cannot be used. An empty host counts as not found, and names
// under .invalid never resolve.
TEST_F(CHttpTest, NetworkFailuresAreErrors) {
    TamselTest::RefusingPort refusing;
    const struct {
        QString url;
        qint32 error;
    } cases[] = {
        {QStringLiteral("http://127.0.0.1:%1/").arg(refusing.port()), 10061},
        {QStringLiteral("http://no-such-host.invalid/"), 11001},
        {QStringLiteral("http://127.0.0.1:0/"), 10049},
        {QStringLiteral("http:///nohost"), 11001},
    };
    for (const auto& c : cases) {
        CHttp http;
        QString url = c.url;
        EXPECT_EQ(http.GetUrlData(url), c.error) << c.url.toStdString();
        // The returned code also stays readable through Error().
        EXPECT_EQ(http.Error(), c.error);
    }
}

// A server that takes the request but never replies can be left in two ways: the owner sets abort
// in AbortCheck, or the idle time runs out. Each block allows only one of them.
TEST_F(CHttpTest, ASilentServerEndsByTheOwnerOrByTheTimeLimit) {
    startServer({QJsonObject{{QStringLiteral("silent"), true}}});
    Settings::instance().HttpTimeout = 1;
    {
        CHttp http;
        int asked = 0;
        // The owner gives up once the server holds the request.
        QObject::connect(&http, &CHttp::AbortCheck, [&](bool& abort) {
            ++asked;
            // Giving up waits until the server has recorded a request, so the abort falls into the
            // wait for the reply and not into connecting.
            abort = !server.requests().isEmpty();
        });
        // With ten minutes allowed, only the owner's abort can end this request in reasonable
        // time.
        Settings::instance().HttpTimeout = 600;
        QString url = QStringLiteral("http://") + server.address() + QStringLiteral("/wait");
        EXPECT_EQ(http.GetUrlData(url), CHttp::AbortedError);
        EXPECT_GT(asked, 0);
        EXPECT_TRUE(http.Data().isEmpty());
    }
    {
        // Nobody handles AbortCheck here, so the limit of one second must end the request.
        Settings::instance().HttpTimeout = 1;
        CHttp http;
        QString url = QStringLiteral("http://") + server.address() + QStringLiteral("/wait");
        EXPECT_EQ(http.GetUrlData(url), CHttp::TimedOutError);
    }
}

// Tells a complete reply from a broken one. With a Content-Length the received bytes are counted
// against it; without one, an orderly close is the end of the reply and a reset is an error.
TEST_F(CHttpTest, RepliesCutShortFailWithTheirReason) {
    const QString head = QStringLiteral("HTTP/1.0 200 OK\r\nContent-Length: 40\r\n\r\n");
    // The full text has 42 characters and is cut to the 40 that the header announces, so this body
    // is exactly complete. The short cases send only "<CUSTOMER>", which is 10 of the 40.
    const QString whole = QStringLiteral("<CUSTOMER><GUID>{C0FFEE}</GUID></CUSTOMER>").left(40);
    const struct {
        const char* path;
        QJsonObject rule;
        qint32 error;
        QString text;
    } cases[] = {
        {"/short-closed", QJsonObject{{QStringLiteral("raw"), head + QStringLiteral("<CUSTOMER>")}},
         CHttp::IncompleteError, QStringLiteral("The reply ended after 10 of the 40 bytes it announced.")},
        {"/short-reset",
         QJsonObject{{QStringLiteral("raw"), head + QStringLiteral("<CUSTOMER>")},
                     {QStringLiteral("reset"), true}},
         CHttp::IncompleteError,
         QStringLiteral(
             "The reply ended after 10 of the 40 bytes it announced: the server broke off the connection.")},
        {"/unsized-reset",
         QJsonObject{{QStringLiteral("raw"), QStringLiteral("HTTP/1.0 200 OK\r\n\r\n<CUSTOMER><GUID>")},
                     {QStringLiteral("reset"), true}},
         CHttp::ResetError,
         QStringLiteral("The server broke off the connection before the reply was complete.")},
        // A reply without a length ends where the server closes; one with its length is whole.
        {"/unsized-closed",
         QJsonObject{{QStringLiteral("raw"), QStringLiteral("HTTP/1.0 200 OK\r\n\r\n<CUSTOMER/>")}}, 0,
         QString()},
        {"/whole", QJsonObject{{QStringLiteral("raw"), head + whole}}, 0, QString()},
    };
    QJsonArray rules;
    for (const auto& c : cases) {
        QJsonObject rule = c.rule;
        // Ties each rule to its path, so one server can serve all cases and each request meets its
        // own reply.
        rule.insert(QStringLiteral("match"), QLatin1String(c.path));
        rules.append(rule);
    }
    startServer(rules);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        CHttp http;
        QString url = QStringLiteral("http://") + server.address() + QLatin1String(c.path);
        EXPECT_EQ(http.GetUrlData(url), c.error);
        EXPECT_EQ(http.ErrorText(), c.text);
    }
}

TEST_F(CHttpTest, ARequestHasATimeLimitOfItsOwnBesideTheIdleOne) {
    // A byte every half second never leaves the connection idle for long.
    startServer(
        {QJsonObject{{QStringLiteral("raw"), QStringLiteral("HTTP/1.0 200 OK\r\n\r\n") + QString(40, 'x')},
                     {QStringLiteral("trickle"), 0.5}}});
    // The 40 body bytes alone need 20 seconds at this pace. The idle limit of 60 is never reached,
    // so only the limit of 2 seconds for the whole request can end it.
    Settings::instance().HttpTimeout = 60;
    Settings::instance().HttpRequestLimit = 2;
    CHttp http;
    QStringList waiting;
    QObject::connect(&http, &CHttp::Waiting, [&](const QString& text) { waiting << text; });
    QString url = QStringLiteral("http://") + server.address() + QStringLiteral("/trickle");
    EXPECT_EQ(http.GetUrlData(url), CHttp::TimedOutError);
    EXPECT_EQ(http.ErrorText(), QStringLiteral("The reply was not complete after 2 seconds."));
    // Each phase is announced once and names the host without its port, however many bytes trickle
    // in.
    EXPECT_EQ(waiting, (QStringList{QStringLiteral("Connecting to 127.0.0.1…"),
                                    QStringLiteral("Waiting for 127.0.0.1 to answer…"),
                                    QStringLiteral("Receiving the reply from 127.0.0.1…")}));
}

TEST_F(CHttpTest, RepliesOverOneMegabyteFail) {
    // The first rule applies to /big only, and the one without a path answers everything else. The
    // limit covers the header too, so the reply that must fit leaves 200 bytes for it, while the
    // other body exceeds the limit by one byte on its own.
    startServer({QJsonObject{{QStringLiteral("match"), QStringLiteral("/big")},
                             {QStringLiteral("body_size"), CHttp::MaxReplyBytes + 1}},
                 QJsonObject{{QStringLiteral("body_size"), CHttp::MaxReplyBytes - 200}}});
    CHttp fits;
    QString url = QStringLiteral("http://") + server.address() + QStringLiteral("/fits");
    EXPECT_EQ(fits.GetUrlData(url), 0);
    // The raw data includes the header, which makes it longer than the body.
    EXPECT_GT(fits.RawData().size(), CHttp::MaxReplyBytes - 200);
    CHttp big;
    url = QStringLiteral("http://") + server.address() + QStringLiteral("/big");
    EXPECT_EQ(big.GetUrlData(url), CHttp::TooLargeError);
}

TEST_F(CHttpTest, HttpsIsNeverSentInTheClear) {
    // A plain server: the handshake fails and no readable request reaches it, proxy or not.
    startServer({replyRule(QString(), 200, QStringLiteral("clear"))});
    TamselTest::RefusingPort proxy;
    // A proxy that refuses connections: if the request went there, the error would be 10061
    // instead of a failed handshake.
    setRegistryProxy(1, QStringLiteral("127.0.0.1:%1").arg(proxy.port()));
    // A plain server may simply wait for more when it gets the start of a handshake, so a short
    // limit keeps the test quick.
    Settings::instance().HttpTimeout = 2;
    CHttp http;
    QString url = QStringLiteral("https://") + server.address() + QStringLiteral("/secret?k=v");
    const qint32 error = http.GetUrlData(url);
    EXPECT_NE(error, 0);
    EXPECT_NE(error, 10061) << "went to the proxy";
    EXPECT_EQ(http.Port(), server.port());
    // The server may have recorded handshake bytes, so the list need not be empty; the path just
    // must not be readable in any of them.
    for (const QByteArray& request : server.requests())
        EXPECT_FALSE(request.contains("secret")) << request.toStdString();
}

// The same server is asked twice, first with its certificate unknown and then with it added to the
// trusted ones. Only the second request may get through.
TEST_F(CHttpTest, HttpsChecksTheServersCertificate) {
    startServer({replyRule(QString(), 200, QStringLiteral("secure"))}, {}, true);
    const QString url = QStringLiteral("https://") + server.address() + QStringLiteral("/s?k=v");
    {
        // Not signed by anyone the user trusts: refused before anything is sent.
        CHttp http;
        QString request = url;
        EXPECT_EQ(http.GetUrlData(request), 12157);
        EXPECT_TRUE(server.requests().isEmpty());
    }
    // The default configuration applies to the whole process, so the old one is kept for
    // restoring.
    const QSslConfiguration saved = QSslConfiguration::defaultConfiguration();
    QSslConfiguration trusting = saved;
    trusting.addCaCertificates(HttpTestServer::certificateFile());
    QSslConfiguration::setDefaultConfiguration(trusting);
    CHttp http;
    QString request = url;
    const qint32 error = http.GetUrlData(request);
    // Restored before the first check, because a failed ASSERT would leave the test and carry the
    // added certificate into later ones.
    QSslConfiguration::setDefaultConfiguration(saved);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(http.GetStatusCode(), 200);
    EXPECT_TRUE(http.Data().endsWith(QStringLiteral("secure")));
    ASSERT_TRUE(server.waitForRequests(1));
    // The whole https address stands in the request line, just as for http.
    EXPECT_EQ(server.requests().constFirst(),
              "GET " + url.toLatin1() + " HTTP/1.0\r\nHost: " + server.address().toLatin1() + "\r\n\r\n");
}

// A status counts only if the first line has a text after the number and is ended by a line break.
// Otherwise it is 0, although the transfer itself succeeds. The second half covers the recognition
// of dotted addresses.
TEST(CHttpRules, StatusCodesAndDottedAddresses) {
    const struct {
        QByteArray reply;
        qint32 status;
    } replies[] = {
        {"HTTP/1.0 200 OK\r\n\r\nbody", 200},
        {"HTTP/1.1 404 Not Found Here\r\n", 404},
        {"HTTP/1.0 200\r\n", 0},
        {"HTTP/1.0 200 OK", 0},
    };
    for (const auto& r : replies) {
        // The reply as a server would send it, through a request of the caller's.
        TamselTest::TestEnvironment env;
        // A new server for each reply, in an environment of its own, since a plain TEST has no
        // fixture to provide one.
        HttpTestServer raw;
        ASSERT_TRUE(raw.start(env.path(QStringLiteral("raw")),
                              {QJsonObject{{QStringLiteral("raw"), QString::fromLatin1(r.reply)}}}));
        CHttp http;
        QString url = QStringLiteral("http://") + raw.address() + QStringLiteral("/");
        EXPECT_EQ(http.GetUrlData(url), 0);
        EXPECT_EQ(http.GetStatusCode(), r.status) << r.reply.toStdString();
    }
    // Dotted means exactly four parts without any character but digits. A part may be empty or
    // begin with zero, as in "010.1..2"; three parts, five parts or a letter make it an ordinary
    // name.
    const struct {
        QString host;
        bool dotted;
    } hosts[] = {
        {QStringLiteral("192.168.0.1"), true},      {QStringLiteral("010.1..2"), true},
        {QStringLiteral("www.example.com"), false}, {QStringLiteral("1.2.3.4a"), false},
        {QStringLiteral("1.2.3"), false},           {QStringLiteral("1.2.3.4.5"), false},
    };
    for (const auto& h : hosts)
        EXPECT_EQ(CHttp::IsDottedAddress(h.host), h.dotted) << h.host.toStdString();
}

} // namespace
