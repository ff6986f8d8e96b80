#pragma once

#include "support/WaitUntil.h"

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTcpSocket>

namespace TamselTest {

// A real server program run for one test and stopped with it. The server binds a loopback
// port of the system's choosing itself (port 0) and, once it listens, prints one line
// "LISTENING <port>" on its standard output. That line is the only sign of readiness and the
// only source of the port: nothing is probed on a port picked beforehand, so a test can never
// take another test's server for its own.
class ServerProcess {
public:
    ServerProcess() = default;
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    // Starts the program and waits for its port or its end: false (with errorText()) when it
    // ended first, or reported no port within timeoutMs (by default a safety net far above the
    // time an interpreter takes to start on a busy machine).
    bool start(const QString& program, const QStringList& arguments, int timeoutMs = PatienceMs,
               const QString& workingDirectory = QString());
    void stop();

    quint16 port() const { return m_port; }
    bool isRunning() const { return m_process.state() == QProcess::Running; }
    QString errorText() const { return m_error; }
    // What the server printed so far.
    QByteArray output();

    // Whether a connection to the port is accepted; a refusal answers at once, the limit is a net.
    static bool portAccepts(quint16 port, int timeoutMs = PatienceMs);

private:
    // The port of the first complete "LISTENING <port>" line printed so far; 0 when none came.
    quint16 reportedPort() const;
    bool fail(const QString& text);

    QProcess m_process;
    quint16 m_port = 0;
    QString m_error;
    QByteArray m_output;
};

// A loopback port that is bound and never listened on while this object lives: connecting to
// it is refused, and no other program can take the port meanwhile.
class RefusingPort {
public:
    RefusingPort();
    quint16 port() const { return m_socket.localPort(); }

private:
    QTcpSocket m_socket;
};

} // namespace TamselTest
