/*
 * Builds the surroundings in which the publishing wizard runs and plays the user's part in it.
 * SetUp starts the loopback servers, writes the profiles, saves a project and opens the main
 * window. A timer then calls answerDialogs every 10 ms, also while a modal window runs its own
 * event loop, and that is how the script given to runWizard gets to run. The flags of the fixture
 * steer the answers, and what the dialogs showed is kept in its members for the tests to read.
 * silentRecord and recordVersion are read during SetUp, so they must be set before it.
 */
#include "PublishWizardFixture.h"

#include "Platform/Ui/ModalDialogs.h"
#include "core/Settings.h"
#include "cvProj/WHPEvent.h"
#include "cvProj/WHPEvents.h"
#include "cvWHP/Keyword.h"
#include "cvWHP/Plan.h"
#include "cvWHP/WHP.h"
#include "project/ProjectLifeCycle.h"
#include "publishing/transfer/OpenFtpSession.h"
#include "publishing/transfer/frmProgress.h"
#include "publishing/web/frmCustomer.h"
#include "publishing/web/frmSignUp.h"
#include "publishing/wizard/ClientVersion.h"
#include "publishing/wizard/frmPublishDetails.h"
#include "publishing/wizard/frmThankYou.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <functional>

using PublishingTest::replyRule;
using TamselCore::Settings;
using TamselPublishing::frmPublishDetails;
using TamselPublishing::frmThankYou;
using TamselPublishing::Web::frmCustomer;
using TamselPublishing::Web::frmSignUp;

namespace PublishWizardTesting {

// A null node gives an empty list, because the loop condition tests it before each step. Only
// direct children are read, and only their first column.
QStringList childTexts(const QTreeWidgetItem* node) {
    QStringList texts;
    for (int i = 0; node && i < node->childCount(); ++i)
        texts << node->child(i)->text(0);
    return texts;
}

// The map sorts by path, so two results can be compared whatever order the disk lists the files
// in. A file that cannot be opened is left out.
QMap<QString, QByteArray> filesBelow(const QString& folder) {
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            files.insert(QDir(folder).relativeFilePath(path), file.readAll());
    }
    return files;
}

// The order matters: the customer FTP server must run before recordXml can name its host and
// login, and all servers must run before writeProfile stores their addresses. The window comes
// after the saved project, and the watcher starts last.
void PublishWizardTest::SetUp() {
    ProjectTest::SetUp();
    // A fixed default locale keeps texts formatted with it the same on every machine.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    Settings& settings = Settings::instance();
    settings.WHPFolder = env->path(QStringLiteral("profiles"));
    settings.UserWHPFolder = env->path(QStringLiteral("user-profiles"));
    // Only the first of the two profile folders is created here.
    QDir().mkpath(settings.WHPFolder);
    settings.ProjectFilename = env->projectsDir() + QStringLiteral("/Bakery.ctp");
    settings.UserEmail = QStringLiteral("ada@bakery.test");
    project().setAuthorEMail(QStringLiteral("ada@bakery.test"));

    // The customer's account: the web root "www" below the user root "user".
    m_customerRoot = env->path(QStringLiteral("customer"));
    // The web root starts with two folders and an old start page, so a test has existing content
    // to browse and compare with.
    for (const char* folder : {"user/www/a", "user/www/b"})
        ASSERT_TRUE(QDir().mkpath(m_customerRoot + QLatin1Char('/') + QLatin1String(folder)));
    TamselTest::writeFile(m_customerRoot + QStringLiteral("/user/www/index.htm"), QByteArray("old"));
    ASSERT_TRUE(m_customerFtp.start(FtpTest::ServerKind::Pyftpdlib, m_customerRoot))
        << m_customerFtp.errorText().toStdString();
    m_publishingRoot = env->path(QStringLiteral("publishing"));
    ASSERT_TRUE(QDir().mkpath(m_publishingRoot + QStringLiteral("/incoming")));
    ASSERT_TRUE(m_publishingFtp.start(FtpTest::ServerKind::Pyftpdlib, m_publishingRoot))
        << m_publishingFtp.errorText().toStdString();
    // The silent rule goes in ahead of the general one, so a request carrying "&GUID=" is held
    // without a reply instead of receiving the record.
    QJsonArray rules;
    if (silentRecord)
        rules.append(QJsonObject{{QStringLiteral("match"), QStringLiteral("&GUID=")},
                                 {QStringLiteral("silent"), true}});
    rules.append(replyRule(QStringLiteral("wiGetCustomerRecord"), 200, recordXml()));
    ASSERT_TRUE(m_http.start(env->path(QStringLiteral("http")), rules)) << m_http.errorText().toStdString();
    writeProfile(kZeta, QStringLiteral("Zeta Hosting"));
    writeProfile(kAlpha, QStringLiteral("Alpha Hosting"));

    // The program gets only a raw pointer. The fixture owns the object and must withdraw the
    // pointer before destroying it, as TearDown does.
    m_ftp = std::make_unique<cvFtp::cvFtpObj>();
    TamselPublishing::Transfer::SetProgramFtpObject(m_ftp.get());
    TamselPublishing::SetNewestClientVersion(QString());
    // Stands in for the dialog that asks for a folder name. The answer is read from nextFolderName
    // at each call, so a test can change it between two questions.
    frmPublish::SetFolderNameAsker([this](QWidget*, const QString& caption, const QString& name) {
        askedNames << caption;
        startNames << name;
        return nextFolderName;
    });

    addPage(QStringLiteral("W0001"), QStringLiteral("Home"), QStringLiteral("index.htm"),
            "<html><body><p>Fresh bread</p><img src=\"images/loaf.gif\"></body></html>");
    addFolder(QStringLiteral("W0001"), QStringLiteral("news"));
    // The parent key is that of the folder added just before, so the folder has to exist first.
    addPage(QStringLiteral("W0001F0001"), QStringLiteral("Story"), QStringLiteral("news/story.htm"),
            "<html><body>Rye is back</body></html>");
    // The picture the first page shows is put on disk before the project is saved.
    TamselTest::writeFile(preview() + QStringLiteral("/images/loaf.gif"), QByteArray("GIF89a-loaf"));
    ASSERT_TRUE(TamselProject::SaveProject(true, true));

    TamselStartup::AppServices::Parts parts;
    parts.application = std::make_unique<QuietApplication>();
    // These objects refer to each other: the window is built on the services, the services are
    // then told of the window, and the editor host needs both. They are therefore created in this
    // order.
    services = std::make_unique<TamselStartup::AppServices>(std::move(parts));
    TamselProject::setProjectHost(services->projectHosts());
    window = std::make_unique<TamselMainWindow::frmMDIMain>(*services);
    services->setWindow(window.get());
    editorHost =
        std::make_unique<TamselStartup::AppEditorHost>(*window, services->pages(), services->application());
    TamselEditor::setEditorHost(editorHost.get());
    window->InitMainMenus();
    window->show();

    watcher.setInterval(10);
    QObject::connect(&watcher, &QTimer::timeout, &watcher, [this] { answerDialogs(); });
    watcher.start();
}

// The watcher stops first so that no tick meets a half-dismantled window. Program-wide pointers
// are cleared before the objects behind them go, and the base class is taken down while window and
// services still exist. The window is destroyed before the services it was built on.
void PublishWizardTest::TearDown() {
    watcher.stop();
    frmPublish::SetFolderNameAsker(nullptr);
    TamselPublishing::Transfer::SetProgramFtpObject(nullptr);
    TamselPublishing::SetNewestClientVersion(QString());
    ProjectTest::TearDown();
    TamselEditor::setEditorHost(nullptr);
    TamselProject::setProjectHost(nullptr);
    window.reset();
    editorHost.reset();
    services.reset();
    m_ftp.reset();
    m_customerFtp.stop();
    m_publishingFtp.stop();
}

// All values go into a single arg call, which replaces the markers in one pass, so a percent sign
// in a password is not taken for another marker. With an empty recordVersion the WHP_VERSION
// element is left out altogether; with "2" it reads <WHP_VERSION>2</WHP_VERSION>.
QString PublishWizardTest::recordXml() const {
    return QStringLiteral("<CUSTOMER><RECORD><GUID>%1</GUID><FTP_HOST_NAME>%2</FTP_HOST_NAME>"
                          "<USERID>%3</USERID><PASSWORD>%4</PASSWORD><USER_ROOT>user</USER_ROOT>"
                          "<USER_WEB_ROOT>www</USER_WEB_ROOT><WEB_HOST_NAME>www.bakery.test</WEB_HOST_NAME>"
                          "<HOSTING_PLAN>Basic</HOSTING_PLAN><APP_VERSION>99.0.1</APP_VERSION>%5</RECORD>"
                          "</CUSTOMER>")
        .arg(kCustomer, m_customerFtp.host(), m_customerFtp.user(), m_customerFtp.password(),
             recordVersion.isEmpty() ? QString()
                                     : QStringLiteral("<WHP_VERSION>%1</WHP_VERSION>").arg(recordVersion));
}

// Fills in a complete profile, then lets change alter it just before saving, so a test states only
// what differs. An empty folder means the profile folder of the settings. The file is named after
// the GUID.
void PublishWizardTest::writeProfile(const QString& guid, const QString& name, const QString& folder,
                                     std::function<void(cvWHP::WHP&)> change) {
    cvWHP::WHP whp;
    whp.setGuid(guid);
    whp.setName(name);
    whp.setVersionMajor(1);
    whp.setTerms(QStringLiteral("Be nice."));
    whp.setAgreeToTerms(true);
    whp.setPublishingWebTimeZone(QStringLiteral("CET"));
    whp.setCustomerActivationURL(QStringLiteral("http://") + m_http.address() + QStringLiteral("/wi"));
    whp.setCustomerIDFields(QStringLiteral("ACCOUNT_NO"));
    whp.setPublishingFTPURL(QStringLiteral("ftp://") + m_publishingFtp.host() + QStringLiteral("/incoming"));
    whp.setPublishingFTPUserName(m_publishingFtp.user());
    whp.setPublishingFTPPassword(m_publishingFtp.password());
    // The plan has the same name as the HOSTING_PLAN in recordXml, so the account's plan is found
    // in the profile.
    const auto basic = whp.Plans()->Add();
    basic->setName(QStringLiteral("Basic"));
    basic->setDefaultPlan(true);
    const auto food = whp.Keywords()->Add();
    food->setName(QStringLiteral("Food"));
    food->Keywords()->Add()->setName(QStringLiteral("Bread"));
    whp.Keywords()->Add()->setName(QStringLiteral("Travel"));
    if (change)
        change(whp);
    const QString into = folder.isEmpty() ? Settings::instance().WHPFolder : folder;
    ASSERT_EQ(whp.Save(into + QLatin1Char('/') + guid + QStringLiteral(".cwh")), 0);
}

// The menu command returns once the modal wizard has closed; the script runs meanwhile, started by
// answerDialogs. Without the check of m_wizardSeen, a wizard that never opened would pass
// unnoticed because its script never ran.
void PublishWizardTest::runWizard(TamselCore::ToolId tool, std::function<void(frmPublish&)> script) {
    m_script = std::move(script);
    m_wizardSeen = false;
    window->MenuFilePublish(tool);
    EXPECT_TRUE(m_wizardSeen);
}

// Looks at the topmost modal window on each tick. A window is marked as handled before its action
// is queued, so later ticks pass it over. What a dialog shows is copied before its button is
// clicked, while it is certain to exist.
void PublishWizardTest::answerDialogs() {
    QWidget* modal = QApplication::activeModalWidget();
    // A request held by a silent server is broken off with the waiting panel's Cancel.
    if (auto* waiting = qobject_cast<frmPublish*>(modal); waiting && cancelWhenWaiting &&
                                                          waiting->cmdCancelNet->isVisible() &&
                                                          m_http.requests().size() > cancelledRequests + 1) {
        // The wizard is already marked as handled by now, so this branch stands before that check.
        // The first cancel needs two logged requests and the second needs three, so further ticks
        // do not cancel the same request again.
        ++cancelledRequests;
        waiting->cmdCancelNet->click();
        return;
    }
    if (!modal || modal->property("handled").toBool())
        return;
    if (auto* wizard = qobject_cast<frmPublish*>(modal)) {
        // A wizard that is not ready stays unmarked, so the next tick tries again.
        if (!wizard->IsReady())
            return;
        modal->setProperty("handled", true);
        m_wizardSeen = true;
        QTimer::singleShot(0, wizard, [this, wizard] {
            m_script(*wizard);
            // A script may have finished the wizard itself. If it has not, this click closes it so
            // that the menu command in runWizard can return.
            if (wizard->isVisible())
                wizard->cmdPublish[1]->click();
        });
    } else if (auto* signUp = qobject_cast<frmSignUp*>(modal)) {
        modal->setProperty("handled", true);
        dialogs << QStringLiteral("sign-up");
        signUpFormats = {signUp->lblMessage->textFormat(), signUp->lblAction[0]->textFormat(),
                         signUp->lblAction[1]->textFormat()};
        QTimer::singleShot(0, signUp, [signUp] { signUp->cmdAction[1]->click(); });
    } else if (auto* customer = qobject_cast<frmCustomer*>(modal)) {
        modal->setProperty("handled", true);
        // One field is enough, since the profiles written by writeProfile ask for ACCOUNT_NO
        // alone.
        QTimer::singleShot(0, customer, [customer] {
            customer->txtField[0]->setText(QStringLiteral("A-100"));
            customer->cmdOK[0]->click();
        });
    } else if (auto* terms = qobject_cast<frmPublishDetails*>(modal)) {
        modal->setProperty("handled", true);
        dialogs << QStringLiteral("terms");
        QTimer::singleShot(0, terms, [this, terms] {
            // Escape takes precedence over acceptTerms, which otherwise picks button 0 to accept
            // or button 1 to decline.
            if (closeTermsWithEscape)
                QTest::keyClick(terms, Qt::Key_Escape);
            else
                terms->cmdOK[acceptTerms ? 0 : 1]->click();
        });
    } else if (auto* thanks = qobject_cast<frmThankYou*>(modal)) {
        modal->setProperty("handled", true);
        thankYou = thanks->lblMessage->text();
        thankYouFormat = thanks->lblMessage->textFormat();
        // isHidden tells whether the logo itself was hidden, whatever the state of the windows
        // around it.
        thankYouCompact = thanks->imgWHPLogo->isHidden();
        QTimer::singleShot(0, thanks, [thanks] { thanks->cmdOK->click(); });
    } else if (auto* progress = qobject_cast<TamselPublishing::Transfer::frmProgress*>(modal)) {
        // Without cancelUpload the panel stays unmarked and is left to the upload, so a flag set
        // while it is open still takes effect.
        if (cancelUpload) {
            modal->setProperty("handled", true);
            QTimer::singleShot(0, progress, [progress] { progress->cmdCancel->click(); });
        }
    }
}

// The text must match exactly one node at any depth. A failed assertion leaves only this function,
// and the calling script goes on.
void PublishWizardTest::clickFolder(frmPublish& wizard, const QString& text) {
    QTreeWidget* tree = wizard.tvwFolders;
    const QList<QTreeWidgetItem*> found = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(found.size(), 1) << text.toStdString();
    // The item's rectangle is given in viewport coordinates and is right only once the tree is
    // laid out and scrolled. The itemAt check then confirms that the click will land on the wanted
    // node.
    tree->doItemsLayout();
    tree->scrollToItem(found.first());
    const QPoint at = tree->visualItemRect(found.first()).center();
    ASSERT_EQ(tree->itemAt(at), found.first()) << text.toStdString();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
}

// Gives the first match at any depth, or null when there is none.
QTreeWidgetItem* PublishWizardTest::keyword(frmPublish& wizard, const QString& text) {
    const auto found = wizard.tvwKeywords->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

// The names come sorted by QDir's default order, and a folder that does not exist gives an empty
// list.
QStringList PublishWizardTest::serverEntries(const QString& root, const QString& folder) const {
    return QDir(root + QLatin1Char('/') + folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
}

// Loads the project file into a fresh project with a folder of its own, so the record comes from
// disk and not from memory. The position must also be the number of records, so callers ask for
// the last one; outside the range the result is null. m_saved keeps the loaded project until the
// next call replaces it.
std::shared_ptr<cvProj::WHPEvent> PublishWizardTest::savedRecord(int position) {
    m_saved = std::make_unique<cvProj::Project>();
    m_saved->setWorkingFolder(env->path(QStringLiteral("reopened")));
    QDir().mkpath(env->path(QStringLiteral("reopened")));
    EXPECT_EQ(m_saved->Load(Settings::instance().ProjectFilename), 0) << m_saved->ErrorReason().toStdString();
    const auto events = m_saved->WHPEvents();
    EXPECT_EQ(events->Count(), position);
    return position >= 1 && position <= events->Count() ? events->Item(position) : nullptr;
}

void chooseZeta(frmPublish& wizard) {
    const int index = wizard.cboWHP->findText(QStringLiteral("Zeta Hosting"));
    wizard.cboWHP->setCurrentIndex(index);
    // Setting the index in code does not emit activated, which Qt keeps for a choice by the user,
    // so it is emitted by hand.
    emit wizard.cboWHP->activated(index);
}

void activate(PublishWizardTest& t, frmPublish& wizard) {
    // The answer is registered before the click because the message appears while the click is
    // still being processed.
    t.responder.expectMessage(Platform::Ui::vbOK, QStringLiteral("successfully activated"));
    wizard.picStep[3]->click();
    ASSERT_EQ(wizard.tvwFolders->topLevelItemCount(), 1);
}

// Nothing is cleared first, so the keys are added to whatever the fields already hold.
void typeAccount(frmPublish& wizard, const QString& host, const QString& user, const QString& password) {
    QTest::keyClicks(wizard.txtFTPHostName, host);
    QTest::keyClicks(wizard.txtFTPUserAcc, user);
    QTest::keyClicks(wizard.txtFTPPassword, password);
}

void openWebRoot(PublishWizardTest& t, frmPublish& wizard) {
    typeAccount(wizard, t.m_customerFtp.host(), t.m_customerFtp.user(), t.m_customerFtp.password());
    wizard.picStep[3]->click();
    // The order follows the path: www lies below user and is looked for after the click on user.
    for (const QString& folder : {QStringLiteral("user"), QStringLiteral("www")})
        PublishWizardTest::clickFolder(wizard, folder);
    wizard.tvwFolders->setFocus();
}

} // namespace PublishWizardTesting
