#pragma once

// A real FTP server on loopback for the publishing benchmarks: one of the test servers
// (tests/servers/ftp_server.py with pyftpdlib, tests/servers/vsftpd_server.py with vsftpd) run
// for the whole benchmark program, serving a folder of its own that goes with it. The server
// prints its port once it listens; nothing is probed beforehand.
#include "support/ServerProcess.h"

#include <QDir>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdio>

namespace BenchSupport {

class FtpBenchServer {
public:
    // Starts the server script with its account arguments ("--user", "--password" and the like)
    // serving root(); false, with the reason on standard error, when it did not start.
    bool start(const QString& script, const QStringList& accountArguments) {
        if (!m_dir.isValid()) {
            std::fprintf(stderr, "cannot make a temporary folder for the FTP server\n");
            return false;
        }
        m_root = m_dir.path() + QStringLiteral("/server");
        if (!QDir().mkpath(m_root)) {
            std::fprintf(stderr, "cannot make the server's folder %s\n", qPrintable(m_root));
            return false;
        }
        if (!m_process.start(QStringLiteral("/usr/bin/python3"),
                             QStringList{script, QStringLiteral("--root"), m_root} + accountArguments)) {
            std::fprintf(stderr, "%s\n", qPrintable(m_process.errorText()));
            return false;
        }
        return true;
    }

    void stop() { m_process.stop(); }

    // The folder the account logs in to.
    QString root() const { return m_root; }
    quint16 port() const { return m_process.port(); }
    // "127.0.0.1:<port>", as the publishing path takes a server.
    QString host() const { return QStringLiteral("127.0.0.1:%1").arg(m_process.port()); }
    // A temporary folder beside the server's, for the benchmark's own files.
    QString workFolder() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    TamselTest::ServerProcess m_process;
    QString m_root;
};

} // namespace BenchSupport
