// What a published site is: the pages and the files they use, and nothing else of the working
// folder.
#include "cvProj/SiteFiles.h"
#include "cvProj/Attachment.h"
#include "cvProj/Attachments.h"
#include "cvProj/Page.h"
#include "cvProj/PageNameMemory.h"
#include "cvProj/Pages.h"
#include "cvProj/Project.h"
#include "cvProj/Section.h"
#include "cvProj/Sections.h"
#include "cvProj/WebSite.h"
#include "cvProj/WebSites.h"
#include "support/TestEnvironment.h"
#include "support/TextPrinting.h"
#include "support/WaitUntil.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

using cvProj::PageNameMemory;
using cvProj::SiteFiles;
using TamselTest::writeFile;

namespace {

// Fixture around a folder named "work" inside the test environment. Files under it are candidates
// for the site. Files written straight through env->path lie beside it and stand for what the site
// must leave out.
class SiteFilesTest : public TamselTest::EnvironmentTest {
protected:
    // Gives an absolute path, which is the form that the page, attachment and localPath checks
    // below work with.
    QString work(const QString& relative) const {
        return env->path(QStringLiteral("work")) + QLatin1Char('/') + relative;
    }
    // One byte is content enough where only the existence of the file counts. Pages pass their
    // HTML, since the names in it decide what else is listed.
    void file(const QString& relative, const QByteArray& bytes = "x") { writeFile(work(relative), bytes); }
    // Keeps the order and any repeats of the listing, so the comparisons below fail on a file
    // listed twice or in another place, not just on a missing one.
    static QStringList sitePaths(const QList<cvProj::SiteFile>& files) {
        QStringList paths;
        for (const cvProj::SiteFile& f : files)
            paths << f.sitePath;
        return paths;
    }
};

TEST_F(SiteFilesTest, ThePagesAndWhatTheyUseAndNothingElseOfTheWorkingFolder) {
    // Each reference tries one rule. "news/story.htm#top" and "site.css?v=2" lose what follows the
    // file name, "caf%C3%A9.htm" is decoded as UTF-8 to café.htm, and the archive list gives a.jar
    // and b.jar separately. Web and mail addresses, a bare "#top" and the folder "news/" give no
    // file.
    file(QStringLiteral("index.htm"),
         "<html><body style=\"background:url('media/bg.gif')\">"
         "<img src=\"media/logo.gif\"><img SRC=media/logo.gif><a href=\"news/story.htm#top\">story</a>"
         "<a href=\"http://example.com/media/logo.gif\">away</a><a href=\"mailto:ada@bakery.test\">mail</a>"
         "<a href=\"#top\">top</a><a href=\"news/\">folder</a>"
         "<img src=\"../outside.gif\"><img src=\"media/missing.gif\">"
         "<link rel=stylesheet href=\"site.css?v=2\"><style>p{background:url(\"media/styled.gif\")}</style>"
         "<a href=\"caf%C3%A9.htm\">caf\xc3\xa9</a>"
         "<applet code=\"Clock.class\" archive=\"a.jar, b.jar\"></applet>"
         "<object data=\"movie.swf\"><param name=\"movie\" value=\"movie.swf\"></object></body></html>");
    // The page also names media/missing.gif, which is not created here, so that reference has no
    // file behind it and must be dropped.
    for (const char* used : {"media/bg.gif", "media/logo.gif", "site.css", "media/styled.gif", "café.htm",
                             "Clock.class", "a.jar", "b.jar", "movie.swf"})
        file(QString::fromUtf8(used));
    file(QStringLiteral("news/story.htm"), "<html><body><img src=\"../media/logo.gif\"></body></html>");
    file(QStringLiteral("news/media/photo.jpg"));
    file(QStringLiteral("second.htm"), "<html><body><a href=\"index.htm\">home</a></body></html>");
    // This file exists, and both the index page and an attachment name it. Only its place outside
    // the working folder keeps it out of the listing.
    writeFile(env->path(QStringLiteral("outside.gif")), "outside");
    // The program's own files in the working folder.
    const QString guid = QStringLiteral("{5EC2E7-01}");
    // No page's HTML names these files, yet they lie among the published ones, one of them even in
    // media. A listing made by scanning the folder would pick them up.
    for (const QString& own : {guid + QStringLiteral("_email.xml"), QStringLiteral("thumbnail.jpg"),
                               QStringLiteral("tmp") + guid + QStringLiteral(".jpg"),
                               QStringLiteral("media/tmp") + guid + QStringLiteral(".jpg"),
                               QStringLiteral("template.htm"), QStringLiteral("stray.txt")})
        file(own);

    cvProj::Project project;
    project.setWorkingFolder(env->path(QStringLiteral("work")));
    project.setThumbnailFilename(work(QStringLiteral("thumbnail.jpg")));
    // This attachment belongs to the project itself and not to a page of a site, so its file is
    // not published.
    const auto notification = project.Attachments()->Add();
    notification->setFilename(work(guid + QStringLiteral("_email.xml")));
    notification->setMode(10);
    // The template is a page of the project but not of a site, so neither its file nor its
    // attachment may be listed.
    const auto templatePage = project.NewDefaultTemplate();
    templatePage->setFilename(work(QStringLiteral("template.htm")));
    templatePage->Attachments()->Add()->setFilename(
        work(QStringLiteral("tmp") + guid + QStringLiteral(".jpg")));

    const auto site = project.WebSites()->Add();
    site->Pages()->Add()->setFilename(work(QStringLiteral("index.htm")));
    const auto news = site->Sections()->Add();
    // The section's folder is written with a backslash, while the site paths expected below have
    // forward slashes.
    news->setWorkingFolder(QStringLiteral("\\news"));
    const auto story = news->Pages()->Add();
    story->setFilename(work(QStringLiteral("news/story.htm")));
    // An attachment of a page is published although no HTML names it, provided it lies in the
    // working folder: photo.jpg is listed, the outside.gif attached next is not.
    story->Attachments()->Add()->setFilename(work(QStringLiteral("news/media/photo.jpg")));
    story->Attachments()->Add()->setFilename(env->path(QStringLiteral("outside.gif")));
    // A second site of the same project adds its pages to the same list. Its link back to
    // index.htm must not list that page again.
    const auto second = project.WebSites()->Add();
    second->Pages()->Add()->setFilename(work(QStringLiteral("second.htm")));
    // A page whose file has gone publishes nothing.
    second->Pages()->Add()->setFilename(work(QStringLiteral("gone.htm")));

    const QList<cvProj::SiteFile> files = SiteFiles::List(project);
    // Files stand in the order in which they are first met. The index page's link brings in
    // news/story.htm right after logo.gif. When the story page's own turn comes, it and the logo
    // are already there, and only its attached photo.jpg is new.
    EXPECT_EQ(sitePaths(files),
              (QStringList{"index.htm", "media/bg.gif", "media/logo.gif", "news/story.htm", "site.css",
                           "media/styled.gif", QStringLiteral("café.htm"), "Clock.class", "a.jar", "b.jar",
                           "movie.swf", "news/media/photo.jpg", "second.htm"}));
    // Ends the test here on an empty list, as first() below needs at least one entry.
    ASSERT_FALSE(files.isEmpty());
    EXPECT_EQ(files.first().localPath, work(QStringLiteral("index.htm")));
}

TEST_F(SiteFilesTest, NamesThatLeaveTheWorkingFolderOrNameNoFileUseNothing) {
    // a.gif, page.htm and secret.txt all exist, so an empty result in the table comes from the
    // rule being tried and not from a missing file.
    file(QStringLiteral("media/a.gif"));
    file(QStringLiteral("page.htm"));
    writeFile(env->path(QStringLiteral("secret.txt")), "secret");
    const QString root = env->path(QStringLiteral("work"));
    // Links in the working folder: one to a file outside it, one to a file inside.
    ASSERT_TRUE(QFile::link(env->path(QStringLiteral("secret.txt")), work(QStringLiteral("media/away.gif"))));
    // A link whose target stays inside the folder counts as a file of its own: the result names
    // same.gif, not the a.gif it points to. The link above leads outside and gives nothing,
    // although its own path is inside.
    ASSERT_TRUE(QFile::link(work(QStringLiteral("media/a.gif")), work(QStringLiteral("media/same.gif"))));
    // Backslashes, a leading slash and a file URL all lead to the same absolute path of a.gif.
    // Names in an HTML comment or in script text are not references, even though page.htm and
    // a.gif exist.
    const struct {
        QByteArray html;
        QStringList used;
    } cases[] = {
        {"<img src=\"media/a.gif\">", {work(QStringLiteral("media/a.gif"))}},
        {"<img src=\"media\\a.gif\">", {work(QStringLiteral("media/a.gif"))}},
        {"<img src=\"/media/a.gif\">", {work(QStringLiteral("media/a.gif"))}},
        {"<img src=\"file://" + work(QStringLiteral("media/a.gif")).toUtf8() + "\">",
         {work(QStringLiteral("media/a.gif"))}},
        {"<img src=\"../secret.txt\"><img src=\"" + env->path(QStringLiteral("secret.txt")).toUtf8() + "\">",
         {}},
        {"<img src=\"file://" + env->path(QStringLiteral("secret.txt")).toUtf8() + "\">", {}},
        {"<img src=\"media/away.gif\">", {}},
        {"<img src=\"media/same.gif\">", {work(QStringLiteral("media/same.gif"))}},
        {"<a href=\"media\">folder</a><a href=\"javascript:go('page.htm')\">script</a>", {}},
        {"<!-- <img src=\"media/a.gif\"> --><script>var s = '<img src=\"page.htm\">';</script>", {}},
    };
    // The working folder is passed for both folder arguments, which is why "media/a.gif" and
    // "/media/a.gif" meet in one file. The cases have no names, so a failure prints its HTML.
    for (const auto& c : cases)
        EXPECT_EQ(SiteFiles::ReferencedFiles(c.html, root, root), c.used) << c.html.toStdString();
}

// When the file was last changed, as the file system stamps it.
qint64 changedNs(const QString& file) {
    struct stat info {};
    // The -1 lies below any present-day time. In the wait below, a probe that could not be read
    // therefore never counts as newer than an existing file.
    if (::stat(QFile::encodeName(file).constData(), &info) != 0)
        return -1;
    // This is the inode's change time, which programs cannot set back as they can the time of
    // writing. Widening the seconds first keeps the product in 64 bits: 2 s and 5 ns give
    // 2000000005.
    return qint64(info.st_ctim.tv_sec) * 1000000000 + info.st_ctim.tv_nsec;
}

// Gives the file the time of writing the other file has, to the nanosecond.
void giveModifiedTime(const QString& file, const struct timespec& modified) {
    // The first entry is the access time, which is left alone, and the second the time of writing.
    // Setting it is itself a change, so the file's change time moves on to now.
    const struct timespec times[2] = {{0, UTIME_OMIT}, modified};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(file).constData(), times, 0), 0);
}

// A function that returns a value cannot use the ASSERT macros, so a failed stat is recorded and a
// zeroed time is returned.
struct timespec modifiedTime(const QString& file) {
    struct stat info {};
    EXPECT_EQ(::stat(QFile::encodeName(file).constData(), &info), 0);
    return info.st_mtim;
}

// Waits until the file system's clock has moved past the last change of the file, so that any
// write from now on gives a file other times than that one has.
void waitForFileClockPast(const QString& file, const QString& probe) {
    // Read once, before the loop, so that the mark stays put while the probe's stamp moves on. The
    // probe must be written anew in each round, because its stamp changes only with a write.
    const qint64 last = changedNs(file);
    ASSERT_TRUE(TamselTest::waitUntil([&] {
        TamselTest::writeFile(probe, "tick");
        return changedNs(probe) > last;
    }));
}

// A site of two pages whose memory of them counts every file as settled (as if read long after
// it was written), listed once, then changed: the next listing must be that of the changed site,
// reading again only the pages whose files changed.
class SiteListingTest : public SiteFilesTest {
protected:
    // The site afresh, in an environment of its own.
    void makeSite() {
        // Assigning alone would build the new environment while the old one still exists. The
        // reset tears the old one down first.
        env.reset();
        env = std::make_unique<TamselTest::TestEnvironment>();
        file(QStringLiteral("index.htm"), kIndex);
        file(QStringLiteral("news/story.htm"), "<html><body><img src=\"../media/b.gif\"></body></html>");
        // No page names c.gif at first, so it turns up in a listing only after a change below
        // brings it in.
        for (const char* picture : {"media/a.gif", "media/b.gif", "media/c.gif"})
            file(QString::fromLatin1(picture));
        project = std::make_unique<cvProj::Project>();
        project->setWorkingFolder(env->path(QStringLiteral("work")));
        const auto site = project->WebSites()->Add();
        site->Pages()->Add()->setFilename(work(QStringLiteral("index.htm")));
        news = site->Sections()->Add();
        news->setWorkingFolder(QStringLiteral("\\news"));
        news->Pages()->Add()->setFilename(work(QStringLiteral("news/story.htm")));
        // The memory's clock runs one hour (3600 * 1000 ms) ahead, so the pages written just now
        // look old when they are read. Otherwise they could count as freshly changed and be read
        // again, and the expected counts of 0 and 1 would not hold.
        project->PageNames().setClock([] { return QDateTime::currentMSecsSinceEpoch() + 3600 * 1000; });
        // c.gif is the last file written above, so a clock past its stamp is past those of the
        // pages too. Without the wait, a rewrite in the same tick could leave a page's stamp as it
        // was.
        waitForFileClockPast(work(QStringLiteral("media/c.gif")), env->path(QStringLiteral("probe")));
    }

    // The index page names a picture that is there and one that is not.
    static constexpr const char* kIndex =
        "<html><body><img src=\"media/a.gif\"><img src=\"media/d.gif\"></body></html>";
    std::unique_ptr<cvProj::Project> project;
    // Kept so that the changes below can add, remove or rename pages of the section. makeSite
    // replaces it together with the project, and the changes use the one current when they run.
    std::shared_ptr<cvProj::Section> news;
};

TEST_F(SiteListingTest, AListingAfterTheSiteChangedIsThatOfTheChangedSite) {
    // Both names have five characters, so the other page has exactly as many bytes as the first
    // and its size gives no hint of the change.
    const QByteArray otherPicture = QByteArray(kIndex).replace("a.gif", "c.gif");
    // Worked out at each call, because makeSite gives every case a new environment and a path
    // taken here would belong to the old one.
    const auto index = [this] { return work(QStringLiteral("index.htm")); };
    const struct {
        const char* change;
        std::function<void()> apply;
        QStringList listed;
        qsizetype pagesRead;
    } cases[] = {
        {"a page names another picture",
         [&] { file(QStringLiteral("index.htm"), "<img src=\"media/c.gif\">"); },
         {"index.htm", "media/c.gif", "news/story.htm", "media/b.gif"},
         1},
        {"a page written over in place with as many bytes, its time of writing put back",
         [&] {
             // Taken before the write moves it. ReadWrite does not truncate, so the bytes are
             // replaced in the same file.
             const struct timespec modified = modifiedTime(index());
             QFile page(index());
             ASSERT_TRUE(page.open(QIODevice::ReadWrite));
             ASSERT_EQ(page.write(otherPicture), otherPicture.size());
             page.close();
             // Must follow close, which flushes the buffered bytes and would stamp the file anew.
             // Size and time of writing now equal the old ones, and only the change time tells of
             // the write.
             giveModifiedTime(index(), modified);
         },
         {"index.htm", "media/c.gif", "news/story.htm", "media/b.gif"},
         1},
        {"a page file replaced by another of its size and time of writing",
         [&] {
             const QString other = work(QStringLiteral("other.htm"));
             file(QStringLiteral("other.htm"), otherPicture);
             giveModifiedTime(other, modifiedTime(index()));
             // std::rename puts the other file in the place of the existing page, where
             // QFile::rename would refuse because the target exists.
             ASSERT_EQ(
                 std::rename(QFile::encodeName(other).constData(), QFile::encodeName(index()).constData()),
                 0);
         },
         {"index.htm", "media/c.gif", "news/story.htm", "media/b.gif"},
         1},
        {"a page added",
         [&] {
             file(QStringLiteral("news/more.htm"), "<img src=\"../media/c.gif\">");
             news->Pages()->Add()->setFilename(work(QStringLiteral("news/more.htm")));
         },
         {"index.htm", "media/a.gif", "news/story.htm", "media/b.gif", "news/more.htm", "media/c.gif"},
         1},
        {"a page removed", [&] { news->Pages()->Remove(1); }, {"index.htm", "media/a.gif"}, 0},
        {"a page renamed",
         [&] {
             ASSERT_TRUE(QFile::rename(work(QStringLiteral("news/story.htm")),
                                       work(QStringLiteral("news/tale.htm"))));
             // The project must be told of the new name as well as the disk. The content is the
             // same, but the page is read once more under its new path.
             news->Pages()->Item(1)->setFilename(work(QStringLiteral("news/tale.htm")));
         },
         {"index.htm", "media/a.gif", "news/tale.htm", "media/b.gif"},
         1},
        {"a picture a page shows is gone",
         [&] { ASSERT_TRUE(QFile::remove(work(QStringLiteral("media/b.gif")))); },
         {"index.htm", "media/a.gif", "news/story.htm"},
         0},
        {"a picture a page names arrives",
         [&] { file(QStringLiteral("media/d.gif")); },
         {"index.htm", "media/a.gif", "media/d.gif", "news/story.htm", "media/b.gif"},
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        // Each case starts from a fresh site and an empty memory, so no change carries over into
        // the next.
        makeSite();
        ASSERT_EQ(sitePaths(SiteFiles::List(*project)),
                  (QStringList{"index.htm", "media/a.gif", "news/story.htm", "media/b.gif"}));
        // Both pages are read the first time. The count is for one listing and not a running
        // total, which is why 0 can be expected after the change.
        ASSERT_EQ(project->PageNames().ReadInListing(), 2);
        c.apply();
        // The listing must come before the count, which it sets. When only a picture comes or
        // goes, no page is read: the names are remembered, but whether each file exists is looked
        // up again.
        EXPECT_EQ(sitePaths(SiteFiles::List(*project)), c.listed);
        EXPECT_EQ(project->PageNames().ReadInListing(), c.pagesRead);
    }
}

// A page file changed in the moments before it was read may be changed again within the same
// tick of the file system's clock, which would leave its stamp as it was: such a page is read
// again by the next listing, as is a page that changed while it was read.
TEST_F(SiteFilesTest, APageChangedShortlyBeforeOrWhileItWasReadIsReadAgain) {
    const QString page = work(QStringLiteral("page.htm"));
    // The reads are counted over two listings: 1 means that the second was answered from memory, 2
    // that it read the page again.
    const struct {
        const char* when;
        qint64 readAfterChangeMs;
        bool changedWhileRead;
        int reads;
    } cases[] = {
        {"read long after its last change", PageNameMemory::SettledMilliseconds + 1000, false, 1},
        {"read just after its last change", PageNameMemory::SettledMilliseconds / 4, false, 2},
        {"changed while it was read", PageNameMemory::SettledMilliseconds + 1000, true, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.when);
        file(QStringLiteral("page.htm"), "<img src=\"a.gif\">");
        PageNameMemory memory;
        // The clock is counted from the file's own change stamp and not from real time, so the age
        // at reading is exact and the test need not sleep.
        const qint64 changed = QFileInfo(page).metadataChangeTime().toMSecsSinceEpoch();
        memory.setClock([&] { return changed + c.readAfterChangeMs; });
        int reads = 0;
        bool changeWhileRead = c.changedWhileRead;
        const auto read = [&](const QString&) -> std::optional<QStringList> {
            ++reads;
            // Only the first read changes the file. The exchange clears the flag, so the second
            // read finds the page at rest.
            if (std::exchange(changeWhileRead, false))
                file(QStringLiteral("page.htm"), "<img src=\"b.gif\">");
            // The names are the same whatever the file holds, so only the number of reads tells
            // the cases apart.
            return QStringList{QStringLiteral("a.gif")};
        };
        memory.StartListing();
        memory.NamesOf(page, read);
        memory.EndListing();
        // A new StartListing makes this the next listing, the first moment at which the memory may
        // answer without a read.
        memory.StartListing();
        EXPECT_EQ(memory.NamesOf(page, read), QStringList{QStringLiteral("a.gif")});
        memory.EndListing();
        EXPECT_EQ(reads, c.reads);
    }
}

} // namespace
