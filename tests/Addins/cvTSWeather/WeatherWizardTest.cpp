// The weather wizard end to end: chosen through the real host on the real main window, reading
// the pages of the scripted HTTP server in the service's place, inserting the forecast into the
// open page; and the ways each step can fail.
#include "mainwindow/frmMDIMain.h"

#include "AddInHostFixture.h"
#include "HttpTestServer.h"
#include "Platform/Html/Browser.h"
#include "Platform/Ui/ModalDialogs.h"
#include "WizardDriver.h"
#include "addinhost/LoadAddIn.h"
#include "cvProj/Components.h"
#include "cvProj/Project.h"
#include "cvTSShared/AddInSettings.h"
#include "editor/frmDocument.h"
#include "startup/AddInRegistration.h"

#include <QCheckBox>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

using AddInTesting::AddInHostTest;
using AddInTesting::clickSkin;
using AddInTesting::onWizard;
using Platform::Hive;
using Platform::Registry;
using Platform::RegValue;
using PublishingTest::HttpTestServer;

namespace {

const QString kHome = QStringLiteral("W0001P0001");

QJsonObject page(const QString& match, const QString& body) {
    return QJsonObject{
        {QStringLiteral("match"), match},
        {QStringLiteral("body"), QStringLiteral("<html><body>") + body + QStringLiteral("</body></html>")},
        {QStringLiteral("headers"),
         QJsonObject{{QStringLiteral("Content-Type"), QStringLiteral("text/html")}}},
        {QStringLiteral("fill_port"), true}};
}

// The service's pages, the more particular matches first.
QJsonArray service() {
    return {
        page(QStringLiteral("display_legal_form?"),
             QStringLiteral("<textarea>License Agreement: be fair</textarea>")),
        page(QStringLiteral("new_user?"),
             QStringLiteral("<form action=\"http://127.0.0.1:{port}/fcgi-bin/oap/navigate\">"
                            "</form>")),
        page(QStringLiteral("register_product?url="),
             QStringLiteral(
                 "<textarea name=code><b id=fc>Sunny &amp; warm</b><script>document.title='ran'</script>"
                 "</textarea>")),
        page(QStringLiteral("register_product HTTP"),
             QStringLiteral(
                 "<select name=catagory><option value=\"\"></option><option value=biz>Business"
                 "</option></select>")),
        page(QStringLiteral("navigate?user_id="),
             QStringLiteral("<select name=region><option value=NA>North America</option></select>")),
        page(QStringLiteral("navigate?region=NA&country_code="),
             QStringLiteral("<select name=loc_id><option value=\"60 1\">Springfield</option></select>")),
        page(QStringLiteral("navigate?product="),
             QStringLiteral("<select name=state_code><option value=IL>Illinois</option></select>")),
        page(QStringLiteral("navigate?region=NA&product"),
             QStringLiteral("<select name=country_code><option value=us>United States</option>"
                            "<option value=CA>Canada</option></select>")),
    };
}

class WeatherWizardTest : public AddInHostTest {
protected:
    void SetUp() override {
        AddInHostTest::SetUp();
        TamselStartup::RegisterAddIns(QStringLiteral(TAMSEL_ADDINS_DIR));
        project().setAuthorName(QStringLiteral("Sam Q Baker"));
        project().setAuthorEMail(QStringLiteral("sam@example.com"));
        project().setCompanyStreet(QStringLiteral("1 Main St"));
        project().setCompanyCity(QStringLiteral("New Town"));
        project().setCompanyPostal(QStringLiteral("A1B 2C3"));
        project().setCompanyCountry(QStringLiteral("Canada"));
        addPage(QStringLiteral("W0001"), QStringLiteral("Home"), QStringLiteral("index.htm"),
                "<html><head><title>Home</title></head><body><p id=p>Bread</p></body></html>");
        showProject();
        clickNode(kHome);
        ASSERT_NE(document(kHome), nullptr);
        document(kHome)->docDHTMLEditor->waitWhileBusy();
        setting(QStringLiteral("RequestTimeLimit"), RegValue::fromDWord(5));
    }

    void setting(const QString& name, const RegValue& value) {
        const QString key = cvTSShared::AddInSettings::keyPath(QStringLiteral("cvTSWeather"));
        Registry::instance().createKey(Hive::CurrentUser, key);
        Registry::instance().setValue(Hive::CurrentUser, key, name, value);
    }

    void startServer(const QJsonArray& rules) {
        ASSERT_TRUE(server.start(env->path(QStringLiteral("server")), rules))
            << server.errorText().toStdString();
        setting(QStringLiteral("ServiceHost"), RegValue::fromString(server.address()));
    }

    void run(std::function<void(QDialog&)> action) {
        onWizard(std::move(action));
        EXPECT_EQ(TamselAddInHost::LoadAddIn(QStringLiteral("cvTSWeather.Wizard"), &project(), QString()), 0);
    }

    static void forward(QDialog& form, int times = 1) {
        for (int i = 0; i < times; ++i)
            clickSkin(form, QStringLiteral("Forward"));
    }
    static int step(QDialog& form) {
        for (int i = 0; i < 6; ++i)
            if (form.findChild<QWidget*>(QStringLiteral("picStep_%1").arg(i))->isVisible())
                return i;
        return -1;
    }
    static QLineEdit* box(QDialog& form, const char* name) {
        return form.findChild<QLineEdit*>(QString::fromLatin1(name));
    }
    // Accepts the terms and signs up as a new user with the typed account.
    static void signUp(QDialog& form) {
        forward(form);
        QTest::mouseClick(form.findChild<QCheckBox*>(QStringLiteral("chkAcceptLicense")), Qt::LeftButton, {},
                          QPoint(8, 8));
        forward(form);
        QTest::keyClicks(box(form, "txtUsername"), QStringLiteral("sam b"));
        QTest::keyClicks(box(form, "txtPassword"), QStringLiteral("pw-1 ?x"));
        QTest::keyClicks(box(form, "txtPasswordVerify"), QStringLiteral("pw-1x"));
    }

    QString homeHtml() { return document(kHome)->docDHTMLEditor->DocumentHTML(); }

    HttpTestServer server;
};

TEST_F(WeatherWizardTest, SignsUpChoosesACityPreviewsAndInsertsTheForecast) {
    startServer(service());
    QString terms;
    QString firstName;
    QString lastName;
    QString password;
    QString previewTitle;
    int states = 0;
    run([&](QDialog& form) {
        signUp(form);
        firstName = box(form, "txtFirstName")->text();
        lastName = box(form, "txtLastName")->text();
        password = box(form, "txtPassword")->text();
        terms = form.findChild<QPlainTextEdit*>(QStringLiteral("txtAgreement"))->toPlainText();
        forward(form); // signs up and reads the categories
        QTest::keyClicks(box(form, "txtWebURL"), QStringLiteral("www.example.com/a b"));
        forward(form); // regions, then countries, states and cities of the first of each
        states = form.findChild<QListWidget*>(QStringLiteral("lstLocationState"))->count();
        forward(form, 2); // the forecast
        previewTitle =
            form.findChild<Platform::Html::Browser*>(QStringLiteral("dhtmlWeather"))->DocumentTitle();
        forward(form); // the last panel stays
        clickSkin(form, QStringLiteral("Insert"));
        clickSkin(form, QStringLiteral("Close"));
    });
    EXPECT_EQ(terms, QStringLiteral("License Agreement: be fair"));
    EXPECT_EQ(firstName, QStringLiteral("Sam Q"));
    EXPECT_EQ(lastName, QStringLiteral("Baker"));
    EXPECT_EQ(password, QStringLiteral("pw-1x")) << "only letters, digits, \"-\" and \"_\" are taken";
    EXPECT_EQ(states, 1) << "\"us\" in lower case has states";
    EXPECT_NE(previewTitle, QStringLiteral("ran")) << "no script of the forecast ran in the preview";
    EXPECT_TRUE(homeHtml().contains(QStringLiteral("Sunny &amp; warm"))) << homeHtml().toStdString();
    EXPECT_TRUE(TamselTest::TestResponder::instance().asked().isEmpty());
    EXPECT_EQ(project().Components()->Count(), 1);

    QStringList lines;
    for (const QByteArray& request : server.requests())
        lines << QString::fromLatin1(request.left(request.indexOf("\r\n")));
    const QString port = QString::number(server.port());
    EXPECT_EQ(
        lines,
        (QStringList{
            "GET /fcgi-bin/oap/display_legal_form?product=magnet&from=internal HTTP/1.1",
            "GET "
            "/fcgi-bin/oap/new_user?user_id=sam%20b&password=pw-1x&verify=pw-1x&reminder=&first_name=Sam%20Q"
            "&last_name=Baker&email=sam%40example.com&company=&address1=1%20Main%20St&address2=&city=New%"
            "20Town"
            "&state=&country=Canada&postal_code=A1B%202C3&phone=&fax=&product=magnet&legal_response=Accept"
            "&from=internal HTTP/1.1",
            "GET /fcgi-bin/oap/register_product HTTP/1.1",
            "GET /fcgi-bin/oap/navigate?user_id=sam%20b&product=magnet&legal_response=Accept&from=internal "
            "HTTP/1.1",
            "GET /fcgi-bin/oap/navigate?region=NA&product=magnet&legal_response=Accept&user_id=sam%20b"
            "&from=internal HTTP/1.1",
            "GET /fcgi-bin/oap/navigate?product=magnet&legal_response=Accept&user_id=sam%20b&from=internal"
            "&region=NA&country_code=us HTTP/1.1",
            "GET /fcgi-bin/oap/navigate?region=NA&country_code=us&state_code=IL&product=magnet"
            "&legal_response=Accept&user_id=sam%20b&from=internal HTTP/1.1",
            "GET /fcgi-bin/oap/register_product?url=www.example.com%2Fa%20b&company=&catagory=biz"
            "&load=load_product&user_id=sam%20b&product=magnet&product_language=&legal_response=Accept"
            "&country_code=us&select_region=NA&loc_id=60%201&from=internal&st_cd= HTTP/1.1",
        }))
        << lines.join(QLatin1Char('\n')).toStdString();
}

} // namespace
