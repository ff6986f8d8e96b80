// Damaged and hostile project files: each fails its load cleanly, leaves the project as it was
// and writes nothing outside the working folder.
#include "FixtureWriter.h"
#include "Platform/Err.h"
#include "Platform/PathConfinement.h"
#include "ProjectTestHelpers.h"
#include "cvProj/Project.h"
#include "cvProj/ProjectErrors.h"
#include "cvProj/Variables.h"
#include "cvProj/WebSites.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <functional>
#include <gtest/gtest.h>

using namespace cvProj;
using namespace ProjectTest;

namespace {

// The working folder sits two levels down, so that names climbing out of it stay inside the
// test's own folder, where the test can see whether anything landed.
class DamagedFile : public TamselTest::EnvironmentTest {
protected:
    // Just the outer folder is searched for stray files. The crafted project files are written
    // beside it, directly under the root, so they do not count as something a load left behind.
    void SetUp() override {
        outer = env->root() + QStringLiteral("/outer");
        work = outer + QStringLiteral("/inner/work");
        QDir().mkpath(work);
    }

    // Loads path into a project holding one web site and checks that the load failed with
    // expected and changed nothing, in the project or outside the working folder.
    void expectRefused(const QString& path, qint32 expected) {
        // The project already holds a named web site, so the comparison of descriptions before and
        // after can tell an untouched project from one that was emptied or partly filled. The
        // error code must come back both from Load and from ErrorCode, with a description set and
        // the project no longer busy.
        Project project;
        project.setWorkingFolder(work);
        project.WebSites()->Add()->setName(QStringLiteral("Kept"));
        const QStringList before = describe(project);
        EXPECT_EQ(project.Load(path), expected) << Platform::Err::Description().toStdString();
        EXPECT_EQ(project.ErrorCode(), expected);
        EXPECT_NE(Platform::Err::Description(), QString());
        EXPECT_FALSE(project.Busy());
        EXPECT_EQ(describe(project), before);
        EXPECT_EQ(filesBelow(outer).filter(QRegularExpression(QStringLiteral("^(?!inner/work/)"))),
                  QStringList());
    }

    QString outer;
    QString work;
};

TEST_F(DamagedFile, CraftedFilesAreRefused) {
    // Each case changes one option of a fixture that loads with its defaults, so the refusal can
    // be put down to that one change.
    struct Case {
        const char* name;
        std::function<void(FixtureOptions&)> change;
        qint32 expected;
    };
    // Names are tried with both slashes, since either may separate folders. Page names and the
    // media folder must be a single name: sub/x.htm and a\b are refused although they would stay
    // inside the working folder. Stored folder paths may begin with a backslash, as the default
    // \Docs does. The last three cases exceed a count, the nesting limit and the range of readable
    // versions.
    const Case cases[] = {
        {"wrong header", [](FixtureOptions& o) { o.header = QStringLiteral("Corvana Tamsel Projekt"); },
         ProjectErrors::NotAProjectFile},
        {"header of another file",
         [](FixtureOptions& o) { o.header = QStringLiteral("Corvana Web Hosting Provider Profile"); },
         ProjectErrors::NotAProjectFile},
        {"folder climbing out",
         [](FixtureOptions& o) { o.folderWorkingFolder = QStringLiteral("\\..\\..\\x"); },
         ProjectErrors::PathOutsideWorkingFolder},
        {"folder at an absolute path",
         [](FixtureOptions& o) { o.folderWorkingFolder = QStringLiteral("/tmp/x"); },
         ProjectErrors::PathOutsideWorkingFolder},
        {"folder on a drive", [](FixtureOptions& o) { o.folderWorkingFolder = QStringLiteral("C:\\x"); },
         ProjectErrors::PathOutsideWorkingFolder},
        {"page name climbing out",
         [](FixtureOptions& o) { o.pageFileName = QStringLiteral("..\\..\\x.htm"); },
         ProjectErrors::PathOutsideWorkingFolder},
        {"page name with a folder", [](FixtureOptions& o) { o.pageFileName = QStringLiteral("sub/x.htm"); },
         ProjectErrors::PathOutsideWorkingFolder},
        {"page name absolute", [](FixtureOptions& o) { o.pageFileName = QStringLiteral("/tmp/x.htm"); },
         ProjectErrors::PathOutsideWorkingFolder},
        {"page name ..", [](FixtureOptions& o) { o.pageFileName = QStringLiteral(".."); },
         ProjectErrors::PathOutsideWorkingFolder},
        {"attachment name climbing out",
         [](FixtureOptions& o) { o.attachmentName = QStringLiteral("..\\x.gif"); },
         ProjectErrors::PathOutsideWorkingFolder},
        {"project attachment name",
         [](FixtureOptions& o) { o.projectAttachmentName = QStringLiteral("../x.xml"); },
         ProjectErrors::PathOutsideWorkingFolder},
        {"thumbnail name", [](FixtureOptions& o) { o.thumbnailName = QStringLiteral("..\\x.png"); },
         ProjectErrors::PathOutsideWorkingFolder},
        {"media folder ..", [](FixtureOptions& o) { o.mediaFolder = QStringLiteral(".."); },
         ProjectErrors::PathOutsideWorkingFolder},
        {"media folder path", [](FixtureOptions& o) { o.mediaFolder = QStringLiteral("\\..\\..\\x"); },
         ProjectErrors::PathOutsideWorkingFolder},
        {"media folder nested", [](FixtureOptions& o) { o.mediaFolder = QStringLiteral("a\\b"); },
         ProjectErrors::PathOutsideWorkingFolder},
        {"absurd variable count", [](FixtureOptions& o) { o.variableCount = 30000; },
         ProjectErrors::DamagedProjectFile},
        {"folders nested too deep", [](FixtureOptions& o) { o.folderDepth = 65; },
         ProjectErrors::DamagedProjectFile},
        {"too old", [](FixtureOptions& o) { o.minor = 2; }, ProjectErrors::IncompatibleVersion},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FixtureOptions options;
        c.change(options);
        const QString path = env->root() + QStringLiteral("/crafted.ctp");
        writeFixture(path, options);
        expectRefused(path, c.expected);
        // removeRecursively deletes the working folder itself as well as its content, so it is
        // created again. Without this step files from one case could still lie there when the next
        // one runs.
        QDir(work).removeRecursively();
        QDir().mkpath(work);
    }
}

// The four names are where the default fixture's items go: the site's page, the project
// attachment, the page attachment inside the media folder, and the page in the nested folder.
TEST_F(DamagedFile, AnItemWhoseFileCannotBeExtractedFailsTheLoad) {
    // A folder standing where an item's file would go makes its extraction fail.
    for (const char* blocked : {"index.htm", "notify.xml", "media/logo.gif", "Docs/about.htm"}) {
        SCOPED_TRACE(blocked);
        const QString path = env->root() + QStringLiteral("/blocked.ctp");
        writeFixture(path, FixtureOptions{});
        // mkpath makes a folder with the file's own name, and its parents where needed, so
        // media/logo.gif becomes a folder inside media.
        QDir().mkpath(work + QLatin1Char('/') + QLatin1String(blocked));
        expectRefused(path, ProjectErrors::ItemFileUnavailable);
        QDir(work).removeRecursively();
        QDir().mkpath(work);
    }
}

TEST_F(DamagedFile, NestingUpToTheLimitLoads) {
    FixtureOptions options;
    // 64 is the last depth accepted; the crafted case with 65 is refused. Both sides need changing
    // together if the limit moves.
    options.folderDepth = 64;
    const QString path = env->root() + QStringLiteral("/deep.ctp");
    writeFixture(path, options);
    Project project;
    project.setWorkingFolder(work);
    EXPECT_EQ(project.Load(path), 0) << Platform::Err::Description().toStdString();
}

TEST_F(DamagedFile, EveryTruncationOfASmallProjectFails) {
    const QString path = env->root() + QStringLiteral("/small.ctp");
    FixtureOptions options;
    options.folderDepth = 2;
    writeFixture(path, options);
    const QByteArray whole = TamselTest::readFile(path);
    // Makes sure that a real fixture was written; with an empty file the loop below would run no
    // pass and the test would prove nothing.
    ASSERT_GT(whole.size(), 500);

    const QString cut = env->root() + QStringLiteral("/cut.ctp");
    // The lengths run from 1 to two bytes short of the whole file. A file of 600 bytes would be
    // cut to 1 up to 598 bytes; 599 is left out because that file loads, as the end of the test
    // shows.
    for (qsizetype length = 1; length < whole.size() - 1; ++length) {
        SCOPED_TRACE(testing::Message() << "truncated to " << length << " of " << whole.size() << " bytes");
        TamselTest::writeFile(cut, whole.left(length));
        Project project;
        project.setWorkingFolder(work);
        const qint32 result = project.Load(cut);
        // Two codes are accepted because the cut may fall inside the header as well as in the
        // records after it.
        EXPECT_TRUE(result == ProjectErrors::DamagedProjectFile || result == ProjectErrors::NotAProjectFile)
            << std::hex << result << " " << Platform::Err::Description().toStdString();
        // Each pass uses a new project, so a web site or a name found here could only come from
        // the cut file.
        EXPECT_EQ(project.WebSites()->Count(), 0);
        EXPECT_EQ(project.Name(), QString());
        // One failing length is enough to look into; going on could repeat much the same message
        // for hundreds of lengths.
        if (testing::Test::HasFailure())
            break;
    }
    // The working folder is not emptied between passes, so a single search after the loop covers
    // all the truncated loads.
    EXPECT_EQ(filesBelow(outer).filter(QRegularExpression(QStringLiteral("^(?!inner/work/)"))),
              QStringList());

    // Only the end marker missing: every record is whole, so the project loads.
    TamselTest::writeFile(cut, whole.left(whole.size() - 1));
    Project project;
    project.setWorkingFolder(work);
    EXPECT_EQ(project.Load(cut), 0);
}

TEST_F(DamagedFile, DamageIsReportedWithItsPlace) {
    FixtureOptions options;
    // The count is written as 30000 while a single variable follows, so the loader has to notice
    // the mismatch from the size of the file.
    options.variableCount = 30000;
    const QString path = env->root() + QStringLiteral("/counts.ctp");
    writeFixture(path, options);
    Project project;
    project.setWorkingFolder(work);
    ASSERT_EQ(project.Load(path), ProjectErrors::DamagedProjectFile);
    // The description must name the damaged field and the value read, and the source must name the
    // load, so that a report leads to the place in the file.
    EXPECT_TRUE(Platform::Err::Description().contains(QStringLiteral("variable count 30000 cannot fit")))
        << Platform::Err::Description().toStdString();
    EXPECT_EQ(Platform::Err::Source(), QStringLiteral("cvProj.Load"));
}

} // namespace
