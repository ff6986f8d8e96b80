// The File menu's commands for folders, tasks, pages, the thumbnail and publishing.
#include "MainWindowFixture.h"
#include "Platform/Ui/ModalDialogs.h"
#include "core/ToolIds.h"
#include "cvProj/Attachment.h"
#include "cvProj/Attachments.h"
#include "cvProj/Page.h"
#include "cvProj/Pages.h"
#include "cvProj/WebSite.h"
#include "cvProj/WebSites.h"
#include "mainwindow/FilePublish.h"
#include "support/TestEnvironment.h"
#include "support/ToolPrinting.h"
#include "support/WaitUntil.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTest>
#include <QTreeWidget>

namespace Tool = TamselCore::Tool;

using TamselCore::Settings;
using namespace MainWindowTesting;

namespace {

using FileMenuTest = MainWindowTest;

// Creates the parent folders first and replaces the content of an existing file. A failed ASSERT
// leaves this helper but not the calling test, which then goes on without the file.
void write(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

TEST_F(FileMenuTest, CommandsReachTheirProcedures) {
    const QString thumbnail = env->path(QStringLiteral("thumb.jpg"));
    // The expected list is compared whole, so it fixes the order too: page properties are written
    // back, then the thumbnail is made if its file is missing, then publishing runs. The FTP row
    // expects no thumbnail call although the file is missing.
    const struct {
        TamselCore::ToolId id;
        bool thumbnailExists;
        QStringList expected;
    } cases[] = {
        {Tool::NewFolder, false, {"InsertFolder"}},
        {Tool::SavePageAs, false, {"SavePageAs"}},
        {Tool::SetDefaultTemplate, false, {"SetDefaultTemplate"}},
        // The old thumbnail's name is gone before a new one is made.
        {Tool::CreateThumbnail, true, {"CreateThumbnail()"}},
        // Publishing writes the open pages back first; a provider or the trial needs a thumbnail.
        {Tool::PublishWebSite,
         false,
         {"UpdateOpenPageProperties", "CreateThumbnail(" + thumbnail + ")", "RunPublishWizard(False)"}},
        {Tool::PublishWebSite, true, {"UpdateOpenPageProperties", "RunPublishWizard(False)"}},
        {Tool::PublishViaProvider,
         false,
         {"UpdateOpenPageProperties", "CreateThumbnail(" + thumbnail + ")", "RunPublishWizard(False)"}},
        {Tool::PublishTrialHost,
         false,
         {"UpdateOpenPageProperties", "CreateThumbnail(" + thumbnail + ")", "TrialPublish"}},
        {Tool::PublishViaFtp, false, {"UpdateOpenPageProperties", "RunPublishWizard(True)"}},
    };
    RecordingWindow& w = open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        // The rows share one thumbnail path. Without the removal, the file from the
        // CreateThumbnail row would still be there for the next PublishWebSite row, which expects
        // a missing thumbnail.
        QFile::remove(thumbnail);
        if (c.thumbnailExists)
            write(thumbnail, "JPEG");
        // Set again for each row because CreateThumbnail clears the name: its row expects the call
        // with an empty argument.
        services.project.setThumbnailFilename(thumbnail);
        services.calls.clear();
        w.Dispatch(c.id);
        EXPECT_EQ(services.commandCalls(), c.expected);
    }
}

TEST_F(FileMenuTest, NewTaskHandsTheFocusToTheTaskList) {
    RecordingWindow& w = open();
    w.show();
    // The window must be exposed and the list visible before the focus check means anything, since
    // a hidden widget cannot hold the keyboard focus.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w, TamselTest::PatienceMs));
    auto* tasks = child<QTreeWidget>("lvwTasks");
    ASSERT_TRUE(tasks && tasks->isVisible());
    w.Dispatch(Tool::NewTask);
    EXPECT_EQ(services.callsOf(QStringLiteral("RunTaskDialog")), QStringList{"RunTaskDialog(1)"});
    EXPECT_EQ(QApplication::focusWidget(), tasks);
}

TEST_F(FileMenuTest, PublishAsHtmlCopiesTheSiteIntoOneFolderNamedAfterTheProject) {
    const QString preview = env->path(QStringLiteral("preview"));
    write(preview + QStringLiteral("/index.htm"), "<html><img src=\"media/logo.gif\"></html>");
    write(preview + QStringLiteral("/media/logo.gif"), "GIF89a");
    // The program's own files in the working folder stay at home.
    for (const QString& own : {QStringLiteral("{BA4E}_email.xml"), QStringLiteral("thumbnail.jpg"),
                               QStringLiteral("tmp{BA4E}.jpg"), QStringLiteral("media/tmp{BA4E}.jpg")})
        write(preview + QLatin1Char('/') + own, "private");
    // The working folder and the preview folder are the same here, so site files and the program's
    // own files lie side by side and publishing has to tell them apart.
    Settings::instance().PreviewFolder = preview;
    services.project.setWorkingFolder(preview);
    services.project.WebSites()->Add()->Pages()->Add()->setFilename(preview + QStringLiteral("/index.htm"));
    services.project.setThumbnailFilename(preview + QStringLiteral("/thumbnail.jpg"));
    // The project refers to its own files by different routes: the thumbnail name, an attachment
    // of the project and an attachment of the default template. The tmp{BA4E}.jpg under media is
    // not registered itself but shares its file name with the template's attachment, and it must
    // be missing from the result too.
    const auto notification = services.project.Attachments()->Add();
    notification->setFilename(preview + QStringLiteral("/{BA4E}_email.xml"));
    notification->setMode(10);
    services.project.NewDefaultTemplate()->Attachments()->Add()->setFilename(
        preview + QStringLiteral("/tmp{BA4E}.jpg"));
    const QString out = env->path(QStringLiteral("out"));
    QDir().mkpath(out);
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QDir().mkpath(documents);
    // The project name becomes one folder name below the chosen folder. A slash turns into an
    // underscore, so ../evil gives .._evil, while .. and the empty name fall back to project.
    const struct {
        const char* name;
        const char* folder;
    } cases[] = {
        {"My Site", "My Site"},
        {"../evil", ".._evil"},
        {"..", "project"},
        {"", "project"},
    };
    RecordingWindow& w = open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        services.project.setName(QString::fromUtf8(c.name));
        const QString target = out + QLatin1Char('/') + QLatin1String(c.folder);
        // The last two rows both end in the folder project; without this removal the second of
        // them would find files there and meet the question about a folder that already holds
        // files.
        QDir(target).removeRecursively();
        responder.expectFileName(TamselTest::TestResponder::Kind::Folder, out);
        responder.expectMessage(Platform::Ui::vbOK,
                                QStringLiteral("successfully published as HTML to folder:\r\n\r\n") +
                                    QDir::toNativeSeparators(target));
        w.Dispatch(Tool::PublishAsHtml);
        EXPECT_EQ(responder.asked().first().initialText, documents) << "the chooser starts in Documents";
        EXPECT_EQ(responder.asked().last().title, QStringLiteral("Publish as HTML"));
        // entryList sorts by name, which keeps the comparison stable, and the Hidden flag brings
        // to light a hidden file that was copied along.
        EXPECT_EQ(QDir(target).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                  (QStringList{"index.htm", "media"}));
        EXPECT_EQ(QDir(target + QStringLiteral("/media")).entryList(QDir::Files | QDir::Hidden),
                  QStringList{"logo.gif"});
        responder.verifyAndReset();
    }
    // The folder out lies directly in the environment's folder, so a name that climbed out of it
    // as ../evil would leave a folder evil here.
    EXPECT_EQ(QDir(env->path(QString())).entryList({QStringLiteral("evil*")}), QStringList());

    // A folder that holds files already: asked first; No leaves it as it was, Yes publishes into it.
    services.project.setName(QStringLiteral("My Site"));
    write(out + QStringLiteral("/My Site/index.htm"), "mine");
    write(out + QStringLiteral("/My Site/notes.txt"), "keep");
    // The order of the answers matters: after No, index.htm must still read mine, and then Yes
    // overwrites that same file. notes.txt is not part of the site and survives both answers.
    for (const int answer : {Platform::Ui::vbNo, Platform::Ui::vbYes}) {
        responder.expectFileName(TamselTest::TestResponder::Kind::Folder, out);
        responder.expectMessage(answer, QStringLiteral("already holds files"));
        if (answer == Platform::Ui::vbYes)
            responder.expectMessage(Platform::Ui::vbOK, QStringLiteral("successfully published as HTML"));
        w.Dispatch(Tool::PublishAsHtml);
        responder.verifyAndReset();
        QFile home(out + QStringLiteral("/My Site/index.htm"));
        ASSERT_TRUE(home.open(QIODevice::ReadOnly));
        EXPECT_EQ(home.readAll(), answer == Platform::Ui::vbNo
                                      ? QByteArray("mine")
                                      : QByteArray("<html><img src=\"media/logo.gif\"></html>"));
        EXPECT_TRUE(QFileInfo::exists(out + QStringLiteral("/My Site/notes.txt")));
    }

    // A plain file where the target folder must be: the failure message, the file left alone.
    services.project.setName(QStringLiteral("Blocked"));
    write(out + QStringLiteral("/Blocked"), "mine");
    responder.expectFileName(TamselTest::TestResponder::Kind::Folder, out);
    responder.expectMessage(Platform::Ui::vbOK,
                            QStringLiteral("The project could not be published as HTML."));
    w.Dispatch(Tool::PublishAsHtml);
    EXPECT_EQ(responder.asked().last().detail, QStringLiteral("The folder could not be created."));
    QFile blocked(out + QStringLiteral("/Blocked"));
    ASSERT_TRUE(blocked.open(QIODevice::ReadOnly));
    EXPECT_EQ(blocked.readAll(), "mine");

    // Pages that could not be written first are not published; no folder chosen: nothing at all.
    services.unwrittenPages = QStringList{QStringLiteral("Home (index.htm): the disk is full.")};
    services.project.setName(QStringLiteral("Stale"));
    responder.expectFileName(TamselTest::TestResponder::Kind::Folder, out);
    responder.expectMessage(Platform::Ui::vbOK,
                            QStringLiteral("The project could not be published as HTML."));
    w.Dispatch(Tool::PublishAsHtml);
    // The target folder must not even be created, so the unwritten page has to stop the command
    // before it makes one.
    EXPECT_FALSE(QFileInfo::exists(out + QStringLiteral("/Stale")));
    // An empty name stands for a cancelled chooser. unwrittenPages is still filled, yet no failure
    // message is expected this time.
    responder.expectFileName(TamselTest::TestResponder::Kind::Folder, QString());
    w.Dispatch(Tool::PublishAsHtml);
}

TEST_F(FileMenuTest, TheTrialEntryNeedsACreatedProjectAndTheTrialProfile) {
    const QString providers = env->path(QStringLiteral("providers"));
    const QString userProviders = env->path(QStringLiteral("user-providers"));
    QDir().mkpath(providers);
    QDir().mkpath(userProviders);
    Settings::instance().UserWHPFolder = userProviders;
    const QString fileName = QStringLiteral("/ZE7EC62F95CB411D3B8B81000985A259.cwh");
    const QString profile = providers + fileName;
    const QString userProfile = userProviders + fileName;
    enum class Where { Nowhere, Shipped, UserFolder };
    // The entry needs three things together: a project, its created flag and a profile in one of
    // the two folders. The first three rows each leave out one of them.
    const struct {
        bool hasProject;
        bool created;
        Where profileThere;
        bool available;
    } cases[] = {
        {false, true, Where::Shipped, false},
        {true, false, Where::Shipped, false},
        {true, true, Where::Nowhere, false},
        // Profiles the program fetched lie in the user's own profile folder.
        {true, true, Where::UserFolder, true},
        {true, true, Where::Shipped, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hasProject << c.created << int(c.profileThere));
        // Both folders are cleared so that the profile of the row before cannot answer for this
        // one.
        QFile::remove(profile);
        QFile::remove(userProfile);
        if (c.profileThere != Where::Nowhere)
            write(c.profileThere == Where::Shipped ? profile : userProfile, "profile");
        cvProj::Project project;
        project.setIsCreated(c.created);
        // Without a project a null pointer is passed, which has to give false even though created
        // is true in that row.
        EXPECT_EQ(TamselMainWindow::TrialPublishAvailable(c.hasProject ? &project : nullptr, providers),
                  c.available);
    }
    // The entry follows the trial profile each time its menu opens.
    Settings::instance().WHPFolder = providers;
    // The last row of the table left its profile in the shipped folder, and the first check of the
    // menu relies on that; a new last row would have to leave it there as well.
    services.project.setIsCreated(true);
    open();
    // Emitting aboutToShow runs the update that opening the menu would run, without showing a menu
    // on screen.
    emit band("mnuFilePublish").menu()->aboutToShow();
    EXPECT_TRUE(tool("mnuFilePublish", Tool::PublishTrialHost).enabled());
    EXPECT_TRUE(tool("mnuFilePublish", Tool::PublishAsHtml).enabled());
    // The user folder was emptied in the last pass of the loop, so removing this file leaves no
    // profile in either folder. The second aboutToShow then lets the entry follow.
    QFile::remove(profile);
    emit band("mnuFilePublish").menu()->aboutToShow();
    EXPECT_FALSE(tool("mnuFilePublish", Tool::PublishTrialHost).enabled());
    EXPECT_TRUE(tool("mnuFileNew", Tool::NewFolder).enabled());
}

} // namespace
