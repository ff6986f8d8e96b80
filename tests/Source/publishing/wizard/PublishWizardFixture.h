#pragma once
// The fixture of the publishing wizard's tests: the wizard as the user meets it, opened from the
// File menu of the real main window, talking to a real customer web interface and real FTP
// servers on loopback; and the helpers the tests share.

#include "QuietApplication.h"
#include "Shared/cvFtp/FtpTestSupport.h"
#include "core/ToolIds.h"
#include "cvFtp/cvFtpObj.h"
#include "cvProj/Project.h"
#include "mainwindow/frmMDIMain.h"
#include "publishing/wizard/frmPublish.h"
#include "startup/AppEditorHost.h"
#include "startup/AppServices.h"
#include "support/EditorFixture.h"
#include "support/HttpTestServer.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <memory>

class QTreeWidgetItem;
namespace cvProj {
class WHPEvent;
}
namespace cvWHP {
class WHP;
}

namespace PublishWizardTesting {

using PublishingTest::HttpTestServer;
using TamselPublishing::frmPublish;

inline const QString kZeta = QStringLiteral("5A17A000000000000000000000000001");
inline const QString kAlpha = QStringLiteral("A1F4A000000000000000000000000002");
inline const QString kCustomer = QStringLiteral("{C0FFEE-42}");

// The names of the children of a tree node, in their order.
QStringList childTexts(const QTreeWidgetItem* node);
// Every file below a folder with its bytes, by relative path.
QMap<QString, QByteArray> filesBelow(const QString& folder);

// A project of two pages and a picture, saved; the real main window; a customer FTP server whose
// account has the web root "www" below the user root "user"; a publishing FTP server; a customer
// web interface that gives the account; and the profiles of two providers, Zeta and Alpha.
class PublishWizardTest : public EditorTesting::ProjectTest {
public:
    using EnvironmentTest::env;
    using GuiTest::responder;
    using ProjectTest::project;
    void SetUp() override;
    void TearDown() override;

    // The customer record the web interface gives.
    QString recordXml() const;
    // Writes a provider's profile into the profile folder (or another), changed as change says.
    void writeProfile(const QString& guid, const QString& name, const QString& folder = QString(),
                      std::function<void(cvWHP::WHP&)> change = {});

    // Runs the wizard of the tool; script drives it once it shows, then it must have closed.
    void runWizard(TamselCore::ToolId tool, std::function<void(frmPublish&)> script);

    // Each modal window is handled once, from a timer of its own so that windows opened by the
    // handling are handled too.
    void answerDialogs();

    // A real click on a node of the folder tree.
    static void clickFolder(frmPublish& wizard, const QString& text);
    static QTreeWidgetItem* keyword(frmPublish& wizard, const QString& text);
    // The names in a folder of an FTP server's root.
    QStringList serverEntries(const QString& root, const QString& folder) const;

    // The record at a position of the history that the saved project file holds.
    std::shared_ptr<cvProj::WHPEvent> savedRecord(int position);

    std::unique_ptr<cvProj::Project> m_saved;
    FtpTest::FtpServer m_customerFtp;
    FtpTest::FtpServer m_publishingFtp;
    HttpTestServer m_http;
    QString m_customerRoot;
    QString m_publishingRoot;
    std::unique_ptr<cvFtp::cvFtpObj> m_ftp;
    std::unique_ptr<TamselStartup::AppServices> services;
    std::unique_ptr<TamselMainWindow::frmMDIMain> window;
    std::unique_ptr<TamselStartup::AppEditorHost> editorHost;
    QTimer watcher;
    std::function<void(frmPublish&)> m_script;
    bool m_wizardSeen = false;
    bool acceptTerms = true;
    bool cancelUpload = false;
    bool closeTermsWithEscape = false;
    bool cancelWhenWaiting = false;
    int cancelledRequests = 0;
    bool silentRecord = false;
    QString recordVersion;
    QStringList dialogs;
    QStringList askedNames;
    QStringList startNames;
    QString nextFolderName;
    QString thankYou;
    Qt::TextFormat thankYouFormat = Qt::AutoText;
    QList<Qt::TextFormat> signUpFormats;
    bool thankYouCompact = false;
};

void chooseZeta(frmPublish& wizard);
// Activates the customer account with the sign-up dialog as the folder step is entered.
void activate(PublishWizardTest& t, frmPublish& wizard);
// Types the FTP account into the FTP step as a user does.
void typeAccount(frmPublish& wizard, const QString& host, const QString& user, const QString& password);
// Goes from the login folder into user/www with real clicks.
void openWebRoot(PublishWizardTest& t, frmPublish& wizard);

} // namespace PublishWizardTesting
