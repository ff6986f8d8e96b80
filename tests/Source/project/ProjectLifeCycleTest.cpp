/*
 * Drives a project through new, save, open, failure and close, and checks what is left on disk, in
 * memory and on screen after each. The fixture builds a small bakery project, a fake host records
 * what the program would show, and a responder answers the expected message boxes and file
 * dialogs. Settings, the current project and the document collection are shared state, so the
 * tests set and reset them in a fixed order. Failures are provoked with real files, folders and
 * file size limits. The rule behind most of these tests is that a failed save leaves the previous
 * file intact and the project dirty.
 */
#include "ProjectFixture.h"

#include "Platform/PrivateTempFolder.h"
#include "Platform/Ui/ModalDialogs.h"
#include "core/Settings.h"
#include "cvProj/Page.h"
#include "cvProj/Pages.h"
#include "cvProj/Project.h"
#include "cvProj/Section.h"
#include "cvProj/WebSite.h"
#include "cvProj/WebSites.h"
#include "cvWHP/WHP.h"
#include "project/DocumentWindow.h"
#include "project/ProgramObjects.h"
#include "project/ProjectBackup.h"
#include "project/ProjectItems.h"
#include "project/ProjectLifeCycle.h"
#include "project/WorkingFolders.h"
#include "support/FileSizeLimit.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>

using Kind = TamselTest::TestResponder::Kind;
using TamselCore::Settings;
using TamselProject::ClearWorkingFolders;
using TamselProject::GetPage;
using TamselProject::HideAllDocuments;
using TamselProject::InitNewProject;
using TamselProject::OpenProject;
using TamselProject::ProgramObjects;
using TamselProject::QuerySaveProject;
using TamselProject::RefreshProjectExplorer;
using TamselProject::SaveProject;
using TamselProject::SetCurrentPageKey;
using TamselProject::TheWHP;
using TamselProject::WhenProjectIdle;
using TamselTest::readFile;
using TamselTest::writeFile;
using namespace ProjectFixture;

namespace {

// Shared helpers for building, saving and reopening one project. The backup has the same base name
// as the project file and the extension ".~ct", and it normally exists only while a save is
// running.
class ProjectLifeCycleTest : public ProjectTest {
protected:
    QString preview() const { return Settings::instance().PreviewFolder; }
    QString projectFile() const { return env->projectsDir() + QStringLiteral("/bakery.ctp"); }
    QString backupFile() const { return env->projectsDir() + QStringLiteral("/bakery.~ct"); }

    // A new, named, created project with a home page, a second page and a folder with a page.
    void makeProject() {
        // The author details must be in the settings before InitNewProject, which fills the
        // author's name of the new project from them as "Ann Author".
        Settings::instance().Firstname = QStringLiteral("Ann");
        Settings::instance().Lastname = QStringLiteral("Author");
        Settings::instance().UserEmail = QStringLiteral("ann@example.org");
        InitNewProject(&project());
        project().setName(QStringLiteral("Bakery"));
        // Both flags are needed to look like a project the user has worked on; QuerySaveProject,
        // for one, asks only when a project is created and dirty.
        project().setIsCreated(true);
        project().setIsDirty(true);
        addPage(project(), QStringLiteral("W0001"), QStringLiteral("home"), preview());
        addPage(project(), QStringLiteral("W0001"), QStringLiteral("menu"), preview());
        addFolder(project(), QStringLiteral("W0001"), QStringLiteral("news"), QStringLiteral("\\news"));
        addPage(project(), QStringLiteral("W0001F0001"), QStringLiteral("story"),
                preview() + QStringLiteral("/news"));
    }

    // Saves to projectFile(), answering the Save As dialog when there is no name yet.
    bool save() {
        // The dialog is expected only without a file name, because a project that has one is saved
        // without asking.
        if (Settings::instance().ProjectFilename.isEmpty())
            responder.expectFileName(Kind::SaveFile, projectFile());
        return SaveProject(true, false);
    }

    // Starting a new project first clears the data and the file name, so whatever is found
    // afterwards must come from the opened file.
    void reopen() {
        InitNewProject(&project());
        OpenProject(projectFile(), false);
    }
};

TEST_F(ProjectLifeCycleTest, NewProjectStartsEmpty) {
    makeProject();
    // Leaves traces of an earlier project in the settings, on disk and in both trees, so that the
    // checks below show them being cleared and not merely absent from the start.
    Settings::instance().ProjectFilename = QStringLiteral("/somewhere/old.ctp");
    writeFile(preview() + QStringLiteral("/stray.htm"), "x");
    host.pageTree.addTopLevelItem(new QTreeWidgetItem(QStringList{QStringLiteral("BODY")}));
    RefreshProjectExplorer();

    InitNewProject(&project());
    cvProj::Project& p = project();
    EXPECT_FALSE(p.IsCreated());
    EXPECT_FALSE(p.IsDirty());
    EXPECT_EQ(p.Name(), QString());
    ASSERT_EQ(p.WebSites()->Count(), 1);
    EXPECT_EQ(p.WebSites()->Item(1)->Name(), QStringLiteral("Web Site"));
    EXPECT_EQ(p.WebSites()->Item(1)->ID(), QStringLiteral("W0001"));
    EXPECT_TRUE(p.WebSites()->Item(1)->Expanded());
    // The identifier is 32 upper-case hexadecimal digits, without braces or hyphens.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]{32}$")).match(p.Guid()).hasMatch())
        << p.Guid().toStdString();
    EXPECT_EQ(p.WorkingFolder(), preview());
    EXPECT_EQ(p.AuthorName(), QStringLiteral("Ann Author"));
    EXPECT_TRUE(p.EmailStatus());
    EXPECT_EQ(QStringLiteral("%1.%2.%3").arg(p.VersionMajor()).arg(p.VersionMinor()).arg(p.VersionRevision()),
              QStringLiteral("1.0.0"));
    EXPECT_TRUE(p.VersionAuto());
    EXPECT_EQ(p.CreatedBy(), p.ModifiedBy());
    EXPECT_GT(p.Created(), 0);
    EXPECT_EQ(Settings::instance().ProjectFilename, QString());
    EXPECT_EQ(host.projectTree.topLevelItemCount(), 0);
    EXPECT_EQ(host.pageTree.topLevelItemCount(), 0);
    EXPECT_EQ(host.pageSizeText, QStringLiteral("0 byte(s)"));
    EXPECT_EQ(host.explorerTag, QString());
    EXPECT_GE(host.clipboardClears, 1);
    EXPECT_GE(host.autoSaveResets, 1);
    // The stray file and the folders of the earlier project are gone, and the media folder is
    // there again, empty.
    EXPECT_EQ(entriesBelow(preview()), QStringList{QStringLiteral("media/")});
}

TEST_F(ProjectLifeCycleTest, CreatedSavedChangedSavedAgain) {
    makeProject();
    bool backupDuringSave = false;
    // The backup is gone again by the time a successful save returns, so it can be observed only
    // from inside the save. Each progress report looks for it, and one sighting is enough.
    QObject::connect(&host.progress, &QProgressBar::valueChanged,
                     [&] { backupDuringSave = backupDuringSave || QFileInfo::exists(backupFile()); });

    ASSERT_TRUE(save());
    EXPECT_EQ(Settings::instance().ProjectFilename, projectFile());
    EXPECT_FALSE(project().IsDirty());
    EXPECT_EQ(host.pageWriteBacks, 1);
    // The status bar must return to its idle text after the save; the number in brackets is the
    // one the host recorded with each text.
    EXPECT_EQ(host.statusTexts, (QStringList{QStringLiteral("Saving project 'bakery.ctp'... [1]"),
                                             QStringLiteral("For Help, press F1 [0]")}));
    EXPECT_FALSE(backupDuringSave); // nothing to back up the first time
    const QByteArray first = readFile(projectFile());

    project().setDescription(QStringLiteral("Bread and cakes"));
    project().setIsDirty(true);
    ASSERT_TRUE(save());
    // This time a file was there to be replaced, so a backup existed during the save and was
    // removed at its end.
    EXPECT_TRUE(backupDuringSave);
    EXPECT_FALSE(QFileInfo::exists(backupFile()));
    EXPECT_NE(readFile(projectFile()), first);
    // Neither a backup nor a temporary file may remain beside the project.
    EXPECT_EQ(QDir(env->projectsDir()).entryList(QDir::Files), QStringList{QStringLiteral("bakery.ctp")});

    reopen();
    EXPECT_TRUE(project().IsCreated());
    EXPECT_EQ(project().Description(), QStringLiteral("Bread and cakes"));
    // A new project starts at revision 0 and each of the two saves adds one. The number is read
    // back from the file, so it must have been raised before the file was written.
    EXPECT_EQ(project().VersionRevision(), 2);
    // The pages are home, menu and story, so those inside folders are counted too.
    EXPECT_EQ(project().PageCount(), 3);
}

// A page title typed in the HTML view reaches the project without a dialog's check; the save
// names what the Windows-1252 project file would lose and saves only when the user agrees.
TEST_F(ProjectLifeCycleTest, NamesTheFileCannotHoldAreNamedBeforeTheSave) {
    makeProject();
    ASSERT_TRUE(save());
    // Forgets the Save As dialog answered in save(), so that the number of questions checked below
    // counts only those about names.
    responder.verifyAndReset();
    const QByteArray before = readFile(projectFile());
    const auto menu = GetPage(QStringLiteral("W0001P0002"), project());
    ASSERT_TRUE(menu);
    // The name mixes a letter that Windows-1252 has with two that it lacks. Only the two that
    // would be lost may be listed in the question.
    menu->setName(QString::fromUtf8("Caf\u00e9 \u65e5\u672c"));
    project().setIsDirty(true);

    const QString question = QString::fromUtf8(
        "Some names hold characters that the project file cannot store:\r\n\r\n"
        "Page 'Caf\u00e9 \u65e5\u672c' (menu.htm): \u65e5 (U+65E5), \u672c (U+672C)\r\n\r\n"
        "If you save now, each of these characters is saved as \"?\". Do you want to save anyway?");
    responder.expectMessage(Platform::Ui::vbNo, QStringLiteral("cannot store"));
    // Answering No must stop the save before anything is written, so the file keeps its bytes and
    // the project stays dirty.
    EXPECT_FALSE(SaveProject(true, false));
    ASSERT_EQ(responder.asked().size(), 1);
    EXPECT_EQ(responder.asked().first().text, question);
    EXPECT_EQ(responder.asked().first().title, QStringLiteral("Save Project"));
    EXPECT_EQ(readFile(projectFile()), before);
    EXPECT_TRUE(project().IsDirty());
    responder.verifyAndReset();

    responder.expectMessage(Platform::Ui::vbYes, QStringLiteral("cannot store"));
    // With Yes the save goes ahead although characters are lost, and the project counts as saved.
    EXPECT_TRUE(SaveProject(true, false));
    EXPECT_FALSE(project().IsDirty());
    responder.verifyAndReset();

    menu->setName(QStringLiteral("Caf\u00e9")); // Windows-1252 holds it: no question
    project().setIsDirty(true);
    EXPECT_TRUE(SaveProject(true, false));
    EXPECT_TRUE(responder.asked().isEmpty());
}

// Makes a save fail in two ways, one of them also silently, and checks that the earlier file comes
// back byte for byte, the backup is gone and no busy state is left behind.
TEST_F(ProjectLifeCycleTest, FailedSaveRestoresThePreviousFile) {
    const struct {
        const char* why;
        bool silent;
    } cases[] = {{"a plain file stands where the page's folder was", false},
                 {"the file size limit stops the write half-way", false},
                 {"a plain file stands where the page's folder was", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        makeProject();
        ASSERT_TRUE(save());
        reopen();
        ASSERT_TRUE(project().IsCreated());
        project().setDescription(QStringLiteral("changed"));
        project().setIsDirty(true);
        // Taken after the first save and before the failing one; this is the content that must be
        // back in place afterwards.
        const QByteArray previous = readFile(projectFile());
        bool backupDuringSave = false;
        // The host calls this in the course of the save. Seeing the backup there proves that the
        // old file was set aside, so the later comparison really tests a restore.
        host.onPlaceProgressBar = [&] { backupDuringSave = QFileInfo::exists(backupFile()); };
        // A silent save must fail without a message, so none is expected in that case.
        if (!c.silent)
            responder.expectMessage(Platform::Ui::vbOK, QStringLiteral("Project 'Bakery' can not be saved."));

        bool saved = true;
        if (QLatin1String(c.why).contains(QLatin1String("plain file"))) {
            // With a plain file named "news" in the way, the page story.htm below it can no longer
            // be read, which makes the save fail.
            QDir(preview() + QStringLiteral("/news")).removeRecursively();
            writeFile(preview() + QStringLiteral("/news"), "not a folder");
            saved = SaveProject(true, c.silent);
        } else {
            // Make the new file larger than the limit.
            writeFile(GetPage(QStringLiteral("W0001P0001"))->Filename(), QByteArray(200000, 'x'));
            // By default this signal ends the process when a file grows past the limit. Ignored,
            // it lets the write fail with an error that the save can handle.
            const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
            rlimit old{};
            getrlimit(RLIMIT_FSIZE, &old);
            rlimit limit = old;
            // Room for the previous content and 50000 bytes more, while the home page alone now
            // takes 200000. The write therefore starts normally and fails part of the way through.
            limit.rlim_cur = static_cast<rlim_t>(previous.size() + 50000);
            setrlimit(RLIMIT_FSIZE, &limit);
            saved = SaveProject(true, c.silent);
            // Limit and signal handler belong to the whole process, so they are put back at once,
            // before the checks and the later tests run.
            setrlimit(RLIMIT_FSIZE, &old);
            std::signal(SIGXFSZ, oldHandler);
        }
        EXPECT_FALSE(saved);
        EXPECT_TRUE(backupDuringSave);
        EXPECT_EQ(readFile(projectFile()), previous);
        EXPECT_FALSE(QFileInfo::exists(backupFile()));
        // The change has not reached the disk, so the project must stay dirty, or the user could
        // close it without being asked.
        EXPECT_TRUE(project().IsDirty());
        EXPECT_FALSE(project().SaveInProgress());
        EXPECT_FALSE(project().Busy());
        EXPECT_EQ(host.statusTexts.last(), QStringLiteral("For Help, press F1 [0]"));
        responder.verifyAndReset();
        host.onPlaceProgressBar = nullptr;
        // The next round builds the same project again. A plain file left under the name "news"
        // would stand in the way of its folder, and a remaining project file would no longer make
        // it a first save.
        QFile::remove(preview() + QStringLiteral("/news"));
        QFile::remove(projectFile());
        Settings::instance().ProjectFilename.clear();
    }
}

// The host reports open pages whose text it could not write back. The save must then fail as a
// whole, since the project file would otherwise hold outdated pages.
TEST_F(ProjectLifeCycleTest, OpenPagesThatCannotBeWrittenFailTheSave) {
    makeProject();
    ASSERT_TRUE(save());
    responder.verifyAndReset();
    const QByteArray previous = readFile(projectFile());
    project().setDescription(QStringLiteral("changed"));
    project().setIsDirty(true);
    // One page is told in a single sentence, while two or more get a plural heading and a line
    // each.
    const struct {
        QStringList unwritten;
        QString detail;
    } cases[] = {
        {{QStringLiteral("'home' (home.htm): The disk is full.")},
         QStringLiteral("This page could not be written: 'home' (home.htm): The disk is full.")},
        {{QStringLiteral("'home' (home.htm): The disk is full."),
          QStringLiteral("'story' (story.htm): gone")},
         QStringLiteral("These pages could not be written:\r\n'home' (home.htm): The disk is full.\r\n"
                        "'story' (story.htm): gone")},
    };
    for (const auto& c : cases) {
        host.unwrittenPages = c.unwritten;
        responder.expectMessage(Platform::Ui::vbOK, QStringLiteral("Project 'Bakery' can not be saved."));
        EXPECT_FALSE(SaveProject(true, false));
        ASSERT_EQ(responder.asked().size(), 1);
        EXPECT_EQ(responder.asked().first().detail, c.detail);
        EXPECT_EQ(readFile(projectFile()), previous);
        // No backup may be left behind, and the project file is still the one from before the
        // change.
        EXPECT_FALSE(QFileInfo::exists(backupFile()));
        EXPECT_TRUE(project().IsDirty());
        EXPECT_TRUE(errorLog().contains(c.detail)) << errorLog().toStdString();
        responder.verifyAndReset();
    }
    // Once every page is written, the save goes through.
    host.unwrittenPages.clear();
    EXPECT_TRUE(SaveProject(true, false));
    EXPECT_FALSE(project().IsDirty());
}

// A backup is worth keeping when the project file itself is no longer a project. The failing save
// must not copy the damaged file over it, nor remove it.
TEST_F(ProjectLifeCycleTest, AnOlderBackupStaysWhenTheFileIsNoProject) {
    makeProject();
    Settings::instance().ProjectFilename = projectFile();
    writeFile(projectFile(), "damaged");
    writeFile(backupFile(), "the only good copy");
    QDir(preview() + QStringLiteral("/news")).removeRecursively();
    // The file of this page went with its folder. Without a file name the page no longer causes a
    // failure, so the size limit alone decides the outcome.
    GetPage(QStringLiteral("W0001F0001P0001"))->setFilename(QString()); // saved empty
    writeFile(preview() + QStringLiteral("/menu.htm"), QByteArray(200000, 'x'));

    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit limit = old;
    // The menu page has 200000 bytes, four times this limit, so the project file cannot be
    // completed.
    limit.rlim_cur = 50000;
    setrlimit(RLIMIT_FSIZE, &limit);
    const bool saved = SaveProject(true, true);
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(saved);
    EXPECT_EQ(readFile(projectFile()), "damaged");
    EXPECT_EQ(readFile(backupFile()), "the only good copy");

    // The same save without the limit succeeds. The project file is good again, so the old backup
    // has served its purpose and is removed.
    ASSERT_TRUE(SaveProject(true, true));
    EXPECT_FALSE(QFileInfo::exists(backupFile()));
}

// Without a file name a save has to ask for one, and it must do nothing at all when it may not ask
// or the user cancels.
TEST_F(ProjectLifeCycleTest, SaveWithoutAName) {
    makeProject();
    EXPECT_FALSE(SaveProject(true, true)); // silent: no question, nothing written
    responder.expectFileName(Kind::SaveFile, QString());
    EXPECT_FALSE(SaveProject(true, false)); // Save As cancelled
    // The dialog proposes the project's name in the projects folder, without an extension.
    EXPECT_EQ(responder.asked().last().initialText, env->projectsDir() + QStringLiteral("/Bakery"));
    EXPECT_EQ(Settings::instance().ProjectFilename, QString());
    // No status text was shown, so the save gave up before it really began.
    EXPECT_TRUE(host.statusTexts.isEmpty());
    EXPECT_TRUE(QDir(env->projectsDir()).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(project().IsDirty());
}

TEST_F(ProjectLifeCycleTest, OpenShowsTheTreeAndTheHomePageOpenAtTheLastSave) {
    makeProject();
    // Marks the home page as the one being edited at the time of the save, which is what makes the
    // later open show it again.
    SetCurrentPageKey(QStringLiteral("W0001P0001"));
    ASSERT_TRUE(save());
    // The mark is meant for the file only: after the save the page in memory is not visible,
    // although reopening the file shows it.
    EXPECT_FALSE(GetPage(QStringLiteral("W0001P0001"))->Visible());
    SetCurrentPageKey(QString());
    // Gives the shared provider data a value, to show that reopening the project clears it.
    TheWHP().setName(QStringLiteral("Provider"));

    host.caption.clear();
    reopen();
    EXPECT_EQ(Settings::instance().ProjectFilename, projectFile());
    EXPECT_EQ(host.caption, QStringLiteral("Corvana Tamsel - Bakery")) << "the title names the project";
    EXPECT_EQ(TheWHP().Name(), QString());
    // The order matters as well as the content: the root comes first, then the site, its own
    // pages, and after them the folder with its page.
    EXPECT_EQ(host.nodeKeys(),
              (QStringList{QStringLiteral("R0000"), QStringLiteral("W0001"), QStringLiteral("W0001P0001"),
                           QStringLiteral("W0001P0002"), QStringLiteral("W0001F0001"),
                           QStringLiteral("W0001F0001P0001")}));
    ASSERT_EQ(host.shownPages.size(), 1);
    // The host records key, name, file and a final number, joined with bars. The file lies in the
    // preview folder, so the page was unpacked there before it was shown.
    EXPECT_EQ(host.shownPages.first(),
              QStringLiteral("W0001P0001|home|") + preview() + QStringLiteral("/home.htm|0"));

    // Only the second page was open: nothing is reopened.
    GetPage(QStringLiteral("W0001P0001"))->setVisible(false); // its window was closed
    SetCurrentPageKey(QStringLiteral("W0001P0002"));
    ASSERT_TRUE(save());
    host.shownPages.clear();
    reopen();
    EXPECT_TRUE(host.shownPages.isEmpty());
}

// A failed open must leave no half-loaded project and must not take over the name of the file that
// failed, whether or not it shows a message.
TEST_F(ProjectLifeCycleTest, AFailedOpenKeepsTheCurrentFileName) {
    const QString garbage = env->projectsDir() + QStringLiteral("/garbage.ctp");
    writeFile(garbage, "this is no project");
    const QString missing = env->projectsDir() + QStringLiteral("/missing.ctp");
    const struct {
        QString file;
        const char* message;
        bool silent;
    } cases[] = {
        {missing, "does not exist.", false},
        {garbage, "Project 'garbage.ctp' can not be opened.", false},
        {missing, nullptr, true},
        {garbage, nullptr, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        // Set anew for each case, so that a change made by one failure cannot hide in the next.
        Settings::instance().ProjectFilename = QStringLiteral("/projects/current.ctp");
        if (c.message)
            responder.expectMessage(Platform::Ui::vbOK, QLatin1String(c.message));
        OpenProject(c.file, c.silent);
        EXPECT_FALSE(project().IsCreated());
        EXPECT_EQ(Settings::instance().ProjectFilename, QStringLiteral("/projects/current.ctp"));
        EXPECT_EQ(host.projectTree.topLevelItemCount(), 0);
        if (c.message) {
            EXPECT_EQ(responder.asked().last().title, QStringLiteral("Open Project"));
        }
        responder.verifyAndReset();
    }
}

// The messages keep their words; why is their detail, and the error log's custom text names the
// file and the same reason.
TEST_F(ProjectLifeCycleTest, AFailedOpenSaysWhy) {
    makeProject();
    ASSERT_TRUE(save());
    responder.verifyAndReset();
    const QByteArray good = readFile(projectFile());
    const QString dir = env->projectsDir();
    // Two thirds of a valid file: the beginning is recognized as a project, but the data ends
    // inside the first web site.
    writeFile(dir + QStringLiteral("/damaged.ctp"), good.left(good.size() * 2 / 3));
    writeFile(dir + QStringLiteral("/letter.ctp"), "Dear Ann, the cakes are ready.");
    writeFile(dir + QStringLiteral("/empty.ctp"), QByteArray());
    QDir().mkpath(dir + QStringLiteral("/folder.ctp"));
    writeFile(dir + QStringLiteral("/plain"), "a file, not a folder");
    // With the extension the name has 304 characters, more than the 255 bytes that common file
    // systems allow for one name.
    const QString longName = QString(300, QLatin1Char('n')) + QStringLiteral(".ctp");
    const struct {
        QString file;
        QString message;
        QString detail;
        bool logged;
    } cases[] = {
        {dir + QStringLiteral("/damaged.ctp"), QStringLiteral("Project 'damaged.ctp' can not be opened."),
         QStringLiteral("The project file is damaged: web site 1, "), true},
        {dir + QStringLiteral("/letter.ctp"), QStringLiteral("Project 'letter.ctp' can not be opened."),
         QStringLiteral("The file is not a project file."), true},
        {dir + QStringLiteral("/empty.ctp"), QStringLiteral("Project 'empty.ctp' can not be opened."),
         QStringLiteral("The file is empty."), true},
        {dir + QStringLiteral("/folder.ctp"), QStringLiteral("Project 'folder.ctp' can not be opened."),
         QStringLiteral("The name belongs to a folder, not to a file."), true},
        {dir + QLatin1Char('/') + longName,
         QStringLiteral("Project '") + longName + QStringLiteral("' can not be opened."),
         QStringLiteral("The file name is too long."), true},
        {dir + QStringLiteral("/plain/bakery.ctp"),
         QStringLiteral("Project file '") + dir + QStringLiteral("/plain/bakery.ctp' does not exist."),
         QStringLiteral("A part of the path is a file, not a folder."), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        // Each case needs an empty log, because the last one expects no entry at all.
        QFile::remove(dir + QStringLiteral("/error.log"));
        InitNewProject(&project());
        responder.expectMessage(Platform::Ui::vbOK, c.message);
        OpenProject(c.file, false);
        EXPECT_FALSE(project().IsCreated());
        ASSERT_EQ(responder.asked().size(), 1);
        EXPECT_EQ(responder.asked().first().title, QStringLiteral("Open Project"));
        // Only the beginning is compared, since the text for the damaged file goes on with the
        // exact place of the damage.
        EXPECT_TRUE(responder.asked().first().detail.startsWith(c.detail))
            << responder.asked().first().detail.toStdString();
        const QString log = errorLog();
        if (c.logged) {
            EXPECT_TRUE(log.contains(QStringLiteral("Procedure=AppMain.OpenProject\r\n")))
                << log.toStdString();
            // The log must repeat the whole detail shown to the user, not just the part listed in
            // the table, with the path of the file in front.
            EXPECT_TRUE(log.contains(QStringLiteral("Custom Error=") + c.file + QStringLiteral(": ") +
                                     responder.asked().first().detail + QStringLiteral("\r\n")))
                << log.toStdString();
        } else {
            EXPECT_EQ(log, QString());
        }
        responder.verifyAndReset();
    }
}

TEST_F(ProjectLifeCycleTest, AFailedSaveSaysWhy) {
    const QString dir = env->projectsDir();
    writeFile(dir + QStringLiteral("/plain"), "a file, not a folder");
    const struct {
        QString file;
        QString detail;
    } cases[] = {
        {dir + QLatin1Char('/') + QString(300, QLatin1Char('n')) + QStringLiteral(".ctp"),
         QStringLiteral("The file name is too long.")},
        {dir + QStringLiteral("/plain/bakery.ctp"),
         QStringLiteral("A part of the path is a file, not a folder.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        QFile::remove(dir + QStringLiteral("/error.log"));
        // A fresh project for each case, dirty and without a file name; the next line then gives
        // it a name that cannot be written.
        makeProject();
        Settings::instance().ProjectFilename = c.file;
        responder.expectMessage(Platform::Ui::vbOK, QStringLiteral("Project 'Bakery' can not be saved."));
        EXPECT_FALSE(SaveProject(true, false));
        EXPECT_TRUE(project().IsDirty());
        ASSERT_EQ(responder.asked().size(), 1);
        EXPECT_EQ(responder.asked().first().detail.toStdString(), c.detail.toStdString());
        const QString log = errorLog();
        EXPECT_TRUE(log.contains(QStringLiteral("Procedure=AppMain.SaveProject\r\n"))) << log.toStdString();
        // The log has to give the real reason instead of the general device error.
        EXPECT_FALSE(log.contains(QStringLiteral("Device I/O error"))) << log.toStdString();
        EXPECT_TRUE(log.contains(QStringLiteral("Custom Error=") + c.file + QStringLiteral(": ") + c.detail))
            << log.toStdString();
        // These two files were put there by the test and by the log. Anything more would be a
        // temporary or backup file that the failed save left behind.
        EXPECT_EQ(QDir(dir).entryList(QDir::Files),
                  (QStringList{QStringLiteral("error.log"), QStringLiteral("plain")}));
        responder.verifyAndReset();
    }
}

// When the backup cannot be made, the save must stop before it touches the project file, as there
// would be nothing to restore it from.
TEST_F(ProjectLifeCycleTest, ABackupThatCannotBeMadeIsNamed) {
    makeProject();
    ASSERT_TRUE(save());
    responder.verifyAndReset();
    const QByteArray previous = readFile(projectFile());
    QDir().mkpath(backupFile()); // a folder stands where the backup goes
    project().setDescription(QStringLiteral("changed"));
    responder.expectMessage(Platform::Ui::vbOK, QStringLiteral("Project 'Bakery' can not be saved."));

    EXPECT_FALSE(SaveProject(true, false));

    // The reason names the backup and not the project file, since otherwise the user would look
    // for the trouble in the wrong place.
    const QString reason =
        QStringLiteral("The backup copy '") + backupFile() +
        QStringLiteral("' could not be made: The name belongs to a folder, not to a file.");
    ASSERT_EQ(responder.asked().size(), 1);
    EXPECT_EQ(responder.asked().first().detail.toStdString(), reason.toStdString());
    EXPECT_EQ(readFile(projectFile()), previous);
    EXPECT_TRUE(
        errorLog().contains(QStringLiteral("Custom Error=") + projectFile() + QStringLiteral(": ") + reason))
        << errorLog().toStdString();
}

TEST_F(ProjectLifeCycleTest, ASaveOnAFullDiskSaysSo) {
    // Each page file stays below the limit; the project file holding both cannot.
    if (!TamselTest::runInChildWithFileSizeLimit(300000))
        return;
    makeProject();
    writeFile(GetPage(QStringLiteral("W0001P0001"))->Filename(), QByteArray(200000, 'x'));
    writeFile(GetPage(QStringLiteral("W0001P0002"))->Filename(), QByteArray(200000, 'y'));
    Settings::instance().ProjectFilename = projectFile();
    responder.expectMessage(Platform::Ui::vbOK, QStringLiteral("Project 'Bakery' can not be saved."));

    EXPECT_FALSE(SaveProject(true, false));

    const QString reason =
        QStringLiteral("The disk is full: the file would grow past the largest size allowed.");
    ASSERT_EQ(responder.asked().size(), 1);
    EXPECT_EQ(responder.asked().first().detail.toStdString(), reason.toStdString());
    // There was no earlier file to restore, so the incomplete one has to be removed altogether.
    EXPECT_FALSE(QFileInfo::exists(projectFile()));
    const QString log = errorLog();
    // The log keeps the error number and its standard text apart from the custom text, which adds
    // the file and the reason.
    EXPECT_TRUE(log.contains(QStringLiteral("Error=61\r\nError=Disk full\r\nCustom Error=") + projectFile() +
                             QStringLiteral(": ") + reason + QStringLiteral("\r\n")))
        << log.toStdString();
}

// Only a project that is both created and dirty has something to lose. Name and pages play no
// part: the project asked about here has neither.
TEST_F(ProjectLifeCycleTest, QuerySaveAsksForEveryCreatedDirtyProject) {
    const struct {
        bool created;
        bool dirty;
        bool asked;
    } cases[] = {{true, true, true}, {true, false, false}, {false, true, false}};
    for (const auto& c : cases) {
        InitNewProject(&project()); // no name, no pages
        project().setIsCreated(c.created);
        project().setIsDirty(c.dirty);
        if (c.asked)
            responder.expectMessage(Platform::Ui::vbNo, QStringLiteral("Save changes?"));
        // The user's answer is handed back unchanged, and 0 means that no question was asked.
        EXPECT_EQ(QuerySaveProject(QStringLiteral("Save changes?"), QStringLiteral("Tamsel")),
                  c.asked ? Platform::Ui::vbNo : 0);
        responder.verifyAndReset();
    }
}

// Folder paths that climb out of the working folder must not lead to changes outside it, whether
// the project is saved, replaced, opened or closed. A file in each of the two places outside shows
// whether anything was touched.
TEST_F(ProjectLifeCycleTest, CraftedFolderPathNeverReachesAVictim) {
    const QString victimBesideWorking = Platform::privateTempFolder() + QStringLiteral("/victim");
    const QString victimInTemp = QDir::tempPath() + QStringLiteral("/victim");
    for (const QString& victim : {victimBesideWorking, victimInTemp})
        writeFile(victim + QStringLiteral("/keep.txt"), "precious");

    // A project whose folders were set to lead outside, saved to a file, then opened.
    makeProject();
    // The two folders climb two and three levels, so that more than one place above the preview
    // folder is tried.
    addFolder(project(), QStringLiteral("W0001"), QStringLiteral("up"), QStringLiteral("\\..\\..\\victim"));
    addFolder(project(), QStringLiteral("W0001"), QStringLiteral("upper"),
              QStringLiteral("\\..\\..\\..\\victim"));
    Settings::instance().ProjectFilename = projectFile();
    // The result is left unchecked, because only the file matters for the next step; the line
    // below makes sure that it was written.
    SaveProject(true, true);
    ASSERT_TRUE(QFileInfo::exists(projectFile()));
    // Starting a new project clears the working folders while the one in memory still holds the
    // outside paths, so this step is a test in itself.
    InitNewProject(&project()); // new over the crafted project in memory
    responder.expectMessage(Platform::Ui::vbOK, QStringLiteral("can not be opened"));
    OpenProject(projectFile(), false);
    EXPECT_FALSE(project().IsCreated());
    InitNewProject(&project());
    // Clears the folders as closing the program does, the last occasion on which files are
    // deleted.
    ClearWorkingFolders(true); // close
    for (const QString& victim : {victimBesideWorking, victimInTemp})
        EXPECT_EQ(readFile(victim + QStringLiteral("/keep.txt")), "precious") << victim.toStdString();
}

// A document window that notes each call in a list shared with the test and stays busy for a while
// after NewDocument. The list is held by reference, so it must outlive the windows.
class BusyDocument : public TamselProject::DocumentWindow {
public:
    BusyDocument(QString key, QStringList& events) : m_key(std::move(key)), m_events(events) {}
    QString Tag() const override { return m_key; }
    void Hide() override { m_events << QStringLiteral("hide ") + m_key; }
    void NewDocument() override {
        m_events << QStringLiteral("new ") + m_key;
        m_busyPolls = 2;
    }
    // After NewDocument the counter is 2, so the first two calls return true and the third returns
    // false. Code that waits for the window therefore has to ask repeatedly.
    bool Busy() const override { return m_busyPolls-- > 0; }
    void Unload() override {
        m_events << QStringLiteral("unload ") + m_key;
        ProgramObjects::instance().Documents().Remove(this);
    }

private:
    QString m_key;
    QStringList& m_events;
    // Mutable because Busy() is const and still has to count its calls.
    mutable int m_busyPolls = 0;
};

// Each window is hidden, emptied and unloaded before the next one is touched. Unloading shrinks
// the collection, and starting at the last window keeps the positions of the remaining ones valid.
TEST_F(ProjectLifeCycleTest, HideAllDocumentsClosesFromTheLast) {
    QStringList events;
    BusyDocument first(QStringLiteral("W0001P0001"), events);
    BusyDocument second(QStringLiteral("W0001P0002"), events);
    ProgramObjects::instance().Documents().Add(&first, first.Tag());
    ProgramObjects::instance().Documents().Add(&second, second.Tag());
    HideAllDocuments(true);
    EXPECT_EQ(events, (QStringList{QStringLiteral("hide W0001P0002"), QStringLiteral("new W0001P0002"),
                                   QStringLiteral("unload W0001P0002"), QStringLiteral("hide W0001P0001"),
                                   QStringLiteral("new W0001P0001"), QStringLiteral("unload W0001P0001")}));
    EXPECT_EQ(ProgramObjects::instance().Documents().Count(), 0);
}

// An action requested while a save or open is running must be put off until the project is idle,
// and otherwise run immediately.
TEST_F(ProjectLifeCycleTest, ActionsWaitForTheRunningSaveOrOpen) {
    makeProject();
    Settings::instance().ProjectFilename = projectFile();
    QStringList events;
    // The first progress report of a running save or open asks for an action (as a shutdown
    // from a window closed meanwhile would).
    QObject::connect(&host.progress, &QProgressBar::valueChanged, [&] {
        // Lets through one request per operation. With 0 entries the save's first report adds
        // "busy"; at 1 and 2 entries further reports are ignored; "after" and "saved" bring the
        // list to 3, so the open can make its own request.
        if (events.size() % 3 == 0 && project().Busy()) {
            events << QStringLiteral("busy");
            WhenProjectIdle([&] { events << QStringLiteral("after"); });
        }
    });
    ASSERT_TRUE(SaveProject(true, true));
    events << QStringLiteral("saved");
    EXPECT_FALSE(project().SaveInProgress());
    EXPECT_FALSE(project().Busy());

    InitNewProject(&project());
    OpenProject(projectFile(), true);
    events << QStringLiteral("opened");
    EXPECT_TRUE(project().IsCreated());
    // In both halves "after" stands before "saved" or "opened", so the waiting action runs before
    // the call returns to its caller and not at some later time.
    EXPECT_EQ(events,
              (QStringList{QStringLiteral("busy"), QStringLiteral("after"), QStringLiteral("saved"),
                           QStringLiteral("busy"), QStringLiteral("after"), QStringLiteral("opened")}));

    // Nothing is running now, so the action has already run when the call returns.
    WhenProjectIdle([&] { events << QStringLiteral("at once"); });
    EXPECT_EQ(events.last(), QStringLiteral("at once"));
}

} // namespace
