// What a published site is: the pages and the files they use, and nothing else of the working
// folder.
#include "cvProj/SiteFiles.h"
#include "cvProj/Attachment.h"
#include "cvProj/Attachments.h"
#include "cvProj/Page.h"
#include "cvProj/Pages.h"
#include "cvProj/Project.h"
#include "cvProj/Section.h"
#include "cvProj/Sections.h"
#include "cvProj/WebSite.h"
#include "cvProj/WebSites.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

using cvProj::SiteFiles;
using TamselTest::writeFile;

namespace {

class SiteFilesTest : public TamselTest::EnvironmentTest {
protected:
    QString work(const QString& relative) const {
        return env->path(QStringLiteral("work")) + QLatin1Char('/') + relative;
    }
    void file(const QString& relative, const QByteArray& bytes = "x") { writeFile(work(relative), bytes); }
    static QStringList sitePaths(const QList<cvProj::SiteFile>& files) {
        QStringList paths;
        for (const cvProj::SiteFile& f : files)
            paths << f.sitePath;
        return paths;
    }
};

TEST_F(SiteFilesTest, ThePagesAndWhatTheyUseAndNothingElseOfTheWorkingFolder) {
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
    for (const char* used : {"media/bg.gif", "media/logo.gif", "site.css", "media/styled.gif", "café.htm",
                             "Clock.class", "a.jar", "b.jar", "movie.swf"})
        file(QString::fromUtf8(used));
    file(QStringLiteral("news/story.htm"), "<html><body><img src=\"../media/logo.gif\"></body></html>");
    file(QStringLiteral("news/media/photo.jpg"));
    file(QStringLiteral("second.htm"), "<html><body><a href=\"index.htm\">home</a></body></html>");
    writeFile(env->path(QStringLiteral("outside.gif")), "outside");
    // The program's own files in the working folder.
    const QString guid = QStringLiteral("{5EC2E7-01}");
    for (const QString& own : {guid + QStringLiteral("_email.xml"), QStringLiteral("thumbnail.jpg"),
                               QStringLiteral("tmp") + guid + QStringLiteral(".jpg"),
                               QStringLiteral("media/tmp") + guid + QStringLiteral(".jpg"),
                               QStringLiteral("template.htm"), QStringLiteral("stray.txt")})
        file(own);

    cvProj::Project project;
    project.setWorkingFolder(env->path(QStringLiteral("work")));
    project.setThumbnailFilename(work(QStringLiteral("thumbnail.jpg")));
    const auto notification = project.Attachments()->Add();
    notification->setFilename(work(guid + QStringLiteral("_email.xml")));
    notification->setMode(10);
    const auto templatePage = project.NewDefaultTemplate();
    templatePage->setFilename(work(QStringLiteral("template.htm")));
    templatePage->Attachments()->Add()->setFilename(
        work(QStringLiteral("tmp") + guid + QStringLiteral(".jpg")));

    const auto site = project.WebSites()->Add();
    site->Pages()->Add()->setFilename(work(QStringLiteral("index.htm")));
    const auto news = site->Sections()->Add();
    news->setWorkingFolder(QStringLiteral("\\news"));
    const auto story = news->Pages()->Add();
    story->setFilename(work(QStringLiteral("news/story.htm")));
    story->Attachments()->Add()->setFilename(work(QStringLiteral("news/media/photo.jpg")));
    story->Attachments()->Add()->setFilename(env->path(QStringLiteral("outside.gif")));
    const auto second = project.WebSites()->Add();
    second->Pages()->Add()->setFilename(work(QStringLiteral("second.htm")));
    // A page whose file has gone publishes nothing.
    second->Pages()->Add()->setFilename(work(QStringLiteral("gone.htm")));

    const QList<cvProj::SiteFile> files = SiteFiles::List(project);
    EXPECT_EQ(sitePaths(files),
              (QStringList{"index.htm", "media/bg.gif", "media/logo.gif", "news/story.htm", "site.css",
                           "media/styled.gif", QStringLiteral("café.htm"), "Clock.class", "a.jar", "b.jar",
                           "movie.swf", "news/media/photo.jpg", "second.htm"}));
    ASSERT_FALSE(files.isEmpty());
    EXPECT_EQ(files.first().localPath, work(QStringLiteral("index.htm")));
}

TEST_F(SiteFilesTest, NamesThatLeaveTheWorkingFolderOrNameNoFileUseNothing) {
    file(QStringLiteral("media/a.gif"));
    file(QStringLiteral("page.htm"));
    writeFile(env->path(QStringLiteral("secret.txt")), "secret");
    const QString root = env->path(QStringLiteral("work"));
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
        {"<a href=\"media\">folder</a><a href=\"javascript:go('page.htm')\">script</a>", {}},
        {"<!-- <img src=\"media/a.gif\"> --><script>var s = '<img src=\"page.htm\">';</script>", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SiteFiles::ReferencedFiles(c.html, root, root), c.used) << c.html.toStdString();
}

} // namespace
