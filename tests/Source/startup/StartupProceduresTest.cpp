/*
 * Checks the small start-up helpers one by one: finding a form by name, resolving a path, testing
 * for the browser engine, keeping to one running copy, and opening a page file as a new project.
 * The first four need little more than the test's own folder or an environment variable. The last
 * one builds the global project state itself, makes the page's folder unusable through a project
 * host of its own, and must undo all of that at its end.
 */
#include "Platform/PrivateTempFolder.h"
#include "Platform/Ui/ModalDialogs.h"
#include "core/Settings.h"
#include "cvProj/Pages.h"
#include "cvProj/Project.h"
#include "cvProj/WebSite.h"
#include "cvProj/WebSites.h"
#include "cvWHP/WHP.h"
#include "project/ProgramObjects.h"
#include "project/ProjectHost.h"
#include "project/WorkingFolders.h"
#include "startup/AppMain.h"
#include "startup/BrowserEngineCheck.h"
#include "startup/SingleInstance.h"
#include "support/TestResponder.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <gtest/gtest.h>

using TamselStartup::GetLongPath;
using TamselStartup::IsBrowserEngineInstalled;
using TamselStartup::IsFormLoaded;
using TamselStartup::SingleInstance;

namespace {

class StartupProceduresTest : public TamselTest::GuiTest {};

TEST_F(StartupProceduresTest, FormsAreFoundByTheirExactName) {
    QMainWindow main;
    main.setObjectName(QStringLiteral("frmMDIMain"));
    EXPECT_TRUE(IsFormLoaded(QStringLiteral("frmMDIMain")));
    // The comparison is case-sensitive, so the lower-case spelling finds nothing.
    EXPECT_FALSE(IsFormLoaded(QStringLiteral("frmmdimain")));
    EXPECT_FALSE(IsFormLoaded(QStringLiteral("frmTip")));
    // Never shown and only a child of the main window, yet it counts as loaded: the object has to
    // exist, not to be visible.
    QDialog hidden(&main);
    hidden.setObjectName(QStringLiteral("frmTip"));
    EXPECT_TRUE(IsFormLoaded(QStringLiteral("frmTip")));
}

TEST_F(StartupProceduresTest, LongPathOfExistingFilesOnly) {
    const QString file = env->path(QStringLiteral("sub/My Project.ctp"));
    TamselTest::writeFile(file, "x");
    // The detour through ".." and "." leads back to sub/My Project.ctp, so the result must equal
    // that file's canonical path.
    const QString crooked = env->root() + QStringLiteral("/sub/../sub/./My Project.ctp");
    EXPECT_EQ(GetLongPath(crooked), QFileInfo(file).canonicalFilePath());
    const QString missing = env->root() + QStringLiteral("/sub/../none.ctp");
    // A path without a file comes back unchanged, with its ".." still in it.
    EXPECT_EQ(GetLongPath(missing), missing);
    // The quotes are taken as part of the name, no such file exists, and the text is returned as
    // it was.
    EXPECT_EQ(GetLongPath(QStringLiteral("\"") + file + QStringLiteral("\"")),
              QStringLiteral("\"") + file + QStringLiteral("\""));
}

TEST_F(StartupProceduresTest, BrowserEngineHelperMustRun) {
    const QByteArray saved = qgetenv("QTWEBENGINEPROCESS_PATH");
    // qgetenv gives an empty array both for an unset and for an empty variable, so this flag
    // decides whether to restore or to unset it below.
    const bool wasSet = qEnvironmentVariableIsSet("QTWEBENGINEPROCESS_PATH");
    const QString helper = env->path(QStringLiteral("engine/helper"));
    TamselTest::writeFile(helper, "#!/bin/sh\n");
    const struct {
        QString path;
        bool executable;
        bool found;
    } cases[] = {
        {helper, true, true}, {helper, false, false}, {env->root() + QStringLiteral("/none"), false, false}};
    for (const auto& c : cases) {
        // The same file serves the first two cases: with the execute right it is found, with the
        // read right alone it is not. The third case points to a path where nothing exists.
        QFile::setPermissions(helper, c.executable ? QFileDevice::ReadOwner | QFileDevice::ExeOwner
                                                   : QFileDevice::ReadOwner);
        qputenv("QTWEBENGINEPROCESS_PATH", c.path.toLocal8Bit());
        EXPECT_EQ(IsBrowserEngineInstalled(), c.found) << c.path.toStdString() << " " << c.executable;
    }
    if (wasSet)
        qputenv("QTWEBENGINEPROCESS_PATH", saved);
    else
        qunsetenv("QTWEBENGINEPROCESS_PATH");
    EXPECT_TRUE(IsBrowserEngineInstalled()); // the engine the build links is installed here
}

TEST_F(StartupProceduresTest, OneCopyPerConfigurationFolder) {
    SingleInstance first;
    SingleInstance second;
    EXPECT_TRUE(first.acquire());
    // The first object is still in scope and holds its claim, so even a second one in the same
    // process is refused.
    EXPECT_FALSE(second.acquire());
}

// The page named on the command line cannot be added (its folder is gone once the new project
// is made): the user is told which page and why, and the project holds no page without a file.
TEST_F(StartupProceduresTest, APageThatCannotBeOpenedIsReported) {
    struct FolderBreakingHost : TamselProject::ProjectHost {
        void ResetUI() override {
            const QString preview = TamselCore::Settings::instance().PreviewFolder;
            // Only the program's own preview folder in its private temporary folder is replaced.
            if (!QDir::isAbsolutePath(preview) || !preview.startsWith(Platform::privateTempFolder()))
                return;
            QDir(preview).removeRecursively();
            TamselTest::writeFile(preview, "not a folder");
        }
    } host;
    TamselCore::Settings::instance().reset();
    TamselCore::Settings::instance().ProjectsFolder = env->projectsDir();
    auto& objects = TamselProject::ProgramObjects::instance();
    objects.project = std::make_unique<cvProj::Project>();
    objects.whp = std::make_unique<cvWHP::WHP>();
    TamselProject::CreateWorkingFolders();
    ASSERT_FALSE(TamselCore::Settings::instance().PreviewFolder.isEmpty());
    // Set only after the working folders were made, because the host replaces the preview folder
    // with a plain file when ResetUI() is called.
    TamselProject::setProjectHost(&host);
    const QString page = env->path(QStringLiteral("pages/Welcome.htm"));
    TamselTest::writeFile(page, "<html><head><title>Welcome</title></head><body>Hi</body></html>");
    responder.expectMessage(Platform::Ui::vbOK, QStringLiteral("could not be opened"));
    TamselStartup::OpenHTMLFileAsProject(page);
    ASSERT_EQ(responder.asked().size(), 1);
    // The message must name the page by its full path, and the reason stands apart in the detail
    // text.
    EXPECT_TRUE(responder.asked().first().text.contains(page))
        << responder.asked().first().text.toStdString();
    EXPECT_TRUE(responder.asked().first().detail.contains(QStringLiteral("does not exist")))
        << responder.asked().first().detail.toStdString();
    // The new project keeps its web site, but the page that failed must not stay behind in it.
    EXPECT_EQ(objects.project->WebSites()->Item(1)->Pages()->Count(), 0);
    // The host is a local object, so the program must let go of it before this function ends.
    TamselProject::setProjectHost(nullptr);
    // The preview path now holds a plain file, which is removed before the working folders are
    // cleared.
    QFile::remove(TamselCore::Settings::instance().PreviewFolder);
    TamselProject::ClearWorkingFolders(true);
    objects.releaseDocuments();
    objects.project.reset();
    objects.whp.reset();
}

} // namespace
