// Why a load failed, in the user's terms: what the file system said, that the file is no
// project file, or where it is damaged.
#include "FixtureWriter.h"
#include "cvProj/Project.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace cvProj;
using namespace ProjectTest;

namespace {

class LoadFailureReason : public TamselTest::EnvironmentTest {
protected:
    // Each call loads into a new project, so no reason is carried over from an earlier failure. A
    // load that succeeds by mistake is reported here, and the reason is returned all the same.
    QString reasonOfLoading(const QString& path) {
        Project project;
        project.setWorkingFolder(work);
        project.Load(path);
        EXPECT_NE(project.ErrorCode(), 0) << path.toStdString();
        return project.ErrorReason();
    }
    // This runs while the test object is built, so env must be ready by then. It sets the path;
    // the test creates the folder.
    QString work = env->path(QStringLiteral("work"));
};

TEST_F(LoadFailureReason, EachFailureSaysWhy) {
    QDir().mkpath(work);
    const QString root = env->root();
    FixtureOptions options;
    writeFixture(root + QStringLiteral("/good.ctp"), options);
    const QByteArray good = TamselTest::readFile(root + QStringLiteral("/good.ctp"));
    // Three bytes take away the end marker and the end of the last record. One byte would not do,
    // since a file that lacks just the marker still loads.
    TamselTest::writeFile(root + QStringLiteral("/cut.ctp"), good.left(good.size() - 3));
    TamselTest::writeFile(root + QStringLiteral("/letter.ctp"), "Dear Ann, the cakes are ready.");
    TamselTest::writeFile(root + QStringLiteral("/plain"), "a file, not a folder");
    QDir().mkpath(root + QStringLiteral("/folder.ctp"));
    // The options are changed after the good file was written, so just the old file gets version
    // 2.2.
    options.minor = 2;
    writeFixture(root + QStringLiteral("/old.ctp"), options);

    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("/missing.ctp"), QStringLiteral("The file does not exist.")},
        {QStringLiteral("/plain/x.ctp"), QStringLiteral("A part of the path is a file, not a folder.")},
        {QStringLiteral("/folder.ctp"), QStringLiteral("The name belongs to a folder, not to a file.")},
        {QStringLiteral("/letter.ctp"), QStringLiteral("The file is not a project file.")},
        {QStringLiteral("/old.ctp"), QStringLiteral("Incompatible Project file version.")},
        {QStringLiteral("/cut.ctp"), QStringLiteral("The project file is damaged: ")},
    };
    // The reasons are compared by their beginning, because the one for a damaged file goes on with
    // the place. The second load in the message runs just when the check fails.
    for (const auto& [name, reason] : cases)
        EXPECT_TRUE(reasonOfLoading(root + name).startsWith(reason))
            << name.toStdString() << ": " << reasonOfLoading(root + name).toStdString();

    Project project;
    project.setWorkingFolder(work);
    // This load fails on purpose, so that there is a reason for the successful one to clear.
    project.Load(root + QStringLiteral("/letter.ctp"));
    ASSERT_EQ(project.Load(root + QStringLiteral("/good.ctp")), 0);
    EXPECT_EQ(project.ErrorReason(), QString()) << "a successful load forgets the last reason";
}

} // namespace
