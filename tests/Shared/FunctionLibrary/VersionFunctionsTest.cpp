#include "FunctionLibrary/VersionFunctions.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace FunctionLibrary;

TEST(VersionFunctionsTest, ComparesPartByPartAsWholeNumbers) {
    struct Case {
        const char* a;
        const char* b;
        qint32 expected;
    };
    const std::vector<Case> cases = {
        {"2.0.9", "2.0.10", -1},
        {"2.1.0", "2.0.99", 1},
        {"2.0.1", "2.0.1", 0},
        {"2.0", "2.0.1", -2},
        {"", "2.0.1", -2},
        {"2.0.1.5", "2.0.7.5", -1},
        {"2.0.1.9", "2.0.1.10", -1},
        {"2.0.100", "2.0.99", 1},
        {"2.0.10000", "2.1.0", -1},
        {"80.0.0", "79.9.9", 1},
        {"2.0.012", "2.0.12", 0},
        {"2.0", "2.1", -1},
        {"3", "2", 1},
        {"99999999999999999999.0.0", "99999999999999999998.0.0", 1},
        {"2.0.1b", "2.0.1", 0},
        {"2.x.1", "2.0.1", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CompareVersions(QString::fromLatin1(c.a), QString::fromLatin1(c.b)), c.expected)
            << c.a << " vs " << c.b;
}

TEST(VersionFunctionsTest, AppVersionHasThreePlainNumbers) {
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[1-9][0-9]*\\.(0|[1-9][0-9]*)\\.(0|[1-9][0-9]*)$"))
                    .match(GetAppVersionText())
                    .hasMatch())
        << GetAppVersionText().toStdString();
}
