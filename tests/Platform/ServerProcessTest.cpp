#include "support/ServerProcess.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

using TamselTest::ServerProcess;

TEST(ServerProcess, StartsARealServerOnAFreeLoopbackPortAndStopsIt) {
    TamselTest::TestEnvironment env;
    ServerProcess server;
    ASSERT_TRUE(server.start(QStringLiteral("python3"),
                             {QStringLiteral("-m"), QStringLiteral("http.server"), QStringLiteral("{port}"),
                              QStringLiteral("--bind"), QStringLiteral("127.0.0.1")},
                             15000, env.root()))
        << server.errorText().toStdString();
    EXPECT_TRUE(ServerProcess::portAccepts(server.port()));
    server.stop();
    EXPECT_FALSE(server.isRunning());
    EXPECT_FALSE(ServerProcess::portAccepts(server.port()));
}

TEST(ServerProcess, ReportsAServerThatEndsAtOnce) {
    ServerProcess server;
    EXPECT_FALSE(server.start(QStringLiteral("python3"),
                              {QStringLiteral("-c"), QStringLiteral("print('bye')")}, 5000));
    EXPECT_TRUE(server.errorText().contains(QStringLiteral("ended")));
}
