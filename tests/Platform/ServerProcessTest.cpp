/*
 * Starts small Python servers as child processes and checks how ServerProcess learns their port,
 * reports a failed start and stops them. The port comes from the LISTENING line that the child
 * prints, and start() fails when that line does not appear. RefusingPort covers the opposite need:
 * a port number that turns connections down and stays taken while the object lives.
 */
#include "support/ServerProcess.h"
#include "support/TestEnvironment.h"

#include <QTcpServer>
#include <gtest/gtest.h>

using TamselTest::RefusingPort;
using TamselTest::ServerProcess;

namespace {

// A server that binds port 0 and reports what it got, as every test server does.
const QString ReportingServer = QStringLiteral(R"(
import socket, time
s = socket.socket()
s.bind(("127.0.0.1", 0))
s.listen(4)
print("starting up", flush=True)
print("LISTENING", s.getsockname()[1], flush=True)
while True:
    s.accept()[0].close()
)");

// With -c, python3 takes the script from its argument, so no script file is needed.
QStringList python(const QString& script) {
    return {QStringLiteral("-c"), script};
}

} // namespace

TEST(ServerProcess, TakesThePortTheServerReportsAndStopsIt) {
    TamselTest::TestEnvironment env;
    ServerProcess server;
    ASSERT_TRUE(
        server.start(QStringLiteral("python3"), python(ReportingServer), TamselTest::PatienceMs, env.root()))
        << server.errorText().toStdString();
    EXPECT_NE(server.port(), 0);
    EXPECT_TRUE(ServerProcess::portAccepts(server.port()));
    // The line printed before the report is kept, so waiting for the port does not swallow earlier
    // output.
    EXPECT_TRUE(server.output().startsWith("starting up\n"));
    server.stop();
    EXPECT_FALSE(server.isRunning());
    EXPECT_FALSE(ServerProcess::portAccepts(server.port()));
}

TEST(ServerProcess, AServerThatListensButDoesNotReportItsPortIsNotReady) {
    QString silent = ReportingServer;
    // Only the printed word changes. The server still listens, so start() has to fail for the
    // missing report alone.
    silent.replace(QStringLiteral("print(\"LISTENING\""), QStringLiteral("print(\"BOUND\""));
    ServerProcess server;
    EXPECT_FALSE(server.start(QStringLiteral("python3"), python(silent), 2000));
    EXPECT_TRUE(server.errorText().contains(QStringLiteral("reported no port")))
        << server.errorText().toStdString();
    EXPECT_EQ(server.port(), 0);
    EXPECT_FALSE(server.isRunning());
}

TEST(ServerProcess, ReportsAServerThatEndsAtOnce) {
    ServerProcess server;
    // The script exits without a report; the error text must say so and also carry what the script
    // printed.
    EXPECT_FALSE(server.start(QStringLiteral("python3"), python(QStringLiteral("print('bye')"))));
    EXPECT_TRUE(server.errorText().contains(QStringLiteral("ended")));
    EXPECT_TRUE(server.errorText().contains(QStringLiteral("bye")));
}

TEST(ServerProcess, ARefusingPortRefusesAndCannotBeTaken) {
    RefusingPort refusing;
    ASSERT_NE(refusing.port(), 0);
    EXPECT_FALSE(ServerProcess::portAccepts(refusing.port()));
    // Servers ask to reuse the address; the port is still not theirs to take.
    QTcpServer other;
    EXPECT_FALSE(other.listen(QHostAddress::LocalHost, refusing.port()));
    QTcpSocket sharing;
    EXPECT_FALSE(sharing.bind(QHostAddress::LocalHost, refusing.port(), QAbstractSocket::ReuseAddressHint));
}
