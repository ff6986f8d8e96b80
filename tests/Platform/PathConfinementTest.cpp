/*
 * Exercises confinedJoin, which appends a relative name to a base folder and yields no path when
 * the result could leave it, and isInside, which only answers whether a path lies below a base.
 * The cases run from purely textual refusals to real symbolic links made in the test environment's
 * folder.
 */
#include "Platform/PathConfinement.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace Platform;
using TamselTest::EnvironmentTest;

class PathConfinementTest : public EnvironmentTest {
protected:
    QString base() const { return env->path(QStringLiteral("work")); }
};

TEST_F(PathConfinementTest, RefusesNamesThatLeaveTheBase) {
    QDir().mkpath(base());
    // Backslashes and drive letters count here whatever the platform. a\..\b is refused though it
    // would resolve to b inside the base: a .. component is enough.
    const QString hostile[] = {
        QStringLiteral("..\\..\\x"),
        QStringLiteral("/etc/x"),
        QStringLiteral("C:\\x"),
        QStringLiteral("c:x"),
        QStringLiteral("a/../../x"),
        QStringLiteral(".."),
        QStringLiteral("a\\..\\b"),
        QStringLiteral("\\\\server\\share\\x"),
        QStringLiteral("//x"),
        QStringLiteral("a\nb"),
        QStringLiteral("a") + QChar(0) + QStringLiteral("b"),
        QStringLiteral("\\..\\..\\victim"),
    };
    for (const QString& name : hostile)
        EXPECT_EQ(confinedJoin(base(), name), std::nullopt) << name.toStdString();
}

TEST_F(PathConfinementTest, AcceptsOrdinaryNestedNames) {
    struct Case {
        const char* name;
        const char* expected;
    };
    // One leading backslash is dropped, while a leading slash is refused above; . components
    // vanish, and the empty name gives the base itself.
    const Case cases[] = {
        {"index.htm", "/index.htm"},
        {"\\Products\\Old", "/Products/Old"},
        {"media/logo.gif", "/media/logo.gif"},
        {"a\\.\\b/./c.txt", "/a/b/c.txt"},
        {"..name..", "/..name.."},
        {".hidden", "/.hidden"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(confinedJoin(base(), QLatin1String(c.name)), base() + QLatin1String(c.expected)) << c.name;
}

TEST_F(PathConfinementTest, RefusesALinkThatLeadsOutside) {
    QDir().mkpath(base());
    const QString outside = env->path(QStringLiteral("outside"));
    QDir().mkpath(outside);
    ASSERT_TRUE(QFile::link(outside, base() + QStringLiteral("/escape")));
    // x does not exist, so the link must be noticed in the part of the path that does.
    EXPECT_EQ(confinedJoin(base(), QStringLiteral("escape/x")), std::nullopt);
    EXPECT_EQ(confinedJoin(base(), QStringLiteral("escape")), std::nullopt);
    EXPECT_EQ(confinedJoin(base(), QStringLiteral("\\escape\\new\\x")), std::nullopt);
    // A link that stays inside is fine, and so is a base that is itself reached through a link.
    QDir().mkpath(base() + QStringLiteral("/pages"));
    ASSERT_TRUE(QFile::link(base() + QStringLiteral("/pages"), base() + QStringLiteral("/alias")));
    EXPECT_EQ(confinedJoin(base(), QStringLiteral("alias/x")), base() + QStringLiteral("/alias/x"));
    ASSERT_TRUE(QFile::link(base(), env->path(QStringLiteral("link-to-work"))));
    // The result keeps the base as it was passed, not its resolved target.
    EXPECT_EQ(confinedJoin(env->path(QStringLiteral("link-to-work")), QStringLiteral("pages/x")),
              env->path(QStringLiteral("link-to-work")) + QStringLiteral("/pages/x"));
    EXPECT_TRUE(isInside(base(), base() + QStringLiteral("/new/deeper/file")));
    // workshop begins with work, so comparing bare string prefixes would wrongly accept it.
    EXPECT_FALSE(isInside(base(), env->path(QStringLiteral("workshop/x"))));
}
