#pragma once

#include "cvFtp/cvFtpObj.h"
#include "support/ServerProcess.h"
#include "support/TestEnvironment.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>
#include <ostream>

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

// The commands that store, rename and delete files, with the random part of the program's
// temporary names as "*" ("STOR ~tamsel-*.part", "RNTO /~tamsel-*-index.htm.old").
QList<QByteArray> fileCommands(const QList<QByteArray>& commands);

// The real FTP servers the tests run against: pyftpdlib run by Debian's python3, and Debian's
// vsftpd with its own defaults (no MLSD, no UTF8 feature, dot files listed only on request).
enum class ServerKind { Pyftpdlib, Vsftpd };

// GetFtpTreeStruct's outcome, its text in *text when given.
qint32 treeText(cvFtp::cvFtpObj& ftp, const QString& folder, QString* text = nullptr);
// The tree items with the entries after the root sorted by kind and name.
QStringList sortedItems(const QString& treeText);
// The names in a local folder, dot names included, sorted.
QStringList entriesOf(const QString& folder);

// A real FTP server on its own loopback port, serving a folder as the login folder of one
// account that may change anything below it.
class FtpServer {
public:
    // idleTimeoutSeconds: a client silent that long is disconnected with a 421 reply.
    // fileSizeLimit (vsftpd only): no file on the server grows past that many bytes, as on a
    // full disk; -1 for none.
    bool start(ServerKind kind, const QString& root, int idleTimeoutSeconds = 300, qint64 fileSizeLimit = -1);
    // pyftpdlib serving root, misbehaving as ftp_server.py's --behaviour says ("refuse-rnto",
    // "stall-list"…; "" for none), and writing every command it receives to logPath.
    bool startMisbehaving(const QString& root, const QString& behaviour, const QString& logPath);
    // The command lines received so far by a server started with a log.
    QList<QByteArray> commands() const;
    bool isRunning() const { return m_process.isRunning(); }
    void stop() { m_process.stop(); }
    QString errorText() const { return m_process.errorText(); }
    QString host() const;
    QString user() const;
    QString password() const;
    // Waits until the server has closed every connection made to it and at least one is
    // still open at the client's end, as after the server's idle time-out; false when that
    // has not happened within the time limit.
    bool waitForHangUp(int timeoutMs = 60000) const;

private:
    TamselTest::ServerProcess m_process;
    ServerKind m_kind = ServerKind::Pyftpdlib;
    QString m_logPath;
};

// A test against a real FTP server (pyftpdlib unless serverKind() says otherwise) that serves
// a fresh folder of the test's environment.
class RealServerTest : public TamselTest::EnvironmentTest {
protected:
    void SetUp() override;
    virtual ServerKind serverKind() const { return ServerKind::Pyftpdlib; }
    // Starts the server anew, for example with a short idle time-out.
    void startServer(int idleTimeoutSeconds = 300);

    // Opens ftp on the server and fails the test when that does not succeed.
    void open(cvFtp::cvFtpObj& ftp);
    QString serverPath(const QString& relative) const { return m_root + QLatin1Char('/') + relative; }
    QString localPath(const QString& relative) const;

    FtpServer m_server;
    QString m_root;
    QString m_host;
    QString m_user;
    QString m_password;
};

// The same test against each kind of server.
class EveryServerTest : public RealServerTest, public ::testing::WithParamInterface<ServerKind> {
protected:
    ServerKind serverKind() const override { return GetParam(); }
};

// The server's name in the names of the test cases.
void PrintTo(ServerKind kind, std::ostream* out);

// The scripted server of this folder in one of its modes; the log of commands it received.
class ScriptedServer {
public:
    bool start(const QString& mode, const QString& logPath);
    QString host() const;
    // The command lines received so far.
    QList<QByteArray> commands() const;
    // In the slow-upload mode: the bytes the running upload has brought to the server so far.
    qint64 received() const;
    QString errorText() const { return m_server.errorText(); }

private:
    TamselTest::ServerProcess m_server;
    QString m_logPath;
};

QString python();

} // namespace FtpTest
