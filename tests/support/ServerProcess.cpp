/*
 * Runs a server program as a child process and learns its port from a line "LISTENING <port>" in
 * its output. start polls, with output gathering what was printed and reportedPort searching all
 * of it, until a port appears, the process ends or time runs out. The gathered text also goes into
 * the error message when no port came.
 */
#include "ServerProcess.h"

#include <QDeadlineTimer>
#include <QHostAddress>
#include <algorithm>

namespace TamselTest {

namespace {

constexpr QByteArrayView ReadyPrefix = "LISTENING ";

} // namespace

ServerProcess::~ServerProcess() {
    stop();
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
    // A server still running is ended first. stop collects its last output, so the clearing has to
    // come after it.
    stop();
    m_port = 0;
    m_error.clear();
    m_output.clear();
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    if (!workingDirectory.isEmpty())
        m_process.setWorkingDirectory(workingDirectory);
    m_process.start(program, arguments);
    if (!m_process.waitForStarted(PatienceMs))
        return fail(QStringLiteral("%1 did not start: %2").arg(program, m_process.errorString()));
    const QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        output();
        m_port = reportedPort();
        if (m_port != 0)
            return true;
        if (m_process.state() != QProcess::Running) {
            // Reads once more, as the process may have printed its reason just before it ended.
            output();
            return fail(QStringLiteral("%1 ended before it listened: %2")
                            .arg(program, QString::fromLocal8Bit(m_output)));
        }
        // Waits at most 100 ms at a time, so the process state is looked at again soon.
        m_process.waitForReadyRead(static_cast<int>(std::min<qint64>(deadline.remainingTime(), 100)));
    }
    stop();
    return fail(
        QStringLiteral("%1 reported no port in time: %2").arg(program, QString::fromLocal8Bit(m_output)));
}

// Returns 0 while no port is known. Output "LISTENING 80" without a line end splits into one part
// and is passed over; once the line end arrives there are two parts and 80 is returned. A number
// above 65535 also gives 0.
quint16 ServerProcess::reportedPort() const {
    const QList<QByteArray> lines = m_output.split('\n');
    // The last part has no line end yet: a port printed in pieces is read once it is whole.
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        if (!lines[i].startsWith(ReadyPrefix))
            continue;
        bool ok = false;
        const uint port = lines[i].mid(ReadyPrefix.size()).trimmed().toUInt(&ok);
        return ok && port <= 65535 ? static_cast<quint16>(port) : 0;
    }
    return 0;
}

bool ServerProcess::fail(const QString& text) {
    m_error = text;
    m_port = 0;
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
    // A process that ignores the polite request for 3 seconds is killed.
    if (!m_process.waitForFinished(3000)) {
        m_process.kill();
        m_process.waitForFinished(3000);
    }
    output();
}

RefusingPort::RefusingPort() {
    // Without address reuse, so that not even a server asking for it can bind the port.
    m_socket.bind(QHostAddress::LocalHost, 0, QAbstractSocket::DontShareAddress);
}

} // namespace TamselTest
