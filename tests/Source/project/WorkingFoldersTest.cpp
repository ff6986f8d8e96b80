/*
 * Checks that the temporary folders are created privately and that cleaning them up stays inside
 * them. The layout is a private folder per running copy, in it the working folder "~ct", and below
 * that the preview, media and theme folders. ClearWorkingFolders and DeleteProjectFiles take their
 * paths from Settings and from the project, so several cases set those values to lead elsewhere
 * and look for a surviving file. A refusal shows up in the error log, which a normal deletion
 * leaves empty.
 */
#include "ProjectFixture.h"

#include "Platform/PrivateTempFolder.h"
#include "core/Settings.h"
#include "cvProj/Attachment.h"
#include "cvProj/Attachments.h"
#include "cvProj/Page.h"
#include "cvProj/Project.h"
#include "cvProj/Section.h"
#include "cvProj/WebSite.h"
#include "cvProj/WebSites.h"
#include "project/WorkingFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <unistd.h>

using TamselCore::Settings;
using TamselProject::ClearWorkingFolders;
using TamselProject::DeleteProjectFiles;
using TamselTest::writeFile;
using namespace ProjectFixture;

namespace {

class WorkingFoldersTest : public ProjectTest {
protected:
    // These three read the current values at each call, so a case that changes Settings also
    // changes what they return.
    QString privateRoot() const { return Platform::privateTempFolder(); }
    QString working() const { return Settings::instance().WorkingFolder; }
    QString preview() const { return Settings::instance().PreviewFolder; }

    // A folder beside the private folder with one file, which nothing may touch.
    QString makeVictim(const QString& where) {
        const QString victim = where + QStringLiteral("/victim");
        writeFile(victim + QStringLiteral("/keep.txt"), "precious");
        return victim;
    }
};

TEST_F(WorkingFoldersTest, CreatesThePrivateFolders) {
    const Settings& s = Settings::instance();
    // The user's private folder holds one folder per running copy.
    EXPECT_EQ(QFileInfo(privateRoot()).absolutePath(), Platform::userTempFolder());
    // The last part of the name is taken from the result itself, so this checks the parent folder
    // and the "tamsel-" prefix and leaves the suffix open. section('-', -1) returns the text after
    // the last dash.
    EXPECT_EQ(Platform::userTempFolder(),
              QDir::tempPath() + QStringLiteral("/tamsel-") + Platform::userTempFolder().section('-', -1));
    // With process id 4711 the name has to start with "copy-4711-". The dash after the number
    // keeps id 471 from matching the folder of id 4711.
    EXPECT_TRUE(QFileInfo(privateRoot()).fileName().startsWith(QStringLiteral("copy-%1-").arg(::getpid())));
    EXPECT_EQ(s.WorkingFolder, privateRoot() + QStringLiteral("/~ct"));
    EXPECT_EQ(s.PreviewFolder, s.WorkingFolder + QStringLiteral("/preview"));
    EXPECT_EQ(s.MediaFolder, s.PreviewFolder + QStringLiteral("/media"));
    EXPECT_EQ(s.ThemePreviewFolder, s.WorkingFolder + QStringLiteral("/themes"));
    for (const QString& folder : {s.WorkingFolder, s.PreviewFolder, s.MediaFolder, s.ThemePreviewFolder})
        EXPECT_TRUE(QFileInfo(folder).isDir()) << folder.toStdString();
    // Masks out the owner's bits, so whatever the owner may do, group and others must have no
    // permission at all.
    const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                        QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    EXPECT_EQ(QFileInfo(privateRoot()).permissions() & others, QFileDevice::Permissions());
}

TEST_F(WorkingFoldersTest, ClearingEmptiesOrRemovesOnlyTheWorkingFolders) {
    // One file for each place with a rule of its own: the working folder, the preview, its media
    // and theme folders, a site subfolder, and a "~ct" file directly in the private folder.
    for (const QString& file :
         {working() + QStringLiteral("/a.tmp"), preview() + QStringLiteral("/page_1.htm"),
          preview() + QStringLiteral("/media/a.gif"),
          Settings::instance().ThemePreviewFolder + QStringLiteral("/t.css"),
          preview() + QStringLiteral("/news/index.htm"), privateRoot() + QStringLiteral("/~ct1234.tmp")})
        writeFile(file, "x");
    // It has the same "~ct" prefix as the file above but lies in the shared temp folder, so
    // matching by name alone would delete it.
    const QString otherProgram = QDir::tempPath() + QStringLiteral("/~ctother.tmp");
    writeFile(otherProgram, "not ours");
    const QString logo = privateRoot() + QStringLiteral("/logo.gif");
    writeFile(logo, "logo");

    // With false the folders stay and the files directly in them go. The preview's news folder
    // keeps its index.htm, since emptying does not descend into site subfolders.
    ClearWorkingFolders(false);
    EXPECT_EQ(entriesBelow(working()),
              (QStringList{QStringLiteral("preview/"), QStringLiteral("preview/media/"),
                           QStringLiteral("preview/news/"), QStringLiteral("preview/news/index.htm"),
                           QStringLiteral("themes/")}));
    EXPECT_FALSE(QFileInfo::exists(privateRoot() + QStringLiteral("/~ct1234.tmp")));

    // With true the working folder goes with everything in it, while the logo beside it in the
    // private folder stays.
    ClearWorkingFolders(true);
    EXPECT_FALSE(QFileInfo::exists(working()));
    EXPECT_TRUE(QFileInfo::exists(otherProgram));
    EXPECT_TRUE(QFileInfo::exists(logo));
}

// Passing true asks for the strongest cleanup, yet a working folder outside the private one is
// left as it is and the refusal is logged.
TEST_F(WorkingFoldersTest, WorkingFolderSetOutsideIsNotEmptied) {
    const QString victim = makeVictim(env->root());
    Settings::instance().WorkingFolder = victim;
    Settings::instance().ThemePreviewFolder = victim;
    ClearWorkingFolders(true);
    EXPECT_EQ(TamselTest::readFile(victim + QStringLiteral("/keep.txt")), "precious");
    EXPECT_TRUE(errorLog().contains(QStringLiteral("AppMain.ClearWorkingFolders")));
}

// Puts a file behind each kind of item a project can refer to here: pages at three depths, a page
// attachment, the thumbnail, a template and a project attachment. Keys show the nesting:
// W0001F0001F0001 is a folder within folder W0001F0001 of site W0001.
TEST_F(WorkingFoldersTest, ProjectFilesAreDeletedAndTheProjectCleared) {
    project().setName(QStringLiteral("Bakery"));
    project().WebSites()->Add();
    const auto home = addPage(project(), QStringLiteral("W0001"), QStringLiteral("home"), preview());
    const QString image = preview() + QStringLiteral("/media/a.gif");
    writeFile(image, "gif");
    home->Attachments()->Add()->setFilename(image);
    // Folder paths in the project use backslashes and are relative to the preview folder, so
    // "\news" stands for preview()/news on disk.
    const auto news =
        addFolder(project(), QStringLiteral("W0001"), QStringLiteral("news"), QStringLiteral("\\news"));
    addPage(project(), QStringLiteral("W0001F0001"), QStringLiteral("index"),
            preview() + QStringLiteral("/news"));
    addFolder(project(), QStringLiteral("W0001F0001"), QStringLiteral("old"), QStringLiteral("\\news\\old"));
    addPage(project(), QStringLiteral("W0001F0001F0001"), QStringLiteral("archive"),
            preview() + QStringLiteral("/news/old"));
    const QString thumbnail = preview() + QStringLiteral("/~ctTHUMB.jpg");
    writeFile(thumbnail, "jpg");
    project().setThumbnailFilename(thumbnail);
    const auto pageTemplate = project().NewDefaultTemplate();
    pageTemplate->setFilename(preview() + QStringLiteral("/tmpGUID.htm"));
    writeFile(pageTemplate->Filename(), "template");
    const QString attachment = preview() + QStringLiteral("/email.xml");
    writeFile(attachment, "<x/>");
    project().Attachments()->Add()->setFilename(attachment);

    DeleteProjectFiles(&project());
    // The site folders news and news/old go with their pages, but the media folder stays, emptied
    // of its image.
    EXPECT_EQ(entriesBelow(preview()), QStringList{QStringLiteral("media/")});
    EXPECT_EQ(project().WebSites()->Count(), 0);
    EXPECT_EQ(project().Name(), QString());
    // Every deletion has to succeed: a file already gone or refused would leave an entry here.
    EXPECT_EQ(errorLog(), QString());

    // Null is accepted and does nothing that this case would notice.
    DeleteProjectFiles(nullptr);
}

TEST_F(WorkingFoldersTest, PathsOutsideTheWorkingFolderAreNeverDeleted) {
    // Items whose paths were set to lead outside: by a folder path, by a page file, by a link.
    const QString victim = makeVictim(privateRoot());
    const QString outside = makeVictim(env->root());
    project().WebSites()->Add();
    // From <private>/~ct/preview two steps up lead to <private>/victim. That is still inside the
    // private folder, so a check against the private folder alone would let it through.
    addFolder(project(), QStringLiteral("W0001"), QStringLiteral("up"), QStringLiteral("\\..\\..\\victim"));
    // An empty path resolves to the preview folder itself, which must survive although it is not
    // outside.
    addFolder(project(), QStringLiteral("W0001"), QStringLiteral("self"), QString());
    const auto page = addPage(project(), QStringLiteral("W0001"), QStringLiteral("p"), preview());
    page->setFilename(outside + QStringLiteral("/keep.txt"));
    QDir(preview()).mkpath(QStringLiteral("linked"));
    // The path text stays below the preview folder and gives no hint of the link. Only resolving
    // the link shows that the folder's contents are the victim's.
    QFile::link(outside, preview() + QStringLiteral("/linked/media"));
    addFolder(project(), QStringLiteral("W0001"), QStringLiteral("linked"),
              QStringLiteral("\\linked\\media"));
    // Resolves to the same keep.txt as the page above, this time reached through the thumbnail.
    project().setThumbnailFilename(QFileInfo(outside).absolutePath() + QStringLiteral("/victim/keep.txt"));

    DeleteProjectFiles(&project());
    EXPECT_EQ(TamselTest::readFile(victim + QStringLiteral("/keep.txt")), "precious");
    EXPECT_EQ(TamselTest::readFile(outside + QStringLiteral("/keep.txt")), "precious");
    EXPECT_TRUE(QFileInfo(preview()).isDir());
    // Counts the refusals over the whole call. One that stops being logged, or one logged twice,
    // changes the number even when the files survive.
    EXPECT_EQ(errorLog().count(QStringLiteral("Procedure=AppMain.DeleteProjectFiles")), 4);
    // The project is cleared although some of its files were refused.
    EXPECT_EQ(project().WebSites()->Count(), 0);
}

} // namespace
