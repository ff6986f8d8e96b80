/*
 * These tests read values from an .inf fixture and from files written to a temporary folder. They
 * cover the lookup by section and key, the fallback to the caller's default and the limit on the
 * length of a result.
 */
#include "FunctionLibrary/IniFunctions.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

using namespace FunctionLibrary;

TEST(IniFunctionsTest, ValuesBySectionAndKeyWithoutCase) {
    const QString file = TamselTest::fixturesDir() + QStringLiteral("/FunctionLibrary/template.inf");
    struct Case {
        const char* section;
        const char* key;
        const char* defaultValue;
        QString expected;
    };
    // An empty result for "empty" shows that a key without a value does not fall back to the
    // default. The default itself loses its trailing spaces, while the quoted description keeps
    // the spaces at both ends. "title" gives different texts in the two sections, so a key counts
    // only within its own section.
    const std::vector<Case> cases = {
        {"info", "title", "x", QStringLiteral("Company Home, 100% ready; with \"quotes\" inside")},
        {"INFO", "DESCRIPTION", "", QStringLiteral("  Spaced and quoted  ")},
        {"Info", "Path", "", QStringLiteral("C:\\Pages\\home.htm")},
        {"info", "other", "", QStringLiteral("single")},
        {"info", "accent", "", QStringLiteral("Caf\u00E9")},
        {"info", "empty", "default", QString()},
        {"info", "missing", "default  ", QStringLiteral("default")},
        {"info", "not a key line", "d", QStringLiteral("d")},
        {"info", "late", "d", QStringLiteral("d")},
        {"second", "TITLE", "", QStringLiteral("second section")},
        {"nosuch", "title", "d", QStringLiteral("d")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(
            ReadINIValue(QLatin1String(c.section), QLatin1String(c.key), QLatin1String(c.defaultValue), file),
            c.expected)
            << c.section << "/" << c.key;
}

TEST(IniFunctionsTest, MissingFilesGiveTheDefaultAndLongValuesAreCut) {
    TamselTest::TestEnvironment env;
    EXPECT_EQ(ReadINIValue(QStringLiteral("info"), QStringLiteral("title"), QStringLiteral("Untitled"),
                           env.root() + QStringLiteral("/missing.inf")),
              QStringLiteral("Untitled"));
    // An empty path, and below it the path of a folder, must act like a missing file.
    EXPECT_EQ(
        ReadINIValue(QStringLiteral("info"), QStringLiteral("title"), QStringLiteral("Untitled"), QString()),
        QStringLiteral("Untitled"));
    EXPECT_EQ(
        ReadINIValue(QStringLiteral("info"), QStringLiteral("title"), QStringLiteral("Untitled"), env.root()),
        QStringLiteral("Untitled"));

    const QString path = env.root() + QStringLiteral("/long.inf");
    // The value has 300 characters, of which 254 must come back.
    TamselTest::writeFile(path, "[info]\ndescription=" + QByteArray(300, 'd') + "\n");
    EXPECT_EQ(ReadINIValue(QStringLiteral("info"), QStringLiteral("description"), QString(), path),
              QString(254, QLatin1Char('d')));
    // The key "x" is not in the file, so the default of 300 characters is returned, and the same
    // limit of 254 applies to it.
    EXPECT_EQ(ReadINIValue(QStringLiteral("info"), QStringLiteral("x"), QString(300, QLatin1Char('x')), path)
                  .size(),
              254);
}
