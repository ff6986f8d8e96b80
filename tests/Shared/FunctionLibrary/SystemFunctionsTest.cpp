#include "FunctionLibrary/SystemFunctions.h"
#include "support/TestEnvironment.h"

#include <QRegularExpression>
#include <QStringList>
#include <ctime>
#include <gtest/gtest.h>

using namespace FunctionLibrary;

TEST(SystemFunctionsTest, SystemReportHasItsLinesInOrder) {
    TamselTest::TestEnvironment env;
    const QString report = GetSystemInfoText(env.projectsDir() + QStringLiteral("/not/made/yet"));
    ASSERT_TRUE(report.endsWith(QStringLiteral("\r\n")));
    const QStringList lines = report.left(report.size() - 2).split(QStringLiteral("\r\n"));
    const QStringList patterns = {
        QStringLiteral("^Platform=\\S.*$"),
        QStringLiteral("^Page size=[1-9][0-9]* bytes$"),
        QStringLiteral("^Lowest memory address=&H[0-9A-F]+$"),
        QStringLiteral("^Highest memory address=&H[0-9A-F]+$"),
        QStringLiteral("^Number of processors=[1-9][0-9]*$"),
        QStringLiteral("^Processor=.+$"),
        QStringLiteral("^Disk Free Space=[0-9]+(\\.[0-9]+)?(E\\+[0-9]{2,})?$"),
    };
    ASSERT_EQ(lines.size(), patterns.size()) << report.toStdString();
    for (qsizetype i = 0; i < lines.size(); ++i)
        EXPECT_TRUE(QRegularExpression(patterns.at(i)).match(lines.at(i)).hasMatch())
            << lines.at(i).toStdString();
}

TEST(SystemFunctionsTest, NamesAreTrimmedAndPresent) {
    const QString user = GetUserNameText();
    EXPECT_FALSE(user.isEmpty());
    EXPECT_EQ(user, user.trimmed());
    EXPECT_EQ(GetComputerNameText(), GetComputerNameText().trimmed());
    EXPECT_FALSE(GetWindowsVersionText().isEmpty());
}

TEST(SystemFunctionsTest, TimeZoneBiasIsTheStandardBiasWithoutDaylightSaving) {
    const QByteArray saved = qgetenv("TZ");
    const bool hadZone = qEnvironmentVariableIsSet("TZ");
    const std::vector<std::pair<const char*, qint32>> zones = {
        {"America/New_York", 300}, {"Asia/Kolkata", -330}, {"UTC", 0}, {"Europe/Berlin", -60}};
    for (const auto& [zone, bias] : zones) {
        qputenv("TZ", zone);
        tzset();
        EXPECT_EQ(GetTimeZoneBias(), bias) << zone;
    }
    if (hadZone)
        qputenv("TZ", saved);
    else
        qunsetenv("TZ");
    tzset();
}
