// Trial publishing as the user meets it: started from the File menu of the real main window with
// one page open in its editor and one closed, talking to a scripted customer web interface and a
// real FTP server on loopback.
#include "publishing/wizard/TrialPublish.h"
#include "Platform/Html/Document.h"
#include "Platform/Html/ElementCollection.h"
#include "Platform/Html/HtmlEditor.h"
#include "Platform/PrivateTempFolder.h"
#include "Platform/Ui/ModalDialogs.h"
#include "QuietApplication.h"
#include "Shared/cvFtp/FtpTestSupport.h"
#include "core/CBrand.h"
#include "core/Settings.h"
#include "core/ToolIds.h"
#include "cvProj/Page.h"
#include "cvProj/Pages.h"
#include "cvProj/Project.h"
#include "cvProj/WHPEvent.h"
#include "cvProj/WHPEvents.h"
#include "cvProj/WebSite.h"
#include "cvProj/WebSites.h"
#include "cvWHP/WHP.h"
#include "editor/frmDocument.h"
#include "mainwindow/frmMDIMain.h"
#include "project/ProjectLifeCycle.h"
#include "publishing/web/CCustRequest.h"
#include "publishing/web/CustomerRecord.h"
#include "publishing/web/frmCustomer.h"
#include "publishing/web/frmWaiting.h"
#include "publishing/wizard/PublishStops.h"
#include "publishing/wizard/frmThankYou.h"
#include "startup/AppServices.h"
#include "support/EditorFixture.h"
#include "support/HttpTestServer.h"
#include "support/ModalWatchdog.h"
#include "support/TestEnvironment.h"
#include "support/WaitUntil.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

using PublishingTest::HttpTestServer;
using PublishingTest::queryValue;
using PublishingTest::replyRule;
namespace Tool = TamselCore::Tool;
using TamselCore::Settings;
using TamselPublishing::frmThankYou;
using TamselPublishing::TrialProfileGuid;
using TamselPublishing::Web::frmCustomer;
using TamselPublishing::Web::frmWaiting;
using TamselTest::readFile;
namespace PublishStops = TamselPublishing::PublishStops;

namespace {

// The GUID in the scripted service's replies. Tests look for it in the stored account and in the
// requests of later runs.
const QString kTrialCustomer = QStringLiteral("C0FFEE42");
const QString kNoCustomerText = QStringLiteral("Customer information was not returned by Tamsel Server.");
const QString kThanks = QStringLiteral("Your trial site is on its way.");

const QByteArray kOpenHtml = "<html><head><title>Home</title></head><body><p>Fresh bread</p></body></html>";
// Upper-case tags, CRLF line ends and an entity make this page sensitive to rewriting: a pass
// through an HTML serializer would be likely to alter some bytes and fail the byte comparison.
const QByteArray kClosedHtml = "<HTML><HEAD><TITLE>Rye</TITLE></HEAD>\r\n<BODY><P>Rye &amp; spelt</P>\r\n"
                               "</BODY></HTML>\r\n";

// The fields reappear in the history record: host and user root give the address "trial.test/ada",
// and the web root gives the folder "www". An empty guid leaves an empty GUID element, which one
// of the stop cases uses.
QString recordXml(const QString& guid) {
    return QStringLiteral("<CUSTOMER><RECORD><GUID>%1</GUID><EMAIL>ada@trial.test</EMAIL>"
                          "<USER_ROOT>ada</USER_ROOT><USER_WEB_ROOT>www</USER_WEB_ROOT>"
                          "<WEB_HOST_NAME>trial.test</WEB_HOST_NAME></RECORD></CUSTOMER>")
        .arg(guid);
}

// Accepts the id with or without quotes and in any letter case, since a page may have been written
// out by different serializers.
bool hasBadge(const QByteArray& html) {
    return html.toLower().contains("id=\"createdwith\"") || html.toLower().contains("id=createdwith");
}

// What a test changes before the run.
struct RunSetup {
    bool writeProfile = true;
    // Names separated by bars, one input field for each, in the order in which answerDialogs fills
    // them.
    QString signupFields = QStringLiteral("email|first_name|password");
    // The regular sign-up rule answers under /wi only. A test that picks another path must add its
    // own rule, or the request finds no reply.
    QString signupPath = QStringLiteral("/wi");
    bool cancelSignUp = false;
    bool unnamedProject = false;
    bool wrongFtpPassword = false;
    // The project file is swapped for a folder, so that saving the project fails.
    bool unsavable = false;
    bool logo = true;
    QString thanks = kThanks;
    // Extra reply rules, tried before the regular ones.
    QJsonArray rules;
};

// Tests call start themselves instead of relying on SetUp, because the profile, the reply rules
// and the project differ from test to test and must be settled before the first page is opened.
class TrialPublishTest : public EditorTesting::EditorTest {
protected:
    std::unique_ptr<TamselStartup::AppServices> makeServices() override {
        TamselStartup::AppServices::Parts parts;
        parts.application = std::make_unique<PublishWizardTesting::QuietApplication>();
        return std::make_unique<TamselStartup::AppServices>(std::move(parts));
    }

    // Both servers must be running before the profile is written, since it stores their addresses
    // and login. The pages are added and saved before the project is shown, and the watcher starts
    // last.
    void start(const RunSetup& setup) {
        // Kept as a member because writeProfile and answerDialogs read it later, and a test may
        // change it between two runs.
        m_setup = setup;
        Settings& settings = Settings::instance();
        settings.WHPFolder = env->path(QStringLiteral("profiles"));
        settings.UserWHPFolder = env->path(QStringLiteral("user-profiles"));
        QDir().mkpath(settings.WHPFolder);
        m_ftpRoot = env->path(QStringLiteral("trial-ftp"));
        ASSERT_TRUE(QDir().mkpath(m_ftpRoot + QStringLiteral("/incoming")));
        ASSERT_TRUE(m_ftp.start(FtpTest::ServerKind::Pyftpdlib, m_ftpRoot))
            << m_ftp.errorText().toStdString();
        // The rules of the test stand first and the first match answers, so a test can replace a
        // regular reply without removing its rule.
        QJsonArray rules = setup.rules;
        rules.append(replyRule(QStringLiteral("/wi?WI=wiSetupTrialAccount"), 200, recordXml(kTrialCustomer)));
        // The match includes the GUID and the ampersand after it, so a request for another GUID
        // such as STALE1 gets no record from this rule.
        rules.append(
            replyRule(QStringLiteral("/wi?WI=wiGetCustomerRecord&GUID=") + kTrialCustomer + QLatin1Char('&'),
                      200, recordXml(kTrialCustomer)));
        // Serves the request by which a test plants an outdated GUID in the program's store.
        rules.append(replyRule(QStringLiteral("WI=seedStale"), 200, recordXml(QStringLiteral("STALE1"))));
        ASSERT_TRUE(m_http.start(env->path(QStringLiteral("http")), rules))
            << m_http.errorText().toStdString();
        if (setup.writeProfile)
            writeProfile();

        addPage(QStringLiteral("W0001"), QStringLiteral("Home"), QStringLiteral("index.htm"), kOpenHtml);
        // Only the path of the second page is kept. The tests read the file again to see whether
        // publishing changed it.
        m_closed =
            addPage(QStringLiteral("W0001"), QStringLiteral("Rye"), QStringLiteral("rye.htm"), kClosedHtml)
                ->Filename();
        // An unnamed project has neither a file name nor a saved file, so publishing must ask for
        // a name.
        if (!setup.unnamedProject) {
            settings.ProjectFilename = env->projectsDir() + QStringLiteral("/Bakery.ctp");
            ASSERT_TRUE(TamselProject::SaveProject(true, true));
        }
        showProject();
        // Opens the first page alone, so every run deals with one page in an editor and one that
        // exists only as a file.
        clickNode(QStringLiteral("W0001P0001"));
        ASSERT_NE(document(QStringLiteral("W0001P0001")), nullptr);

        m_watcher.setInterval(10);
        QObject::connect(&m_watcher, &QTimer::timeout, &m_watcher, [this] { answerDialogs(); });
        m_watcher.start();
    }

    // The watcher stops before the base class takes the window down, so no tick acts on a window
    // that is going away. The FTP server is stopped after that.
    void TearDown() override {
        m_watcher.stop();
        EditorTest::TearDown();
        m_ftp.stop();
    }

    // May be called again after m_setup has changed: it writes to the same path, so the new
    // profile replaces the old one for the next run.
    void writeProfile() {
        cvWHP::WHP whp;
        // Without a logo no file name is set, and the thank-you window is then expected in its
        // compact form.
        if (m_setup.logo) {
            const QString logo = env->path(QStringLiteral("logo.png"));
            QImage picture(8, 8, QImage::Format_RGB32);
            picture.fill(Qt::darkGreen);
            ASSERT_TRUE(picture.save(logo));
            whp.setLogoFilename(logo);
        }
        whp.setGuid(TrialProfileGuid);
        whp.setName(QStringLiteral("Tamsel Trial Hosting"));
        whp.setVersionMajor(1);
        whp.setThankYou(m_setup.thanks);
        const QString interface = QStringLiteral("http://") + m_http.address();
        whp.setCustomerActivationURL(interface + QStringLiteral("/wi"));
        // Only the sign-up address follows signupPath. The address for fetching an existing record
        // stays at /wi.
        whp.setCustomerSignupURL(interface + m_setup.signupPath);
        whp.setCustomerIDFields(m_setup.signupFields);
        whp.setPublishingFTPURL(QStringLiteral("ftp://") + m_ftp.host() + QStringLiteral("/incoming"));
        whp.setPublishingFTPUserName(m_ftp.user());
        // A wrong password lets the connection succeed and the login fail, so the run gets as far
        // as the upload.
        whp.setPublishingFTPPassword(m_setup.wrongFtpPassword ? QStringLiteral("wrong") : m_ftp.password());
        ASSERT_EQ(whp.Save(Settings::instance().WHPFolder + QLatin1Char('/') + TrialProfileGuid +
                           QStringLiteral(".cwh")),
                  0);
    }

    // Each modal window is handled once, from a timer of its own.
    void answerDialogs() {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal->property("handled").toBool())
            return;
        if (auto* waiting = qobject_cast<frmWaiting*>(modal)) {
            // The panel is touched only when a test has set whileWaiting and the server has
            // already logged a request. Until then it stays unmarked and the next tick looks
            // again; in the other tests it closes without help.
            if (whileWaiting && m_http.requests().size() > 0) {
                modal->setProperty("handled", true);
                QTimer::singleShot(0, waiting, [this, waiting] {
                    // The guard lasts as long as the callback runs and ends with this block.
                    const TamselTest::ModalWatchdog::Driving driving(waiting);
                    whileWaiting(*waiting);
                });
            }
        } else if (auto* customer = qobject_cast<frmCustomer*>(modal)) {
            modal->setProperty("handled", true);
            // Title and heading are joined into one entry, so a single comparison covers both and
            // also the number of sign-up windows.
            dialogs << customer->windowTitle() + QLatin1Char('|') + customer->lblHeading->text();
            QTimer::singleShot(0, customer, [this, customer] {
                if (m_setup.cancelSignUp) {
                    customer->cmdOK[1]->click();
                    return;
                }
                // The second and third value hold characters with a meaning in a query: & and =
                // would split it, and % and + would decode to something else if they were sent
                // unescaped.
                const QStringList values{QStringLiteral("ada@trial.test"), QStringLiteral("a&b=c"),
                                         QStringLiteral("s%cr+t")};
                // Stops at the shorter of the two lists, so a profile with fewer fields is filled
                // without reading past the end.
                for (int i = 0; i < customer->txtField.size() && i < values.size(); ++i)
                    customer->txtField[i]->setText(values[i]);
                customer->cmdOK[0]->click();
            });
        } else if (auto* thanks = qobject_cast<frmThankYou*>(modal)) {
            modal->setProperty("handled", true);
            thankYou = thanks->lblMessage->text();
            thankYouCompact = thanks->IsCompact();
            thankYouOwner = thanks->parentWidget();
            QTimer::singleShot(0, thanks, [thanks] { thanks->cmdOK->click(); });
        }
    }

    // Counts the badge tables in the live document of the open page, which can differ from its
    // file. The page must be open, as start makes sure, because the editor is used without a null
    // check.
    int badgesInEditor() {
        TamselEditor::frmDocument* open = document(QStringLiteral("W0001P0001"));
        const auto tables = open->docDHTMLEditor->DOM()->all().tags(QStringLiteral("TABLE"));
        int count = 0;
        // Every table's id is compared without regard to case, so 0 means that no badge is left.
        for (const QVariant& id : tables.propertyOfEach(QStringLiteral("id")))
            count += id.toString().compare(QLatin1String("CreatedWith"), Qt::CaseInsensitive) == 0 ? 1 : 0;
        return count;
    }

    // A project file loaded with the project model into a folder of its own: its history and
    // the pages' files as it holds them.
    struct Loaded {
        // Held by pointer, so the project can be moved out of load together with the page
        // contents.
        std::unique_ptr<cvProj::Project> project = std::make_unique<cvProj::Project>();
        QList<QByteArray> pages;
    };
    Loaded load(const QString& file) {
        // The counter gives each load a new folder (loaded1, loaded2 and so on), so two files
        // loaded in one test do not mix their pages.
        static int folders = 0;
        Loaded loaded;
        const QString folder = env->path(QStringLiteral("loaded%1").arg(++folders));
        QDir().mkpath(folder);
        loaded.project->setWorkingFolder(folder);
        EXPECT_EQ(loaded.project->Load(file), 0) << loaded.project->ErrorReason().toStdString();
        // The contents are read at once, so the checks need no further access to the unpacked
        // files.
        for (const auto& site : *loaded.project->WebSites())
            for (const auto& page : *site->Pages())
                loaded.pages << readFile(page->Filename());
        return loaded;
    }

    QStringList uploaded() const {
        return QDir(m_ftpRoot + QStringLiteral("/incoming")).entryList(QDir::Files);
    }
    // Looks for package folders left in the program's temporary folder. The tests expect none,
    // whether a run succeeded or stopped.
    QStringList packageFolders() const {
        return QDir(Platform::privateTempFolder()).entryList({QStringLiteral("package-*")}, QDir::Dirs);
    }
    // Compares against the raw request text, so any part of the address can serve as the search
    // text.
    QList<QByteArray> requestsWith(const QByteArray& text) const {
        QList<QByteArray> found;
        for (const QByteArray& request : m_http.requests())
            if (request.contains(text))
                found << request;
        return found;
    }

    RunSetup m_setup;
    FtpTest::FtpServer m_ftp;
    HttpTestServer m_http;
    QString m_ftpRoot;
    QString m_closed;
    QTimer m_watcher;
    // Empty unless a test sets it, and answerDialogs then leaves the waiting panel alone.
    std::function<void(frmWaiting&)> whileWaiting;
    QStringList dialogs;
    QString thankYou;
    // Starts as true so that a check for false also proves that the thank-you window appeared and
    // set it.
    bool thankYouCompact = true;
    QWidget* thankYouOwner = nullptr;
};

// Follows a complete run through its traces: the sign-up window, the request, the package on the
// server, the pages afterwards, the saved history and the thank-you window. The badge must be in
// the package and nowhere else once the run is over.
TEST_F(TrialPublishTest, FirstRunSetsUpTheAccountAndPublishesWithTheBadgeThatThenGoes) {
    start({});
    window->MenuFilePublish(Tool::PublishTrialHost);

    EXPECT_EQ(dialogs,
              QStringList{QStringLiteral("Setup Trial Publishing|Please complete the following fields "
                                         "in order to trial publish.")});
    const auto signUps = requestsWith("WI=wiSetupTrialAccount");
    // One request in all: the sign-up reply already holds the record, so no fetch may follow it.
    ASSERT_EQ(m_http.requests().size(), 1);
    ASSERT_EQ(signUps.size(), 1);
    // The values must come back as typed, which for "a&b=c" and "s%cr+t" works only if they were
    // escaped in the query.
    EXPECT_EQ(queryValue(signUps[0], QStringLiteral("email")), QStringLiteral("ada@trial.test"));
    EXPECT_EQ(queryValue(signUps[0], QStringLiteral("first_name")), QStringLiteral("a&b=c"));
    EXPECT_EQ(queryValue(signUps[0], QStringLiteral("password")), QStringLiteral("s%cr+t"));

    // The package on the server: its project copy carries the badge on both pages.
    const QStringList files = uploaded();
    // The package is complete with exactly one file of each of the three extensions checked below.
    ASSERT_EQ(files.size(), 3) << files.join(QLatin1Char(' ')).toStdString();
    for (const char* ext : {".ctp", ".log", ".end"})
        EXPECT_EQ(files.filter(QLatin1String(ext)).size(), 1) << ext;
    const Loaded sent =
        load(m_ftpRoot + QStringLiteral("/incoming/") + files.filter(QStringLiteral(".ctp")).first());
    ASSERT_EQ(sent.pages.size(), 2);
    for (const QByteArray& page : sent.pages)
        EXPECT_TRUE(hasBadge(page)) << page.toStdString();

    // Afterwards no page keeps the badge; the closed page is as it was, byte for byte.
    EXPECT_EQ(badgesInEditor(), 0);
    // Reading the file itself shows that adding the badge and taking it out again left the closed
    // page unchanged.
    EXPECT_EQ(readFile(m_closed), kClosedHtml);
    // The project file is loaded anew, so the checks see what was saved and not what the running
    // program holds.
    const Loaded saved = load(Settings::instance().ProjectFilename);
    for (const QByteArray& page : saved.pages)
        EXPECT_FALSE(hasBadge(page)) << page.toStdString();
    const auto events = saved.project->WHPEvents();
    ASSERT_EQ(events->Count(), 1);
    const auto record = events->Item(1);
    EXPECT_EQ(record->PublishTo(), 2);
    EXPECT_EQ(record->Plan(), QString());
    EXPECT_EQ(record->WebFolder(), QStringLiteral("www"));
    // Put together from the scripted record: the web host "trial.test", a slash and the user root
    // "ada".
    EXPECT_EQ(record->PublishedWebURL(), QStringLiteral("trial.test/ada"));
    EXPECT_EQ(record->AuthorEMail(), QStringLiteral("ada@trial.test"));
    EXPECT_EQ(record->WHPGUID(), TrialProfileGuid);
    EXPECT_TRUE(saved.project->EmailStatus());

    EXPECT_EQ(thankYou, kThanks);
    EXPECT_FALSE(thankYouCompact) << "the profile has a logo";
    EXPECT_EQ(thankYouOwner, window.get());
    EXPECT_EQ(packageFolders(), QStringList());
    // The GUID must be stored once the run is over, because the next run decides by it whether a
    // sign-up is needed.
    EXPECT_EQ(TamselPublishing::Web::GetCustomerGUID(TrialProfileGuid), kTrialCustomer);
    EXPECT_EQ(errorLog(), QString());
}

// Three runs in one program session, each building on the GUID the one before has left: sign-up,
// fetch by the stored GUID, and sign-up again after the stored GUID has been replaced by one the
// service does not know.
TEST_F(TrialPublishTest, AStoredAccountIsFetchedAndAStaleOneIsSetUpAgain) {
    start({});
    window->MenuFilePublish(Tool::PublishTrialHost);
    ASSERT_EQ(dialogs.size(), 1);

    EXPECT_FALSE(thankYouCompact);

    // Second run: the stored GUID's record, no sign-up; a profile without logo and closing text
    // gives the compact thank-you with an empty message.
    m_setup.logo = false;
    m_setup.thanks.clear();
    writeProfile();
    dialogs.clear();
    // The marker text shows that the window really appeared: the closing text is expected to be
    // empty, and without the marker a window never shown would look the same.
    thankYou = QStringLiteral("(not shown)");
    EXPECT_EQ(TamselPublishing::TrialPublish(), 0);
    EXPECT_EQ(dialogs, QStringList());
    EXPECT_TRUE(thankYouCompact);
    EXPECT_EQ(thankYou, QString());
    // One sign-up from the first run and one fetch from the second.
    ASSERT_EQ(m_http.requests().size(), 2);
    EXPECT_TRUE(m_http.requests().at(1).contains("WI=wiGetCustomerRecord"));
    EXPECT_EQ(queryValue(m_http.requests().at(1), QStringLiteral("GUID")), kTrialCustomer);
    EXPECT_EQ(queryValue(m_http.requests().at(1), QStringLiteral("WHP")),
              TrialProfileGuid + QStringLiteral(".cwh"));
    // Each finished run adds one record to the saved history, so the second makes two.
    EXPECT_EQ(load(Settings::instance().ProjectFilename).project->WHPEvents()->Count(), 2);

    // A stored GUID whose record the service no longer has: the sign-up comes back.
    TamselPublishing::Web::CCustRequest seed;
    qint32 version = 0;
    // Fetching a record stores its GUID, so this request, answered by the seedStale rule, replaces
    // the good GUID with STALE1. The next assertion confirms that before the run depends on it.
    ASSERT_EQ(TamselPublishing::Web::GetCustomerRecord(QStringLiteral("http://") + m_http.address() +
                                                           QStringLiteral("/wi?WI=seedStale"),
                                                       version, seed),
              0);
    ASSERT_EQ(TamselPublishing::Web::GetCustomerGUID(TrialProfileGuid), QStringLiteral("STALE1"));
    EXPECT_EQ(TamselPublishing::TrialPublish(), 0);
    EXPECT_EQ(dialogs.size(), 1);
    const QList<QByteArray> requests = m_http.requests();
    // In order: the sign-up, the fetch, the seeding request, the fetch for STALE1 that finds no
    // record, and the new sign-up. The indexes 3 and 4 below follow from this.
    ASSERT_EQ(requests.size(), 5);
    EXPECT_EQ(queryValue(requests.at(3), QStringLiteral("GUID")), QStringLiteral("STALE1"));
    EXPECT_TRUE(requests.at(4).contains("WI=wiSetupTrialAccount"));
    // The new sign-up must replace the stale GUID, or the next run would meet the same failure.
    EXPECT_EQ(TamselPublishing::Web::GetCustomerGUID(TrialProfileGuid), kTrialCustomer);
}

// A stop at any point leaves no badge anywhere, no record of the run and nothing on the server.
struct StopCase {
    // Also becomes the last part of the test's name, so it must be unique in the table and made of
    // letters, digits or underscores.
    const char* name;
    std::function<void(RunSetup&)> change;
    QString description;          // "" when no message is shown
    std::optional<qint32> result; // none: whatever number the failed request gave
    // Requests expected in total. 0 means that the run stopped before it contacted the service, 1
    // that the sign-up was sent.
    int requests;
    int otherMessages = 0; // shown before the stop's own
};

QJsonObject ruleWithBody(const QString& match, int status, const QString& body) {
    return replyRule(match, status, body);
}

// The cases run roughly from the earliest stop to the latest: profile, sign-up window, reply,
// saving, package, upload. Each one changes a default setup that would otherwise publish, so the
// stop comes from that change alone.
const StopCase kStops[] = {
    {"MissingProfile", [](RunSetup& s) { s.writeProfile = false; },
     QStringLiteral("The Web Hosting Provider profile could not be loaded."), -1, 0},
    {"SignUpCancelled", [](RunSetup& s) { s.cancelSignUp = true; }, QString(), PublishStops::UserCancelled,
     0},
    {"NoSignUpFields", [](RunSetup& s) { s.signupFields = QStringLiteral("|"); },
     QStringLiteral("The trial hosting profile names no sign-up fields."), -1, 0},
    {"SignUpNotFound", [](RunSetup& s) { s.signupPath = QStringLiteral("/gone"); }, kNoCustomerText, {}, 1},
    {"SignUpRefusedWithError",
     [](RunSetup& s) {
         // The reply arrives with status 200 and carries the failure in its body. The user sees
         // the general text, while the number 77 is passed on as the result.
         s.signupPath = QStringLiteral("/refuse");
         s.rules.append(
             ruleWithBody(QStringLiteral("/refuse?"), 200,
                          QStringLiteral("<CUSTOMER><ERROR><NUMBER>77</NUMBER><DESCRIPTION>No trials"
                                         "</DESCRIPTION><SOURCE>svc</SOURCE></ERROR></CUSTOMER>")));
     },
     kNoCustomerText, 77, 1},
    {"SignUpReplyNotXml",
     [](RunSetup& s) {
         // A successful reply whose body is not XML, so the failure comes from reading it and not
         // from the transfer.
         s.signupPath = QStringLiteral("/text");
         s.rules.append(ruleWithBody(QStringLiteral("/text?"), 200, QStringLiteral("welcome aboard")));
     },
     kNoCustomerText,
     {},
     1},
    {"SignUpReplyWithoutGuid",
     [](RunSetup& s) {
         // The record is well formed but its GUID is empty, which must count as no customer at
         // all.
         s.signupPath = QStringLiteral("/noguid");
         s.rules.append(ruleWithBody(QStringLiteral("/noguid?"), 200, recordXml(QString())));
     },
     kNoCustomerText, -1, 1},
    {"SaveCancelledOnAnUnnamedProject", [](RunSetup& s) { s.unnamedProject = true; },
     QStringLiteral("You must save this project to continue publishing."), PublishStops::MustSave, 1},
    {"ProjectCannotBeSaved", [](RunSetup& s) { s.unsavable = true; },
     QStringLiteral("The project could not be saved."), -1, 1, 1},
    {"PackageFails",
     [](RunSetup& s) {
         // A customer GUID that cannot name a package file.
         s.signupPath = QStringLiteral("/badguid");
         // The slash does no harm in the XML, so the sign-up succeeds and the run stops only when
         // the package is made.
         s.rules.append(
             ruleWithBody(QStringLiteral("/badguid?"), 200, recordXml(QStringLiteral("BAD/GUID"))));
     },
     QStringLiteral("A publishing package could not be created."), PublishStops::PackageFailed, 1},
    // The upload's failure says which it was.
    {"FtpLoginRefused", [](RunSetup& s) { s.wrongFtpPassword = true; },
     QStringLiteral("Your Web site project could not be published. The FTP server '127.0.0.1:"), -1, 1},
};

class TrialStopTest : public TrialPublishTest, public testing::WithParamInterface<StopCase> {};

// Runs one stop case. All answers are registered before the run, because the dialogs open while
// TrialPublish is still working. Afterwards the result, the requests and the messages are compared
// with the case, and then the traces a stopped run must not leave.
TEST_P(TrialStopTest, LeavesNoBadgeNoRecordAndNoPackage) {
    const StopCase& c = GetParam();
    RunSetup setup;
    c.change(setup);
    start(setup);
    if (setup.unnamedProject)
        responder.expectFileName(TamselTest::TestResponder::Kind::SaveFile, QString());
    const QString projectFile = Settings::instance().ProjectFilename;
    if (setup.unsavable) {
        // A folder takes the place of the project file. The folder inside keeps it from being
        // empty, so it cannot simply be replaced by a file of that name.
        ASSERT_TRUE(QFile::remove(projectFile));
        ASSERT_TRUE(QDir().mkpath(projectFile + QStringLiteral("/inside")));
    }
    // These are registered ahead of the stop's own message because they appear before it. Only the
    // failed save has one.
    for (int i = 0; i < c.otherMessages; ++i)
        responder.expectMessage(Platform::Ui::vbOK);
    if (!c.description.isEmpty())
        responder.expectMessage(
            Platform::Ui::vbOK,
            QStringLiteral("You could not trial publish due to the following error:\r\n\r\n") +
                c.description);
    // Marks where this run begins in the responder's log, so earlier questions are not counted.
    const int messagesBefore = responder.asked().size();

    // Called directly and not through the menu, because the test needs the returned number.
    const qint32 result = TamselPublishing::TrialPublish();

    // Where a case names no number, any failure will do except the one that means the user
    // cancelled.
    if (c.result)
        EXPECT_EQ(result, *c.result);
    else
        EXPECT_TRUE(result != 0 && result != PublishStops::UserCancelled) << result;
    EXPECT_EQ(m_http.requests().size(), c.requests);
    int messages = 0;
    for (qsizetype i = messagesBefore; i < responder.asked().size(); ++i) {
        const Platform::Ui::Request& asked = responder.asked().at(i);
        // The log also holds file dialogs, such as the one for an unnamed project, and these are
        // not messages.
        if (asked.kind != TamselTest::TestResponder::Kind::MessageBox)
            continue;
        ++messages;
        // A message from another step, such as the failed save, is counted but has its own
        // wording, so the checks below do not apply to it.
        if (!asked.text.startsWith(QStringLiteral("You could not trial publish")))
            continue;
        EXPECT_EQ(asked.title, TamselCore::CBrand::instance().FormCaption());
        EXPECT_TRUE(asked.buttons & Platform::Ui::vbCritical);
        EXPECT_TRUE(asked.text.endsWith(
            QStringLiteral("\r\n\r\nPlease check your Internet connection and try again.")));
        // The name is a plain character pointer. Wrapping it in a QByteArray compares the text and
        // not the addresses.
        if (QByteArray(c.name) == "FtpLoginRefused") {
            EXPECT_TRUE(asked.text.contains(QStringLiteral("did not accept the user name or the password")))
                << asked.text.toStdString();
        }
    }
    // The failed save gives 1 + 1 = 2, a cancelled sign-up gives 0, and the remaining cases give
    // 1.
    EXPECT_EQ(messages, (c.description.isEmpty() ? 0 : 1) + c.otherMessages);

    EXPECT_EQ(badgesInEditor(), 0);
    EXPECT_EQ(readFile(m_closed), kClosedHtml);
    EXPECT_EQ(project().WHPEvents()->Count(), 0);
    // An unnamed project has no file to load, and in the unsavable case a folder stands in its
    // place, so only the other cases can check the saved state.
    if (!setup.unnamedProject && !setup.unsavable) {
        const Loaded saved = load(Settings::instance().ProjectFilename);
        EXPECT_EQ(saved.project->WHPEvents()->Count(), 0);
        for (const QByteArray& page : saved.pages)
            EXPECT_FALSE(hasBadge(page)) << page.toStdString();
    }
    EXPECT_EQ(uploaded(), QStringList());
    EXPECT_EQ(packageFolders(), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Stops, TrialStopTest, testing::ValuesIn(kStops),
                         [](const testing::TestParamInfo<StopCase>& info) {
                             // Uses the case's name in place of an index, so a failing stop can be
                             // told from the test's name.
                             return std::string(info.param.name);
                         });

// Holds the sign-up request open and tries, from inside the waiting panel, what could disturb the
// run: a shortcut, a second publish command and auto-save. Then it cancels and checks that the
// project file is unchanged.
TEST_F(TrialPublishTest, WhileTheServiceIsSlowTheMainWindowTakesNoCommandAndAutoSaveWaits) {
    RunSetup setup;
    // Matches before the regular sign-up rule and never replies, so the panel stays up until the
    // test cancels it.
    setup.rules.append(QJsonObject{{QStringLiteral("match"), QStringLiteral("wiSetupTrialAccount")},
                                   {QStringLiteral("silent"), true}});
    start(setup);
    Settings::instance().AutoSave = true;
    Settings::instance().AutoSaveFrequency = 1;
    // A changed project gives auto-save something to write. If it did save, the bytes compared
    // with savedBefore or the changed flag would show it.
    project().setIsDirty(true);
    const QByteArray savedBefore = readFile(Settings::instance().ProjectFilename);
    auto* autoSave = window->findChild<QTimer*>(QStringLiteral("tmrAutoSave"));
    ASSERT_NE(autoSave, nullptr);
    // Shows at the end that the callback ran; all the checks inside it would be skipped silently
    // if the panel had never appeared.
    bool waited = false;
    // The callback refers to locals of this test. That holds because it runs during the menu
    // command below, before they go out of scope.
    whileWaiting = [&](frmWaiting& waiting) {
        waited = true;
        // Open Project's shortcut and the trial entry again: nothing starts.
        QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : waiting.cmdCancel;
        // Sent to the widget with the focus, as a real key press would be, or to the Cancel button
        // when nothing has the focus.
        QTest::keyClick(focus, Qt::Key_O, Qt::ControlModifier);
        EXPECT_EQ(QApplication::activeModalWidget(), &waiting);
        // This command comes while the first one is still running. It must return without opening
        // a window or sending a request, as the unchanged panel and request count show.
        window->MenuFilePublish(Tool::PublishTrialHost);
        EXPECT_EQ(QApplication::activeModalWidget(), &waiting);
        EXPECT_EQ(m_http.requests().size(), 1);
        // Auto-save's minutes pass without a save.
        autoSave->setInterval(1);
        // The tag holds the number of elapsed ticks as text. From 0, with a tick each millisecond,
        // it soon reaches 3, well beyond the frequency of 1 at which a save would be due.
        autoSave->setProperty("Tag", QStringLiteral("0"));
        autoSave->start();
        EXPECT_TRUE(QTest::qWaitFor([&] { return autoSave->property("Tag").toString().toInt() >= 3; },
                                    TamselTest::PatienceMs));
        // Stopped before the checks, so no further tick can fall between them.
        autoSave->stop();
        EXPECT_TRUE(project().IsDirty());
        EXPECT_EQ(readFile(Settings::instance().ProjectFilename), savedBefore);
        // The server never replies, so this click is what ends the wait and lets the menu command
        // return.
        waiting.cmdCancel->click();
    };
    window->MenuFilePublish(Tool::PublishTrialHost);
    EXPECT_TRUE(waited);
    // Cancelled while waiting: no message, nothing changed.
    EXPECT_EQ(m_http.requests().size(), 1);
    EXPECT_EQ(badgesInEditor(), 0);
    EXPECT_EQ(project().WHPEvents()->Count(), 0);
    EXPECT_EQ(readFile(Settings::instance().ProjectFilename), savedBefore);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

} // namespace
