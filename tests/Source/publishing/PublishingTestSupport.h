#pragma once

#include "Shared/cvFtp/FtpTestSupport.h"
#include "project/ProjectHost.h"
#include "support/EditorFixture.h"

#include <QDateTime>
#include <QLocale>
#include <QString>

namespace PublishingTesting {

// The moment every publication of these tests takes as now: 5 March 2026, 14:07:09.
QDateTime fixedNow();

// Project management's view of the main window, keeping the status texts it was given.
class StatusHost : public TamselProject::ProjectHost {
public:
    void SetStatusText(const QString& text, qint16) override { statusTexts << text; }
    QStringList statusTexts;
};

// The program's project ("Bakery", saved to its file), a provider profile whose publishing
// address is a real FTP server on loopback, fixed settings, locale and clock.
class PublishingTest : public EditorTesting::ProjectTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The provider's publishing address: "ftp://", the server's host and port, and the path.
    void setPublishingPath(const QString& path);
    // A file's full path on the server, relative to its login folder.
    QString onServer(const QString& relative) const { return m_serverRoot + QLatin1Char('/') + relative; }
    QString projectFile() const;

    FtpTest::FtpServer m_server;
    QString m_serverRoot;
    StatusHost m_host;

private:
    QLocale m_savedLocale;
};

} // namespace PublishingTesting
