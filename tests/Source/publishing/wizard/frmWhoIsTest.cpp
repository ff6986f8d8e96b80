// The domain-name check against a real scripted WHOIS server on loopback: the exact query bytes
// the server receives, what the dialog shows, and the messages of every failure.
#include "publishing/wizard/frmWhoIs.h"
#include "Platform/Registry.h"
#include "Platform/Ui/CommandBar.h"
#include "Platform/Ui/ModalDialogs.h"
#include "QuietApplication.h"
#include "core/BarTools.h"
#include "core/Settings.h"
#include "core/SettingsValues.h"
#include "core/ToolIds.h"
#include "cvProj/Project.h"
#include "cvWHP/WHP.h"
#include "mainwindow/frmMDIMain.h"
#include "project/ProgramObjects.h"
#include "project/ProjectHost.h"
#include "publishing/wizard/frmPublish.h"
#include "startup/AppServices.h"
#include "support/ServerProcess.h"
#include "support/TestEnvironment.h"
#include "support/TestResponder.h"
#include "support/ToolPrinting.h"
#include "support/UrlRecorder.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

using TamselCore::Settings;
using TamselCore::ToolOf;
using TamselPublishing::frmWhoIs;

namespace {

// The scripted WHOIS server: one rule per connection (see tests/servers/whois_server.py).
class WhoisServer {
public:
    // Writes the rules to script.json under the key "replies" and runs the Python server on them.
    // The log folder lies beside the script, and queries() reads whatever is in it, so two servers
    // whose queries are to be told apart need different folders. On false, errorText() is what the
    // tests print.
    bool start(const QString& folder, const QJsonArray& rules) {
        m_log = folder + QStringLiteral("/log");
        const QString script = folder + QStringLiteral("/script.json");
        // The script has to be on disk before the process starts, because the server gets just its
        // path on the command line.
        TamselTest::writeFile(script,
                              QJsonDocument(QJsonObject{{QStringLiteral("replies"), rules}}).toJson());
        return m_process.start(QStringLiteral("/usr/bin/python3"),
                               {QStringLiteral(TAMSEL_WHOIS_SERVER_SCRIPT), QStringLiteral("--script"),
                                script, QStringLiteral("--log-dir"), m_log});
    }
    quint16 port() const { return m_process.port(); }
    QString errorText() const { return m_process.errorText(); }
    // The queries received so far, byte for byte, in their order.
    QList<QByteArray> queries() const {
        // The folder is read afresh on each call, so a test can poll this while a check is still
        // waiting. A log folder that is missing or empty gives an empty list, which the tests take
        // as "nothing was sent".
        QList<QByteArray> all;
        // Sorting by file name is what puts the queries in order, so the order is as good as the
        // names the server gives its .req files.
        for (const QString& name : QDir(m_log).entryList({QStringLiteral("*.req")}, QDir::Files, QDir::Name))
            all << TamselTest::readFile(m_log + QLatin1Char('/') + name);
        return all;
    }

private:
    TamselTest::ServerProcess m_process;
    QString m_log;
};

QJsonObject reply(const QString& text) {
    return QJsonObject{{QStringLiteral("reply"), text}};
}

// These two replies differ in two ways the tests use: the taken one lacks the marker "No match
// for" and has CR LF line ends, the free one holds the marker and ends its lines with a bare LF.
const QString kTaken = QStringLiteral("Domain Name: EXAMPLE.COM\r\nRegistrant: Caf\u00e9 Ltd\r\n");
const QString kFree = QStringLiteral("No match for \"EXAMPLE.COM\".\n>>> Last update <<<\n");

class WhoIsTest : public TamselTest::GuiTest {
protected:
    // Gives each test known WHOIS settings and its own provider and project objects. The port is
    // left out, since it is known once a server runs; each test that sends a query sets it.
    // WHOISDomains is a list parted by "|", so "com|net" accepts example.com and refuses
    // example.org.
    void SetUp() override {
        Settings& settings = Settings::instance();
        settings.reset();
        settings.WHOISHost = QStringLiteral("127.0.0.1");
        settings.WHOISDomains = QStringLiteral("com|net");
        settings.WHOISAvailable = QStringLiteral("No match for");
        auto& objects = TamselProject::ProgramObjects::instance();
        // The shared objects are moved aside rather than changed, so whatever a test sets on its
        // own WHP or Project does not reach the next test. TearDown moves them back, which also
        // destroys the test's objects.
        m_savedWhp = std::move(objects.whp);
        objects.whp = std::make_unique<cvWHP::WHP>();
        m_savedProject = std::move(objects.project);
        objects.project = std::make_unique<cvProj::Project>();
    }
    void TearDown() override {
        TamselProject::ProgramObjects::instance().whp = std::move(m_savedWhp);
        TamselProject::ProgramObjects::instance().project = std::move(m_savedProject);
        Settings::instance().reset();
        GuiTest::TearDown();
    }

    // The port is read after start(), as the running process supplies it. It is stored even when
    // the start failed, so callers assert the result before they go on.
    bool startServer(const QJsonArray& rules) {
        const bool started = server.start(env->path(QStringLiteral("whois")), rules);
        Settings::instance().WHOISPort = server.port();
        return started;
    }

    // Types the address into the shown dialog and presses Enter, which runs the check.
    static void check(frmWhoIs& dialog, const QString& address) {
        // A dialog may be checked twice in one test, and without this the second address would be
        // typed onto the end of the first.
        dialog.txtURL->clear();
        for (const QChar c : address) {
            // keyClick() takes a plain char, which covers ASCII. A letter such as the ü of
            // "bücher.com" (0xFC) is sent as a key event that carries the letter as its text.
            if (c.unicode() < 0x80)
                QTest::keyClick(dialog.txtURL, char(c.unicode()));
            else
                QTest::sendKeyEvent(QTest::Click, dialog.txtURL, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
        // The key press returns when the check has ended, since the dialog waits with events still
        // running. That is why tests can read the label on the next line, and why timers started
        // beforehand can act in the middle of a check.
        QTest::keyClick(dialog.txtURL, Qt::Key_Return);
    }

    // The text comes back with a single LF per line, so a reply sent with CR LF is compared with
    // its LF form.
    static QString shownReply(const frmWhoIs& dialog) { return dialog.txtInfo->toPlainText(); }

    WhoisServer server;
    std::unique_ptr<cvWHP::WHP> m_savedWhp;
    std::unique_ptr<cvProj::Project> m_savedProject;
};

TEST_F(WhoIsTest, AddressesSettingsAndRepliesAgainstQueryAndResult) {
    struct Case {
        const char* what;
        QString address;
        QString reply;
        QByteArray query; // empty: nothing may be sent
        QString status;   // the status label after the check; empty: a message instead
        QString shown;    // the reply as shown, or the message's text
        // Runs after the row's settings have been put back to their usual values; left empty, the
        // row uses those values as they are.
        std::function<void(Settings&)> settings = {};
    };
    // The shared end of the message for an unlisted domain; a row puts its own start before it,
    // such as "The domain 'org'".
    const QString unsupported = QStringLiteral(" is not supported for checking domain names.\r\n\r\nPlease "
                                               "enter another Web address and try again.");
    const Case cases[] = {
        {"scheme and www are dropped, CR LF lines stay single", "http://www.example.com", kTaken,
         "example.com\r\n", "not available", "Domain Name: EXAMPLE.COM\nRegistrant: Caf\u00e9 Ltd\n"},
        {"a path is dropped, LF lines end lines", "example.com/index.htm", kFree, "example.com\r\n",
         "available", "No match for \"EXAMPLE.COM\".\n>>> Last update <<<\n"},
        {"upper case is lowered", "EXAMPLE.COM", kFree, "example.com\r\n", "available", kFree},
        {"user, port and query are dropped",
         "https://ann@www.Example.NET:8080/a?b=c",
         kTaken,
         "example.net\r\n",
         "not available",
         {}},
        {"a name in other letters goes out in its ASCII form",
         QStringLiteral("b\u00fccher.com"),
         kFree,
         "xn--bcher-kva.com\r\n",
         "available",
         {}},
        {"an unlisted domain",
         "example.org",
         kFree,
         {},
         {},
         QStringLiteral("The domain 'org'") + unsupported},
        {"no domains make every domain unsupported",
         "example.com",
         kFree,
         {},
         {},
         QStringLiteral("The domain 'com'") + unsupported,
         [](Settings& s) { s.WHOISDomains.clear(); }},
        {"no marker",
         "example.com",
         kFree,
         {},
         {},
         "The information required to perform an address available check is missing.",
         [](Settings& s) { s.WHOISAvailable.clear(); }},
        {"a blank in the name",
         "ex ample.com",
         kFree,
         {},
         {},
         "The Web address 'ex ample.com' is not a valid domain name.\r\n\r\nPlease enter another Web address "
         "and try again."},
        {"an underscore in the name",
         "bad_name.com",
         kFree,
         {},
         {},
         "The Web address 'bad_name.com' is not a valid domain name."},
        {"a leading hyphen", "-bad.com", kFree, {}, {}, "is not a valid domain name."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Refusing rows get a running server too, so a query sent by mistake would turn up in its
        // log. The hash of the row's text gives the row its own folder, which keeps the logs of
        // the rows apart.
        WhoisServer caseServer;
        ASSERT_TRUE(caseServer.start(env->path(QStringLiteral("whois-%1").arg(qHash(QString(c.what)))),
                                     {reply(c.reply)}))
            << caseServer.errorText().toStdString();
        Settings& settings = Settings::instance();
        settings.WHOISPort = caseServer.port();
        // Set again for each row because some rows clear the domain list or the marker, which
        // would otherwise carry over to the rows after them.
        settings.WHOISDomains = QStringLiteral("com|net");
        settings.WHOISAvailable = QStringLiteral("No match for");
        if (c.settings)
            c.settings(settings);
        frmWhoIs dialog;
        dialog.show();
        // The message comes up inside check(), so the expected answer has to be in place before
        // the call.
        if (c.status.isEmpty())
            responder.expectMessage(Platform::Ui::vbOK, c.shown);
        dialog.cmdOK->setFocus();
        check(dialog, c.address);
        // The cleaning applies to the query alone: the field keeps the address exactly as it was
        // typed.
        EXPECT_EQ(dialog.txtURL->text(), c.address);
        responder.verifyAndReset();
        // A refused address must leave no trace: no query in the server's log and the label still
        // without a status. The checks of icon and reply below do not apply to it.
        if (c.query.isEmpty()) {
            EXPECT_TRUE(caseServer.queries().isEmpty());
            EXPECT_EQ(dialog.lblInfo->text(), QStringLiteral("&Domain Name Status:"));
            continue;
        }
        EXPECT_EQ(caseServer.queries(), QList<QByteArray>{c.query});
        EXPECT_EQ(dialog.lblInfo->text(), QStringLiteral("&Domain Name Status: ") + c.status);
        // The icon has to agree with the label: picture 28 goes with "available" and 29 with "not
        // available", the one other status in this table.
        EXPECT_EQ(dialog.imgIcon[1]->property("picture").toInt(),
                  c.status == QLatin1String("available") ? 28 : 29);
        if (!c.shown.isEmpty()) {
            EXPECT_EQ(shownReply(dialog), c.shown);
        }
    }
}

TEST_F(WhoIsTest, RefusalsMoveTheFocusToTheAddress) {
    frmWhoIs dialog;
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    // The focus starts on another control, so finding it on the address field at the end proves
    // that the refusal moved it.
    dialog.cmdOK->setFocus();
    responder.expectMessage(Platform::Ui::vbOK, QStringLiteral("is not a valid domain name"));
    check(dialog, QStringLiteral("bad_name.com"));
    EXPECT_EQ(dialog.focusWidget(), dialog.txtURL);
}

TEST_F(WhoIsTest, ServerFailuresEndTheCheckWithTheirMessage) {
    // The cut runs through the marker: neither "No ma" nor "tch for ..." holds "No match for", so
    // the status can be "available" only if the chunks are joined before the search.
    const QJsonArray slowChunks{QStringLiteral("No ma"), QStringLiteral("tch for \"EXAMPLE.COM\"\r\n")};
    const QString timeout = QStringLiteral("did not respond to the Web site address availability request.");
    const QString unconfirmed = QStringLiteral("Web site address availability can not be confirmed.\r\n\r\n"
                                               "Please check your Internet connection and try again.");
    struct Case {
        const char* what;
        QJsonObject rule;
        QString message; // empty: none
        QString status;  // empty: unchanged
    };
    // Message and status are independent here. A held connection gives the time-out message and
    // still sets a status from what arrived: "available" with the marker, "did not respond"
    // without it. The flood of 10 * 1024 * 1024 bytes ends without a message and counts as a reply
    // lacking the marker. The empty rule yields no data, so the label stays as it was.
    const Case cases[] = {
        {"slow chunks are joined", QJsonObject{{QStringLiteral("chunks"), slowChunks}}, {}, "available"},
        // What came before the time limit is shown, but without the mark it proves nothing.
        {"a server that never closes times out, and what came says nothing",
         QJsonObject{{QStringLiteral("reply"), kTaken}, {QStringLiteral("hold"), true}}, timeout,
         "did not respond"},
        {"a cut reply that holds the mark is enough",
         QJsonObject{{QStringLiteral("reply"), kFree}, {QStringLiteral("hold"), true}}, timeout, "available"},
        {"a flood is capped", QJsonObject{{QStringLiteral("flood"), 10 * 1024 * 1024}}, {}, "not available"},
        {"a close without data", QJsonObject{}, unconfirmed, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WhoisServer caseServer;
        // One rule serves one connection: the first check gets the row's failure, and the second
        // check further down gets the free reply.
        ASSERT_TRUE(caseServer.start(env->path(QStringLiteral("whois-%1").arg(qHash(QString(c.what)))),
                                     {c.rule, reply(kFree)}))
            << caseServer.errorText().toStdString();
        Settings::instance().WHOISPort = caseServer.port();
        frmWhoIs dialog;
        // A server that holds the connection is waited for 2 s (what it sent comes at once); any
        // other reply has the program's own limit, far above its time on a busy machine.
        const int ownLimit = dialog.TimeoutMs;
        if (c.rule.value(QStringLiteral("hold")).toBool())
            dialog.TimeoutMs = 2000;
        dialog.show();
        if (!c.message.isEmpty())
            responder.expectMessage(Platform::Ui::vbOK, c.message);
        check(dialog, QStringLiteral("example.com"));
        // Put back before the second check, whose reply should have the full limit and not the 2 s
        // meant for a held connection.
        dialog.TimeoutMs = ownLimit;
        responder.verifyAndReset();
        EXPECT_EQ(caseServer.queries(), QList<QByteArray>{"example.com\r\n"});
        EXPECT_EQ(dialog.lblInfo->text(), c.status.isEmpty()
                                              ? QStringLiteral("&Domain Name Status:")
                                              : QStringLiteral("&Domain Name Status: ") + c.status);
        // Latin-1 gives one byte per character, so the shown text can be measured against the cap
        // in bytes. The flood row is the one that would exceed it.
        EXPECT_LE(shownReply(dialog).toLatin1().size(), frmWhoIs::MaxReplySize);
        // Whatever the outcome, the controls locked during a check must be usable again, or the
        // second check could not be typed.
        EXPECT_TRUE(dialog.cmdCheckDomain->isEnabled() && dialog.cmdOK->isEnabled() &&
                    dialog.txtURL->isEnabled());

        // The next check opens a new connection and gets the next reply.
        check(dialog, QStringLiteral("example.com"));
        EXPECT_EQ(caseServer.queries().size(), 2);
        EXPECT_EQ(dialog.lblInfo->text(), QStringLiteral("&Domain Name Status: available"));
    }
}

TEST_F(WhoIsTest, ATimeOutNamesHostAndPort) {
    // The rule holds the connection and has no reply, so the time limit alone can end this check.
    // The server must be up before the message is built, since its port is part of the text.
    ASSERT_TRUE(startServer({QJsonObject{{QStringLiteral("hold"), true}}}))
        << server.errorText().toStdString();
    frmWhoIs dialog;
    // Half a second is enough, because nothing will arrive however long the dialog waits.
    dialog.TimeoutMs = 500;
    dialog.show();
    responder.expectMessage(
        Platform::Ui::vbOK,
        QStringLiteral("The WHOIS server at '127.0.0.1', port %1 did not respond to the Web "
                       "site address availability request.\r\n\r\nPlease check your "
                       "Internet connection and try again.")
            .arg(server.port()));
    check(dialog, QStringLiteral("example.com"));
}

TEST_F(WhoIsTest, NoListenerEndsTheCheckAtOnce) {
    TamselTest::RefusingPort refusing;
    Settings::instance().WHOISPort = refusing.port();
    // The time limit stays at the program's own value, as the refused connection and not the limit
    // has to end the check. The general message is expected here, unlike the one for a server that
    // accepts and stays silent.
    frmWhoIs dialog;
    dialog.show();
    // Refused at once, it must not wait for the time limit nor name the host.
    responder.expectMessage(Platform::Ui::vbOK,
                            QStringLiteral("Web site address availability can not be confirmed."));
    check(dialog, QStringLiteral("example.com"));
    EXPECT_FALSE(dialog.IsChecking());
}

TEST_F(WhoIsTest, CancelEndsACheckAndTheDialogStays) {
    // The first connection is held so that there is a check to cancel; the second gets a reply, to
    // show that the dialog still works after a cancel.
    ASSERT_TRUE(startServer({QJsonObject{{QStringLiteral("hold"), true}}, reply(kFree)}))
        << server.errorText().toStdString();
    frmWhoIs dialog;
    dialog.show();
    QString waiting;
    QTimer poll;
    poll.setInterval(10);
    // Runs while check() below is waiting. A logged query is the sign that the dialog has
    // connected and sent its request. Once waiting is filled nothing more is clicked: after the
    // cancel the same button is OK again, and another click would close the dialog.
    QObject::connect(&poll, &QTimer::timeout, &dialog, [&] {
        if (server.queries().isEmpty() || !waiting.isEmpty())
            return;
        // Has to be read before the click, because cancelling replaces the text with "check
        // cancelled".
        waiting = dialog.lblInfo->text();
        QTest::mouseClick(dialog.cmdOK, Qt::LeftButton);
    });
    poll.start();
    check(dialog, QStringLiteral("example.com"));
    poll.stop();
    EXPECT_EQ(waiting, QStringLiteral("&Domain Name Status: waiting for 127.0.0.1…"));
    EXPECT_FALSE(dialog.IsChecking());
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.lblInfo->text(), QStringLiteral("&Domain Name Status: check cancelled"));
    EXPECT_EQ(dialog.cmdOK->text(), QStringLiteral("OK"));
    check(dialog, QStringLiteral("example.com"));
    EXPECT_EQ(dialog.lblInfo->text(), QStringLiteral("&Domain Name Status: available"));
}

TEST_F(WhoIsTest, DuringACheckOnlyCancelAndClosingActAndClosingEndsItSilently) {
    ASSERT_TRUE(startServer({QJsonObject{{QStringLiteral("hold"), true}}}))
        << server.errorText().toStdString();
    frmWhoIs dialog;
    dialog.show();
    // Empty means the state was never looked at. The comparison at the end therefore fails both
    // when the controls were wrong and when no query arrived to set off the look.
    std::optional<bool> inputsDisabled;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, &dialog, [&] {
        if (server.queries().isEmpty() || inputsDisabled)
            return;
        // Taken in the middle of the check: the address, Check and Apply are locked, while the OK
        // button stays enabled and reads "Cancel".
        inputsDisabled = !dialog.cmdCheckDomain->isEnabled() && !dialog.txtURL->isEnabled() &&
                         !dialog.cmdDomainApply->isEnabled() && dialog.cmdOK->isEnabled() &&
                         dialog.cmdOK->text() == QStringLiteral("Cancel");
        // A second Check from the keyboard while the first one waits does nothing.
        QTest::keyClick(dialog.txtURL, Qt::Key_Return);
        // Closing from inside the wait has to end both the check and exec(), or the test would not
        // get past exec(). No message is set as expected, since this end is meant to be silent.
        dialog.close();
    });
    poll.start();
    // exec() blocks until the dialog closes, so the check is queued first and starts once the
    // dialog's event loop runs.
    QTimer::singleShot(0, &dialog, [&] { check(dialog, QStringLiteral("example.com")); });
    dialog.exec(); // modal, as the program shows it
    poll.stop();
    EXPECT_EQ(inputsDisabled, std::optional<bool>(true));
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FALSE(dialog.IsChecking());
    // One logged query proves that the second Return, pressed during the wait, started no check of
    // its own.
    EXPECT_EQ(server.queries().size(), 1);
}

TEST_F(WhoIsTest, ApplyOpensTheProvidersDomainPageOnlyWhenItHasOne) {
    TamselTest::UrlRecorder recorder;
    {
        // The fresh WHP from SetUp has no domain page. The button is tested without showing the
        // dialog, so its state must already be right after construction; the second dialog is
        // built after the address is set for the same reason.
        frmWhoIs dialog;
        EXPECT_FALSE(dialog.cmdDomainApply->isEnabled());
    }
    TamselProject::TheWHP().setCustomDomainFolderURL(QStringLiteral("http://hosting.test/domains/apply.asp"));
    frmWhoIs dialog;
    dialog.show();
    ASSERT_TRUE(dialog.cmdDomainApply->isEnabled());
    QTest::mouseClick(dialog.cmdDomainApply, Qt::LeftButton);
    EXPECT_EQ(recorder.opened, QList<QUrl>{QUrl(QStringLiteral("http://hosting.test/domains/apply.asp"))});
}

TEST_F(WhoIsTest, EnterPressesOkWhileTheAddressIsEmpty) {
    frmWhoIs dialog;
    dialog.show();
    EXPECT_FALSE(dialog.cmdCheckDomain->isEnabled());
    EXPECT_TRUE(dialog.cmdOK->isDefault());
    // Three blanks count as no address: Check stays disabled and OK remains the default button.
    // Return therefore accepts the dialog here, whereas with an address in the field it runs the
    // check.
    QTest::keyClicks(dialog.txtURL, QStringLiteral("   "));
    EXPECT_FALSE(dialog.cmdCheckDomain->isEnabled());
    QTest::keyClick(dialog.txtURL, Qt::Key_Return);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(WhoIsTest, ToolsDomainNameAndTheWizardsDomainButtonOpenTheCheck) {
    // The host and port as an installation stores them.
    ASSERT_TRUE(startServer({reply(kFree)})) << server.errorText().toStdString();
    auto& registry = Platform::Registry::instance();
    const QString key = TamselCore::SettingsKey::WHOIS;
    ASSERT_TRUE(registry.createKey(Platform::Hive::CurrentUser, key));
    registry.setValue(Platform::Hive::CurrentUser, key, QStringLiteral("Host"),
                      Platform::RegValue::fromString(QStringLiteral("localhost")));
    registry.setValue(Platform::Hive::CurrentUser, key, QStringLiteral("Port"),
                      Platform::RegValue::fromDWord(server.port()));
    Settings::instance().reset();
    TamselCore::LoadSettings();
    ASSERT_EQ(Settings::instance().WHOISHost, QStringLiteral("localhost"));

    TamselStartup::AppServices::Parts parts;
    parts.application = std::make_unique<PublishWizardTesting::QuietApplication>();
    TamselStartup::AppServices services(std::move(parts));
    // The project host belongs to services, a local object, so the pointer is cleared again at the
    // end of the test before services is destroyed.
    TamselProject::setProjectHost(services.projectHosts());
    TamselMainWindow::frmMDIMain window(services);
    services.setWindow(&window);
    window.InitMainMenus();
    window.show();
    // Has to come before the wizard is loaded further down, because its Domain button is shown
    // once the dialogs are installed.
    TamselStartup::InstallWizardDialogs();

    // The parent of each check dialog in the order they opened: first the main window, then the
    // wizard.
    QList<QWidget*> seen;
    QTimer watcher;
    watcher.setInterval(10);
    // The menu command and the wizard's button both open the dialog modally and block, so the
    // dialog has to be worked from a timer. The "handled" mark keeps later ticks, 10 ms apart,
    // from taking the same dialog twice, also while its check is waiting.
    QObject::connect(&watcher, &QTimer::timeout, &watcher, [&] {
        auto* dialog = qobject_cast<frmWhoIs*>(QApplication::activeModalWidget());
        if (!dialog || dialog->property("handled").toBool())
            return;
        dialog->setProperty("handled", true);
        seen << dialog->parentWidget();
        // Queued so that the watcher's callback returns at once instead of lasting through the
        // whole check. With the dialog as context, the call is dropped if the dialog is gone
        // first.
        QTimer::singleShot(0, dialog, [dialog] {
            check(*dialog, QStringLiteral("www.example.com"));
            dialog->setProperty("status", dialog->lblInfo->text());
            // Closes the dialog, which lets the blocked trigger() or cmdFolders_Click() return.
            dialog->cmdOK->click();
        });
    });
    watcher.start();

    Platform::Ui::CommandTool& tool =
        ToolOf(window.barMain->band(QStringLiteral("mnuTools")), TamselCore::Tool::DomainName);
    ASSERT_TRUE(tool.enabled());
    // Returns after the watcher has run the check and closed the dialog, so the results can be
    // tested straight away.
    tool.action()->trigger();
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen.at(0), &window);
    EXPECT_EQ(server.queries(), QList<QByteArray>{"example.com\r\n"});

    TamselPublishing::frmPublish wizard(&window);
    wizard.setIsFTPPublish(QStringLiteral("True"));
    wizard.Load();
    // isHidden() looks at the button's own flag, so it gives an answer although the test does not
    // show the wizard; isVisible() would depend on the wizard too.
    EXPECT_FALSE(wizard.cmdFolders[3]->isHidden()) << "the Domain button is shown once installed";
    wizard.cmdFolders_Click(3);
    ASSERT_EQ(seen.size(), 2);
    EXPECT_EQ(seen.at(1), &wizard);
    // The server was given a single rule, so for this second check the number of queries is tested
    // and not the result.
    EXPECT_EQ(server.queries().size(), 2);

    watcher.stop();
    // The domain check and the project host are static to the program and would outlive this test,
    // so both are cleared while the local window and services still exist.
    TamselPublishing::frmPublish::SetDomainCheck(nullptr);
    TamselProject::setProjectHost(nullptr);
}

} // namespace
