#include "ServerProcess.h"

#include <QDeadlineTimer>
#include <QTcpServer>
#include <QTcpSocket>

namespace TamselTest {

ServerProcess::~ServerProcess() {
    stop();
}

quint16 ServerProcess::freePort() {
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    return probe.serverPort();
}

bool ServerProcess::portAccepts(quint16 port, int timeoutMs) {
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    const bool connected = socket.waitForConnected(timeoutMs);
    socket.abort();
    return connected;
}

bool ServerProcess::start(const QString& program, const QStringList& arguments, int timeoutMs,
                          const QString& workingDirectory) {
    stop();
    m_port = freePort();
    QStringList expanded;
    for (QString argument : arguments)
        expanded.append(argument.replace(QStringLiteral("{port}"), QString::number(m_port)));
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    if (!workingDirectory.isEmpty())
        m_process.setWorkingDirectory(workingDirectory);
    m_process.start(program, expanded);
    if (!m_process.waitForStarted(timeoutMs)) {
        m_error = QStringLiteral("%1 did not start: %2").arg(program, m_process.errorString());
        return false;
    }
    const QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        if (portAccepts(m_port))
            return true;
        if (m_process.waitForFinished(50) || m_process.state() != QProcess::Running) {
            m_error = QStringLiteral("%1 ended before it listened: %2")
                          .arg(program, QString::fromLocal8Bit(output()));
            return false;
        }
    }
    m_error = QStringLiteral("%1 did not listen on port %2 in time: %3")
                  .arg(program)
                  .arg(m_port)
                  .arg(QString::fromLocal8Bit(output()));
    stop();
    return false;
}

QByteArray ServerProcess::output() {
    m_output += m_process.readAll();
    return m_output;
}

void ServerProcess::stop() {
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    if (!m_process.waitForFinished(3000)) {
        m_process.kill();
        m_process.waitForFinished(3000);
    }
    output();
}

} // namespace TamselTest
