// What a load reads by file version and read limit, and how it reports its outcome.
#include "FixtureWriter.h"
#include "Platform/ComError.h"
#include "Platform/Err.h"
#include "ProjectTestHelpers.h"
#include "cvProj/Attachments.h"
#include "cvProj/Fields.h"
#include "cvProj/HtmlForms.h"
#include "cvProj/Page.h"
#include "cvProj/Pages.h"
#include "cvProj/Project.h"
#include "cvProj/ProjectErrors.h"
#include "cvProj/ProjectSupport.h"
#include "cvProj/Sections.h"
#include "cvProj/Tasks.h"
#include "cvProj/Variables.h"
#include "cvProj/WHPEvents.h"
#include "cvProj/WebSites.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace cvProj;
using namespace ProjectTest;

namespace {

// Writes a project file of chosen version and content, loads it into a Project that extracts into
// a separate working folder, and checks both the returned result and what the project then holds.
// fixture() puts the input directly under the environment's root, while work() gives the folder
// below it that receives the extracted files, so input and output do not mix. In these tests Load
// reports its outcome as a return value, with 0 for success, and the text behind a failure is read
// from Platform::Err right after the call.
class ProjectLoad : public TamselTest::EnvironmentTest {
protected:
    // Makes the folder again on each call, so a test may delete it and get an empty one back
    // simply by calling work() once more.
    QString work() const {
        const QString path = env->root() + QStringLiteral("/work");
        QDir().mkpath(path);
        return path;
    }
    // Calls that leave out the name share one path. A test that needs two files at once must
    // therefore pass a name, as the outcomes test does with other.ctp.
    QString fixture(const FixtureOptions& options,
                    const QString& name = QStringLiteral("fixture.ctp")) const {
        const QString path = env->root() + QLatin1Char('/') + name;
        writeFixture(path, options);
        return path;
    }
};

// Steps through the versions on both sides of each gate, so a comparison that is off by one shows
// up: 2.5 must bring the attachment but no thumbnail, and 2.6 the thumbnail but no default
// template. 2.2 and 1.9 are refused, and 3.0 must load the same blocks as 2.7.
TEST_F(ProjectLoad, VersionGatesDecideWhichBlocksAreRead) {
    struct Case {
        qint16 major;
        qint16 minor;
        qint32 result;
        bool attachments;       // 2.5 on
        bool thumbnailAndFlags; // 2.6 on
        bool defaultTemplate;   // 2.7 on
    };
    const Case cases[] = {
        {2, 2, ProjectErrors::IncompatibleVersion, false, false, false},
        {1, 9, ProjectErrors::IncompatibleVersion, false, false, false},
        {2, 3, 0, false, false, false},
        {2, 4, 0, false, false, false},
        {2, 5, 0, true, false, false},
        {2, 6, 0, true, true, false},
        {2, 7, 0, true, true, true},
        {2, 8, 0, true, true, true},
        {3, 0, 0, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "version " << c.major << "." << c.minor);
        FixtureOptions options;
        options.major = c.major;
        options.minor = c.minor;
        const QString path = fixture(options);
        QDir(work()).removeRecursively();

        Project project;
        project.setWorkingFolder(work());
        // Differs from the 5 stored in the fixture, which shows whether the load set the flags:
        // after 2.5 the value is still 0x40, after 2.6 it is 5.
        project.setUserFlags(0x40);
        ASSERT_EQ(project.Load(path), c.result) << Platform::Err::Description().toStdString();
        EXPECT_EQ(project.ErrorCode(), c.result);
        EXPECT_FALSE(project.Busy());
        // A refused file leaves the lists without items, so these cases must skip the Item(1)
        // checks further down.
        if (c.result != 0) {
            EXPECT_EQ(Platform::Err::Description(), QStringLiteral("Incompatible Project file version."));
            EXPECT_EQ(Platform::Err::Source(), QStringLiteral("ReadFileData"));
            EXPECT_EQ(project.Name(), QString()) << "nothing of a refused file is kept";
            EXPECT_EQ(project.WebSites()->Count(), 0);
            continue;
        }
        EXPECT_EQ(project.Name(), QStringLiteral("Fixture"));
        EXPECT_EQ(project.Attachments()->Count(), c.attachments ? 1 : 0);
        EXPECT_EQ(project.ThumbnailFilename(),
                  c.thumbnailAndFlags ? work() + QStringLiteral("/thumb.png") : QString());
        EXPECT_EQ(project.UserFlags(), c.thumbnailAndFlags ? 5 : 0x40)
            << "older files keep the flags as they were";
        EXPECT_EQ(project.DefaultTemplate() != nullptr, c.defaultTemplate);
        // Blocks after the gated ones are read in step.
        EXPECT_EQ(project.Variables()->Item(1)->Value(), QStringLiteral("Hello"));
        EXPECT_EQ(project.Tasks()->Item(1)->ID(), QStringLiteral("T-7"));
        EXPECT_EQ(project.WHPEvents()->Item(1)->GMTBias(), -60);
        const auto site = project.WebSites()->Item(1);
        // The pointer is used on the next lines, so a null site has to end the test here. ASSERT
        // leaves the whole test, not just the current version.
        ASSERT_TRUE(site);
        EXPECT_EQ(site->ID(), QStringLiteral("W0001")) << "the stored W0007 plays no part";
        const auto home = site->Pages()->Item(1);
        EXPECT_EQ(home->HTMLForms()->Item(1)->Fields()->Item(1)->Size(), 50);
        EXPECT_EQ(home->Attachments()->Item(1)->Filename(), work() + QStringLiteral("/media/logo.gif"));
        EXPECT_EQ(TamselTest::readFile(work() + QStringLiteral("/Docs/about.htm")),
                  QByteArray("<html><body>About</body></html>"));
        // Asked without naming a project: the version is a shared value, here the one set by the
        // load just made.
        EXPECT_EQ(ProjectSupport::FileVersionMajor(), c.major);
    }
}

// The limits nest, each taking in what the smaller one read plus the blocks up to its own.
// Variables arrive together with the publishing records, while sites and the default template need
// the full read. The plain number 7 must read as much as cvAll.
TEST_F(ProjectLoad, ReadHeaderStopsAfterItsBlock) {
    const QString path = fixture(FixtureOptions{});
    struct Case {
        qint32 readHeader;
        bool thumbnail;
        bool history;
        bool sites;
    };
    const Case cases[] = {
        {ProjectReadConstants::cvProjectInfo, false, false, false},
        {ProjectReadConstants::cvThumbnail, true, false, false},
        {ProjectReadConstants::cvWHPEvents, true, true, false},
        {ProjectReadConstants::cvAll, true, true, true},
        {7, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.readHeader);
        // A load adds to lists that already have items, so one project reused for all limits would
        // pile up the counts.
        Project project;
        project.setWorkingFolder(work());
        project.setReadHeader(c.readHeader);
        ASSERT_EQ(project.Load(path), 0) << Platform::Err::Description().toStdString();
        EXPECT_EQ(project.ReadHeader(), c.readHeader) << "Load keeps the read limit";
        // Holds even at cvProjectInfo, where no site is read, so the number must come from the
        // project block and not from counting loaded pages.
        EXPECT_EQ(project.FilePageCount(), 2);
        EXPECT_EQ(project.AuthorName(), QStringLiteral("Ann Author"));
        EXPECT_EQ(!project.ThumbnailFilename().isEmpty(), c.thumbnail);
        EXPECT_EQ(project.WHPEvents()->Count(), c.history ? 1 : 0);
        EXPECT_EQ(project.Variables()->Count(), c.history ? 1 : 0);
        EXPECT_EQ(project.WebSites()->Count(), c.sites ? 1 : 0);
        EXPECT_EQ(project.DefaultTemplate() != nullptr, c.sites);
    }
}

TEST_F(ProjectLoad, OutcomesAreDistinctAndEachLoadStartsAfresh) {
    const QString good = fixture(FixtureOptions{});
    FixtureOptions wrongCase;
    // Differs from the real header in upper and lower case alone, which makes the refusal below
    // proof that the header is compared exactly.
    wrongCase.header = QStringLiteral("corvana tamsel project");
    const QString notProject = fixture(wrongCase, QStringLiteral("other.ctp"));
    const QString empty = env->root() + QStringLiteral("/empty.ctp");
    TamselTest::writeFile(empty, QByteArray());

    Project project;
    project.setWorkingFolder(work());
    // The failures run first on the same project object that later loads the good file, so
    // leftovers of a failed load would show in the later checks.
    EXPECT_EQ(project.Load(env->root() + QStringLiteral("/missing.ctp")),
              Platform::ErrorNumbers::FileNotFound);
    EXPECT_EQ(project.ErrorCode(), Platform::ErrorNumbers::FileNotFound);
    // A file with no header to read gives a different number from one with a wrong header, so the
    // two must not be merged into NotAProjectFile.
    EXPECT_EQ(project.Load(empty), Platform::ErrorNumbers::objectError(513));
    EXPECT_EQ(project.Load(notProject), ProjectErrors::NotAProjectFile);
    EXPECT_EQ(project.Name(), QString());
    EXPECT_EQ(project.WebSites()->Count(), 0) << "a failed load presents nothing";
    EXPECT_EQ(project.Load(good), 0) << "one bad file does not spoil the next";
    EXPECT_EQ(project.ErrorCode(), 0);
    EXPECT_EQ(project.Name(), QStringLiteral("Fixture"));

    // A failed load leaves a loaded project exactly as it was.
    const QStringList before = describe(project);
    EXPECT_EQ(project.Load(notProject), ProjectErrors::NotAProjectFile);
    EXPECT_EQ(describe(project), before);
    EXPECT_FALSE(project.Busy());
}

// The thumbnail's bytes must be read past even when there is no name to extract them under. If
// they were left in the stream, the reads after them would start at the wrong place, and the
// attachment and page names checked at the end would not come out right.
TEST_F(ProjectLoad, ANamelessThumbnailStillConsumesItsBytes) {
    FixtureOptions options;
    options.thumbnailName = QString();
    Project project;
    project.setWorkingFolder(work());
    ASSERT_EQ(project.Load(fixture(options)), 0) << Platform::Err::Description().toStdString();
    EXPECT_EQ(project.ThumbnailFilename(), QString());
    ASSERT_EQ(project.Attachments()->Count(), 1);
    EXPECT_EQ(project.Attachments()->Item(1)->Filename(), work() + QStringLiteral("/notify.xml"));
    EXPECT_EQ(project.WebSites()->Item(1)->Pages()->Item(1)->Filename(),
              work() + QStringLiteral("/index.htm"));
}

// In server mode the stored index.html is not used as the file name. The page is written as the
// shared default page name plus the shared extension, which a new Project sets to \"default\" and
// \"htm\", giving default.htm.
TEST_F(ProjectLoad, ServerModeExtractsDefaultPagesUnderTheSharedName) {
    FixtureOptions options;
    options.pageFileName = QStringLiteral("index.html");
    const QString path = fixture(options);
    Project project;
    project.setWorkingFolder(work());
    project.setMode(ProjectModeConstants::cvServer);
    const int result = project.Load(path);
    // The mode is shared by all projects and a new Project does not reset it. It is put back
    // before the first ASSERT, which could leave the test early and hand server mode to the tests
    // that follow.
    project.setMode(ProjectModeConstants::cvClient);
    ASSERT_EQ(result, 0) << Platform::Err::Description().toStdString();
    const auto site = project.WebSites()->Item(1);
    EXPECT_EQ(site->Pages()->Item(1)->Filename(), work() + QStringLiteral("/default.htm"));
    EXPECT_TRUE(QFile::exists(work() + QStringLiteral("/default.htm")));
    EXPECT_FALSE(QFile::exists(work() + QStringLiteral("/index.html")));
}

TEST_F(ProjectLoad, ProgressIsReportedWhileLoadingAndSwitchedOffAfterwards) {
    FixtureOptions options;
    // Large enough that the load has to report more than once; the test asks for at least two
    // reports.
    options.pageBytes = QByteArray(200000, 'x');
    const QString path = fixture(options);
    Project project;
    project.setWorkingFolder(work());
    project.setDisplayProgress(true);
    QList<qint16> reports;
    QObject::connect(&project, &Project::ProjectProgressChanged, [&](qint16 percent) { reports << percent; });
    ASSERT_EQ(project.Load(path), 0);
    ASSERT_GE(reports.size(), 2);
    // Starts below zero so that a first report of 0 passes. Equal values in a row are accepted,
    // but a step backwards is not.
    qint16 last = -1;
    for (const qint16 percent : reports) {
        EXPECT_GE(percent, last);
        EXPECT_LE(percent, 100);
        last = percent;
    }
    EXPECT_GT(last, 90);
    // Load itself switches the display off, unlike Clear, which leaves the setting alone. A caller
    // that wants progress for a second load must switch it on again.
    EXPECT_FALSE(project.DisplayProgress());
}

} // namespace
