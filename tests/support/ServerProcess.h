#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

namespace TamselTest {

// A real server program started on a free loopback port for one test and stopped with it.
// Arguments may hold "{port}", replaced by the chosen port. The server counts as started
// when the port accepts a TCP connection.
class ServerProcess {
public:
    ServerProcess() = default;
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    // Starts the program and waits for its port; false (with errorText()) when it did not come up.
    bool start(const QString& program, const QStringList& arguments, int timeoutMs = 15000,
               const QString& workingDirectory = QString());
    void stop();

    quint16 port() const { return m_port; }
    bool isRunning() const { return m_process.state() == QProcess::Running; }
    QString errorText() const { return m_error; }
    // What the server printed so far.
    QByteArray output();

    // A TCP port on 127.0.0.1 that nothing listens on right now.
    static quint16 freePort();
    static bool portAccepts(quint16 port, int timeoutMs = 200);

private:
    QProcess m_process;
    quint16 m_port = 0;
    QString m_error;
    QByteArray m_output;
};

} // namespace TamselTest
