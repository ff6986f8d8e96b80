/*
 * Sends customer record requests to a local HTTP server with scripted replies, then checks the
 * parsed record, the customer GUID kept in the registry store and the request that went out. The
 * fixture puts a profile of version 3.1.11 into the shared ProgramObjects, and the replies carry a
 * version that is compared with it. Each test that uses the fixture starts the server before it
 * builds an address, because the address is read from the running server. The store is shared by
 * the cases within a test, so the order of the rows matters where stored values are compared. The
 * last two tests cover how addresses are escaped, completed or refused.
 */
#include "support/HttpTestServer.h"

#include "FunctionLibrary/RegistryFunctions.h"
#include "Platform/AnsiCodec.h"
#include "core/Settings.h"
#include "core/SettingsValues.h"
#include "cvSupp/Cryptor.h"
#include "cvWHP/WHP.h"
#include "project/ProgramObjects.h"
#include "publishing/web/CCustRequest.h"
#include "publishing/web/CHttp.h"
#include "publishing/web/CHttpRequest.h"
#include "publishing/web/CustomerRecord.h"
#include "publishing/web/CustomerSignup.h"
#include "support/FileMode.h"
#include "support/TestEnvironment.h"

#include <QFile>
#include <QJsonArray>
#include <gtest/gtest.h>

#include <sys/stat.h>

using PublishingTest::HttpTestServer;
using PublishingTest::queryValue;
using PublishingTest::replyRule;
using TamselCore::Settings;
using TamselProject::ProgramObjects;
using TamselPublishing::Web::BuildSignupParameters;
using TamselPublishing::Web::CCustRequest;
using TamselPublishing::Web::CHttp;
using TamselPublishing::Web::CHttpRequest;
using TamselPublishing::Web::GetCustomerGUID;
using TamselPublishing::Web::GetCustomerRecord;
using TamselPublishing::Web::NewerProfileAvailable;

namespace {

const QString kProfile = QStringLiteral("7D3F9A10B2C44E1F8A6B5C4D3E2F1A0B");

// Both values go in with a single arg call, so a percent sign inside the GUID is not taken for a
// place marker. The record has no element for the user's web root, which is why UserWebRoot is
// expected to be empty. The \xe4 escape ends before the s, which is not a hexadecimal digit.
QString recordXml(const QString& customerGuid, const QString& version) {
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><CUSTOMER><RECORD>"
               "<GUID>%1</GUID><FTP_HOST_NAME>ftp.harbour.example</FTP_HOST_NAME>"
               "<USERID>ann</USERID><PASSWORD>p\xe4ss</PASSWORD><USER_ROOT>/home/ann</USER_ROOT>"
               "<HOSTING_PLAN>Basic</HOSTING_PLAN><WHP_VERSION>%2</WHP_VERSION></RECORD></CUSTOMER>")
        .arg(customerGuid, version);
}

// The number is passed as text so that a reply can also carry something that is not a number, such
// as abc.
QString errorXml(const QString& number) {
    return QStringLiteral("<REPLY><ERROR><NUMBER>%1</NUMBER><DESCRIPTION>Unknown customer</DESCRIPTION>"
                          "<SOURCE>wiCustomer</SOURCE></ERROR></REPLY>")
        .arg(number);
}

// Settings and ProgramObjects are shared by the whole process, so they are set up before each test
// and cleared after it; otherwise one test's profile or settings would show up in the next.
class CustomerRecordTest : public TamselTest::EnvironmentTest {
protected:
    void SetUp() override {
        Settings::instance().reset();
        auto whp = std::make_unique<cvWHP::WHP>();
        whp->setGuid(kProfile);
        whp->setName(QStringLiteral("Harbour Hosting"));
        // The three parts make 3.1.11, the version the replies are measured against: 3.1.11 gives
        // 0, 3.1.12 gives NewerProfileAvailable and the incomplete 3.1 gives -2. Changing them
        // here changes what the tables must expect.
        whp->setVersionMajor(3);
        whp->setVersionMinor(1);
        whp->setVersionRevision(11);
        ProgramObjects::instance().whp = std::move(whp);
    }
    void TearDown() override {
        ProgramObjects::instance().whp.reset();
        Settings::instance().reset();
    }

    // The server keeps its files below the test's own environment folder. A failed ASSERT leaves
    // only this helper, so the calling test still goes on to its next line.
    void startServer(const QJsonArray& rules) {
        ASSERT_TRUE(server.start(env->path(QStringLiteral("http")), rules))
            << server.errorText().toStdString();
    }
    // An empty query stands for the usual one, which names the profile in WHP and so asks for the
    // version check. A query that is passed in replaces it whole and must bring its own question
    // mark.
    QString url(const QString& path, const QString& query = QString()) const {
        return QStringLiteral("http://") + server.address() + path +
               (query.isEmpty() ? QStringLiteral("?WI=wiGetCustomerRecord&GUID=C1&WHP=") + kProfile +
                                      QStringLiteral(".cwh")
                                : query);
    }
    // Reads the registry value itself, without going through GetCustomerGUID, so that a test can
    // look at the enciphered form.
    static QVariant storedGuid() {
        return FunctionLibrary::RegReadValue(FunctionLibrary::HKEY_CURRENT_USER,
                                             TamselCore::SettingsKey::WHP + QLatin1Char('\\') + kProfile,
                                             QStringLiteral("Customer GUID"));
    }

    HttpTestServer server;
};

TEST_F(CustomerRecordTest, RepliesGiveTheRecordOrTheirError) {
    // Rules are picked by the path. There is none for /missing, which is how the 404 row gets its
    // answer.
    startServer(
        {replyRule(QStringLiteral("/record"), 200,
                   recordXml(QStringLiteral("{C-1}"), QStringLiteral("3.1.11"))),
         replyRule(QStringLiteral("/newer"), 200,
                   recordXml(QStringLiteral("{C-2}"), QStringLiteral("3.1.12"))),
         replyRule(QStringLiteral("/parts"), 200, recordXml(QStringLiteral("{C-3}"), QStringLiteral("3.1"))),
         replyRule(QStringLiteral("/error-abc"), 200, errorXml(QStringLiteral("abc"))),
         replyRule(QStringLiteral("/error-zero"), 200, errorXml(QStringLiteral("0"))),
         replyRule(QStringLiteral("/error-77"), 200, errorXml(QStringLiteral("77"))),
         replyRule(QStringLiteral("/notxml"), 200, QStringLiteral("<html><body>Welcome")),
         replyRule(QStringLiteral("/empty"), 200, QString()),
         replyRule(QStringLiteral("/noguid"), 200, recordXml(QString(), QStringLiteral("3.1.11"))),
         QJsonObject{{QStringLiteral("match"), QStringLiteral("/nostatus")},
                     {QStringLiteral("raw"), QStringLiteral("<CUSTOMER/>")}},
         QJsonObject{{QStringLiteral("match"), QStringLiteral("/hangup")}, {QStringLiteral("close"), true}}});
    // Without a WHP value no version is compared, and the caller's variable keeps the value it
    // had.
    const QString noVersionCheck = QStringLiteral("?WI=wiGetCustomerRecord&GUID=C1");
    // Each row gives the state after its request. An error reply whose number is abc or 0 comes
    // out as -1, so it cannot pass for success, while 77 comes out as 77. The successful rows
    // store {C-1}, {C-2}, {C-3} and then {C-1} again, and the last two rows rely on that final
    // value still being there.
    const struct {
        QString url;
        qint32 result;
        qint32 version; // 99: left as it came
        QString storedGuid;
    } cases[] = {
        // Failures first: none of them stores anything.
        {url(QStringLiteral("/error-abc")), -1, 99, QString()},
        {url(QStringLiteral("/error-zero")), -1, 99, QString()},
        {url(QStringLiteral("/error-77")), 77, 99, QString()},
        {url(QStringLiteral("/notxml")), CCustRequest::BadXmlError, 99, QString()},
        {url(QStringLiteral("/empty")), CCustRequest::NoXmlError, 99, QString()},
        {url(QStringLiteral("/missing")), 404, 99, QString()},
        // A reply without a status line, or no reply at all, is no answer.
        {url(QStringLiteral("/nostatus")), CHttp::BadReplyError, 99, QString()},
        {url(QStringLiteral("/hangup")), CHttp::BadReplyError, 99, QString()},
        {QStringLiteral("ftp://") + server.address() + QStringLiteral("/x"),
         CHttpRequest::UnsupportedUrlError, 99, QString()},
        {url(QStringLiteral("/record")), 0, 0, QStringLiteral("{C-1}")},
        {url(QStringLiteral("/newer")), 0, NewerProfileAvailable, QStringLiteral("{C-2}")},
        {url(QStringLiteral("/parts")), 0, -2, QStringLiteral("{C-3}")},
        {url(QStringLiteral("/record"), noVersionCheck), 0, 99, QStringLiteral("{C-1}")},
        // A record without a customer GUID, and a later failure, leave the stored account as it was.
        {url(QStringLiteral("/noguid")), 0, 0, QStringLiteral("{C-1}")},
        {url(QStringLiteral("/error-zero")), -1, 99, QStringLiteral("{C-1}")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url.toStdString());
        CCustRequest record;
        // Starting from 99 shows whether the call wrote to the variable at all; a start value of 0
        // would look the same as a matching version.
        qint32 version = 99;
        EXPECT_EQ(GetCustomerRecord(c.url, version, record), c.result);
        // The return value and the number kept in the record must agree, so callers may look at
        // either.
        EXPECT_EQ(record.LastErrorNumber(), c.result);
        EXPECT_EQ(version, c.version);
        EXPECT_EQ(GetCustomerGUID(kProfile), c.storedGuid);
        if (c.result == 0) {
            EXPECT_EQ(record.FtpHostName(), QStringLiteral("ftp.harbour.example"));
            EXPECT_EQ(record.Password(), QStringLiteral("p\xe4ss"));
            EXPECT_EQ(record.Plan(), QStringLiteral("Basic"));
            EXPECT_TRUE(record.UserWebRoot().isEmpty());
        } else {
            EXPECT_TRUE(record.Guid().isEmpty());
            // A failure must come with a description; only the plain HTTP status 404 is excused
            // from this.
            EXPECT_FALSE(record.LastErrorDescription().isEmpty() && c.result != 404);
        }
        // The rows that expect -1 are answered by errorXml, so the source must be the one written
        // in that reply.
        if (c.result == -1) {
            EXPECT_EQ(record.LastErrorSource(), QStringLiteral("wiCustomer"));
        }
    }
    // The customer GUID is kept enciphered.
    EXPECT_NE(storedGuid().toString(), QStringLiteral("{C-1}"));
    // Asking for a profile that has nothing stored gives an empty string.
    EXPECT_TRUE(GetCustomerGUID(QStringLiteral("NOT-STORED")).isEmpty());
}

// The customer GUID unlocks the account: the store that keeps it is its owner's alone, also when
// it was readable by others before (the mode bits are looked at: root is not stopped by them).
TEST_F(CustomerRecordTest, TheStoreThatKeepsTheGuidIsTheOwnersAlone) {
    const QString store = env->configDir() + QStringLiteral("/registry");
    const QString hive = store + QStringLiteral("/HKEY_CURRENT_USER.json");
    // Creating a key first makes the folder and the file exist, so that there is something whose
    // mode can be changed.
    FunctionLibrary::RegCreateKeyPath(FunctionLibrary::HKEY_CURRENT_USER, QStringLiteral("Software"));
    // The folder and the file are opened to other users on purpose. Storing the GUID below must
    // take them from 0755 and 0644 to 0700 and 0600, which shows that existing files are tightened
    // too and not just new ones.
    ASSERT_EQ(::chmod(QFile::encodeName(store).constData(), 0755), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(hive).constData(), 0644), 0);
    startServer({replyRule(QStringLiteral("/record"), 200,
                           recordXml(QStringLiteral("{C-7}"), QStringLiteral("3.1.11")))});
    CCustRequest record;
    qint32 version = 0;
    ASSERT_EQ(GetCustomerRecord(url(QStringLiteral("/record")), version, record), 0);
    // The GUID must still be readable by the program once the modes have been narrowed.
    ASSERT_EQ(GetCustomerGUID(kProfile), QStringLiteral("{C-7}"));
    EXPECT_EQ(TamselTest::modeOf(store), 0700);
    EXPECT_EQ(TamselTest::modeOf(hive), 0600);
}

TEST_F(CustomerRecordTest, AGuidWhoseCipherHoldsAZeroByteRoundTrips) {
    // The keystream is the cipher of zero bytes; a GUID byte equal to it enciphers as 0.
    const QByteArray zeros(38, '\0');
    cvSupp::Cryptor cryptor;
    // The length is 38 because a GUID here is 36 characters between two braces. The text that
    // TransformString returns is turned back into bytes, so that position p in it lines up with
    // character p of the GUID.
    const QByteArray keystream = Platform::AnsiCodec::encode(cryptor.TransformString(
        Platform::AnsiCodec::encode(Settings::instance().CustomerRecordKey), zeros.constData(), 38));
    QString guid;
    // Positions 0 and 37 belong to the braces, so the search runs from 1 to 36. With p = 5 the
    // GUID is a brace, four A, the keystream character, 31 B and a brace: 38 characters with the
    // chosen one at index 5.
    for (int p = 1; guid.isEmpty() && p < 37; ++p) {
        const char k = keystream.at(p);
        // Only an ASCII letter or digit will do, since the character has to pass through the XML
        // reply unchanged.
        if (QChar::fromLatin1(k).isLetterOrNumber() && static_cast<quint8>(k) < 0x80)
            guid = QStringLiteral("{") + QString(p - 1, QLatin1Char('A')) + QLatin1Char(k) +
                   QString(36 - p, QLatin1Char('B')) + QLatin1Char('}');
    }
    // If no position gives a usable character the test stops here, as it could not produce the
    // zero byte it is about.
    ASSERT_FALSE(guid.isEmpty());
    startServer({replyRule(QStringLiteral("/record"), 200, recordXml(guid, QStringLiteral("3.1.11")))});
    CCustRequest record;
    qint32 version = 0;
    ASSERT_EQ(GetCustomerRecord(url(QStringLiteral("/record")), version, record), 0);
    // Confirms that the stored text really holds a zero, without which the comparison after it
    // would prove little. That comparison fails if reading stops at the zero.
    EXPECT_TRUE(storedGuid().toString().contains(QChar(0)));
    EXPECT_EQ(GetCustomerGUID(kProfile), guid);
}

TEST_F(CustomerRecordTest, SignupValuesArriveAsTyped) {
    startServer({replyRule(QStringLiteral("/wi"), 200,
                           recordXml(QStringLiteral("{C-9}"), QStringLiteral("3.1.11")))});
    // The values hold the characters that separate or escape query parts, plus a space and an
    // accented letter. If they were joined without encoding, a&b=c+d% would split into two
    // parameters.
    const QString parameters =
        BuildSignupParameters({{QStringLiteral("email"), QStringLiteral("a&b=c+d%")},
                               {QStringLiteral("first_name"), QStringLiteral("\u00e9")},
                               {QStringLiteral("last_name"), QStringLiteral("Ann Lee")}},
                              kProfile);
    CCustRequest record;
    qint32 version = 99;
    ASSERT_EQ(GetCustomerRecord(QStringLiteral("http://") + server.address() +
                                    QStringLiteral("/wi.asp?WI=wiGetCustomerRecord&") + parameters,
                                version, record),
              0);
    // The version went from 99 to 0, so the profile name was recognised although its key is
    // written whp in lower case here.
    EXPECT_EQ(version, 0);
    ASSERT_TRUE(server.waitForRequests(1));
    const QByteArray request = server.requests().constFirst();
    // Each value is escaped once: the & sent as %26 does not turn into %2526 when the whole
    // address is escaped later. The accented letter goes out as the single byte E9, not as a UTF-8
    // pair.
    EXPECT_TRUE(request.startsWith("GET http://" + server.address().toLatin1() +
                                   "/wi.asp?WI=wiGetCustomerRecord&email=a%26b%3Dc%2Bd%25&first_name=%E9&"
                                   "last_name=Ann%20Lee&whp=" +
                                   kProfile.toLatin1() + ".cwh HTTP/1.0\r\n"))
        << request.toStdString();
    // Decoding the request as a server would must give back exactly what was typed.
    const struct {
        QString key;
        QString value;
    } values[] = {{QStringLiteral("WI"), QStringLiteral("wiGetCustomerRecord")},
                  {QStringLiteral("email"), QStringLiteral("a&b=c+d%")},
                  {QStringLiteral("first_name"), QStringLiteral("\u00e9")},
                  {QStringLiteral("last_name"), QStringLiteral("Ann Lee")},
                  {QStringLiteral("whp"), kProfile + QStringLiteral(".cwh")}};
    for (const auto& v : values)
        EXPECT_EQ(queryValue(request, v.key), v.value) << v.key.toStdString();
}

// The query is treated more strictly than the path: a slash or colon is escaped there but kept in
// the path, and a backslash becomes %5C there but a slash in the path. Existing escapes such as
// %41 stay, while %2x is no escape and becomes %252x. Line breaks are escaped, so they cannot
// begin a new header line. A character with no single-byte form is left as it is.
TEST(CHttpRequestRules, UnsafeCharactersAreEscapedOnce) {
    const struct {
        QString url;
        QString escaped;
    } cases[] = {
        {QStringLiteral("host/a b\\c?q=a b\"#%/:;<>?@[\\]^`{|}~&=+"),
         QStringLiteral("host/a%20b/c?q=a%20b%22%23%25%2F%3A%3B%3C%3E%3F%40%5B%5C%5D%5E%60%7B%7C%7D%7E&=+")},
        {QStringLiteral("http://h/p?v=%41%2x%"), QStringLiteral("http://h/p?v=%41%252x%25")},
        {QStringLiteral("http://h/\u00e9?v=\u00e9\r\n"), QStringLiteral("http://h/%E9?v=%E9%0D%0A")},
        {QStringLiteral("http://h/x\r\nInjected: 1"), QStringLiteral("http://h/x%0D%0AInjected:%201")},
        {QStringLiteral("http://h/\u4e2d"), QStringLiteral("http://h/\u4e2d")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CHttpRequest::ReplaceHttpUnsafeChar(c.url), c.escaped) << c.url.toStdString();
    // This function takes one value and not a whole address, so it also escapes &, = and +, which
    // the function above keeps as separators.
    EXPECT_EQ(CHttpRequest::EncodeQueryValue(QStringLiteral("a&b=c+d% \u00e9~x.y_z-1")),
              QStringLiteral("a%26b%3Dc%2Bd%25%20%E9%7Ex.y_z-1"));
}

// Borrows the server and the profile setup; the separate name only groups the tests.
class CHttpRequestTest : public CustomerRecordTest {};

TEST_F(CHttpRequestTest, AddressesAreMadeHttpAddressesOrRefused) {
    startServer({replyRule(QStringLiteral("/body"), 200, QStringLiteral("the body"))});
    const QString a = server.address();
    const struct {
        QString url;
        bool ok;
        qint32 code;
        QByteArray requestLine; // empty: nothing sent
        QString description;
    } cases[] = {
        {a + QStringLiteral("/body/a b?x=a b&y=1/2"), true, 0,
         "GET http://" + a.toLatin1() + "/body/a%20b?x=a%20b&y=1%2F2 HTTP/1.0", QString()},
        {QStringLiteral("HTTP://") + a + QStringLiteral("/body"), true, 0,
         "GET HTTP://" + a.toLatin1() + "/body HTTP/1.0", QString()},
        {QStringLiteral("//") + a + QStringLiteral("/body"), true, 0,
         "GET http://" + a.toLatin1() + "/body HTTP/1.0", QString()},
        {QStringLiteral("http://") + a + QStringLiteral("/nothing"), false, 404,
         "GET http://" + a.toLatin1() + "/nothing HTTP/1.0", QString()},
        {QStringLiteral("see ftp://") + a,
         false,
         821,
         {},
         QStringLiteral("Found ftp:// in the url and there is no support for ftp.")},
        {QStringLiteral("FILE://c:/x.htm"),
         false,
         821,
         {},
         QStringLiteral("Found file:// in the url and there is no support for file.")},
        {QStringLiteral("http://") + a + QStringLiteral("/body?name=\u4e2d"), false, 821, {}, QString()},
    };
    // Counts the requests that should have reached the server. A 404 counts, since it was sent; a
    // refused address does not.
    int sent = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url.toStdString());
        CHttpRequest request;
        EXPECT_EQ(request.SendHttpRequest(c.url), c.ok);
        EXPECT_EQ(request.LastErrorCode(), c.code);
        if (c.ok) {
            EXPECT_EQ(request.Data(), QStringLiteral("the body"));
        }
        if (!c.description.isEmpty()) {
            EXPECT_EQ(request.LastErrorDescription(), c.description);
        }
        if (!c.requestLine.isEmpty()) {
            // Waiting for the new total first makes sure that the last request in the list belongs
            // to this row.
            ASSERT_TRUE(server.waitForRequests(++sent));
            const QByteArray got = server.requests().constLast();
            EXPECT_EQ(got.left(got.indexOf("\r\n")), c.requestLine);
        }
    }
    // Equal totals show that the refused addresses never reached the server.
    EXPECT_EQ(server.requests().size(), sent);
    // An empty address is reported as a success, not as an unsupported one.
    CHttpRequest empty;
    EXPECT_TRUE(empty.SendHttpRequest(QString()));
}

} // namespace
