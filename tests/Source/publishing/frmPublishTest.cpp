// The publishing wizard as the user meets it: opened from the File menu of the real main window,
// talking to a real customer web interface and real FTP servers on loopback.
#include "publishing/frmPublish.h"
#include "FunctionLibrary/RegistryFunctions.h"
#include "Platform/AnsiCodec.h"
#include "Platform/Html/Browser.h"
#include "Platform/Registry.h"
#include "Platform/Ui/ModalDialogs.h"
#include "Shared/cvFtp/FtpTestSupport.h"
#include "core/Settings.h"
#include "core/SettingsValues.h"
#include "cvFtp/cvFtpObj.h"
#include "cvProj/Attachment.h"
#include "cvProj/Attachments.h"
#include "cvProj/Page.h"
#include "cvProj/Project.h"
#include "cvProj/Task.h"
#include "cvProj/Tasks.h"
#include "cvProj/WHPEvent.h"
#include "cvProj/WHPEvents.h"
#include "cvSupp/Cryptor.h"
#include "cvWHP/Keyword.h"
#include "cvWHP/Plan.h"
#include "cvWHP/WHP.h"
#include "mainwindow/frmMDIMain.h"
#include "project/ProgramObjects.h"
#include "project/ProjectLifeCycle.h"
#include "publishing/ClientVersion.h"
#include "publishing/OpenFtpSession.h"
#include "publishing/PasswordStore.h"
#include "publishing/frmCustomer.h"
#include "publishing/frmProgress.h"
#include "publishing/frmPublishDetails.h"
#include "publishing/frmSignUp.h"
#include "publishing/frmThankYou.h"
#include "startup/AppEditorHost.h"
#include "startup/AppServices.h"
#include "support/EditorFixture.h"
#include "support/HttpTestServer.h"
#include "support/ModalWatchdog.h"
#include "support/PrivateKeyring.h"
#include "support/TestEnvironment.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QImage>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <functional>
#include <gtest/gtest.h>

using PublishingTest::HttpTestServer;
using PublishingTest::replyRule;
using TamselCore::Settings;
using TamselPublishing::frmCustomer;
using TamselPublishing::frmPublish;
using TamselPublishing::frmPublishDetails;
using TamselPublishing::frmSignUp;
using TamselPublishing::frmThankYou;
using TamselTest::TestResponder;

namespace {

// The GUIDs also name the profile files. Zeta's sorts before Alpha's ("5" before "A") while its
// name sorts after, so a list that shows Alpha first is ordered by name and not by file.
const QString kZeta = QStringLiteral("5A17A000000000000000000000000001");
const QString kAlpha = QStringLiteral("A1F4A000000000000000000000000002");
// The GUID that the web interface puts into its customer record. The tests look for it in the
// wizard and in the request that follows the activation.
const QString kCustomer = QStringLiteral("{C0FFEE-42}");

// The program's services, except that closing the main window does not end the test program.
class TestServices : public TamselStartup::AppServices {
public:
    void Shutdown() override {}
};

// The names of the children of a tree node, in their order.
QStringList childTexts(const QTreeWidgetItem* node) {
    QStringList texts;
    // The node is tested before its children are counted, so a null node gives an empty list
    // instead of a crash.
    for (int i = 0; node && i < node->childCount(); ++i)
        texts << node->child(i)->text(0);
    return texts;
}

// Every file below a folder with its bytes, by relative path.
QMap<QString, QByteArray> filesBelow(const QString& folder) {
    // The map sorts by path, so two folders compare equal when names and bytes agree, in whatever
    // order the file system lists them.
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        // A file that cannot be opened is left out rather than entered as empty, so a comparison
        // shows it as missing.
        if (file.open(QIODevice::ReadOnly))
            files.insert(QDir(folder).relativeFilePath(path), file.readAll());
    }
    return files;
}

// Runs the wizard inside its own modal loop. runWizard() opens it from the menu and does not get
// control back until it closes; meanwhile the watcher timer calls answerDialogs(), which finds the
// modal window, runs the test's script in it and answers the dialogs that the script brings up.
// Tests steer those answers with the flags at the end of the class and read what was seen from the
// members beside them. The class is open to the free helpers and the variants' lambdas below,
// which work on it from outside.
class PublishWizardTest : public EditorTesting::ProjectTest {
public:
    using EnvironmentTest::env;
    using GuiTest::responder;
    using ProjectTest::project;
    // The order matters: the customer's FTP server must run before the web interface is given its
    // answers, which name that server, and the servers' addresses must be known before the
    // provider profiles are written. The window comes last, when project, settings and servers are
    // in place.
    void SetUp() override {
        ProjectTest::SetUp();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        Settings& settings = Settings::instance();
        // Both profile folders lie inside the test environment, so the provider list holds just
        // what writeProfile() puts there.
        settings.WHPFolder = env->path(QStringLiteral("profiles"));
        settings.UserWHPFolder = env->path(QStringLiteral("user-profiles"));
        QDir().mkpath(settings.WHPFolder);
        settings.ProjectFilename = env->projectsDir() + QStringLiteral("/Bakery.ctp");
        settings.UserEmail = QStringLiteral("ada@bakery.test");
        project().setAuthorEMail(QStringLiteral("ada@bakery.test"));

        // The customer's account: the web root "www" below the user root "user".
        m_customerRoot = env->path(QStringLiteral("customer"));
        // "a" and "b" are folders to publish into, rename and delete. "c" is left out because a
        // test creates it through the wizard.
        for (const char* folder : {"user/www/a", "user/www/b"})
            ASSERT_TRUE(QDir().mkpath(m_customerRoot + QLatin1Char('/') + QLatin1String(folder)));
        // The content "old" lets a test see that publishing into a subfolder leaves the web root's
        // own page alone.
        TamselTest::writeFile(m_customerRoot + QStringLiteral("/user/www/index.htm"), QByteArray("old"));
        ASSERT_TRUE(m_customerFtp.start(FtpTest::ServerKind::Pyftpdlib, m_customerRoot))
            << m_customerFtp.errorText().toStdString();
        // A second server with a root of its own stands for the provider's side. Finished packages
        // arrive in its "incoming" folder, so the tests can tell an uploaded package from files
        // put straight into the customer's account.
        m_publishingRoot = env->path(QStringLiteral("publishing"));
        ASSERT_TRUE(QDir().mkpath(m_publishingRoot + QStringLiteral("/incoming")));
        ASSERT_TRUE(m_publishingFtp.start(FtpTest::ServerKind::Pyftpdlib, m_publishingRoot))
            << m_publishingFtp.errorText().toStdString();
        QJsonArray rules;
        // The rule matches requests that carry a GUID. The activation request is sent before there
        // is one and still gets its answer, so it is the fetch of the record after it that hangs.
        if (silentRecord)
            rules.append(QJsonObject{{QStringLiteral("match"), QStringLiteral("&GUID=")},
                                     {QStringLiteral("silent"), true}});
        // recordXml() reads host, user and password from the running customer server and
        // recordVersion from the fixture. Both must be settled by now; a later change no longer
        // reaches the web interface.
        rules.append(replyRule(QStringLiteral("wiGetCustomerRecord"), 200, recordXml()));
        ASSERT_TRUE(m_http.start(env->path(QStringLiteral("http")), rules))
            << m_http.errorText().toStdString();
        writeProfile(kZeta, QStringLiteral("Zeta Hosting"));
        writeProfile(kAlpha, QStringLiteral("Alpha Hosting"));

        // The fixture owns the FTP object and the program gets a bare pointer to it, which
        // TearDown() clears before the object is destroyed.
        m_ftp = std::make_unique<cvFtp::cvFtpObj>();
        TamselPublishing::SetProgramFtpObject(m_ftp.get());
        // The customer record reports version 99.0.1, which the program remembers. Clearing it
        // here and in TearDown() keeps one test's record from causing the "newer version" message
        // in another.
        TamselPublishing::SetNewestClientVersion(QString());
        // Takes the place of the dialog that asks for a folder name. It notes the caption and the
        // name the dialog would start with, and answers with the value nextFolderName has at that
        // moment, so a test sets the answer just before it clicks.
        frmPublish::SetFolderNameAsker([this](QWidget*, const QString& caption, const QString& name) {
            askedNames << caption;
            startNames << name;
            return nextFolderName;
        });

        addPage(QStringLiteral("W0001"), QStringLiteral("Home"), QStringLiteral("index.htm"),
                "<html><body><p>Fresh bread</p><img src=\"images/loaf.gif\"></body></html>");
        // The folder is added before the page that goes into it.
        addFolder(QStringLiteral("W0001"), QStringLiteral("news"));
        addPage(QStringLiteral("W0001F0001"), QStringLiteral("Story"), QStringLiteral("news/story.htm"),
                "<html><body>Rye is back</body></html>");
        // The picture that the home page refers to. With it the site consists of three files:
        // images/loaf.gif, index.htm and news/story.htm.
        TamselTest::writeFile(preview() + QStringLiteral("/images/loaf.gif"), QByteArray("GIF89a-loaf"));
        // savedRecord() later loads the history from this file, so the project must have one
        // before the wizard opens.
        ASSERT_TRUE(TamselProject::SaveProject(true, true));

        // Services and window need each other: the window is built on the services, which are then
        // told of the window. The editor host needs the finished window and therefore follows.
        services = std::make_unique<TestServices>();
        TamselProject::setProjectHost(services.get());
        window = std::make_unique<TamselMainWindow::frmMDIMain>(*services);
        services->setWindow(window.get());
        editorHost = std::make_unique<TamselStartup::AppEditorHost>(*window);
        TamselEditor::setEditorHost(editorHost.get());
        window->InitMainMenus();
        window->show();

        // The timer keeps firing inside the modal loops of the wizard and its dialogs, which is
        // how the test gets control while MenuFilePublish() is still running.
        watcher.setInterval(10);
        QObject::connect(&watcher, &QTimer::timeout, &watcher, [this] { answerDialogs(); });
        watcher.start();
    }

    void TearDown() override {
        // Stopped first, so that no tick reaches for a window while the fixture is being taken
        // apart.
        watcher.stop();
        frmPublish::SetFolderNameAsker(nullptr);
        TamselPublishing::SetProgramFtpObject(nullptr);
        TamselPublishing::SetNewestClientVersion(QString());
        ProjectTest::TearDown();
        // The hosts are taken out of the program before the objects behind them are destroyed. The
        // window goes before the services, because it holds a reference to them.
        TamselEditor::setEditorHost(nullptr);
        TamselProject::setProjectHost(nullptr);
        window.reset();
        editorHost.reset();
        services.reset();
        m_ftp.reset();
        m_customerFtp.stop();
        m_publishingFtp.stop();
    }

    QString recordXml() const {
        return QStringLiteral(
                   "<CUSTOMER><RECORD><GUID>%1</GUID><FTP_HOST_NAME>%2</FTP_HOST_NAME>"
                   "<USERID>%3</USERID><PASSWORD>%4</PASSWORD><USER_ROOT>user</USER_ROOT>"
                   "<USER_WEB_ROOT>www</USER_WEB_ROOT><WEB_HOST_NAME>www.bakery.test</WEB_HOST_NAME>"
                   "<HOSTING_PLAN>Basic</HOSTING_PLAN><APP_VERSION>99.0.1</APP_VERSION>%5</RECORD>"
                   "</CUSTOMER>")
            .arg(kCustomer, m_customerFtp.host(), m_customerFtp.user(), m_customerFtp.password(),
                 recordVersion.isEmpty()
                     ? QString()
                     : QStringLiteral("<WHP_VERSION>%1</WHP_VERSION>").arg(recordVersion));
    }

    // Writes a profile that is complete enough to sign up and publish with. The file name comes
    // from the GUID, so a second call with the same GUID replaces the first profile. An empty
    // folder means the program's profile folder; another folder serves to lay out an update on the
    // server. The change function runs after the defaults are set and before the file is saved, so
    // it can override each of them.
    void writeProfile(const QString& guid, const QString& name, const QString& folder = QString(),
                      std::function<void(cvWHP::WHP&)> change = {}) {
        cvWHP::WHP whp;
        whp.setGuid(guid);
        whp.setName(name);
        whp.setVersionMajor(1);
        whp.setTerms(QStringLiteral("Be nice."));
        // Makes the wizard show the terms before it publishes. Tests that are not about the terms
        // switch it off through the change function.
        whp.setAgreeToTerms(true);
        whp.setPublishingWebTimeZone(QStringLiteral("CET"));
        whp.setCustomerActivationURL(QStringLiteral("http://") + m_http.address() + QStringLiteral("/wi"));
        // Names the field that the customer dialog asks for. answerDialogs() enters "A-100", which
        // is then sent as "ACCOUNT_NO=A-100".
        whp.setCustomerIDFields(QStringLiteral("ACCOUNT_NO"));
        whp.setPublishingFTPURL(QStringLiteral("ftp://") + m_publishingFtp.host() +
                                QStringLiteral("/incoming"));
        whp.setPublishingFTPUserName(m_publishingFtp.user());
        whp.setPublishingFTPPassword(m_publishingFtp.password());
        const auto basic = whp.Plans()->Add();
        basic->setName(QStringLiteral("Basic"));
        basic->setDefaultPlan(true);
        // "Bread" lies below "Food" and "Travel" stands alone, so the stored categories show how
        // both a nested and a plain keyword are written.
        const auto food = whp.Keywords()->Add();
        food->setName(QStringLiteral("Food"));
        food->Keywords()->Add()->setName(QStringLiteral("Bread"));
        whp.Keywords()->Add()->setName(QStringLiteral("Travel"));
        if (change)
            change(whp);
        const QString into = folder.isEmpty() ? Settings::instance().WHPFolder : folder;
        // Save() returns 0 on success. A failed assertion leaves this helper but not the test that
        // called it.
        ASSERT_EQ(whp.Save(into + QLatin1Char('/') + guid + QStringLiteral(".cwh")), 0);
    }

    // Runs the wizard of the tool; script drives it once it shows, then it must have closed.
    void runWizard(qint32 toolId, std::function<void(frmPublish&)> script) {
        // Stored in the fixture because answerDialogs() runs it later, from the timer.
        m_script = std::move(script);
        // Reset for each run, since a test may open the wizard several times and each opening has
        // to be proved anew.
        m_wizardSeen = false;
        // Tool 13 opens the provider wizard and tool 16 the FTP wizard. The call returns once the
        // wizard has closed, so the check below looks back on a finished run.
        window->MenuFilePublish(toolId);
        EXPECT_TRUE(m_wizardSeen);
    }

    // Each modal window is handled once, from a timer of its own so that windows opened by the
    // handling are handled too.
    void answerDialogs() {
        QWidget* modal = QApplication::activeModalWidget();
        // A request held by a silent server is broken off with the waiting panel's Cancel.
        if (auto* waiting = qobject_cast<frmPublish*>(modal);
            waiting && cancelWhenWaiting && waiting->cmdCancelNet->isVisible() &&
            m_http.requests().size() > cancelledRequests + 1) {
            // The first request is the activation, which is answered, so held requests start at
            // the second. With nothing cancelled yet the condition is 2 > 1; after the first
            // cancel it takes a third request, 3 > 2. Each held request is thus cancelled once,
            // although the panel may still be visible at the next tick. Counting comes before the
            // click so that a tick during the click already sees the new number.
            ++cancelledRequests;
            waiting->cmdCancelNet->click();
            return;
        }
        // The mark sits on the window itself, so a new dialog of the same class is answered again
        // while one still open is not.
        if (!modal || modal->property("handled").toBool())
            return;
        if (auto* wizard = qobject_cast<frmPublish*>(modal)) {
            // The wizard is still loading. It is not marked, so the next tick looks at it again.
            if (!wizard->IsReady())
                return;
            modal->setProperty("handled", true);
            m_wizardSeen = true;
            // The wizard is the context of the timer, so the call is dropped if the wizard is
            // destroyed first.
            QTimer::singleShot(0, wizard, [this, wizard] {
                {
                    // The inner block ends the Driving object before the closing click below.
                    const TamselTest::ModalWatchdog::Driving driving(wizard);
                    m_script(*wizard);
                }
                // A script may leave the wizard open, be it on purpose or because an assertion
                // returned early. Without this click the modal loop would not end and runWizard()
                // would hang.
                if (wizard->isVisible())
                    wizard->cmdPublish[1]->click();
            });
        } else if (auto* signUp = qobject_cast<frmSignUp*>(modal)) {
            modal->setProperty("handled", true);
            dialogs << QStringLiteral("sign-up");
            // Copied now, because the dialog no longer exists when the test checks the formats.
            signUpFormats = {signUp->lblMessage->textFormat(), signUp->lblAction[0]->textFormat(),
                             signUp->lblAction[1]->textFormat()};
            // This button leads on to the customer dialog, which the next branch fills in.
            QTimer::singleShot(0, signUp, [signUp] { signUp->cmdAction[1]->click(); });
        } else if (auto* customer = qobject_cast<frmCustomer*>(modal)) {
            modal->setProperty("handled", true);
            // This dialog is not entered in "dialogs", so the lists that tests compare hold just
            // "sign-up" and "terms".
            QTimer::singleShot(0, customer, [customer] {
                customer->txtField[0]->setText(QStringLiteral("A-100"));
                customer->cmdOK[0]->click();
            });
        } else if (auto* terms = qobject_cast<frmPublishDetails*>(modal)) {
            modal->setProperty("handled", true);
            dialogs << QStringLiteral("terms");
            QTimer::singleShot(0, terms, [this, terms] {
                // Escape replaces the buttons when a test asks for it. Otherwise button 0 accepts
                // the terms and button 1 declines them.
                if (closeTermsWithEscape)
                    QTest::keyClick(terms, Qt::Key_Escape);
                else
                    terms->cmdOK[acceptTerms ? 0 : 1]->click();
            });
        } else if (auto* thanks = qobject_cast<frmThankYou*>(modal)) {
            modal->setProperty("handled", true);
            // Text, format and layout are kept for the checks that follow after the wizard has
            // closed. A hidden logo means the compact form of the window.
            thankYou = thanks->lblMessage->text();
            thankYouFormat = thanks->lblMessage->textFormat();
            thankYouCompact = thanks->imgWHPLogo->isHidden();
            QTimer::singleShot(0, thanks, [thanks] { thanks->cmdOK->click(); });
        } else if (auto* progress = qobject_cast<TamselPublishing::frmProgress*>(modal)) {
            // Without the flag the progress window is left alone and closes by itself when the
            // upload ends.
            if (cancelUpload) {
                modal->setProperty("handled", true);
                QTimer::singleShot(0, progress, [progress] { progress->cmdCancel->click(); });
            }
        }
    }

    // A real click on a node of the folder tree.
    static void clickFolder(frmPublish& wizard, const QString& text) {
        // The name must occur once in the whole tree, files included, or the click would be
        // ambiguous. Items have no position until they are laid out, and one outside the visible
        // part cannot be clicked, hence the layout and the scrolling. The check with itemAt()
        // proves that the point really hits the item before the mouse event goes to the viewport,
        // which is where a tree view receives its clicks.
        QTreeWidget* tree = wizard.tvwFolders;
        const QList<QTreeWidgetItem*> found = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(found.size(), 1) << text.toStdString();
        tree->doItemsLayout();
        tree->scrollToItem(found.first());
        const QPoint at = tree->visualItemRect(found.first()).center();
        ASSERT_EQ(tree->itemAt(at), found.first()) << text.toStdString();
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
    }

    // Finds a keyword at whatever depth it lies. The result is null when there is none, and
    // callers that use it directly count on the profile written in SetUp().
    static QTreeWidgetItem* keyword(frmPublish& wizard, const QString& text) {
        const auto found = wizard.tvwKeywords->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.first();
    }

    // Looks at the server's folder on disk, not through FTP, so the result does not depend on the
    // code under test. The names come sorted; a folder that does not exist gives an empty list,
    // and an empty folder name means the server's root.
    QStringList serverEntries(const QString& root, const QString& folder) const {
        return QDir(root + QLatin1Char('/') + folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    }

    // The record at a position of the history that the saved project file holds.
    std::shared_ptr<cvProj::WHPEvent> savedRecord(int position) {
        // Loads the project file afresh, which proves that the history was written to disk and not
        // just kept in memory. The position is also the number of records expected: savedRecord(1)
        // demands exactly one, and savedRecord(0) demands none and returns null. The second
        // project gets a working folder of its own, so that loading it does not disturb the files
        // of the open one.
        m_saved = std::make_unique<cvProj::Project>();
        m_saved->setWorkingFolder(env->path(QStringLiteral("reopened")));
        QDir().mkpath(env->path(QStringLiteral("reopened")));
        EXPECT_EQ(m_saved->Load(Settings::instance().ProjectFilename), 0)
            << m_saved->ErrorReason().toStdString();
        const auto events = m_saved->WHPEvents();
        EXPECT_EQ(events->Count(), position);
        // Positions count from 1. After a wrong count the result may be null, so callers assert on
        // it before they read the record.
        return position >= 1 && position <= events->Count() ? events->Item(position) : nullptr;
    }

    // The project last loaded by savedRecord(); the next call replaces it.
    std::unique_ptr<cvProj::Project> m_saved;
    FtpTest::FtpServer m_customerFtp;
    FtpTest::FtpServer m_publishingFtp;
    HttpTestServer m_http;
    QString m_customerRoot;
    QString m_publishingRoot;
    std::unique_ptr<cvFtp::cvFtpObj> m_ftp;
    std::unique_ptr<TestServices> services;
    std::unique_ptr<TamselMainWindow::frmMDIMain> window;
    std::unique_ptr<TamselStartup::AppEditorHost> editorHost;
    QTimer watcher;
    std::function<void(frmPublish&)> m_script;
    bool m_wizardSeen = false;
    // The switches from here on are read by answerDialogs() when a window appears, so a test can
    // set them at a point before that.
    bool acceptTerms = true;
    bool cancelUpload = false;
    bool closeTermsWithEscape = false;
    bool cancelWhenWaiting = false;
    // Counts the clicks on the waiting panel's Cancel and also decides which request is the next
    // to be cancelled.
    int cancelledRequests = 0;
    // Read once, in SetUp(), like recordVersion below. A test must therefore set them before
    // SetUp() runs, which the variants do in their configure step.
    bool silentRecord = false;
    QString recordVersion;
    // The sign-up and terms dialogs in the order in which they appeared.
    QStringList dialogs;
    // Captions of the name questions, and below them the names these started with. Both grow by
    // one entry for each question.
    QStringList askedNames;
    QStringList startNames;
    QString nextFolderName;
    QString thankYou;
    Qt::TextFormat thankYouFormat = Qt::AutoText;
    QList<Qt::TextFormat> signUpFormats;
    bool thankYouCompact = false;
};

// Follows one publication through the provider wizard, from the choice of provider to the record
// in the saved project, and then opens the wizard again to see what it took from that record.
TEST_F(PublishWizardTest, ProviderPublicationFromSignUpToHistory) {
    // Three days ahead, to match the three presses of the Right key in the calendar below.
    const QDate later = QDate::currentDate().addDays(3);
    runWizard(13, [&](frmPublish& wizard) {
        QStringList providers;
        for (int i = 0; i < wizard.cboWHP->count(); ++i)
            providers << wizard.cboWHP->itemText(i);
        EXPECT_EQ(providers, (QStringList{QStringLiteral("(none)"), QStringLiteral("Alpha Hosting"),
                                          QStringLiteral("Zeta Hosting")}));
        EXPECT_EQ(wizard.lblLastPublished[1]->text(), QStringLiteral("(never published)"));
        EXPECT_FALSE(wizard.cmdPublish[0]->isEnabled()) << "(none) is chosen";
        wizard.cboWHP->setCurrentIndex(2);
        // setCurrentIndex() does not emit activated(), which Qt keeps for choices made by the
        // user, so the test emits it itself.
        emit wizard.cboWHP->activated(2);
        // An assertion that fails in here ends just the script; answerDialogs() then closes the
        // wizard and the test goes on after runWizard().
        ASSERT_EQ(wizard.Step(), 1);

        // The folder step: no customer GUID is stored, so the sign-up dialog activates one.
        responder.expectMessage(Platform::Ui::vbOK,
                                QStringLiteral("successfully activated for publishing with "
                                               "'Zeta Hosting'"));
        wizard.picStep[3]->click();
        EXPECT_EQ(dialogs, QStringList{QStringLiteral("sign-up")});
        EXPECT_EQ(wizard.m_szCustomerGUID, kCustomer);
        // The first request signs the customer up with the account number, the second fetches the
        // record for the GUID that came back.
        EXPECT_EQ(m_http.requests().size(), 2);
        EXPECT_TRUE(m_http.requests().at(0).contains("ACCOUNT_NO=A-100"));
        EXPECT_EQ(PublishingTest::queryValue(m_http.requests().at(1), QStringLiteral("GUID")), kCustomer);
        ASSERT_EQ(wizard.tvwFolders->topLevelItemCount(), 1);
        QTreeWidgetItem* root = wizard.tvwFolders->topLevelItem(0);
        EXPECT_EQ(root->text(0), QStringLiteral("www.bakery.test/user"));
        EXPECT_EQ(childTexts(root),
                  (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("index.htm")}));
        // Hiding the files lists the folders alone, so "index.htm" goes while "a" and "b" stay.
        wizard.chkShowFiles->click();
        EXPECT_EQ(childTexts(wizard.tvwFolders->topLevelItem(0)),
                  (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
        EXPECT_FALSE(wizard.cmdFolders[1]->isEnabled()) << "the web root cannot be renamed";
        EXPECT_FALSE(wizard.cmdFolders[2]->isEnabled()) << "the web root cannot be deleted";

        // Set before the click, because the question for the name is answered while the click is
        // still being handled.
        nextFolderName = QStringLiteral("c");
        wizard.cmdFolders[0]->click();
        EXPECT_EQ(askedNames, QStringList{QStringLiteral("New Folder")});
        EXPECT_TRUE(QFileInfo(m_customerRoot + QStringLiteral("/user/www/c")).isDir());
        EXPECT_EQ(childTexts(wizard.tvwFolders->topLevelItem(0)),
                  (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));

        // Leaves the folder step and enters it again, to show that neither the sign-up nor the
        // fetch of the account is repeated.
        wizard.picStep[2]->click();
        wizard.picStep[3]->click();
        EXPECT_EQ(m_http.requests().size(), 2) << "the account is fetched once per provider";

        clickFolder(wizard, QStringLiteral("a"));
        // A click on a folder makes it the top node of the tree. The label shows the bare name,
        // while txtFolderPathTag holds the full path that is used for publishing.
        EXPECT_EQ(wizard.tvwFolders->topLevelItem(0)->text(0), QStringLiteral("a"));
        EXPECT_EQ(wizard.txtFolderPathTag, QStringLiteral("www.bakery.test/user/www/a"));

        wizard.picStep[4]->click();
        // "Food" itself stays unchecked; just its child is chosen.
        keyword(wizard, QStringLiteral("Bread"))->setCheckState(0, Qt::Checked);
        keyword(wizard, QStringLiteral("Travel"))->setCheckState(0, Qt::Checked);
        wizard.picStep[5]->click();
        // The calendar keeps its days in an inner view, and that view handles the arrow keys, so
        // they are sent there. Each press moves the date on by one day.
        auto* days = wizard.dtpPostDated->findChild<QAbstractItemView*>();
        ASSERT_NE(days, nullptr);
        days->setFocus();
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(days, Qt::Key_Right);
        EXPECT_EQ(wizard.dtpPostDated->selectedDate(), later);
        EXPECT_FALSE(wizard.lblPostDated[2]->text().startsWith(QStringLiteral("Today: ")));
        wizard.picStep[7]->click();
        EXPECT_TRUE(wizard.chkEmailStatus->isChecked());
        EXPECT_EQ(wizard.txtEmail->text(), QStringLiteral("ada@bakery.test"));
        wizard.cmdPublish[0]->click();
        EXPECT_FALSE(wizard.isVisible()) << "a successful publication closes the wizard";
    });
    EXPECT_EQ(dialogs, (QStringList{QStringLiteral("sign-up"), QStringLiteral("terms")}));
    // Still the two requests of the folder step: publishing itself did not ask the web interface
    // again.
    EXPECT_EQ(m_http.requests().size(), 2);
    QStringList package = serverEntries(m_publishingRoot, QStringLiteral("incoming"));
    // One file of each kind makes up the package. The count of three rules out leftovers, and the
    // filters below rule out two files of one kind.
    ASSERT_EQ(package.size(), 3) << package.join(QLatin1Char(' ')).toStdString();
    for (const QString& ext : {QStringLiteral(".ctp"), QStringLiteral(".end"), QStringLiteral(".log")})
        EXPECT_EQ(package.filter(ext).size(), 1) << ext.toStdString();
    EXPECT_TRUE(
        thankYou.startsWith(QStringLiteral("Your Web site will be published to "
                                           "'www.bakery.test/user/www/a'.\r\n\r\nYou will receive an e-mail "
                                           "confirmation at 'ada@bakery.test' when your Web site is live on "
                                           "the Internet.\r\n\r\nYour Web site will be published on ")))
        << thankYou.toStdString();
    EXPECT_TRUE(thankYou.endsWith(QStringLiteral(
        " in time zone CET.\r\n\r\nThank you for choosing Zeta Hosting for your Web hosting needs.")))
        << thankYou.toStdString();
    EXPECT_TRUE(thankYouCompact) << "the profile has no logo";

    const auto record = savedRecord(1);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->WHPGUID(), kZeta);
    EXPECT_EQ(record->CustomerFolder(), QStringLiteral("a"));
    EXPECT_EQ(record->Plan(), QStringLiteral("Basic"));
    // A "|" joins a keyword to its parent and a "*" ends each entry, so the checked "Bread" below
    // "Food" and the checked "Travel" become "Food|Bread*" and "Travel*".
    EXPECT_EQ(record->SearchCategories(), QStringLiteral("Food|Bread*Travel*"));
    // The date is a count of days from 30 December 1899. The cast drops the fraction, which is the
    // time of day.
    EXPECT_EQ(QDate(1899, 12, 30).addDays(qint64(record->PublishOn())), later);
    // The version came with the customer's record and is kept by the program. It causes the
    // message at the end of this test.
    EXPECT_EQ(TamselPublishing::NewestClientVersion(), QStringLiteral("99.0.1"));

    // Opened again, the wizard shows the publication and starts with its provider and folder.
    runWizard(13, [&](frmPublish& wizard) {
        EXPECT_EQ(wizard.cboWHP->currentText(), QStringLiteral("Zeta Hosting"));
        EXPECT_EQ(wizard.lvwHistory->topLevelItemCount(), 1);
        EXPECT_EQ(wizard.lvwHistory->topLevelItem(0)->text(1), QStringLiteral("Zeta Hosting"));
        EXPECT_EQ(wizard.lvwHistory->topLevelItem(0)->text(3), QStringLiteral("www.bakery.test/user/www/a"));
        EXPECT_TRUE(wizard.lblLastPublished[1]->text().endsWith(QStringLiteral(" to Web site folder 'a'.")));
        // The keywords are checked again from the stored categories, without a click in this run.
        EXPECT_EQ(keyword(wizard, QStringLiteral("Bread"))->checkState(0), Qt::Checked);
    });

    // Queued before the window closes, since the message appears during close().
    responder.expectMessage(Platform::Ui::vbOK, QStringLiteral("updated to a newer version"));
    window->close();
}

// Both are defined further down, beside the variants that use them most.
void chooseZeta(frmPublish& wizard);
void activate(PublishWizardTest& t, frmPublish& wizard);

TEST_F(PublishWizardTest, ProviderPagesTasksAndTheDialogsOfOtherParts) {
    const QString logo = env->path(QStringLiteral("logo.png"));
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(logo));
    // Replaces Zeta's profile from SetUp() under the same GUID, now with a logo, a community and
    // no terms to accept.
    writeProfile(kZeta, QStringLiteral("Zeta Hosting"), QString(), [&logo](cvWHP::WHP& whp) {
        whp.setLogoFilename(logo);
        // The quotation mark would end an HTML attribute if it were written as it is. The check of
        // the pane below looks for exactly that result.
        whp.setWebURL(QStringLiteral("http://zeta.test/\" onmouseover=\"steal()"));
        whp.setCommunity(QStringLiteral("Bakers"));
        whp.setAgreeToTerms(false);
    });
    // One task for each outcome: "Check links" depends on publishing and has status 0, so it is
    // listed; "Proofread" has status 3 and "Plan menu" does not depend on publishing, so both are
    // left out.
    for (const auto& [name, dependent, status] :
         {std::tuple{"Check links", true, 0}, std::tuple{"Proofread", true, 3},
          std::tuple{"Plan menu", false, 0}}) {
        const auto task = project().Tasks()->Add();
        task->setName(QString::fromLatin1(name));
        task->setPublishingDependent(dependent);
        task->setStatus(status);
    }
    QStringList calls;
    // The two hooks note which window they were called over. They hold a reference to "calls" and
    // are therefore removed before the test ends.
    frmPublish::SetProfileMaintenance(
        [&calls](QWidget* owner) { calls << QStringLiteral("maintenance over ") + owner->objectName(); });
    frmPublish::SetDomainCheck(
        [&calls](QWidget* owner) { calls << QStringLiteral("domain over ") + owner->objectName(); });

    runWizard(13, [&](frmPublish& wizard) {
        // The open publishing tasks, in the columns of the main window's task list.
        EXPECT_TRUE(wizard.lvwTasks->isVisibleTo(&wizard));
        ASSERT_EQ(wizard.lvwTasks->topLevelItemCount(), 1);
        // The main window's own list supplies the expected columns, so the test holds when a
        // column there is changed.
        const QTreeWidget* main = window->findChild<QTreeWidget*>(QStringLiteral("lvwTasks"));
        ASSERT_NE(main, nullptr);
        ASSERT_EQ(wizard.lvwTasks->columnCount(), main->columnCount());
        for (int column = 0; column < main->columnCount(); ++column) {
            EXPECT_EQ(wizard.lvwTasks->headerItem()->text(column), main->headerItem()->text(column));
            EXPECT_EQ(wizard.lvwTasks->columnWidth(column), main->columnWidth(column));
        }
        const QTreeWidgetItem* row = wizard.lvwTasks->topLevelItem(0);
        EXPECT_EQ(row->text(0), QStringLiteral("Check links"));
        EXPECT_EQ(row->text(1), QStringLiteral("Yes"));
        EXPECT_EQ(row->text(4), QStringLiteral("Unknown"));
        chooseZeta(wizard);
        EXPECT_EQ(wizard.lvwInfo->topLevelItemCount(), 22);
        EXPECT_EQ(wizard.lvwInfo->topLevelItem(0)->text(1), QStringLiteral("Bakers"));
        EXPECT_EQ(wizard.cboPlan->currentText(), QStringLiteral("Basic"));
        const QString pane = wizard.dhtmlLogo->DocumentHTML();
        EXPECT_TRUE(pane.contains(QStringLiteral("More info..."))) << pane.toStdString();
        EXPECT_FALSE(pane.contains(QStringLiteral("onmouseover=\""))) << pane.toStdString();

        for (const char* link : {"file:///etc/passwd", "javascript:steal()"})
            emit wizard.dhtmlLogo->linkClicked(
                QUrl(QString::fromLatin1(link))); // nothing opens, nothing asks

        ASSERT_TRUE(wizard.cmdWHP->isVisibleTo(&wizard));
        wizard.cmdWHP->click();
        // The provider list is filled anew after the maintenance, with "(none)" and the two
        // profiles. The earlier choice is gone, which is why Zeta is chosen a second time below.
        EXPECT_EQ(wizard.cboWHP->count(), 3);
        EXPECT_EQ(wizard.cboWHP->currentText(), QStringLiteral("(none)"))
            << "no history, no default provider";
        chooseZeta(wizard);
        // Brings the wizard to the folder step, where the button for the domain check is.
        activate(*this, wizard);
        ASSERT_TRUE(wizard.cmdFolders[3]->isVisibleTo(&wizard));
        wizard.cmdFolders[3]->click();
        wizard.cmdPublish[0]->click();
    });
    frmPublish::SetProfileMaintenance(nullptr);
    frmPublish::SetDomainCheck(nullptr);
    EXPECT_EQ(calls, (QStringList{QStringLiteral("maintenance over frmPublish"),
                                  QStringLiteral("domain over frmPublish")}));
    EXPECT_FALSE(thankYouCompact) << "the provider's logo is shown";
    EXPECT_EQ(dialogs, QStringList{QStringLiteral("sign-up")})
        << "terms are asked only when the profile says so";
}

TEST_F(PublishWizardTest, EveryInstalledProviderIsListed) {
    // The number is padded to 30 digits, which with "B0" gives GUIDs of 32 characters, and the
    // names run from "Provider 000" to "Provider 299".
    for (int i = 0; i < 300; ++i)
        writeProfile(QStringLiteral("B0%1").arg(i, 30, 10, QLatin1Char('0')),
                     QStringLiteral("Provider %1").arg(i, 3, 10, QLatin1Char('0')));
    runWizard(13, [](frmPublish& wizard) {
        // The 300 profiles, the two from SetUp() and "(none)". In the order of names Zeta comes
        // last, at index 302.
        EXPECT_EQ(wizard.cboWHP->count(), 303);
        EXPECT_EQ(wizard.cboWHP->itemText(302), QStringLiteral("Zeta Hosting"));
        // The item data leads back to the profile by way of GetWHPGUID(). Zeta's file sorts first
        // and its name last, so a mix-up of list positions and profile numbers would show here.
        EXPECT_EQ(wizard.GetWHPGUID(wizard.cboWHP->itemData(302).toInt()), kZeta);
    });
}

// Types the FTP account into the FTP step as a user does.
void typeAccount(frmPublish& wizard, const QString& host, const QString& user, const QString& password) {
    // The keys are added to what a field already holds, so this suits empty fields;
    // retypeAccount() clears them first.
    QTest::keyClicks(wizard.txtFTPHostName, host);
    QTest::keyClicks(wizard.txtFTPUserAcc, user);
    QTest::keyClicks(wizard.txtFTPPassword, password);
}

// Types an account over what the FTP step holds.
void retypeAccount(frmPublish& wizard, const QString& host, const QString& user, const QString& password) {
    for (const auto& [field, value] :
         {std::pair{wizard.txtFTPHostName, host}, std::pair{wizard.txtFTPUserAcc, user},
          std::pair{wizard.txtFTPPassword, password}}) {
        // Selects the old text, which the next key deletes. Deleting apart from typing also works
        // for an empty new value.
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_Delete);
        QTest::keyClicks(field, value);
    }
}

TEST_F(PublishWizardTest, FtpPublicationUploadsTheSiteIntoTheChosenFolder) {
    // The default provider has no bearing on the FTP run. It is what the provider wizard at the
    // end of the test must start with.
    Settings::instance().DefaultWHPGUID = kZeta;
    Settings::instance().DefaultWHPName = QStringLiteral("Zeta Hosting");
    // The site, and beside it the program's own files in the working folder: the quick-start
    // wizard's notification, the thumbnail and the default template with its picture.
    const QMap<QString, QByteArray> site = filesBelow(preview());
    ASSERT_EQ(site.keys(), (QStringList{"images/loaf.gif", "index.htm", "news/story.htm"}));
    const QString guid = QStringLiteral("{BA4E-0001}");
    // From here on files are added that the program keeps in the same folder. Each is tied to the
    // project in its own way: as an attachment, as the thumbnail, as the default template or as
    // that template's picture.
    TamselTest::writeFile(preview() + QLatin1Char('/') + guid + QStringLiteral("_email.xml"), "<notify/>");
    const auto notification = project().Attachments()->Add();
    notification->setFilename(preview() + QLatin1Char('/') + guid + QStringLiteral("_email.xml"));
    notification->setMode(10);
    TamselTest::writeFile(preview() + QStringLiteral("/thumbnail.jpg"), "JPEG");
    project().setThumbnailFilename(preview() + QStringLiteral("/thumbnail.jpg"));
    const auto defaultTemplate = project().NewDefaultTemplate();
    TamselTest::writeFile(preview() + QStringLiteral("/default.htm"), "<html>template</html>");
    defaultTemplate->setFilename(preview() + QStringLiteral("/default.htm"));
    // The picture lies in two places, beside the pages and in "media", and neither copy may be
    // uploaded.
    for (const QString& picture : {QStringLiteral("/tmp") + guid + QStringLiteral(".jpg"),
                                   QStringLiteral("/media/tmp") + guid + QStringLiteral(".jpg")})
        TamselTest::writeFile(preview() + picture, "JPEG");
    defaultTemplate->Attachments()->Add()->setFilename(preview() + QStringLiteral("/tmp") + guid +
                                                       QStringLiteral(".jpg"));
    runWizard(16, [&](frmPublish& wizard) {
        EXPECT_TRUE(wizard.windowTitle().startsWith(QStringLiteral("Web Site FTP Wizard: ")));
        EXPECT_FALSE(wizard.cmdPublish[0]->isEnabled()) << "Publish waits for the folder step";
        EXPECT_EQ(wizard.txtFTPPassword->echoMode(), QLineEdit::Password);
        typeAccount(wizard, m_customerFtp.host(), m_customerFtp.user(), m_customerFtp.password());
        QList<int> steps;
        // Button 1 goes forward and button 0 goes back. Steps 2, 4 and 5 are switched off in the
        // FTP wizard and are passed over, so four moves forward from step 0 give 1, 3, 6, 7 and
        // three moves back give 6, 3, 1.
        for (int move : {1, 1, 1, 1, 0, 0, 0}) {
            wizard.cmdMove[move]->click();
            steps << wizard.Step();
        }
        EXPECT_EQ(steps, (QList<int>{1, 3, 6, 7, 6, 3, 1}));
        // The folder step has been visited by now, so Publish stays available even back in step 1.
        EXPECT_TRUE(wizard.cmdPublish[0]->isEnabled());
        for (int step : {2, 4, 5})
            EXPECT_FALSE(wizard.picStep[step]->isEnabled()) << step;
        wizard.cmdMove[1]->click();
        ASSERT_EQ(wizard.Step(), 3);
        EXPECT_TRUE(wizard.tvwFolders->isEnabled()) << "the FTP wizard's folders can be used";
        // Each click opens a folder and lists its contents, so the next name can be found one
        // level further down.
        for (const QString& folder : {QStringLiteral("user"), QStringLiteral("www"), QStringLiteral("a")})
            clickFolder(wizard, folder);
        EXPECT_EQ(wizard.txtFolderPathTag, m_customerFtp.host() + QStringLiteral("/user/www/a"));
        wizard.cmdPublish[0]->click();
        EXPECT_FALSE(wizard.isVisible());
    });
    // Both directions count: no file of the site is missing, and none of the program's own files
    // was sent along.
    EXPECT_EQ(filesBelow(m_customerRoot + QStringLiteral("/user/www/a")), site);
    // The FTP wizard puts the pages straight into the folder. No package goes to a provider.
    EXPECT_TRUE(serverEntries(m_publishingRoot, QStringLiteral("incoming")).isEmpty());
    EXPECT_EQ(dialogs, QStringList()) << "no terms for a plain FTP server";
    EXPECT_EQ(thankYou, QStringLiteral("Your Web site has been published to '") + m_customerFtp.host() +
                            QStringLiteral("/user/www/a'."));
    EXPECT_TRUE(thankYouCompact);
    const auto record = savedRecord(1);
    ASSERT_NE(record, nullptr);
    // With no provider involved, the server's host stands in for the provider's name and the GUID
    // is empty.
    EXPECT_EQ(record->WHPName(), m_customerFtp.host());
    EXPECT_EQ(record->WHPGUID(), QString());
    EXPECT_EQ(record->PublishedFTPURL(),
              QStringLiteral("ftp://") + m_customerFtp.host() + QStringLiteral("/user/www/a"));
    EXPECT_EQ(record->PublishedWebURL(), m_customerFtp.host() + QStringLiteral("/user/www/a"));
    EXPECT_EQ(record->CustomerFolder(), QStringLiteral("user/www/a"));
    // 0 stands in the record of a publication to a server; the variant that saves to disk expects
    // 1.
    EXPECT_EQ(record->PublishTo(), 0);

    runWizard(13, [&](frmPublish& wizard) {
        // The last record has no provider GUID, so the default provider is taken.
        EXPECT_EQ(wizard.cboWHP->currentText(), QStringLiteral("Zeta Hosting"));
        EXPECT_EQ(wizard.txtEmail->text(), QStringLiteral("ada@bakery.test"))
            << "the FTP publication recorded no address; the author's is offered";
    });
}

TEST_F(PublishWizardTest, FtpServerChangedAfterChoosingAFolderPublishesWhereItSays) {
    runWizard(16, [&](frmPublish& wizard) {
        typeAccount(wizard, m_customerFtp.host(), m_customerFtp.user(), m_customerFtp.password());
        wizard.cmdMove[1]->click();
        wizard.cmdMove[1]->click();
        ASSERT_EQ(wizard.Step(), 3);
        // Chooses a folder that exists on the first server only. The point of the test is that it
        // must not be carried over to the second.
        for (const QString& folder : {QStringLiteral("user"), QStringLiteral("www"), QStringLiteral("a")})
            clickFolder(wizard, folder);
        // Back in the account step the user types another server's account over the first.
        wizard.picStep[1]->click();
        const std::array<std::pair<QLineEdit*, QString>, 3> account{{
            {wizard.txtFTPHostName, m_publishingFtp.host()},
            {wizard.txtFTPUserAcc, m_publishingFtp.user()},
            {wizard.txtFTPPassword, m_publishingFtp.password()},
        }};
        for (const auto& [field, value] : account) {
            // Typing over a selection replaces it, so nothing of the first account remains in a
            // field.
            QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(field, value);
        }
        // Publishes from the account step, without a visit to the folder step that would list the
        // new server.
        wizard.cmdPublish[0]->click();
        EXPECT_FALSE(wizard.isVisible());
    });
    EXPECT_TRUE(filesBelow(m_customerRoot + QStringLiteral("/user/www/a")).isEmpty());
    // The second server's whole root is compared. Its "incoming" folder is empty and adds no file,
    // so what is found there is the site alone.
    EXPECT_EQ(filesBelow(m_publishingRoot), filesBelow(preview())) << "into the login folder";
    EXPECT_TRUE(thankYou.contains(m_publishingFtp.host())) << thankYou.toStdString();
    EXPECT_FALSE(thankYou.contains(m_customerFtp.host())) << thankYou.toStdString();
    const auto record = savedRecord(1);
    ASSERT_NE(record, nullptr);
    // The closing slash stands for the login folder itself.
    EXPECT_EQ(record->PublishedFTPURL(),
              QStringLiteral("ftp://") + m_publishingFtp.host() + QLatin1Char('/'));
    EXPECT_FALSE(record->PublishedWebURL().contains(m_customerFtp.host()));
}

TEST_F(PublishWizardTest, FtpFolderRenamedOrDeletedInTheLoginFolderShowsTheLoginFolder) {
    runWizard(16, [&](frmPublish& wizard) {
        typeAccount(wizard, m_customerFtp.host(), m_customerFtp.user(), m_customerFtp.password());
        wizard.picStep[3]->click();
        // Reads the top node each time it is called, because the tree is filled anew after a
        // change and an old pointer would no longer hold.
        const auto loginFolder = [&] { return childTexts(wizard.tvwFolders->topLevelItem(0)); };
        ASSERT_EQ(loginFolder(), QStringList{QStringLiteral("user")});

        clickFolder(wizard, QStringLiteral("user"));
        // The renamed folder was itself the top node. Afterwards its parent is listed, here the
        // login folder, whose path is the host and a slash.
        nextFolderName = QStringLiteral("people");
        wizard.cmdFolders[1]->click();
        EXPECT_EQ(loginFolder(), QStringList{QStringLiteral("people")});
        EXPECT_EQ(wizard.txtFolderPathTag, m_customerFtp.host() + QLatin1Char('/'));

        clickFolder(wizard, QStringLiteral("people"));
        // The question is answered with Yes; the folder still has "www" and its contents in it
        // when it is deleted.
        responder.expectMessage(Platform::Ui::vbYes,
                                QStringLiteral("Are you sure you want to delete folder 'people'"));
        wizard.cmdFolders[2]->click();
        // The login folder is now empty but keeps its node, so there is still a place in which a
        // new folder can be made.
        ASSERT_EQ(wizard.tvwFolders->topLevelItemCount(), 1) << "the login folder is listed";
        EXPECT_EQ(loginFolder(), QStringList());
        EXPECT_EQ(wizard.txtFolderPathTag, m_customerFtp.host() + QLatin1Char('/'));
        EXPECT_TRUE(wizard.cmdFolders[0]->isEnabled()) << "a new folder can be made at once";
    });
    EXPECT_EQ(serverEntries(m_customerRoot, QString()), QStringList());
}

TEST_F(PublishWizardTest, FtpAccountMissingOrUploadCancelledPublishesNothing) {
    runWizard(16, [&](frmPublish& wizard) {
        // The missing account is reported twice, once for the folder step and once for Publish, so
        // the message is expected anew for each click.
        responder.expectMessage(Platform::Ui::vbOK,
                                QStringLiteral("Information needed to log onto your FTP server"));
        wizard.picStep[3]->click();
        EXPECT_EQ(wizard.tvwFolders->topLevelItemCount(), 0);
        responder.expectMessage(Platform::Ui::vbOK,
                                QStringLiteral("Information needed to log onto your FTP server"));
        wizard.cmdPublish[0]->click();
        EXPECT_TRUE(wizard.isVisible());
    });
    EXPECT_EQ(project().WHPEvents()->Count(), 0);

    // A large file of the site keeps the upload running until the progress window's Cancel is
    // pressed; the cancel is said to be one, with the files that were not updated.
    QByteArray large(48 * 1024 * 1024, 'x');
    TamselTest::writeFile(preview() + QStringLiteral("/large.bin"), large);
    TamselTest::writeFile(preview() + QStringLiteral("/index.htm"),
                          "<html><a href=\"large.bin\">all</a></html>");
    // Set just for the second run; the first one never gets as far as an upload.
    cancelUpload = true;
    runWizard(16, [&](frmPublish& wizard) {
        typeAccount(wizard, m_customerFtp.host(), m_customerFtp.user(), m_customerFtp.password());
        wizard.picStep[3]->click();
        responder.expectMessage(Platform::Ui::vbOK, QStringLiteral("Publishing was cancelled."));
        wizard.cmdPublish[0]->click();
        // The mask 0x70 cuts the icon out of the message box flags. The Cancel must be reported
        // with vbInformation (0x40), not as a warning (0x30) or an error (0x10).
        EXPECT_EQ(responder.asked().last().buttons & 0x70, int(Platform::Ui::vbInformation));
        EXPECT_TRUE(responder.asked().last().detail.contains(QStringLiteral("large.bin")))
            << responder.asked().last().detail.toStdString();
        EXPECT_TRUE(wizard.isVisible()) << "the wizard stays open after a failed upload";
        EXPECT_TRUE(wizard.cmdPublish[0]->isEnabled());
    });
    EXPECT_EQ(project().WHPEvents()->Count(), 0);
    // Checks the file on disk as well, so a record that was added, saved and then removed from
    // memory would be noticed.
    savedRecord(0);
}

TEST_F(PublishWizardTest, FtpFolderStepSaysWhyNoFoldersCameAndItsCancelEndsTheWait) {
    // Accepts the connection and says nothing, so the wizard would wait for as long as it is
    // allowed to.
    FtpTest::ScriptedServer silent;
    ASSERT_TRUE(silent.start(QStringLiteral("silent"), env->path(QStringLiteral("silent.log"))))
        << silent.errorText().toStdString();
    QString waitingFor;
    // Declared outside the script and started just before the wait, because the click that starts
    // the wait does not return until it is over.
    QTimer cancel;
    cancel.setInterval(10);
    runWizard(16, [&](frmPublish& wizard) {
        // A wrong password is said to be one, not that there are no folders.
        typeAccount(wizard, m_customerFtp.host(), m_customerFtp.user(), QStringLiteral("wrong"));
        responder.expectMessage(
            Platform::Ui::vbOK,
            QStringLiteral("The folders on the FTP server could not be listed.\r\n\r\nThe FTP "
                           "server '") +
                m_customerFtp.host() + QStringLiteral("' did not accept the user name or the password."));
        wizard.picStep[3]->click();
        EXPECT_EQ(wizard.tvwFolders->topLevelItemCount(), 0);
        // Settles the first half here. The second half expects no message, and one that came would
        // not be mistaken for the earlier one.
        responder.verifyAndReset();

        // A server that never answers: the status says whom the wizard waits for, and the
        // panel's Cancel ends the wait at once, without a message.
        wizard.picStep[1]->click();
        // The fields still hold the first account, so they are cleared before the new one is
        // typed.
        retypeAccount(wizard, silent.host(), QStringLiteral("user"), QStringLiteral("secret"));
        QObject::connect(&cancel, &QTimer::timeout, &wizard, [&] {
            // An empty text means that the panel has not been seen yet. The text is copied before
            // the click, which makes the condition false for later ticks, so Cancel is clicked
            // once.
            if (waitingFor.isEmpty() && wizard.lblWaitingFor->isVisible()) {
                waitingFor = wizard.lblWaitingFor->text();
                QTest::mouseClick(wizard.cmdCancelNet, Qt::LeftButton);
            }
        });
        cancel.start();
        // Returns when the wait has been cancelled. Without the timer's click the test would stand
        // still here.
        wizard.picStep[3]->click();
        cancel.stop();
        EXPECT_EQ(wizard.tvwFolders->topLevelItemCount(), 0);
        EXPECT_FALSE(wizard.cmdCancelNet->isVisible());
    });
    EXPECT_EQ(waitingFor, QStringLiteral("Connecting to ") + silent.host() + QStringLiteral("…"));
}

// ---- the publication's variants, each from the folder step of an activated provider ----

void chooseZeta(frmPublish& wizard) {
    // Looked up by name, because the position depends on the profiles that a test has written.
    const int index = wizard.cboWHP->findText(QStringLiteral("Zeta Hosting"));
    wizard.cboWHP->setCurrentIndex(index);
    emit wizard.cboWHP->activated(index);
}

// One publication in the provider wizard, told as four steps. PublishVariantTest runs configure,
// then the fixture's SetUp(), then before; it opens the wizard, chooses Zeta and runs script, and
// after the wizard has closed it runs after. The first two may be left empty. The last two are
// called without a check, so an entry that has nothing to say there still needs a function.
struct Variant {
    // Becomes part of the test's name, so it has to be unique and made of letters, digits and
    // underscores.
    const char* name;
    // Changes to the fixture before the servers start (the customer interface's answers).
    std::function<void(PublishWizardTest&)> configure;
    // Changes after they started (profiles, history, folders).
    std::function<void(PublishWizardTest&)> before;
    // In the wizard, once the provider is chosen.
    std::function<void(PublishWizardTest&, frmPublish&)> script;
    std::function<void(PublishWizardTest&)> after;
};

// Enters the folder step for the first time, which signs the customer up. The message it waits for
// comes with the activation, so it serves once per run and provider. A failed assertion leaves
// this function but not the script that called it.
void activate(PublishWizardTest& t, frmPublish& wizard) {
    t.responder.expectMessage(Platform::Ui::vbOK, QStringLiteral("successfully activated"));
    wizard.picStep[3]->click();
    ASSERT_EQ(wizard.tvwFolders->topLevelItemCount(), 1);
}

// Looks in the three places where a failed publication could leave a trace: the open project, the
// project file and the provider's server.
void noRecord(PublishWizardTest& t) {
    EXPECT_EQ(t.project().WHPEvents()->Count(), 0);
    t.savedRecord(0);
    EXPECT_TRUE(t.serverEntries(t.m_publishingRoot, QStringLiteral("incoming")).isEmpty());
}

// Publishes and expects the run to stop with a message that contains text.
void publishStops(PublishWizardTest& t, frmPublish& wizard, const QString& text) {
    // The message appears while the click is being handled, so it has to be expected first. The
    // checks that follow make sure the user can correct something and try again: the waiting panel
    // is gone and both buttons work.
    t.responder.expectMessage(Platform::Ui::vbOK, text);
    wizard.cmdPublish[0]->click();
    EXPECT_TRUE(wizard.isVisible()) << "a failed run leaves the wizard open";
    EXPECT_FALSE(wizard.fraWaiting->isVisible()) << "nor is it locked";
    EXPECT_TRUE(wizard.cmdPublish[0]->isEnabled());
    EXPECT_TRUE(wizard.cmdPublish[1]->isEnabled());
}

// Adds an earlier publication. A GUID other than Zeta's gets Alpha's name. The date is the same in
// each record, so the order of the calls decides which one is the last.
void addHistory(PublishWizardTest& t, const QString& guid, const QString& plan) {
    const auto event = t.project().WHPEvents()->Add();
    event->setWHPGUID(guid);
    event->setWHPName(guid == kZeta ? QStringLiteral("Zeta Hosting") : QStringLiteral("Alpha Hosting"));
    event->setPlan(plan);
    // Counted from 30 December 1899, this is noon on 9 December 2025.
    event->setPublished(46000.5);
}

// Each entry runs as a test of its own with fresh servers, project and window, so none depends on
// what another has done.
const Variant kVariants[] = {
    {"TermsDeclined",
     {},
     [](PublishWizardTest& t) { t.acceptTerms = false; },
     [](PublishWizardTest& t, frmPublish& wizard) {
         // answerDialogs() declines the terms when acceptTerms is false. The activation is not
         // affected, as the terms come up with Publish.
         activate(t, wizard);
         publishStops(
             t, wizard,
             QStringLiteral("Publishing has been stopped because the terms & conditions of 'Zeta Hosting' "
                            "were not accepted."));
     },
     noRecord},
    {"UploadRefused",
     {},
     [](PublishWizardTest& t) {
         // The sign-up and the folder list use the customer's own account and still work. The
         // wrong password belongs to the provider's server and shows when the package is uploaded.
         t.writeProfile(kZeta, QStringLiteral("Zeta Hosting"), QString(),
                        [](cvWHP::WHP& whp) { whp.setPublishingFTPPassword(QStringLiteral("wrong")); });
     },
     [](PublishWizardTest& t, frmPublish& wizard) {
         activate(t, wizard);
         publishStops(t, wizard, QStringLiteral("Your Web site project could not be published."));
     },
     noRecord},
    {"ToDisk",
     {},
     {},
     [](PublishWizardTest& t, frmPublish& wizard) {
         activate(t, wizard);
         wizard.picStep[7]->click();
         wizard.chkSaveToDisk->click();
         // Saving to disk has switched the status mail off.
         EXPECT_FALSE(wizard.chkEmailStatus->isChecked());
         const QString disk = t.env->path(QStringLiteral("disk"));
         // The folder has to exist before the chooser returns it as the user's answer.
         QDir().mkpath(disk);
         t.responder.expectFileName(TestResponder::Kind::Folder, disk);
         wizard.cmdBrowse->click();
         wizard.cmdPublish[0]->click();
         EXPECT_FALSE(wizard.isVisible());
     },
     [](PublishWizardTest& t) {
         // The same three files that would otherwise go to the provider's server.
         EXPECT_EQ(QDir(t.env->path(QStringLiteral("disk"))).entryList(QDir::Files).size(), 3);
         EXPECT_TRUE(
             t.thankYou.startsWith(QStringLiteral("Your project has been successfully published to disk in "
                                                  "folder '") +
                                   t.env->path(QStringLiteral("disk")) + QStringLiteral("'.")))
             << t.thankYou.toStdString();
         const auto record = t.savedRecord(1);
         ASSERT_NE(record, nullptr);
         EXPECT_EQ(record->PublishTo(), 1);
     }},
    {"ToDiskFolderGone",
     {},
     {},
     [](PublishWizardTest& t, frmPublish& wizard) {
         activate(t, wizard);
         wizard.picStep[7]->click();
         wizard.chkSaveToDisk->click();
         const QString disk = t.env->path(QStringLiteral("disk"));
         QDir().mkpath(disk);
         t.responder.expectFileName(TestResponder::Kind::Folder, disk);
         wizard.cmdBrowse->click();
         // Taken away after it was chosen, so the choice succeeds and the writing of the package
         // is what fails.
         QDir(disk).removeRecursively();
         publishStops(t, wizard, QStringLiteral("The project could not be published to disk."));
     },
     noRecord},
    {"NewerProfile", [](PublishWizardTest& t) { t.recordVersion = QStringLiteral("2.0.0"); },
     [](PublishWizardTest& t) {
         // Sets where updates of the profile are fetched from. The installed and the newer profile
         // both get it, so the address is still there after the update.
         const auto update = [&t](cvWHP::WHP& whp) {
             whp.setUpdateFTPURL(QStringLiteral("ftp://") + t.m_publishingFtp.host() +
                                 QStringLiteral("/updates"));
             whp.setUpdateFTPUserName(t.m_publishingFtp.user());
             whp.setUpdateFTPPassword(t.m_publishingFtp.password());
         };
         // The installed profile has version 1, while the customer's record reports 2.0.0.
         t.writeProfile(kZeta, QStringLiteral("Zeta Hosting"), QString(), update);
         const QString updates = t.m_publishingRoot + QStringLiteral("/updates");
         QDir().mkpath(updates);
         // The newer profile lies in the server's "updates" folder under the same file name, since
         // both names come from Zeta's GUID.
         t.writeProfile(kZeta, QStringLiteral("Zeta Hosting"), updates, [&update](cvWHP::WHP& whp) {
             update(whp);
             whp.setVersionMajor(2);
             whp.setDescription(QStringLiteral("Now with rye."));
         });
     },
     [](PublishWizardTest& t, frmPublish& wizard) {
         t.responder.expectMessage(Platform::Ui::vbOK, QStringLiteral("successfully activated"));
         // Both messages come out of the one click below, the activation first and the update
         // after it.
         t.responder.expectMessage(Platform::Ui::vbOK, QStringLiteral("has been successfully updated"));
         wizard.picStep[3]->click();
         // The record is fetched again once the new profile is in place, which makes three
         // requests instead of the usual two.
         EXPECT_EQ(t.m_http.requests().size(), 3) << "the activation, the record and the record again";
         EXPECT_EQ(wizard.tvwFolders->topLevelItemCount(), 1);
         EXPECT_EQ(wizard.txtDesc->toPlainText(), QStringLiteral("Now with rye."));
     },
     [](PublishWizardTest&) { EXPECT_EQ(TamselProject::TheWHP().VersionMajor(), 2); }},
    {"FailedProfileUpdate", [](PublishWizardTest& t) { t.recordVersion = QStringLiteral("2.0.0"); },
     [](PublishWizardTest& t) {
         // The update address names a folder "none", which does not exist on that server, so the
         // update cannot be fetched.
         t.writeProfile(kZeta, QStringLiteral("Zeta Hosting"), QString(), [&t](cvWHP::WHP& whp) {
             whp.setUpdateFTPURL(QStringLiteral("ftp://") + t.m_publishingFtp.host() +
                                 QStringLiteral("/none"));
             whp.setUpdateFTPUserName(t.m_publishingFtp.user());
             whp.setUpdateFTPPassword(t.m_publishingFtp.password());
         });
     },
     [](PublishWizardTest& t, frmPublish& wizard) {
         t.responder.expectMessage(Platform::Ui::vbOK, QStringLiteral("successfully activated"));
         t.responder.expectMessage(Platform::Ui::vbOK,
                                   QStringLiteral("The Zeta Hosting web hosting profile is out of date"));
         wizard.picStep[3]->click();
         // With an outdated profile the wizard does not go on to the folders. The record is not
         // asked for again either: the requests stay at two.
         EXPECT_EQ(wizard.Step(), 1) << "back to the provider step";
         EXPECT_TRUE(wizard.m_bProfileUpdateFailed);
         EXPECT_EQ(wizard.tvwFolders->topLevelItemCount(), 0);
     },
     [](PublishWizardTest& t) { EXPECT_EQ(t.m_http.requests().size(), 2); }},
    {"CancelAgainstASilentServer", [](PublishWizardTest& t) { t.silentRecord = true; },
     [](PublishWizardTest& t) { t.cancelWhenWaiting = true; },
     [](PublishWizardTest& t, frmPublish& wizard) {
         t.responder.expectMessage(Platform::Ui::vbOK, QStringLiteral("successfully activated"));
         // The activation is answered, then the fetch of the record hangs until answerDialogs()
         // presses Cancel. The click returns after that.
         wizard.picStep[3]->click();
         EXPECT_FALSE(wizard.fraWaiting->isVisible());
         EXPECT_EQ(wizard.tvwFolders->topLevelItemCount(), 0);
         EXPECT_TRUE(wizard.cmdMove[1]->isEnabled());
         // Leaves the step and enters it again. A cancelled fetch must not count as a fetched
         // account, so a second request goes out and is cancelled in turn.
         wizard.picStep[2]->click();
         wizard.picStep[3]->click();
         // Two held requests and the activation before them make the three requests checked below.
         EXPECT_EQ(t.cancelledRequests, 2);
         EXPECT_EQ(t.m_http.requests().size(), 3) << "the next try asks again";
     },
     [](PublishWizardTest&) {}},
    {"PlanChangedSinceThisProvidersLastPublication",
     {},
     [](PublishWizardTest& t) {
         // Zeta's last plan was "Gold", the plan now chosen is "Basic". Alpha's later record says
         // "Basic" too; if the wizard compared with the last record of all providers it would see
         // no change and would not ask.
         addHistory(t, kZeta, QStringLiteral("Gold"));
         addHistory(t, kAlpha, QStringLiteral("Basic"));
     },
     [](PublishWizardTest& t, frmPublish& wizard) {
         activate(t, wizard);
         t.responder.expectMessage(Platform::Ui::vbNo, QStringLiteral("with hosting plan 'Gold'"));
         wizard.cmdPublish[0]->click();
         EXPECT_TRUE(wizard.isVisible());
     },
     [](PublishWizardTest& t) {
         // The terms come up at the start of a run, so their absence from the list shows that No
         // stopped it before that.
         EXPECT_EQ(t.dialogs, QStringList{QStringLiteral("sign-up")}) << "no run after No";
         EXPECT_EQ(t.project().WHPEvents()->Count(), 2);
     }},
    {"PlanUnchangedSinceThisProvidersLastPublication",
     {},
     [](PublishWizardTest& t) {
         // Zeta's last record says "basic", which differs from "Basic" in case alone and is no
         // change. Neither its older "Gold" nor Alpha's "Silver" may bring up the question. The
         // publication adds a fourth record to these three.
         addHistory(t, kZeta, QStringLiteral("Gold"));
         addHistory(t, kZeta, QStringLiteral("basic"));
         addHistory(t, kAlpha, QStringLiteral("Silver"));
     },
     [](PublishWizardTest& t, frmPublish& wizard) {
         activate(t, wizard);
         wizard.cmdPublish[0]->click();
         EXPECT_FALSE(wizard.isVisible());
     },
     [](PublishWizardTest& t) { EXPECT_EQ(t.project().WHPEvents()->Count(), 4); }},
    {"RenameAndDeleteBelowTheWebRoot",
     {},
     {},
     [](PublishWizardTest& t, frmPublish& wizard) {
         activate(t, wizard);
         PublishWizardTest::clickFolder(wizard, QStringLiteral("b"));
         // The chosen folder is now the top node, and Rename acts on it.
         ASSERT_EQ(wizard.tvwFolders->topLevelItem(0)->text(0), QStringLiteral("b"));
         ASSERT_TRUE(wizard.cmdFolders[1]->isEnabled());
         t.nextFolderName = QStringLiteral("bb");
         wizard.cmdFolders[1]->click();
         EXPECT_EQ(t.askedNames, QStringList{QStringLiteral("Rename Folder")});
         EXPECT_EQ(childTexts(wizard.tvwFolders->topLevelItem(0)),
                   (QStringList{QStringLiteral("a"), QStringLiteral("bb"), QStringLiteral("index.htm")}))
             << "the parent folder is listed after a rename";
         // A file can be chosen as well. It does not become the top node, so "bb" is still listed
         // for the click after the file is deleted.
         PublishWizardTest::clickFolder(wizard, QStringLiteral("index.htm"));
         t.responder.expectMessage(Platform::Ui::vbYes, QStringLiteral("delete file 'index.htm'?"));
         wizard.cmdFolders[2]->click();
         PublishWizardTest::clickFolder(wizard, QStringLiteral("bb"));
         t.responder.expectMessage(Platform::Ui::vbYes,
                                   QStringLiteral("delete folder 'bb' and all of its contents?"));
         wizard.cmdFolders[2]->click();
         EXPECT_EQ(childTexts(wizard.tvwFolders->topLevelItem(0)), QStringList{QStringLiteral("a")});
     },
     [](PublishWizardTest& t) {
         EXPECT_EQ(t.serverEntries(t.m_customerRoot, QStringLiteral("user/www")),
                   QStringList{QStringLiteral("a")});
     }},
    {"RootFoldersAndHostileNamesAreRefused",
     {},
     {},
     [](PublishWizardTest& t, frmPublish& wizard) {
         // The root folder's Rename and Delete buttons are disabled, so the handlers are called
         // directly below to reach the refusal behind them.
         activate(t, wizard);
         t.responder.expectMessage(Platform::Ui::vbOK,
                                   QStringLiteral("'www.bakery.test/user' is a root folder and "
                                                  "cannot be renamed"));
         wizard.cmdFolders_Click(1);
         t.responder.expectMessage(Platform::Ui::vbOK,
                                   QStringLiteral("'www.bakery.test/user' is a root folder and "
                                                  "cannot be deleted"));
         wizard.cmdFolders_Click(2);
         // Names that mean a folder already (".", ".."), that contain a separator of either kind,
         // or that hold a control character.
         for (const QString& name : {QStringLiteral(".."), QStringLiteral("."), QStringLiteral("x/y"),
                                     QStringLiteral("..\\up"), QStringLiteral("tab\tname")}) {
             t.nextFolderName = name;
             t.responder.expectMessage(Platform::Ui::vbOK, QStringLiteral("cannot be used"));
             wizard.cmdFolders[0]->click();
         }
         // One question for each of the five names. The two attempts on the root folder before
         // them would have raised the number to seven.
         EXPECT_EQ(t.askedNames.size(), 5) << "the root folder is refused before the name is asked";
     },
     [](PublishWizardTest& t) {
         EXPECT_EQ(t.serverEntries(t.m_customerRoot, QStringLiteral("user/www")),
                   (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("index.htm")}));
         EXPECT_EQ(t.serverEntries(t.m_customerRoot, QStringLiteral("user")),
                   QStringList{QStringLiteral("www")});
     }},
};

// Fits the two preparing steps of a variant around the fixture's own SetUp().
class PublishVariantTest : public PublishWizardTest, public ::testing::WithParamInterface<Variant> {
public:
    void SetUp() override {
        // Goes first because SetUp() builds the web interface's answers from silentRecord and
        // recordVersion; a change after that would have no effect.
        if (GetParam().configure)
            GetParam().configure(*this);
        PublishWizardTest::SetUp();
        // Goes last because profiles need the addresses of running servers, and history needs the
        // open project.
        if (GetParam().before)
            GetParam().before(*this);
    }
};

TEST_P(PublishVariantTest, Publication) {
    runWizard(13, [this](frmPublish& wizard) {
        chooseZeta(wizard);
        GetParam().script(*this, wizard);
    });
    // Runs with the wizard closed, when the history and the server's files have reached their
    // final state.
    GetParam().after(*this);
}

INSTANTIATE_TEST_SUITE_P(Variants, PublishVariantTest, ::testing::ValuesIn(kVariants),
                         [](const ::testing::TestParamInfo<Variant>& info) {
                             // The name shows which variant failed, where the default would be a
                             // mere number.
                             return std::string(info.param.name);
                         });

// The provider the wizard starts with, and the messages when its profile is missing.
struct StartCase {
    const char* name;
    // With 1 the program is bound to its default provider: the provider list is hidden and offers
    // no other one. The remaining cases use 0.
    qint32 clientType;
    QString defaultGuid;
    QString defaultName;
    // Deletes the whole profile folder, including the two profiles that SetUp() has written.
    bool removeProfiles;
    // When not empty, a publication to this provider is put into the history first.
    QString lastPublishedGuid;
    QString message; // "" when none is shown
    // The provider shown at the start. It is empty when the wizard has none to offer, which
    // differs from the entry "(none)".
    QString chosen;
};

class PublishStartTest : public PublishWizardTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(PublishStartTest, StartsWithTheExpectedProvider) {
    const StartCase& c = GetParam();
    Settings& settings = Settings::instance();
    // The settings are changed after SetUp() and before the wizard opens, which is when it reads
    // them.
    settings.ClientType = c.clientType;
    settings.DefaultWHPGUID = c.defaultGuid;
    settings.DefaultWHPName = c.defaultName;
    if (c.removeProfiles)
        QDir(settings.WHPFolder).removeRecursively();
    if (!c.lastPublishedGuid.isEmpty()) {
        const auto event = project().WHPEvents()->Add();
        event->setWHPGUID(c.lastPublishedGuid);
        event->setWHPName(QStringLiteral("Trial"));
        event->setPublished(46000.5);
    }
    // The message comes up while the wizard is opening, so it is expected before runWizard().
    if (!c.message.isEmpty())
        responder.expectMessage(Platform::Ui::vbOK, c.message);
    runWizard(13, [&](frmPublish& wizard) {
        EXPECT_EQ(wizard.cboWHP->currentText(), c.chosen);
        if (c.clientType == 1) {
            EXPECT_TRUE(wizard.cboWHP->isHidden());
            // At most the default provider and one further entry. Zeta is installed as well and
            // would raise the number if it were listed.
            EXPECT_LE(wizard.cboWHP->count(), 2) << "only the default provider is listed";
        }
    });
}

// The cases cover a default profile that is gone, with and without a name to put into the message;
// a last publication to a provider that is not installed, where the default provider takes over;
// and a program bound to one provider, first present and then missing. In the last case Alpha and
// Zeta are installed, but neither may take the missing one's place.
INSTANTIATE_TEST_SUITE_P(
    Cases, PublishStartTest,
    ::testing::Values(
        StartCase{"NoProfile", 0, kZeta, QStringLiteral("Nimbus"), true, QString(),
                  QStringLiteral(
                      "The default 'Nimbus' Web Hosting Provider profile is not available.\r\n\r\nPlease "
                      "visit the 'Nimbus' Web site for instructions on re-installing this profile."),
                  QString()},
        StartCase{"NoProfileNoName", 0, QString(), QString(), true, QString(),
                  QStringLiteral("The default unknown Web Hosting Provider profile is not available."),
                  QString()},
        StartCase{"LastPublishedToTheTrialProfile", 0, kAlpha, QStringLiteral("Alpha Hosting"), false,
                  QStringLiteral("ZE7EC62F95CB411D3B8B81000985A259"), QString(),
                  QStringLiteral("Alpha Hosting")},
        StartCase{"BoundToItsProvider", 1, kAlpha, QStringLiteral("Alpha Hosting"), false, QString(),
                  QString(), QStringLiteral("Alpha Hosting")},
        StartCase{
            "BoundToAMissingProvider", 1, QStringLiteral("0000DEAD"), QStringLiteral("Gone Hosting"), false,
            QString(),
            QStringLiteral("The Web Hosting Provider profile required to publish to 'Gone Hosting' is not "
                           "available. Publishing has been disabled."),
            QString()}),
    [](const ::testing::TestParamInfo<StartCase>& info) { return std::string(info.param.name); });

} // namespace

// Return pressed where the keyboard focus is, as on a real keyboard.
void pressReturn() {
    // Asking for the focus widget, not naming one, is the point: if the wizard loses the focus
    // while it waits, the key goes astray or the assertion fails.
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QTest::keyClick(focus, Qt::Key_Return);
}

TEST_F(PublishWizardTest, ReturnMovesOnAfterTheWizardHasWaited) {
    // The provider wizard waits while it reads the profiles as it opens.
    runWizard(13, [](frmPublish& wizard) {
        pressReturn();
        EXPECT_EQ(wizard.Step(), 1);
    });
    // The FTP wizard waits for the server's folders when its folder step is entered.
    runWizard(16, [&](frmPublish& wizard) {
        QList<int> steps;
        for (int press = 0; press < 3; ++press) {
            // The account is typed once, on reaching step 1. The keys are sent straight to the
            // fields and do not move the focus, so Return still goes where the wizard itself has
            // left it.
            if (wizard.Step() == 1)
                typeAccount(wizard, m_customerFtp.host(), m_customerFtp.user(), m_customerFtp.password());
            pressReturn();
            steps << wizard.Step();
        }
        // Starting at step 0, Return leads to 1, then to 3 where the folders are fetched, and from
        // there to 6. The last press is the one that comes after the wait.
        EXPECT_EQ(steps, (QList<int>{1, 3, 6}));
        EXPECT_EQ(wizard.tvwFolders->topLevelItemCount(), 1);
    });
}

// ---- the folder browser ----

// Goes from the login folder into user/www with real clicks.
void openWebRoot(PublishWizardTest& t, frmPublish& wizard) {
    // Expects a wizard whose account fields are still empty. It goes straight to the folder step
    // and ends with "www" as the top node.
    typeAccount(wizard, t.m_customerFtp.host(), t.m_customerFtp.user(), t.m_customerFtp.password());
    wizard.picStep[3]->click();
    for (const QString& folder : {QStringLiteral("user"), QStringLiteral("www")})
        PublishWizardTest::clickFolder(wizard, folder);
    wizard.tvwFolders->setFocus();
}

// The tree's current node, however it became current, is what Rename, Delete and Publish act
// on. Rename starts with the item's name and never replaces another item; Delete empties a
// folder whatever the tree shows of it.
TEST_F(PublishWizardTest, TheNodeChosenWithTheKeyboardIsRenamedDeletedAndPublishedTo) {
    // "b" gets a file and a folder with a file in it, so deleting it means working through more
    // than one level.
    TamselTest::writeFile(m_customerRoot + QStringLiteral("/user/www/b/old.htm"), "old");
    TamselTest::writeFile(m_customerRoot + QStringLiteral("/user/www/b/deep/older.htm"), "older");
    const QString host = m_customerFtp.host();
    runWizard(16, [&](frmPublish& wizard) {
        openWebRoot(*this, wizard);
        QTreeWidget* tree = wizard.tvwFolders;
        const auto press = [tree](Qt::Key key) { QTest::keyClick(tree, key); };
        const auto webRoot = [tree] { return childTexts(tree->topLevelItem(0)); };

        // Moves from the top node "www" to its first child. No click is involved; path and buttons
        // must follow the current item all the same.
        press(Qt::Key_Down);
        ASSERT_EQ(tree->currentItem()->text(0), QStringLiteral("a"));
        EXPECT_EQ(wizard.txtFolderPathTag, host + QStringLiteral("/user/www/a"));
        ASSERT_TRUE(wizard.cmdFolders[1]->isEnabled());
        ASSERT_TRUE(wizard.cmdFolders[2]->isEnabled());

        // The name belongs to a file in the same folder. The rename is refused, and "a" is still
        // there for the next attempt.
        nextFolderName = QStringLiteral("index.htm");
        responder.expectMessage(Platform::Ui::vbOK,
                                QStringLiteral("The folder already holds an item named 'index.htm'"));
        wizard.cmdFolders[1]->click();
        EXPECT_EQ(askedNames.last(), QStringLiteral("Rename Folder"));
        EXPECT_EQ(startNames.last(), QStringLiteral("a"));
        nextFolderName = QStringLiteral("aa");
        wizard.cmdFolders[1]->click();
        EXPECT_EQ(webRoot(),
                  (QStringList{QStringLiteral("aa"), QStringLiteral("b"), QStringLiteral("index.htm")}));

        // The click on the button came in between, so the tree gets the focus back before the next
        // key.
        tree->setFocus();
        press(Qt::Key_End);
        ASSERT_EQ(tree->currentItem()->text(0), QStringLiteral("index.htm"));
        EXPECT_EQ(wizard.txtFolderPathTag, host + QStringLiteral("/user/www")) << "a file's folder is chosen";
        // The reverse of the attempt above: a file may not take the name of a folder.
        nextFolderName = QStringLiteral("b");
        responder.expectMessage(Platform::Ui::vbOK, QStringLiteral("already holds an item named 'b'"));
        wizard.cmdFolders[1]->click();
        EXPECT_EQ(askedNames.last(), QStringLiteral("Rename File"));
        EXPECT_EQ(startNames.last(), QStringLiteral("index.htm"));

        // "b" holds a file and a folder that the tree does not show.
        wizard.chkShowFiles->click();
        ASSERT_EQ(webRoot(), (QStringList{QStringLiteral("aa"), QStringLiteral("b")}));
        tree->setFocus();
        // With the files hidden the last item is "b", not "index.htm" as before.
        press(Qt::Key_End);
        ASSERT_EQ(tree->currentItem()->text(0), QStringLiteral("b"));
        responder.expectMessage(
            Platform::Ui::vbYes,
            QStringLiteral("Are you sure you want to delete folder 'b' and all of its contents?"));
        wizard.cmdFolders[2]->click();
        EXPECT_EQ(webRoot(), QStringList{QStringLiteral("aa")});

        tree->setFocus();
        // "aa" is current but has not been opened, and publishing goes into it and not into "www",
        // the folder on display.
        press(Qt::Key_Down);
        ASSERT_EQ(tree->currentItem()->text(0), QStringLiteral("aa"));
        wizard.cmdPublish[0]->click();
        EXPECT_FALSE(wizard.isVisible());
    });
    // "index.htm" is still on the server; hiding the files changed the view and nothing else.
    EXPECT_EQ(serverEntries(m_customerRoot, QStringLiteral("user/www")),
              (QStringList{QStringLiteral("aa"), QStringLiteral("index.htm")}));
    EXPECT_EQ(filesBelow(m_customerRoot + QStringLiteral("/user/www/aa")), filesBelow(preview()));
    // The site has an index.htm of its own. The old content shows that it went to "aa" and not
    // over this file.
    EXPECT_EQ(TamselTest::readFile(m_customerRoot + QStringLiteral("/user/www/index.htm")),
              QByteArray("old"));
    const auto record = savedRecord(1);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->CustomerFolder(), QStringLiteral("user/www/aa"));
}

// A server's names are carried exactly: shown with their control characters visible, and acted
// on by the name the server has.
TEST_F(PublishWizardTest, HostileNamesAreShownVisiblyAndRenamedByTheirOwnName) {
    // Put together from parts so that the escape character stands apart from the text that follows
    // it.
    const QString escape = QStringLiteral("red") + QChar(0x1B) + QStringLiteral("[31m.htm");
    // The names hold control characters, characters with a meaning in HTML, and a letter outside
    // ASCII.
    const QString names[] = {escape, QStringLiteral("bell") + QChar(0x07) + QStringLiteral(".htm"),
                             QStringLiteral("a&b<c>\"d\".htm"), QStringLiteral("caf\u00e9.htm")};
    for (const QString& name : names)
        TamselTest::writeFile(m_customerRoot + QStringLiteral("/user/www/") + name, "x");
    runWizard(16, [&](frmPublish& wizard) {
        openWebRoot(*this, wizard);
        // Control characters are shown by their names in brackets: 0x07 as "[BEL]" and 0x1B as
        // "[ESC]". The other names appear unchanged.
        EXPECT_EQ(childTexts(wizard.tvwFolders->topLevelItem(0)),
                  (QStringList{QStringLiteral("a"), QStringLiteral("a&b<c>\"d\".htm"), QStringLiteral("b"),
                               QStringLiteral("bell[BEL].htm"), QStringLiteral("caf\u00e9.htm"),
                               QStringLiteral("index.htm"), QStringLiteral("red[ESC][31m.htm")}));
        // The click goes by the text on display. The rename below must start with the name on the
        // server, which has one character 0x1B where the tree shows the five characters "[ESC]".
        clickFolder(wizard, QStringLiteral("red[ESC][31m.htm"));
        EXPECT_EQ(startNames.size(), 0);
        nextFolderName = QStringLiteral("red.htm");
        wizard.cmdFolders[1]->click();
        EXPECT_EQ(startNames, QStringList{escape});
    });
    const QStringList onServer = serverEntries(m_customerRoot, QStringLiteral("user/www"));
    // The new name is there and the old one is gone, so the server was sent the exact name and not
    // the text on display.
    EXPECT_TRUE(onServer.contains(QStringLiteral("red.htm")));
    EXPECT_FALSE(onServer.contains(escape));
}

// ---- what the FTP wizard remembers and says ----

// The files the program wrote that hold the text: the settings, the working folder and the
// project's folder, every file below them.
static QStringList filesHolding(const QString& text) {
    QStringList holding;
    const Settings& settings = Settings::instance();
    // The folders may lie inside one another, so a file can be listed twice. That does no harm,
    // since callers compare the result with an empty list.
    for (const QString& folder : {Platform::Registry::configDir(), settings.WorkingFolder,
                                  QFileInfo(settings.ProjectFilename).path(), settings.ProjectsFolder}) {
        // Hidden and system files are included, because QDirIterator would pass over them
        // otherwise and the text could go unnoticed there.
        QDirIterator files(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString file = files.next();
            // Compares the text's UTF-8 bytes with the raw bytes of the file, whatever kind of
            // file it is.
            if (TamselTest::readFile(file).contains(text.toUtf8()))
                holding << file;
        }
    }
    return holding;
}

// The registry value in which an earlier version kept the password, enciphered.
static QString oldStylePasswordValue(const QString& password) {
    // The password's UTF-8 bytes are transformed in place with the customer record key and written
    // as hexadecimal digits. Tests use the result both to plant an old value and to search the
    // files for one.
    QByteArray bytes = password.toUtf8();
    cvSupp::Cryptor cryptor;
    cryptor.transformBytes(Platform::AnsiCodec::encode(Settings::instance().CustomerRecordKey), bytes);
    return QString::fromLatin1(bytes.toHex());
}

static QString accountKeyOf(const QString& projectGuid) {
    // The project's GUID ends the key, so each project has an account of its own.
    return TamselCore::SettingsKey::Root + QStringLiteral("\\FTP\\") + projectGuid;
}

TEST_F(PublishWizardTest, TheFtpWizardOffersTheLastServerUserAndFolderOfTheProject) {
    // The test uses a keyring of its own. Where none can be started the test is skipped, since it
    // would have nothing to check.
    if (!TamselTest::PrivateKeyring::start())
        GTEST_SKIP() << "no keyring for the test: " << TamselTest::PrivateKeyring::errorText().toStdString();
    const QString host = m_customerFtp.host();
    const QString password = m_customerFtp.password();
    // First of four runs: publishes without asking for the password to be kept.
    runWizard(16, [&](frmPublish& wizard) {
        EXPECT_EQ(wizard.lblLastPublished[1]->text(), QStringLiteral("(never published)"));
        EXPECT_TRUE(wizard.chkSavePassword->isEnabled());
        EXPECT_TRUE(wizard.lblSavePassword->isHidden());
        openWebRoot(*this, wizard);
        clickFolder(wizard, QStringLiteral("a"));
        wizard.cmdPublish[0]->click();
        EXPECT_FALSE(wizard.isVisible());
    });
    // Offered again without the password; the start step says where it went.
    runWizard(16, [&](frmPublish& wizard) {
        EXPECT_EQ(wizard.txtFTPHostName->text(), host);
        EXPECT_EQ(wizard.txtFTPUserAcc->text(), m_customerFtp.user());
        // Host and user are remembered in any case, the password just on request.
        EXPECT_EQ(wizard.txtFTPPassword->text(), QString());
        EXPECT_FALSE(wizard.chkSavePassword->isChecked());
        EXPECT_TRUE(wizard.lblLastPublished[1]->text().startsWith(host + QStringLiteral(" on ")));
        EXPECT_TRUE(
            wizard.lblLastPublished[1]->text().endsWith(QStringLiteral(" to Web site folder 'user/www/a'.")))
            << wizard.lblLastPublished[1]->text().toStdString();
        // Host and user are already filled in, so the password alone is typed.
        QTest::keyClicks(wizard.txtFTPPassword, password);
        wizard.chkSavePassword->click();
        wizard.picStep[3]->click();
        ASSERT_EQ(wizard.tvwFolders->topLevelItemCount(), 1);
        // The folder step opens at the last folder without a click, so "a" is the top node at
        // once.
        EXPECT_EQ(wizard.tvwFolders->topLevelItem(0)->text(0), QStringLiteral("a"))
            << "the last folder is listed";
        EXPECT_EQ(wizard.txtFolderPathTag, host + QStringLiteral("/user/www/a"));
        wizard.cmdPublish[0]->click();
    });
    // Kept on request, in the keyring: in no file the program writes, neither clear nor disguised.
    EXPECT_EQ(filesHolding(password), QStringList());
    EXPECT_EQ(filesHolding(oldStylePasswordValue(password)), QStringList());
    // The keyring entry is found by the project's GUID.
    EXPECT_EQ(TamselPublishing::PasswordStore::Read(project().Guid()), std::optional<QString>(password));
    runWizard(16, [&](frmPublish& wizard) {
        EXPECT_EQ(wizard.txtFTPPassword->text(), password);
        EXPECT_TRUE(wizard.chkSavePassword->isChecked());
        // The box came up checked, so this click clears it. The publication that follows removes
        // the password from the keyring.
        wizard.chkSavePassword->click();
        wizard.picStep[3]->click();
        wizard.cmdPublish[0]->click();
    });
    runWizard(16, [&](frmPublish& wizard) {
        EXPECT_EQ(wizard.txtFTPPassword->text(), QString()) << "forgotten when no longer asked for";
    });
    EXPECT_EQ(TamselPublishing::PasswordStore::Read(project().Guid()), std::nullopt);
    // Three runs published; the fourth just looked at the fields.
    EXPECT_EQ(project().WHPEvents()->Count(), 3);
}

// A password an earlier version kept in the settings moves into the keyring the first time the
// wizard offers the account, and leaves the settings; it is offered from the keyring from then on.
TEST_F(PublishWizardTest, APasswordKeptTheOldWayMovesIntoTheKeyringOnce) {
    if (!TamselTest::PrivateKeyring::start())
        GTEST_SKIP() << "no keyring for the test: " << TamselTest::PrivateKeyring::errorText().toStdString();
    const QString password = m_customerFtp.password();
    const QString key = accountKeyOf(project().Guid());
    // The key must exist before values are written into it. Together with the values below it
    // makes up the account as it used to be stored.
    FunctionLibrary::RegCreateKeyPath(FunctionLibrary::HKEY_CURRENT_USER, key);
    FunctionLibrary::RegWriteValue(FunctionLibrary::HKEY_CURRENT_USER, key, QStringLiteral("Host"),
                                   m_customerFtp.host(), FunctionLibrary::REG_SZ);
    FunctionLibrary::RegWriteValue(FunctionLibrary::HKEY_CURRENT_USER, key, QStringLiteral("User"),
                                   m_customerFtp.user(), FunctionLibrary::REG_SZ);
    FunctionLibrary::RegWriteValue(FunctionLibrary::HKEY_CURRENT_USER, key, QStringLiteral("Password"),
                                   oldStylePasswordValue(password), FunctionLibrary::REG_SZ);
    // The first round finds the password in the settings and moves it. The second finds it in the
    // keyring alone. Opening the wizard is enough in both; neither round publishes.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        runWizard(16, [&](frmPublish& wizard) {
            EXPECT_EQ(wizard.txtFTPPassword->text(), password);
            EXPECT_TRUE(wizard.chkSavePassword->isChecked());
        });
        // An invalid value means that there is none. It must be gone after the first round
        // already.
        EXPECT_FALSE(
            FunctionLibrary::RegReadValue(FunctionLibrary::HKEY_CURRENT_USER, key, QStringLiteral("Password"))
                .isValid());
        EXPECT_EQ(TamselPublishing::PasswordStore::Read(project().Guid()), std::optional<QString>(password));
    }
    // No copy of the enciphered value may be left in another file either.
    EXPECT_EQ(filesHolding(oldStylePasswordValue(password)), QStringList());
}

// Without a keyring the password is not saved: the box is off and says why, nothing is kept
// when the user publishes, and a password kept the old way is neither offered nor lost.
TEST_F(PublishWizardTest, WithoutAKeyringThePasswordIsNeitherSavedNorOffered) {
    // The environment belongs to the whole process, so the address is kept and put back at the
    // end. The checks in between are EXPECTs, which let the test run on to that line; an ASSERT
    // among them could leave the tests that follow without their bus.
    const QByteArray bus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    // Points to a socket that does not exist, so no keyring can be reached.
    qputenv("DBUS_SESSION_BUS_ADDRESS",
            "unix:path=" + QFile::encodeName(env->path(QStringLiteral("no-bus"))) + "/bus");
    const QString password = m_customerFtp.password();
    const QString key = accountKeyOf(project().Guid());
    FunctionLibrary::RegCreateKeyPath(FunctionLibrary::HKEY_CURRENT_USER, key);
    // Plants just the password, with no host or user name, to show what becomes of it when it
    // cannot be moved.
    FunctionLibrary::RegWriteValue(FunctionLibrary::HKEY_CURRENT_USER, key, QStringLiteral("Password"),
                                   oldStylePasswordValue(QStringLiteral("older secret")),
                                   FunctionLibrary::REG_SZ);
    runWizard(16, [&](frmPublish& wizard) {
        EXPECT_FALSE(wizard.chkSavePassword->isEnabled());
        EXPECT_FALSE(wizard.chkSavePassword->isChecked());
        EXPECT_FALSE(wizard.lblSavePassword->isHidden());
        EXPECT_TRUE(wizard.lblSavePassword->text().contains(QStringLiteral("keyring")))
            << wizard.lblSavePassword->text().toStdString();
        openWebRoot(*this, wizard);
        clickFolder(wizard, QStringLiteral("a"));
        wizard.cmdPublish[0]->click();
    });
    // The account without its password was kept by the first run, so the host is offered and the
    // password field stays empty.
    runWizard(16, [&](frmPublish& wizard) {
        EXPECT_EQ(wizard.txtFTPHostName->text(), m_customerFtp.host());
        EXPECT_EQ(wizard.txtFTPPassword->text(), QString());
        EXPECT_FALSE(wizard.chkSavePassword->isEnabled());
    });
    EXPECT_EQ(filesHolding(password), QStringList());
    // The value is the same after two runs and a publication: it was neither deleted nor
    // overwritten.
    EXPECT_EQ(
        FunctionLibrary::RegReadValue(FunctionLibrary::HKEY_CURRENT_USER, key, QStringLiteral("Password"))
            .toString(),
        oldStylePasswordValue(QStringLiteral("older secret")))
        << "left for the keyring of a later start";
    qputenv("DBUS_SESSION_BUS_ADDRESS", bus);
}

// The FTP wizard speaks of the FTP server wherever the provider wizard names a provider.
TEST_F(PublishWizardTest, TheFtpWizardNeverSpeaksOfAWebHostingProvider) {
    runWizard(16, [&](frmPublish& wizard) {
        // Without an account the folder step would stop with a message instead of showing its
        // texts.
        typeAccount(wizard, m_customerFtp.host(), m_customerFtp.user(), m_customerFtp.password());
        QStringList texts;
        // The steps that are open in the FTP wizard; 2, 4 and 5 are switched off there.
        for (int step : {0, 1, 3, 6, 7}) {
            wizard.picStep[step]->click();
            // The heading of the waiting panel is read by itself, because the panel is hidden
            // except during a wait and the loop below skips what is hidden.
            texts << wizard.windowTitle() << wizard.lblWaitingHeader->text();
            for (const QWidget* widget : wizard.findChildren<QWidget*>()) {
                // Hidden widgets may hold the provider wizard's texts, as both wizards share one
                // form. Just what the user can see counts.
                if (!widget->isVisibleTo(&wizard))
                    continue;
                texts << widget->toolTip();
                if (const auto* label = qobject_cast<const QLabel*>(widget))
                    texts << label->text();
                if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
                    texts << button->text();
            }
            // Column headings are not widgets of their own, so the loop above does not find them.
            if (const auto* header = wizard.lvwHistory->headerItem(); wizard.lvwHistory->isVisibleTo(&wizard))
                for (int column = 0; column < wizard.lvwHistory->columnCount(); ++column)
                    texts << header->text(column);
        }
        for (const QString& text : texts)
            EXPECT_FALSE(text.contains(QStringLiteral("hosting provider"), Qt::CaseInsensitive))
                << text.toStdString();
        // Shows that the loop really collected the wizard's texts. With an empty list the check
        // above would pass without looking at anything.
        EXPECT_TRUE(texts.contains(QStringLiteral("Web Site FTP Wizard: FTP Server")));
    });
}

// ---- each step names what it lacks ----

TEST_F(PublishWizardTest, EachStepNamesWhatItLacksBeforeTheWizardGoesOn) {
    runWizard(13, [&](frmPublish& wizard) {
        // From the start step to the provider step, which asks for nothing yet.
        wizard.cmdMove[1]->click();
        ASSERT_EQ(wizard.Step(), 1);
        responder.expectMessage(Platform::Ui::vbOK, QStringLiteral("Please choose the Web Hosting Provider"));
        wizard.cmdMove[1]->click();
        EXPECT_EQ(wizard.Step(), 1) << "no provider, no next step";
        chooseZeta(wizard);
        wizard.cmdMove[1]->click();
        ASSERT_EQ(wizard.Step(), 2);
        EXPECT_TRUE(
            wizard.lblStepHeading[2]->text().contains(QStringLiteral("available from Zeta Hosting.")));

        // The e-mail box: clearing it warns; an empty address is named before publishing.
        wizard.picStep[7]->click();
        wizard.txtEmail->clear();
        // Moves away from the e-mail step, so that the check after Publish can show the wizard
        // returning to it.
        wizard.picStep[6]->click();
        responder.expectMessage(Platform::Ui::vbOK,
                                QStringLiteral("Please enter the e-mail address that the publishing status"));
        wizard.cmdPublish[0]->click();
        EXPECT_EQ(wizard.Step(), 7) << "the step that lacks it is shown";
        // The field was cleared before, so it now holds exactly this text.
        QTest::keyClicks(wizard.txtEmail, QStringLiteral("not an address"));
        responder.expectMessage(Platform::Ui::vbOK,
                                QStringLiteral("'not an address' is not an e-mail address"));
        wizard.cmdPublish[0]->click();
        responder.expectMessage(
            Platform::Ui::vbOK,
            QStringLiteral("If you choose not to have the publishing status e-mailed to you"));
        // Clears the box, which brings up the warning. The address is no longer needed then, and
        // its field is switched off.
        wizard.chkEmailStatus->click();
        EXPECT_FALSE(wizard.txtEmail->isEnabled());

        // Saving to disk switches the e-mail off without a warning and needs a folder.
        wizard.chkEmailStatus->click();
        wizard.chkSaveToDisk->click();
        EXPECT_FALSE(wizard.chkEmailStatus->isEnabled());
        EXPECT_FALSE(wizard.chkEmailStatus->isChecked());
        // No folder has been chosen yet, so Publish stops at once.
        responder.expectMessage(Platform::Ui::vbOK,
                                QStringLiteral("Please choose the folder to save the publishing package in"));
        wizard.cmdPublish[0]->click();
        // Back to publishing over the network. The e-mail box returns to the state it had before
        // saving to disk switched it off.
        wizard.chkSaveToDisk->click();
        EXPECT_TRUE(wizard.chkEmailStatus->isChecked()) << "checked again once it can be used";
        EXPECT_TRUE(wizard.txtEmail->isEnabled());
    });
    EXPECT_EQ(project().WHPEvents()->Count(), 0);
    EXPECT_EQ(dialogs, QStringList()) << "nothing was asked of the provider";

    runWizard(16, [&](frmPublish& wizard) {
        wizard.cmdMove[1]->click();
        // One message names all that is missing. The password is empty too but is not named.
        responder.expectMessage(Platform::Ui::vbOK,
                                QStringLiteral("is missing: the FTP server and the user name."));
        wizard.cmdMove[1]->click();
        QTest::keyClicks(wizard.txtFTPHostName, m_customerFtp.host());
        // With the host filled in, the same message shrinks to the user name.
        responder.expectMessage(Platform::Ui::vbOK, QStringLiteral("is missing: the user name."));
        wizard.cmdMove[1]->click();
        EXPECT_EQ(wizard.Step(), 1);
    });
}

// ---- the history ----

TEST_F(PublishWizardTest, HistoryShowsTheNewestFirstInColumnsThatFit) {
    // The records are added in an order that is neither that of their dates nor that of their
    // sizes, so both orders below have to come from sorting.
    const struct {
        double published;
        qint32 size;
        const char* name;
    } records[] = {{46000.5, 20000, "Zeta Hosting"},
                   {46100.5, 3000, "A provider whose name is rather longer than the column"},
                   {46050.5, 900, "Alpha Hosting"}};
    for (const auto& r : records) {
        const auto event = project().WHPEvents()->Add();
        event->setWHPName(QString::fromLatin1(r.name));
        event->setPublished(r.published);
        event->setProjectSize(r.size);
    }
    runWizard(13, [&](frmPublish& wizard) {
        QTreeWidget* list = wizard.lvwHistory;
        // Reads a column from top to bottom, in the order the list has at that moment.
        const auto column = [list](int c) {
            QStringList texts;
            for (int row = 0; row < list->topLevelItemCount(); ++row)
                texts << list->topLevelItem(row)->text(c);
            return texts;
        };
        // By date: 46100.5, then 46050.5, then 46000.5.
        EXPECT_EQ(column(1), (QStringList{QString::fromLatin1(records[1].name),
                                          QStringLiteral("Alpha Hosting"), QStringLiteral("Zeta Hosting")}));
        for (int c = 0; c < list->columnCount(); ++c) {
            // The heading is checked along with the cells, because it needs room as well.
            const QStringList texts = column(c) << list->headerItem()->text(c);
            for (const QString& text : texts)
                EXPECT_LE(list->fontMetrics().horizontalAdvance(text), list->columnWidth(c))
                    << text.toStdString();
        }
        // The sizes sort by their values ("900 byte(s)", "3KB", "20KB"), not by their texts.
        wizard.picStep[6]->click();
        // Scrolls the size column into view. Its heading might otherwise lie outside the viewport,
        // and the click just inside its left edge would miss it.
        list->horizontalScrollBar()->setValue(list->header()->sectionPosition(6));
        QTest::mouseClick(
            list->header()->viewport(), Qt::LeftButton, {},
            QPoint(list->header()->sectionViewportPosition(6) + 4, list->header()->height() / 2));
        // By size: 900, 3000, 20000. Sorted as texts, "20KB" would come before "3KB" and "900
        // byte(s)" last, which is the reverse order.
        EXPECT_EQ(column(1),
                  (QStringList{QStringLiteral("Alpha Hosting"), QString::fromLatin1(records[1].name),
                               QStringLiteral("Zeta Hosting")}));
    });
}

// Texts of a provider's profile or of a server are shown as they are, never as markup.
TEST_F(PublishWizardTest, ProviderTextsAreShownAsPlainText) {
    // The name, the thank-you text and the name in the history all contain tags. Read as markup,
    // the tags would vanish from the display.
    writeProfile(kZeta, QStringLiteral("<b>Zeta</b> Hosting"), QString(), [](cvWHP::WHP& whp) {
        whp.setAgreeToTerms(false);
        whp.setThankYou(QStringLiteral("<i>Thanks</i> <img src=x>"));
    });
    const auto event = project().WHPEvents()->Add();
    event->setWHPName(QStringLiteral("<u>Old</u> host"));
    event->setPublished(46000.5);
    runWizard(13, [&](frmPublish& wizard) {
        // chooseZeta() looks for the plain name "Zeta Hosting" and would not find this entry.
        const int index = wizard.cboWHP->findText(QStringLiteral("<b>Zeta</b> Hosting"));
        wizard.cboWHP->setCurrentIndex(index);
        emit wizard.cboWHP->activated(index);
        wizard.picStep[2]->click();
        EXPECT_TRUE(wizard.lblStepHeading[2]->text().contains(QStringLiteral("<b>Zeta</b> Hosting")));
        // Covers each label of the wizard, whether it is visible or not, since Qt's default format
        // guesses from the text whether it is markup.
        for (const QLabel* label : wizard.findChildren<QLabel*>())
            EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->text().toStdString();
        activate(*this, wizard);
        wizard.cmdPublish[0]->click();
    });
    // The profile's own words end the message in place of the standard thanks.
    EXPECT_TRUE(thankYou.endsWith(QStringLiteral("<i>Thanks</i> <img src=x>"))) << thankYou.toStdString();
    EXPECT_EQ(thankYouFormat, Qt::PlainText);
    // The message and the two action texts of the sign-up dialog, as noted by answerDialogs()
    // while it was open.
    EXPECT_EQ(signUpFormats, (QList<Qt::TextFormat>{Qt::PlainText, Qt::PlainText, Qt::PlainText}));
}
