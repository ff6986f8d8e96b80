#pragma once

#include "cvFtp/cvFtpObj.h"
#include "support/ServerProcess.h"
#include "support/TestEnvironment.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>

namespace FtpTest {

// Every event of a cvFtpObj in order. Runs of Progress events are kept apart so that tests can
// check the chunk sizes and compare the order of the other events.
class EventLog {
public:
    explicit EventLog(cvFtp::cvFtpObj& ftp);

    // The events with each run of Progress events shown once, as "Progress(last byte count)".
    QStringList summary() const;
    // The byte counts of all Progress events.
    QList<qint64> progress() const { return m_progress; }
    bool empty() const { return m_events.isEmpty(); }
    void clear();
    // Called after each Progress event is recorded, with its byte count.
    std::function<void(qint64)> onProgress;

private:
    QStringList m_events;
    QList<qint64> m_progress;
};

// Bytes that differ from one position to the next, so that a misplaced chunk shows.
QByteArray patternBytes(qint64 size, int seed = 1);
// Every file below a folder, by path relative to it.
QMap<QString, QByteArray> filesBelow(const QString& folder);
// The names in a folder tree text, in order, as "dir:name" or "file:name"; the root as "root:name".
QStringList treeItems(const QString& treeText);

// A real FTP server (pyftpdlib run by Debian's python3) on a free loopback port, serving a
// fresh folder of the test's environment as the login folder of one account.
class RealServerTest : public TamselTest::EnvironmentTest {
protected:
    void SetUp() override;

    // Opens ftp on the server and fails the test when that does not succeed.
    void open(cvFtp::cvFtpObj& ftp);
    QString serverPath(const QString& relative) const { return m_root + QLatin1Char('/') + relative; }
    QString localPath(const QString& relative) const;

    TamselTest::ServerProcess m_server;
    QString m_root;
    QString m_host;
    const QString m_user = QStringLiteral("tamsel");
    const QString m_password = QStringLiteral("s3cret word");
};

// The scripted server of this folder in one of its modes; the log of commands it received.
class ScriptedServer {
public:
    bool start(const QString& mode, const QString& logPath);
    QString host() const;
    // The command lines received so far.
    QList<QByteArray> commands() const;
    QString errorText() const { return m_server.errorText(); }

private:
    TamselTest::ServerProcess m_server;
    QString m_logPath;
};

QString python();

} // namespace FtpTest
