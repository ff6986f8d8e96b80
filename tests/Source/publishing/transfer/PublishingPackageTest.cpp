/*
 * Builds publishing packages and follows them to their destination. CreatePackage turns a
 * publishing record of the open project into three files with one base name: a project copy, a log
 * and an end marker. SendPackageToWHP then uploads them to the test server, or
 * CopyPublishingPackage moves them to a folder. Time and customer GUID are fixed for the tests, so
 * names and log text can be compared with constant strings. The failure tests also look at what
 * stays behind: files on disk or server, the error log and the number of records in the project.
 */
#include "Source/publishing/PublishingTestSupport.h"

#include "FunctionLibrary/SystemFunctions.h"
#include "FunctionLibrary/VersionFunctions.h"
#include "Platform/OleDate.h"
#include "Platform/PrivateTempFolder.h"
#include "core/LogError.h"
#include "core/Settings.h"
#include "cvProj/Attachment.h"
#include "cvProj/Attachments.h"
#include "cvProj/Project.h"
#include "cvProj/WHPEvent.h"
#include "cvProj/WHPEvents.h"
#include "cvWHP/WHP.h"
#include "project/ProgramObjects.h"
#include "publishing/transfer/PublishingPackage.h"
#include "publishing/wizard/AddWHPEvent.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QTimer>

using cvProj::WHPEvent;
using TamselCore::Settings;
using TamselPublishing::AddWHPEvent;
using TamselPublishing::SetCustomerGuidSource;
using TamselTest::readFile;
using TamselTest::writeFile;
using namespace TamselPublishing::Transfer;

namespace {

// Customer GUID, underscore, then the run's time as yyMMddHHmmss: 260305140709 is the 3/5/26
// 2:07:09 PM of the golden log. Nothing finer than seconds goes in, so packages of the same second
// share this name.
const QString kBase = QStringLiteral("{C0FFEE-42}_260305140709");

// Every file and folder below a folder, relative to it, sorted.
QStringList entriesBelow(const QString& folder) {
    QStringList entries;
    // Hidden entries and all levels are listed, so a stray file cannot escape a before-and-after
    // comparison.
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        entries << QDir(folder).relativeFilePath(it.next());
    // QDirIterator promises no order; without sorting, two listings of the same folder could
    // differ.
    entries.sort();
    return entries;
}

// Full paths of the three files, filled in by CreatePackage through its reference parameters.
struct Package {
    QString project, log, end;
};

class PublishingPackageTest : public PublishingTesting::PublishingTest {
protected:
    // Adds one more record to the open project on each call. Plan and Web address must stay in
    // step with goldenLog, which repeats them as literals.
    std::shared_ptr<WHPEvent> addRecord() {
        auto record = AddWHPEvent();
        record->setPlan(QStringLiteral("Basic"));
        record->setPublishedWebURL(QStringLiteral("www.bakery.test"));
        return record;
    }
    // Passes on CreatePackage's result: the tests expect 0 for a built package and -1 for a
    // refused one.
    qint32 create(const WHPEvent& record, Package& package) {
        return CreatePackage(record, package.project, package.log, package.end);
    }
    QString errorLogPath() const { return env->projectsDir() + QStringLiteral("/error.log"); }
    // Shows whether an upload kept its record: the count stays 1 after success and falls back to 0
    // after failure.
    int records() { return project().WHPEvents()->Count(); }

    // The log of a run with the fixture's values.
    QByteArray goldenLog(const QString& postDated = QStringLiteral("(none)")) const {
        // The order of lines is part of the expectation, since the whole file is compared byte by
        // byte. Values that depend on the machine or the build, such as computer user, app version
        // and file size, are asked for at the time of the call. The size is therefore that of the
        // project file on disk at that moment.
        const QStringList lines{
            QStringLiteral("; Publishing log file for Corvana Tamsel"),
            QStringLiteral("[Publishing]"),
            QStringLiteral("WHP GUID={0A0B-77}"),
            QStringLiteral("WHP customer GUID={C0FFEE-42}"),
            QStringLiteral("plan=Basic"),
            QStringLiteral("published Web URL=") +
                TamselProject::ProgramObjects::instance().whp->PublishingFTPURL() +
                QStringLiteral("/www.bakery.test"),
            QStringLiteral("user=Ada Baker"),
            QStringLiteral("user email=ada@bakery.test"),
            QStringLiteral("computer user=") + FunctionLibrary::GetUserNameText(),
            QStringLiteral("published date=3/5/26 2:07:09 PM"),
            QStringLiteral("post-dated date=") + postDated,
            QStringLiteral("app version=") + FunctionLibrary::GetAppVersionText(),
            QString(),
            QStringLiteral("[Project]"),
            QStringLiteral("guid={BA4E-0001}"),
            QStringLiteral("name=Bakery"),
            QStringLiteral("author name=Ada Baker"),
            QStringLiteral("author email=ada@bakery.test"),
            QStringLiteral("company name=Bakery Ltd"),
            QStringLiteral("pages=0"),
            QStringLiteral("size=") + QString::number(QFileInfo(projectFile()).size()),
            QStringLiteral("filename=") + projectFile(),
        };
        // Every line ends in CR LF, the last one too, hence the extra one after the join.
        return (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1();
    }
};

TEST_F(PublishingPackageTest, ThePackageIsBuiltInAFolderOfItsOwnWithTheGoldenLog) {
    const auto record = addRecord();
    Package package;
    ASSERT_EQ(create(*record, package), 0) << errorLog().toStdString();
    const QString folder = QFileInfo(package.project).absolutePath();
    // The package's own folder sits directly below the private temp folder, not deeper.
    EXPECT_EQ(QFileInfo(folder).absolutePath(), Platform::privateTempFolder());
    EXPECT_EQ(package.project, folder + QLatin1Char('/') + kBase + QStringLiteral(".ctp"));
    EXPECT_EQ(package.log, folder + QLatin1Char('/') + kBase + QStringLiteral(".log"));
    EXPECT_EQ(package.end, folder + QLatin1Char('/') + kBase + QStringLiteral(".end"));
    EXPECT_EQ(readFile(package.project), readFile(projectFile()));
    EXPECT_EQ(readFile(package.log), goldenLog());
    EXPECT_EQ(readFile(package.end), "End of publishing package " + kBase.toLatin1() + "\r\n");

    // A second package of the same second gets the same names in another folder.
    Package second;
    // The clock stands still, so only the folder can keep the two packages apart.
    ASSERT_EQ(create(*record, second), 0);
    EXPECT_NE(QFileInfo(second.project).absolutePath(), folder);
    EXPECT_EQ(QFileInfo(second.project).fileName(), QFileInfo(package.project).fileName());

    // The path of the project copy is enough to delete the whole folder around it. The second
    // package has to survive, as it shares the file names but not the folder.
    DeletePublishingPackage(package.project);
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_TRUE(QFileInfo::exists(second.project));
    // Only a folder this run made is deleted.
    const QString foreign = env->path(QStringLiteral("mine/keep.ctp"));
    writeFile(foreign, "keep");
    DeletePublishingPackage(foreign);
    EXPECT_TRUE(QFileInfo::exists(foreign));
}

// A log value must fit on one line and in Windows-1252. Line breaks and tabs become spaces, and a
// character the code page lacks makes the whole package fail instead of being replaced.
TEST_F(PublishingPackageTest, LogValuesStayOnTheirLineAndInTheCodePage) {
    struct Case {
        QString name;
        float publishOn;
        QByteArray nameLine; // empty: the package fails
        QByteArray postDatedLine;
    };
    // An OLE date counts days from 30 December 1899, so midnight of 5 March 2026 is 46086. A float
    // holds whole numbers of this size exactly, so the casts below lose nothing.
    const double today =
        Platform::OleDate::fromDateTime(QDateTime(PublishingTesting::fixedNow().date(), QTime()));
    // CR and LF are replaced one by one, which is why "Bake" is followed by two spaces. A
    // publishing date of today counts as not post-dated, while today + 1 is written out as a long
    // date. The euro sign is byte 80 in Windows-1252 but missing from Latin-1, so that case tells
    // the two apart. Omega is in neither.
    const Case cases[] = {
        {QStringLiteral("Bake\r\nry\tshop"), float(today), "name=Bake  ry shop", "post-dated date=(none)"},
        {QStringLiteral("Caf\u00E9 \u20AC"), float(today + 1), "name=Caf\xE9 \x80",
         "post-dated date=Friday, March 6, 2026"},
        {QStringLiteral("Bakery \u03A9"), 0, QByteArray(), QByteArray()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        project().setName(c.name);
        const auto record = addRecord();
        record->setPublishOn(c.publishOn);
        Package package;
        const qint32 result = create(*record, package);
        if (c.nameLine.isEmpty()) {
            EXPECT_EQ(result, -1);
            EXPECT_TRUE(errorLog().contains(QStringLiteral("AppMain.CreatePackage")));
            EXPECT_TRUE(errorLog().contains(QStringLiteral("Windows-1252")));
            continue;
        }
        ASSERT_EQ(result, 0);
        // Splitting at LF leaves the CR at the end of each piece, so the expected lines get one
        // appended. A line break surviving inside a value would also raise the number of pieces.
        const QList<QByteArray> lines = readFile(package.log).split('\n');
        EXPECT_TRUE(lines.contains(c.nameLine + '\r'));
        EXPECT_TRUE(lines.contains(c.postDatedLine + '\r'));
        EXPECT_EQ(lines.size(), 23); // 22 lines and the empty one after the last line end
    }
}

// The customer GUID becomes part of the file names, so one with a slash or backslash would turn a
// name into a path. CreatePackage has to refuse it and leave nothing on disk.
TEST_F(PublishingPackageTest, AHostileCustomerGuidOrAMissingProjectFileBuildsNothing) {
    // The comparison starts one level above the private temp folder, so that a file landing beside
    // it, as "../x" would lead to, is noticed too.
    const QString temp = QFileInfo(Platform::privateTempFolder()).absolutePath();
    const auto before = entriesBelow(temp);
    for (const QString& guid : {QStringLiteral("../x"), QStringLiteral("a/b"), QStringLiteral("a\\b")}) {
        SetCustomerGuidSource([&](const QString&) { return guid; });
        Package package;
        // The shared pointer returned by addRecord lives until the full expression ends, so the
        // record passed by reference stays valid during the call.
        EXPECT_EQ(create(*addRecord(), package), -1) << guid.toStdString();
    }
    EXPECT_EQ(entriesBelow(temp), before);
    EXPECT_TRUE(errorLog().contains(QStringLiteral("../x")));

    SetCustomerGuidSource(nullptr); // no customer GUID: the base name begins with "_"
    QFile::remove(projectFile());
    Package package;
    EXPECT_EQ(create(*addRecord(), package), -1);
    EXPECT_TRUE(errorLog().contains(QStringLiteral("does not exist")));
    // Saving the project puts the file back. The same call then succeeds, which shows that the
    // missing file was what stopped it.
    ASSERT_EQ(project().Save(projectFile()), 0);
    ASSERT_EQ(create(*addRecord(), package), 0);
    EXPECT_TRUE(QFileInfo(package.project).fileName().startsWith(QStringLiteral("_2603051407")));
}

// One publishing address and the server folder it must lead to. The name becomes part of the
// test's name, so it may hold only letters, digits and underscores.
struct FolderCase {
    const char* name;
    QString path;   // after host and port in the publishing address
    QString folder; // where the package lands, below the login folder
};

class PackageUploadTest : public PublishingPackageTest, public ::testing::WithParamInterface<FolderCase> {};

TEST_P(PackageUploadTest, ThePackageArrivesInTheAddressesFolder) {
    // Has to come before the package is created, because the log contains the publishing address.
    setPublishingPath(GetParam().path);
    auto attachment = project().Attachments()->Add();
    // Two attachments of different modes: the upload must take out the e-mail one and leave the
    // one of mode 1.
    attachment->setMode(EmailAttachmentMode);
    project().Attachments()->Add()->setMode(1);
    const auto record = addRecord();
    Package package;
    ASSERT_EQ(create(*record, package), 0);
    const QByteArray projectCopy = readFile(package.project);
    // Taken before the upload, because the upload also saves the project and goldenLog reads the
    // size of the project file as it is at the time of the call.
    const QByteArray log = goldenLog();

    EXPECT_EQ(SendPackageToWHP(package.project, package.log, package.end, nullptr), 0);
    const QDir server(onServer(GetParam().folder));
    // QDir sorts by name, which gives the order .ctp, .end, .log.
    EXPECT_EQ(server.entryList(QDir::Files),
              (QStringList{kBase + QStringLiteral(".ctp"), kBase + QStringLiteral(".end"),
                           kBase + QStringLiteral(".log")}));
    EXPECT_EQ(readFile(server.filePath(kBase + QStringLiteral(".ctp"))), projectCopy);
    EXPECT_EQ(readFile(server.filePath(kBase + QStringLiteral(".log"))), log);
    EXPECT_EQ(readFile(server.filePath(kBase + QStringLiteral(".end"))), readFile(package.end));
    // After a successful upload the record stays in the project.
    EXPECT_EQ(records(), 1);
    const QString url = TamselProject::ProgramObjects::instance().whp->PublishingFTPURL();
    EXPECT_EQ(m_host.statusTexts.mid(0, 3), // then the save's own
              (QStringList{QStringLiteral("Preparing publishing package..."),
                           QStringLiteral("Connecting to Loopback Hosting (") + url + QStringLiteral(")..."),
                           QStringLiteral("Publishing Web site to Loopback Hosting...")}));
    // The e-mail attachment served this run only.
    ASSERT_EQ(project().Attachments()->Count(), 1);
    // Items are counted from 1, so this is the single attachment left.
    EXPECT_EQ(project().Attachments()->Item(1)->Mode(), 1);
}

// An address with a path leads into that folder; one without a path, or with a bare slash, leads
// to the login folder itself.
INSTANTIATE_TEST_SUITE_P(Folders, PackageUploadTest,
                         ::testing::Values(FolderCase{"HostAndPath", QStringLiteral("/sites/a"),
                                                      QStringLiteral("sites/a")},
                                           FolderCase{"HostAlone", QString(), QString()},
                                           FolderCase{"HostAndSlash", QStringLiteral("/"), QString()}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PublishingPackageTest, TheErrorLogTravelsWithThePackageAndOnlyWhatWasSentIsRemoved) {
    Settings::instance().SendErrorLog = true;
    writeFile(errorLogPath(), "entry before the upload\r\n");
    const QByteArray sent = readFile(errorLogPath());
    Package package;
    ASSERT_EQ(create(*addRecord(), package), 0);
    // An error logged while the package is on its way stays for the next run.
    QTimer::singleShot(0, [] { TamselCore::LogError(5, QStringLiteral("Test.During"), QString()); });
    // A zero timer fires only once an event loop runs, which happens inside this call. The new
    // error therefore reaches the log during the upload and must be neither sent nor removed.
    EXPECT_EQ(SendPackageToWHP(package.project, package.log, package.end, nullptr), 0);
    EXPECT_EQ(readFile(onServer(QStringLiteral("sites/a/") + kBase + QStringLiteral(".err"))), sent);
    const QString left = errorLog();
    EXPECT_TRUE(left.contains(QStringLiteral("Test.During")));
    EXPECT_FALSE(left.contains(QStringLiteral("entry before the upload")));
}

// The end marker tells that a package is complete, so it must not arrive when the project copy did
// not. The run is undone as well: the record goes and the error log keeps its entries.
TEST_F(PublishingPackageTest, ARefusedProjectCopySendsNoEndMarkerAndKeepsNoRecord) {
    Settings::instance().SendErrorLog = true;
    writeFile(errorLogPath(), "entry to send\r\n");
    // A folder where the project copy must go: the server refuses the file.
    ASSERT_TRUE(QDir().mkpath(onServer(QStringLiteral("sites/a/") + kBase + QStringLiteral(".ctp"))));
    Package package;
    ASSERT_EQ(create(*addRecord(), package), 0);
    ASSERT_EQ(records(), 1);
    EXPECT_EQ(SendPackageToWHP(package.project, package.log, package.end, nullptr), -1);
    // The blocking folder is no file, so an empty list means that no log, error log or end marker
    // was left there.
    EXPECT_EQ(QDir(onServer(QStringLiteral("sites/a"))).entryList(QDir::Files), QStringList());
    EXPECT_EQ(records(), 0);
    // Later errors may be appended, so only the start of the log is fixed.
    EXPECT_TRUE(errorLog().startsWith(QStringLiteral("entry to send")));
    // The saved project holds no record either.
    cvProj::Project reread;
    ASSERT_EQ(reread.Load(projectFile()), 0);
    EXPECT_EQ(reread.WHPEvents()->Count(), 0);
}

TEST_F(PublishingPackageTest, AnAddressWithoutAHostFailsAndTakesTheRecordOut) {
    // With three slashes the host part is empty, and "/sites/a" is only the path.
    TamselProject::ProgramObjects::instance().whp->setPublishingFTPURL(QStringLiteral("ftp:///sites/a"));
    Package package;
    ASSERT_EQ(create(*addRecord(), package), 0);
    EXPECT_EQ(SendPackageToWHP(package.project, package.log, package.end, nullptr), -1);
    EXPECT_EQ(records(), 0);
}

TEST_F(PublishingPackageTest, APackageIsMovedOnlyIntoAFolderThatExists) {
    Package package;
    ASSERT_EQ(create(*addRecord(), package), 0);
    // Not created yet, so the first attempt returns -1. It must leave the package in place, since
    // the second attempt uses the same files.
    const QString target = env->root() + QStringLiteral("/disk");
    EXPECT_EQ(CopyPublishingPackage(target, package.project, package.log, package.end), -1);
    EXPECT_TRUE(QFileInfo::exists(package.project));
    ASSERT_TRUE(QDir().mkpath(target));
    EXPECT_EQ(CopyPublishingPackage(target, package.project, package.log, package.end), 0);
    EXPECT_EQ(QDir(target).entryList(QDir::Files),
              (QStringList{kBase + QStringLiteral(".ctp"), kBase + QStringLiteral(".end"),
                           kBase + QStringLiteral(".log")}));
    EXPECT_EQ(readFile(target + QLatin1Char('/') + kBase + QStringLiteral(".log")), goldenLog());
    // The files are moved, not copied.
    EXPECT_FALSE(QFileInfo::exists(package.project));
}

TEST_F(PublishingPackageTest, AttachmentsOfOneModeAreRemoved) {
    RemoveAttachmentsOfMode(10); // none: nothing happens
    // Two neighbours of mode 10 are included on purpose: a loop that removes an item and then
    // steps on would skip the second one.
    for (const qint32 mode : {10, 1, 10, 10, 2})
        project().Attachments()->Add()->setMode(mode);
    RemoveAttachmentsOfMode(10);
    QList<qint32> left;
    for (const auto& attachment : *project().Attachments())
        left << attachment->Mode();
    EXPECT_EQ(left, (QList<qint32>{1, 2}));
}

// Backslashes count as slashes, repeated ones collapse, and none remains at the end. Style 1 gives
// a path without a leading slash, style 2 one with it.
TEST(GetRelativeFolderTest, JoinsPathsIntoOneSlashPath) {
    struct Case {
        QString first, second;
        qint32 style;
        QString result;
    };
    // For example "a\b\" and "/c//d" join to "a/b/c/d", and style 2 puts a slash in front. If no
    // folder name remains, as with "//" and "\", the result is empty even in style 2.
    const Case cases[] = {
        {QStringLiteral("a\\b\\"), QStringLiteral("/c//d"), 1, QStringLiteral("a/b/c/d")},
        {QStringLiteral("a\\b\\"), QStringLiteral("/c//d"), 2, QStringLiteral("/a/b/c/d")},
        {QString(), QStringLiteral("web"), 1, QStringLiteral("web")},
        {QStringLiteral("//"), QStringLiteral("\\"), 2, QString()},
        {QStringLiteral("root"), QString(), 2, QStringLiteral("/root")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetRelativeFolder(c.first, c.second, c.style), c.result)
            << c.first.toStdString() << " + " << c.second.toStdString() << " style " << c.style;
}

} // namespace
