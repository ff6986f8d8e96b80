/*
 * Gives publishing tests the same conditions on each run: a fixed clock, customer GUID, US English
 * locale and user settings, a project saved to disk, and an FTP server on loopback. SetUp starts
 * the server before it fills in the provider profile, because the profile's address, user name and
 * password are read from the running server. The clock, GUID source, default locale and project
 * host reach beyond the fixture, so TearDown puts them back before the base fixture is torn down.
 */
#include "PublishingTestSupport.h"

#include "core/Settings.h"
#include "cvProj/Project.h"
#include "cvWHP/WHP.h"
#include "project/ProgramObjects.h"
#include "publishing/transfer/PublishingClock.h"
#include "publishing/wizard/AddWHPEvent.h"

#include <QDir>
#include <QLocale>

using TamselCore::Settings;

namespace PublishingTesting {

QDateTime fixedNow() {
    return QDateTime(QDate(2026, 3, 5), QTime(14, 7, 9));
}

void PublishingTest::SetUp() {
    EditorTesting::ProjectTest::SetUp();
    TamselProject::setProjectHost(&m_host);
    // Read before the default is replaced, so that TearDown can restore it.
    m_savedLocale = QLocale();
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    TamselPublishing::Transfer::SetPublishingClock(fixedNow);
    // The argument is ignored, so the answer is the same for whichever provider is asked about.
    TamselPublishing::SetCustomerGuidSource([](const QString&) { return QStringLiteral("{C0FFEE-42}"); });
    Settings& settings = Settings::instance();
    settings.Firstname = QStringLiteral("Ada");
    settings.Lastname = QStringLiteral("Baker");
    settings.UserEmail = QStringLiteral("ada@bakery.test");
    settings.ProjectFilename = projectFile();

    cvProj::Project& p = project();
    p.setGuid(QStringLiteral("{BA4E-0001}"));
    p.setAuthorName(QStringLiteral("Ada Baker"));
    p.setAuthorEMail(QStringLiteral("ada@bakery.test"));
    p.setCompanyName(QStringLiteral("Bakery Ltd"));
    ASSERT_EQ(p.Save(projectFile()), 0);

    m_serverRoot = env->root() + QStringLiteral("/server");
    ASSERT_TRUE(QDir().mkpath(m_serverRoot));
    ASSERT_TRUE(m_server.start(FtpTest::ServerKind::Pyftpdlib, m_serverRoot))
        << m_server.errorText().toStdString();
    cvWHP::WHP& whp = *TamselProject::ProgramObjects::instance().whp;
    whp.setGuid(QStringLiteral("{0A0B-77}"));
    whp.setName(QStringLiteral("Loopback Hosting"));
    whp.setPublishingFTPUserName(m_server.user());
    whp.setPublishingFTPPassword(m_server.password());
    setPublishingPath(QStringLiteral("/sites/a"));
}

void PublishingTest::TearDown() {
    m_server.stop();
    // Null takes the fixed clock away, so that tests of other fixtures do not inherit 5 March 2026
    // as their present.
    TamselPublishing::Transfer::SetPublishingClock(nullptr);
    TamselPublishing::SetCustomerGuidSource(nullptr);
    QLocale::setDefault(m_savedLocale);
    TamselProject::setProjectHost(nullptr);
    EditorTesting::ProjectTest::TearDown();
}

void PublishingTest::setPublishingPath(const QString& path) {
    TamselProject::ProgramObjects::instance().whp->setPublishingFTPURL(QStringLiteral("ftp://") +
                                                                       m_server.host() + path);
}

QString PublishingTest::projectFile() const {
    return env->projectsDir() + QStringLiteral("/Bakery.ctp");
}

} // namespace PublishingTesting
