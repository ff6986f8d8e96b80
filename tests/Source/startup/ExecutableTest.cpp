// The real program, started offscreen in a private configuration, home and temporary folder.
#include "support/AppProcess.h"
#include "support/FileMode.h"
#include "support/ToolPrinting.h"
#include "support/WaitUntil.h"

#include "FunctionLibrary/RegistryFunctions.h"
#include "Platform/Registry.h"
#include "core/Settings.h"
#include "core/ToolIds.h"
#include "cvProj/Page.h"
#include "cvProj/Pages.h"
#include "cvProj/Project.h"
#include "cvProj/Section.h"
#include "cvProj/Sections.h"
#include "cvProj/Task.h"
#include "cvProj/Tasks.h"
#include "cvProj/WebSite.h"
#include "cvProj/WebSites.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QProcess>
#include <QThread>
#include <QUrl>
#include <gtest/gtest.h>

#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace SettingsKey = TamselCore::SettingsKey;
namespace Tool = TamselCore::Tool;

namespace {

using namespace FunctionLibrary;
using TamselTest::AppProcess;
using TamselTest::modeOf;
using TamselTest::readFile;
using TamselTest::StoreNumber;
using TamselTest::StoreReturningUser;
using TamselTest::StoreText;
using TamselTest::writeFile;

class ExecutableTest : public TamselTest::EnvironmentTest {
protected:
    void SetUp() override {
        // A user who has run the program before and asked for no start screens.
        StoreReturningUser(*env, false);
    }

    // What the program stored, read after it ended.
    QVariant stored(const QString& key, const char* name) {
        Platform::Registry::instance().reload();
        return RegReadValue(HKEY_CURRENT_USER, key, QLatin1String(name));
    }

    // The user's private temporary folder, which holds a folder of each running copy.
    QString privateFolder() const {
        const QStringList found = QDir(env->tempDir()).entryList({QStringLiteral("tamsel-*")}, QDir::Dirs);
        return found.isEmpty() ? QString() : env->tempDir() + QLatin1Char('/') + found.first();
    }

    // The folders of running (or killed) copies in the private folder.
    QStringList copyFolders() const {
        return QDir(privateFolder()).entryList({QStringLiteral("copy-*")}, QDir::Dirs);
    }

    // The private folder of the copy with that process id, "" when there is none.
    QString copyFolder(qint64 processId) const {
        const QStringList found =
            QDir(privateFolder()).entryList({QStringLiteral("copy-%1-*").arg(processId)}, QDir::Dirs);
        return found.isEmpty() ? QString() : privateFolder() + QLatin1Char('/') + found.first();
    }

    // The working folder "~ct" of the running program.
    QString workingFolder(const AppProcess& app) const {
        const QString copy = copyFolder(app.processId());
        return copy.isEmpty() ? QString() : copy + QStringLiteral("/~ct");
    }

    // A project file with a home page, a second page and a folder holding a page.
    QString makeProjectFile(const QString& name, const QString& crookedFolder = QString(),
                            const QStringList& taskNames = {}) {
        const QString source = env->path(QStringLiteral("source/"));
        cvProj::Project project;
        project.setWorkingFolder(source);
        project.setName(QStringLiteral("Bakery"));
        const auto site = project.WebSites()->Add();
        site->setName(QStringLiteral("Web Site"));
        for (const char* title : {"home", "menu"}) {
            const auto page = site->Pages()->Add();
            page->setID(site->ID() + page->ID());
            page->setName(QLatin1String(title));
            page->setFilename(source + QLatin1String(title) + QStringLiteral(".htm"));
            writeFile(page->Filename(), "<html><body>page</body></html>");
        }
        const auto folder = site->Sections()->Add();
        folder->setID(site->ID() + folder->ID());
        folder->setName(QStringLiteral("news"));
        folder->setWorkingFolder(crookedFolder.isEmpty() ? QStringLiteral("\\news") : crookedFolder);
        const auto story = folder->Pages()->Add();
        story->setID(folder->ID() + story->ID());
        story->setName(QStringLiteral("story"));
        for (const QString& taskName : taskNames) {
            const auto task = project.Tasks()->Add(taskName);
            task->setID(taskName + QStringLiteral("-id"));
            task->setName(taskName);
        }
        const QString file = env->projectsDir() + QLatin1Char('/') + name;
        EXPECT_EQ(project.Save(file), 0);
        return file;
    }

    // A project file with one page of that text in its first web site; a thumbnail path that
    // names no file stores a thumbnail record of that name without data.
    QString makeOnePageProject(const QString& name, const QString& pageFile, const QByteArray& text,
                               const QString& thumbnail = QString()) {
        const QString source = env->path(QStringLiteral("source-") + name + QLatin1Char('/'));
        cvProj::Project project;
        project.setWorkingFolder(source);
        project.setName(name);
        project.setThumbnailFilename(thumbnail);
        const auto site = project.WebSites()->Add();
        site->setName(QStringLiteral("Web Site"));
        const auto page = site->Pages()->Add();
        page->setID(site->ID() + page->ID());
        page->setName(QStringLiteral("Home"));
        page->setFilename(source + pageFile);
        writeFile(page->Filename(), text);
        const QString file = env->projectsDir() + QLatin1Char('/') + name + QStringLiteral(".ctp");
        EXPECT_EQ(project.Save(file), 0);
        return file;
    }

    // Runs a command of the main window; the driver is told the tool's number.
    bool dispatch(AppProcess& app, TamselCore::ToolId tool) {
        return app
            .command({QStringLiteral("dispatch"), QStringLiteral("frmMDIMain"), TamselTest::toolText(tool)})
            .value(QStringLiteral("ok"))
            .toBool();
    }

    // Closes the main window of a new project and answers No to saving it.
    void closeWithoutSaving(AppProcess& app, const QString& projectName) {
        ASSERT_TRUE(app.command({QStringLiteral("close"), QStringLiteral("frmMDIMain")})
                        .value(QStringLiteral("ok"))
                        .toBool());
        const QJsonObject question = app.waitForWindow(QStringLiteral("QMessageBox"));
        EXPECT_TRUE(question.value(QStringLiteral("text")).toString().contains(projectName))
            << question.value(QStringLiteral("text")).toString().toStdString();
        app.click(QStringLiteral("QMessageBox"), QStringLiteral("No"));
        EXPECT_EQ(app.waitForExit(), 0) << app.output().toStdString();
    }

    // The main window's title.
    static QString mainTitle(AppProcess& app) {
        const QJsonArray windows =
            app.command({QStringLiteral("windows")}).value(QStringLiteral("windows")).toArray();
        for (const QJsonValue& window : windows)
            if (window.toObject().value(QStringLiteral("name")).toString() == QLatin1String("frmMDIMain"))
                return window.toObject().value(QStringLiteral("title")).toString();
        return QString();
    }

    // Without a project the start screens end with the New Project dialog; Cancel leaves it.
    void cancelNewProjectDialog(AppProcess& app) {
        const QJsonObject dialog = app.waitForWindow(QStringLiteral("frmProjectOpen"));
        EXPECT_EQ(dialog.value(QStringLiteral("shownTitle")).toString(), QStringLiteral("New Project"));
        app.click(QStringLiteral("frmProjectOpen"), QStringLiteral("cmdOK1"));
        EXPECT_TRUE(TamselTest::waitUntil(
            [&] { return !app.windowNames().contains(QStringLiteral("frmProjectOpen")); }));
    }

    // Closes the main window, and checks that the program ended and cleaned up after itself.
    void closeAndCheck(AppProcess& app) {
        const qint64 processId = app.processId();
        EXPECT_FALSE(copyFolder(processId).isEmpty()) << "the copy works in a folder of its own";
        ASSERT_TRUE(app.command({QStringLiteral("close"), QStringLiteral("frmMDIMain")})
                        .value(QStringLiteral("ok"))
                        .toBool());
        EXPECT_EQ(app.waitForExit(), 0) << app.output().toStdString();
        EXPECT_TRUE(stored(SettingsKey::SettingsSub, "App Width").isValid());
        EXPECT_TRUE(stored(SettingsKey::SettingsSub, "Explorers").isValid());
        EXPECT_EQ(stored(SettingsKey::SettingsSub, "Run Once").toInt(), 1);
        EXPECT_FALSE(privateFolder().isEmpty());
        EXPECT_EQ(copyFolder(processId), QString()) << "its folder goes with it";
        EXPECT_FALSE(QFileInfo::exists(env->configDir() + QStringLiteral("/tamsel.lock")));
    }

    // The project explorer's node keys, once it shows nodes (or the program settled without).
    // Whether the process runs (one that ended but was not reaped yet does not).
    static bool running(int processId) {
        const QByteArray stat = readFile(QStringLiteral("/proc/%1/stat").arg(processId));
        const qsizetype state = stat.lastIndexOf(')') + 2;
        return processId > 0 && state > 1 && state < stat.size() && stat.at(state) != 'Z';
    }

    QStringList treeKeys(AppProcess& app, bool waitForNodes = true) {
        QStringList keys;
        TamselTest::waitUntil([&] {
            keys = nodeKeys(app);
            return !keys.isEmpty() || !waitForNodes || !app.running();
        });
        return keys;
    }

    QStringList nodeKeys(AppProcess& app) {
        QStringList keys;
        const QJsonObject tree = app.command(
            {QStringLiteral("tree"), QStringLiteral("frmMDIMain"), QStringLiteral("tvwProjectExplorer")});
        for (const auto& node : tree.value(QStringLiteral("nodes")).toArray())
            keys << node.toObject().value(QStringLiteral("key")).toString();
        return keys;
    }
};

// The first run asks for the user's details in a window of its own. They go into the settings
// store, which only its owner may read, whatever mode it had before (the mode bits are looked at:
// the tests run as root, whom they do not stop).
TEST_F(ExecutableTest, FirstRunAsksForTheUsersDetails) {
    Platform::Registry::instance().deleteKey(Platform::Hive::CurrentUser, SettingsKey::General);
    const QString store = env->configDir() + QStringLiteral("/registry");
    const QString hive = store + QStringLiteral("/HKEY_CURRENT_USER.json");
    ASSERT_EQ(::chmod(QFile::encodeName(store).constData(), 0755), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(hive).constData(), 0644), 0);
    AppProcess app(*env);
    app.start({});
    app.waitForWindow(QStringLiteral("frmCustInfo"));
    // Nothing shows around the dialog: the splash, larger, waits hidden behind it.
    EXPECT_EQ(app.windowNames().join(QLatin1Char(',')).toStdString(), "frmCustInfo");
    app.setText(QStringLiteral("frmCustInfo"), QStringLiteral("txtFName"), QStringLiteral("Bea"));
    app.setText(QStringLiteral("frmCustInfo"), QStringLiteral("txtLName"), QStringLiteral("Baker"));
    app.setText(QStringLiteral("frmCustInfo"), QStringLiteral("txtEmail"), QStringLiteral("bea@example.org"));
    app.click(QStringLiteral("frmCustInfo"), QStringLiteral("cmdDone"));
    app.waitForWindow(QStringLiteral("frmMDIMain"));
    EXPECT_EQ(stored(SettingsKey::General, "First Name").toString(), QStringLiteral("Bea"));
    EXPECT_EQ(modeOf(store), 0700);
    EXPECT_EQ(modeOf(hive), 0600);
    cancelNewProjectDialog(app);
    closeAndCheck(app);

    // Leaving the first-run dialog with Exit ends the program before the main window.
    Platform::Registry::instance().deleteKey(Platform::Hive::CurrentUser, SettingsKey::General);
    AppProcess leaving(*env);
    leaving.start({});
    leaving.waitForWindow(QStringLiteral("frmCustInfo"));
    leaving.click(QStringLiteral("frmCustInfo"), QStringLiteral("cmdExit"));
    EXPECT_EQ(leaving.waitForExit(), 0);
    EXPECT_FALSE(stored(SettingsKey::General, "First Name").isValid());
}

TEST_F(ExecutableTest, ToolsOptionsShowsTheOptionsDialog) {
    AppProcess app(*env);
    app.start({});
    app.waitForWindow(QStringLiteral("frmMDIMain"));
    cancelNewProjectDialog(app);
    // Cancel writes nothing; OK writes the dialog's values.
    for (const char* button : {"cmdOK1", "cmdOK0"}) {
        SCOPED_TRACE(button);
        EXPECT_FALSE(stored(SettingsKey::Project, "Connection Speed").isValid());
        ASSERT_TRUE(dispatch(app, Tool::Options));
        app.waitForWindow(QStringLiteral("frmOptions"));
        app.click(QStringLiteral("frmOptions"), QLatin1String(button));
        TamselTest::waitUntil([&] { return !app.windowNames().contains(QStringLiteral("frmOptions")); });
        EXPECT_FALSE(app.windowNames().contains(QStringLiteral("frmOptions")));
    }
    EXPECT_TRUE(stored(SettingsKey::Project, "Connection Speed").isValid());
    closeAndCheck(app);
}

TEST_F(ExecutableTest, WindowTitlesAreTheProgramsOwnTexts) {
    StoreNumber(SettingsKey::SettingsSub, "Show Tips", 1);
    AppProcess app(*env);
    app.start({});
    const auto shownTitle = [&](const char* window) {
        return app.waitForWindow(QLatin1String(window)).value(QStringLiteral("shownTitle")).toString();
    };
    EXPECT_EQ(shownTitle("frmTip"), QStringLiteral("Corvana Tamsel"));
    EXPECT_EQ(shownTitle("frmMDIMain"), QStringLiteral("Corvana Tamsel"));
    app.click(QStringLiteral("frmTip"), QStringLiteral("OK"));
    cancelNewProjectDialog(app);
    ASSERT_TRUE(dispatch(app, Tool::Options));
    EXPECT_EQ(shownTitle("frmOptions"), QStringLiteral("Options"));
    app.click(QStringLiteral("frmOptions"), QStringLiteral("cmdOK1"));
    closeAndCheck(app);
}

TEST_F(ExecutableTest, ASecondCopyIsTurnedAway) {
    AppProcess first(*env);
    first.start({});
    first.waitForWindow(QStringLiteral("frmMDIMain"));
    cancelNewProjectDialog(first);

    AppProcess second(*env);
    second.start({});
    const QJsonObject message = second.waitForWindow(QStringLiteral("QMessageBox"));
    EXPECT_EQ(message.value(QStringLiteral("text")).toString(),
              QStringLiteral("The application is already running."));
    EXPECT_EQ(message.value(QStringLiteral("title")).toString(), QStringLiteral("Corvana Tamsel"));
    second.click(QStringLiteral("QMessageBox"), QStringLiteral("OK"));
    EXPECT_EQ(second.waitForExit(), 1);

    EXPECT_TRUE(first.running());
    closeAndCheck(first);
}

TEST_F(ExecutableTest, AProjectOnTheCommandLineOpensWithItsTree) {
    for (const char* name : {"bakery.ctp", "BAKERY2.CTP"}) {
        SCOPED_TRACE(name);
        const QString file = makeProjectFile(QLatin1String(name));
        AppProcess app(*env);
        app.start({file});
        app.waitForWindow(QStringLiteral("frmMDIMain"));
        EXPECT_EQ(treeKeys(app),
                  (QStringList{QStringLiteral("R0000"), QStringLiteral("W0001"), QStringLiteral("W0001P0001"),
                               QStringLiteral("W0001P0002"), QStringLiteral("W0001F0001"),
                               QStringLiteral("W0001F0001P0001")}));
        EXPECT_TRUE(QFileInfo(workingFolder(app) + QStringLiteral("/preview/news")).isDir());
        // The download estimate panel, hidden while the project loaded, is shown again.
        EXPECT_TRUE(app.command({QStringLiteral("visible"), QStringLiteral("frmMDIMain"),
                                 QStringLiteral("sbrMainPanel3")})
                        .value(QStringLiteral("visible"))
                        .toBool());
        closeAndCheck(app);
        EXPECT_EQ(readFile(file).left(26).mid(4), "Corvana Tamsel Project");
    }
}

TEST_F(ExecutableTest, AProjectOnTheCommandLineListsItsTasks) {
    const QString file = makeProjectFile(QStringLiteral("tasks.ctp"), QString(),
                                         {QStringLiteral("Bake"), QStringLiteral("Sell")});
    AppProcess app(*env);
    app.start({file});
    app.waitForWindow(QStringLiteral("frmMDIMain"));
    treeKeys(app);
    QStringList rows;
    const QJsonObject list =
        app.command({QStringLiteral("tree"), QStringLiteral("frmMDIMain"), QStringLiteral("lvwTasks")});
    for (const auto& row : list.value(QStringLiteral("nodes")).toArray())
        rows << row.toObject().value(QStringLiteral("key")).toString() + QLatin1Char(' ') +
                    row.toObject().value(QStringLiteral("text")).toString();
    EXPECT_EQ(rows, (QStringList{QStringLiteral("Bake-id Bake"), QStringLiteral("Sell-id Sell")}));
    closeAndCheck(app);
}

TEST_F(ExecutableTest, FileMenuShowsProjectPropertiesAndSavesTheProject) {
    const QString file = makeProjectFile(QStringLiteral("menu.ctp"));
    const QByteArray before = readFile(file);
    AppProcess app(*env);
    app.start({file});
    app.waitForWindow(QStringLiteral("frmMDIMain"));
    treeKeys(app);
    ASSERT_TRUE(dispatch(app, Tool::ProjectProperties));
    app.waitForWindow(QStringLiteral("frmProject"));
    app.click(QStringLiteral("frmProject"), QStringLiteral("cmdOK_1"));
    TamselTest::waitUntil([&] { return !app.windowNames().contains(QStringLiteral("frmProject")); });
    EXPECT_FALSE(app.windowNames().contains(QStringLiteral("frmProject")));

    // Save Project writes the open project back to its file.
    QFile::remove(file);
    ASSERT_TRUE(dispatch(app, Tool::SaveProject));
    TamselTest::waitUntil([&] { return QFileInfo::exists(file); });
    EXPECT_EQ(readFile(file).left(26), before.left(26));
    closeAndCheck(app);
}

// An HTML page named on the command line becomes the page of a new project named after it, its
// local picture brought into the project, opened in its editor; the new project is unsaved work.
TEST_F(ExecutableTest, AnHtmlPageOnTheCommandLineBecomesANewProject) {
    const QString page = env->path(QStringLiteral("pages/About Us.html"));
    const QByteArray source =
        "<html><head><title>About our bakery</title></head><body><p>We bake.</p>"
        "<img src=\"our team.gif\"><img src=\"http://example.com/remote.gif\"></body></html>";
    writeFile(page, source);
    writeFile(env->path(QStringLiteral("pages/our team.gif")), "GIF89a team");
    AppProcess app(*env);
    // The browser engine's sandbox does not run for root, as the tests do.
    app.start({page},
              {{QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"), QStringLiteral("--no-sandbox --disable-gpu")}});
    app.waitForWindow(QStringLiteral("frmMDIMain"));
    const QStringList keys = treeKeys(app);
    ASSERT_EQ(keys,
              (QStringList{QStringLiteral("R0000"), QStringLiteral("W0001"), QStringLiteral("W0001P0001")}))
        << app.output().toStdString();
    const QJsonObject tree = app.command(
        {QStringLiteral("tree"), QStringLiteral("frmMDIMain"), QStringLiteral("tvwProjectExplorer")});
    const QJsonArray nodes = tree.value(QStringLiteral("nodes")).toArray();
    EXPECT_EQ(nodes.first().toObject().value(QStringLiteral("text")), QStringLiteral("About Us"));
    EXPECT_EQ(nodes.last().toObject().value(QStringLiteral("text")), QStringLiteral("About our bakery"));
    EXPECT_TRUE(
        app.command({QStringLiteral("visible"), QStringLiteral("frmMDIMain"), QStringLiteral("frmDocument")})
            .value(QStringLiteral("visible"))
            .toBool());

    const QString preview = workingFolder(app) + QStringLiteral("/preview");
    EXPECT_EQ(readFile(preview + QStringLiteral("/media/our_team.gif")), "GIF89a team");
    const QByteArray written = readFile(preview + QStringLiteral("/index.htm"));
    EXPECT_TRUE(written.contains("src=\"media/our_team.gif\"")) << written.toStdString();
    EXPECT_TRUE(written.contains("src=\"http://example.com/remote.gif\"")) << written.toStdString();
    // The title bar names the new project.
    EXPECT_EQ(mainTitle(app).toStdString(), "Corvana Tamsel - About Us");

    // Closing asks whether to save the new project; No ends the program without a file.
    closeWithoutSaving(app, QStringLiteral("'About Us'"));
    EXPECT_EQ(readFile(page), source);
    EXPECT_EQ(QDir(env->projectsDir()).entryList({QStringLiteral("*.ctp")}), QStringList());
}

// A close that comes while a command waits for the page (a window manager's close is not input the
// wait holds back) ends the program once the command is done, not beneath it.
TEST_F(ExecutableTest, AProgramClosedWhileItWaitsForAPageEndsAfterTheWait) {
    const QString file = env->path(QStringLiteral("pages/Waiting.html"));
    writeFile(file, "<html><head><title>Waiting</title></head><body><p>One</p><p>Two</p></body></html>");
    for (const TamselCore::ToolId tool : {Tool::SelectAll, Tool::Bold}) {
        SCOPED_TRACE(TamselTest::toolText(tool).toStdString());
        AppProcess app(*env);
        app.start({file}, {{QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"),
                            QStringLiteral("--no-sandbox --disable-gpu")}});
        app.waitForWindow(QStringLiteral("frmMDIMain"));
        ASSERT_EQ(treeKeys(app).size(), 3) << app.output().toStdString();
        ASSERT_TRUE(app.command({QStringLiteral("dispatch"), QStringLiteral("frmMDIMain"),
                                 TamselTest::toolText(tool), QStringLiteral("close")})
                        .value(QStringLiteral("ok"))
                        .toBool());
        // The project made from the page is new: the program asks whether to save it.
        app.waitForWindow(QStringLiteral("QMessageBox"));
        app.click(QStringLiteral("QMessageBox"), QStringLiteral("No"));
        EXPECT_EQ(app.waitForExit(), 0) << app.output().toStdString();
    }
}

// Saved under a name the user types, the project made from a page keeps its name in the title
// bar.
TEST_F(ExecutableTest, AProjectMadeFromAPageIsNamedInTheTitleBarAlsoAfterSaving) {
    const QString page = env->path(QStringLiteral("pages/Menu.htm"));
    writeFile(page, "<html><head><title>Our menu</title></head><body><p>Rye bread</p></body></html>");
    AppProcess app(*env);
    app.start({page},
              {{QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"), QStringLiteral("--no-sandbox --disable-gpu")}});
    app.waitForWindow(QStringLiteral("frmMDIMain"));
    ASSERT_EQ(treeKeys(app).size(), 3) << app.output().toStdString();
    EXPECT_EQ(mainTitle(app).toStdString(), "Corvana Tamsel - Menu");

    const QString file = env->projectsDir() + QStringLiteral("/Lunch.ctp");
    ASSERT_TRUE(dispatch(app, Tool::SaveProject));
    app.waitForWindow(QStringLiteral("QFileDialog"));
    app.setText(QStringLiteral("QFileDialog"), QStringLiteral("fileNameEdit"), file);
    app.click(QStringLiteral("QFileDialog"), QStringLiteral("Save"));
    EXPECT_TRUE(TamselTest::waitUntil([&] { return QFileInfo::exists(file); }, 60000))
        << app.output().toStdString();
    EXPECT_EQ(mainTitle(app).toStdString(), "Corvana Tamsel - Menu");
    closeAndCheck(app);
}

// Preview With starts the browser apart from the program: the browser runs on once the program has
// ended. A browser that fails after the wait (it took the page, then broke off) shows nothing.
TEST_F(ExecutableTest, PreviewWithsBrowserOutlivesTheProgramAndAFailureAfterTheWaitShowsNothing) {
    const QString page = env->path(QStringLiteral("pages/Menu.htm"));
    writeFile(page, "<html><head><title>Our menu</title></head><body><p>Rye bread</p></body></html>");
    // A stand-in browser notes its process id and the page it got, then stays until the test
    // writes an exit code into its pipe.
    struct Browser {
        QString program;
        QString pipe;
        QString noted;
    };
    const auto browser = [&](const QString& name) {
        const Browser made{env->path(QStringLiteral("bin/") + name),
                           env->path(name + QStringLiteral(".pipe")),
                           env->path(name + QStringLiteral(".noted"))};
        EXPECT_EQ(::mkfifo(QFile::encodeName(made.pipe).constData(), 0600), 0);
        writeFile(made.program, QStringLiteral("#!/bin/sh\necho \"$$ $1\" > '%1.part'\nmv '%1.part' '%1'\n"
                                               "read code < '%2'\nexit $code\n")
                                    .arg(made.noted, made.pipe)
                                    .toUtf8());
        QFile::setPermissions(made.program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return made;
    };
    // Ends a stand-in that still waits on its pipe (one that no longer runs has no reader).
    const auto end = [](const Browser& running, const char* code) {
        const int pipe = ::open(QFile::encodeName(running.pipe).constData(), O_WRONLY | O_NONBLOCK);
        if (pipe < 0)
            return;
        EXPECT_GT(::write(pipe, code, std::strlen(code)), 0);
        ::close(pipe);
    };
    const Browser first = browser(QStringLiteral("first"));
    const Browser second = browser(QStringLiteral("second"));
    StoreText(SettingsKey::Other, "IE Browser", first.program);
    StoreText(SettingsKey::Other, "NN Browser", second.program);

    AppProcess app(*env);
    app.start({page},
              {{QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"), QStringLiteral("--no-sandbox --disable-gpu")}});
    app.waitForWindow(QStringLiteral("frmMDIMain"));
    ASSERT_EQ(treeKeys(app).size(), 3) << app.output().toStdString();
    // View > Preview With, and the browser's process once the program has given its verdict.
    const auto preview = [&](TamselCore::ToolId tool, const Browser& shown) {
        EXPECT_TRUE(dispatch(app, tool));
        EXPECT_TRUE(TamselTest::waitUntil([&] { return QFileInfo::exists(shown.noted); }));
        EXPECT_TRUE(TamselTest::waitUntil(
            [&] { return !app.command({QStringLiteral("busy")}).value(QStringLiteral("busy")).toBool(); }));
        const QStringList noted = QString::fromUtf8(readFile(shown.noted)).trimmed().split(QLatin1Char(' '));
        EXPECT_TRUE(noted.value(1).endsWith(QLatin1String("/index.htm"))) << noted.join(' ').toStdString();
        return noted.value(0).toInt();
    };
    const int stays = preview(Tool::PreviewWithFirstBrowser, first);
    const int fails = preview(Tool::PreviewWithSecondBrowser, second);
    ASSERT_TRUE(running(stays));
    ASSERT_TRUE(running(fails));

    end(second, "3\n");
    // Once the program has reaped the failed browser, nothing was said of it.
    EXPECT_TRUE(
        TamselTest::waitUntil([&] { return !QFileInfo::exists(QStringLiteral("/proc/%1").arg(fails)); }));
    EXPECT_FALSE(app.windowNames().contains(QStringLiteral("QMessageBox")))
        << app.windowNames().join(' ').toStdString();

    closeWithoutSaving(app, QStringLiteral("'Menu'"));
    EXPECT_TRUE(running(stays)) << "the browser is closed with the program";
    end(first, "0\n");
}

// The main window is built once, for the pages it shows. Built anew when its first page showed (as
// the toolkit builds a window that was not made for page views), it came back at its default size
// instead of maximised under a window manager. Under a real X server, as on a desktop.
TEST_F(ExecutableTest, TheMainWindowIsBuiltOnceAlsoWhenItsFirstPageShows) {
    QProcess display;
    display.start(QStringLiteral("Xvfb"),
                  {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                   QStringLiteral("0"), QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"),
                   QStringLiteral("tcp")});
    if (!display.waitForStarted(TamselTest::PatienceMs))
        GTEST_SKIP() << "no X server to run the program under: Xvfb (package xvfb) is not installed";
    // Xvfb names its display once it takes connections.
    while (!display.canReadLine() && display.waitForReadyRead(TamselTest::PatienceMs)) {
    }
    const QString number = QString::fromLatin1(display.readLine()).trimmed();
    ASSERT_FALSE(number.isEmpty()) << display.readAllStandardError().toStdString();

    const QString page = env->path(QStringLiteral("pages/Menu.htm"));
    writeFile(page, "<html><head><title>Our menu</title></head><body><p>Rye bread</p></body></html>");
    AppProcess app(*env);
    // On an X server the toolkit loads the system's GL driver, which unloads itself when the
    // display closes, before leaks are counted at exit: what it keeps can then not be told from
    // ours. This run alone does not look for leaks; every other run of the program does.
    app.start({page},
              {{QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb")},
               {QStringLiteral("DISPLAY"), QLatin1Char(':') + number},
               {QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0")},
               {QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"), QStringLiteral("--no-sandbox --disable-gpu")}});
    app.waitForWindow(QStringLiteral("frmMDIMain"));
    ASSERT_EQ(treeKeys(app).size(), 3) << app.output().toStdString();
    EXPECT_TRUE(TamselTest::waitUntil([&] {
        return app
            .command({QStringLiteral("visible"), QStringLiteral("frmMDIMain"), QStringLiteral("frmDocument")})
            .value(QStringLiteral("visible"))
            .toBool();
    }));
    EXPECT_EQ(app.command({QStringLiteral("rebuilt"), QStringLiteral("frmMDIMain")})
                  .value(QStringLiteral("count"))
                  .toInt(),
              0);
    closeWithoutSaving(app, QStringLiteral("'Menu'"));
    display.terminate();
    display.waitForFinished(TamselTest::PatienceMs);
}

// A page on the command line that names files of the user that hold no pictures, in every way a
// page can name a file: only its picture comes into the project, the page keeps the other
// references as they were, and the user is told which were left out.
TEST_F(ExecutableTest, AHostilePageOnTheCommandLineBringsInOnlyItsPictures) {
    const QString key = env->path(QStringLiteral("home/.ssh/id_rsa"));
    writeFile(key, "-----BEGIN OPENSSH PRIVATE KEY-----");
    writeFile(env->path(QStringLiteral("etc/hostname")), "workstation\n");
    const QString page = env->path(QStringLiteral("pages/offer.html"));
    const QStringList leftOut{
        QString::fromUtf8(QUrl::fromLocalFile(env->path(QStringLiteral("etc/hostname"))).toEncoded()), key,
        QStringLiteral("../home/.ssh/id_rsa"), QStringLiteral("..%2fhome%2f.ssh%2fid_rsa")};
    const QByteArray source =
        ("<html><head><title>Offer</title></head><body background=\"" + leftOut[0] +
         "\"><img src=\"logo.gif\" lowsrc=\"" + leftOut[1] + "\"><img src=\"" + leftOut[2] +
         "\"><table><tr><td background=\"" + leftOut[3] + "\">x</td></tr></table></body></html>")
            .toUtf8();
    writeFile(page, source);
    writeFile(env->path(QStringLiteral("pages/logo.gif")), "GIF89a logo");
    AppProcess app(*env);
    app.start({page},
              {{QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"), QStringLiteral("--no-sandbox --disable-gpu")}});
    const QString told =
        app.waitForWindow(QStringLiteral("QMessageBox")).value(QStringLiteral("text")).toString();
    EXPECT_TRUE(told.contains(QStringLiteral("not pictures"))) << told.toStdString();
    for (const QString& reference : leftOut)
        EXPECT_TRUE(told.contains(reference)) << reference.toStdString() << "\n" << told.toStdString();
    app.click(QStringLiteral("QMessageBox"), QStringLiteral("OK"));
    ASSERT_EQ(treeKeys(app).size(), 3) << app.output().toStdString();

    const QString preview = workingFolder(app) + QStringLiteral("/preview");
    EXPECT_EQ(QDir(preview + QStringLiteral("/media")).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("logo.gif")});
    const QString written = QString::fromUtf8(readFile(preview + QStringLiteral("/index.htm")));
    EXPECT_TRUE(written.contains(QStringLiteral("src=\"media/logo.gif\""))) << written.toStdString();
    for (const QString& reference : leftOut)
        EXPECT_TRUE(written.contains(QLatin1Char('"') + reference + QLatin1Char('"')))
            << reference.toStdString() << "\n"
            << written.toStdString();
    closeWithoutSaving(app, QStringLiteral("'offer'"));
}

// A crafted project file whose thumbnail record holds a name and no data: the next save reads
// no file of that name from the folder the program runs in, and leaves that file alone.
TEST_F(ExecutableTest, AThumbnailRecordWithoutDataReadsNoFileAtTheNextSave) {
    const QString file =
        makeOnePageProject(QStringLiteral("crafted"), QStringLiteral("home.htm"),
                           "<html><body>home</body></html>", env->path(QStringLiteral("gone/.bash_history")));
    const QString current = env->path(QStringLiteral("current/"));
    const QByteArray history = "ssh root@example.org # SECRET-OF-THE-HISTORY";
    writeFile(current + QStringLiteral(".bash_history"), history);
    AppProcess app(*env);
    app.setWorkingDirectory(current);
    app.start({file},
              {{QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"), QStringLiteral("--no-sandbox --disable-gpu")}});
    app.waitForWindow(QStringLiteral("frmMDIMain"));
    treeKeys(app);
    QFile::remove(file);
    ASSERT_TRUE(dispatch(app, Tool::SaveProject));
    TamselTest::waitUntil([&] { return QFileInfo::exists(file); });
    closeAndCheck(app);

    const QByteArray saved = readFile(file);
    EXPECT_TRUE(saved.contains("Corvana Tamsel Project"));
    EXPECT_FALSE(saved.contains("SECRET-OF-THE-HISTORY"));
    EXPECT_EQ(readFile(current + QStringLiteral(".bash_history")), history);
}

// Copies with different configurations run side by side, each in a working folder of its own:
// opening a project in one takes nothing from the other. What a killed copy left goes at the
// next start; a running copy's folder stays.
TEST_F(ExecutableTest, CopiesWithTheirOwnConfigurationsKeepTheirOwnWorkingFolders) {
    const QString first =
        makeOnePageProject(QStringLiteral("first"), QStringLiteral("first.htm"), "FIRST PAGE");
    const QString second =
        makeOnePageProject(QStringLiteral("second"), QStringLiteral("second.htm"), "SECOND PAGE");
    // The second configuration is a returning user's too.
    const QString otherConfig = env->path(QStringLiteral("other-config/"));
    const QString hive = QStringLiteral("/registry/HKEY_CURRENT_USER.json");
    writeFile(otherConfig + hive, readFile(env->configDir() + hive));

    AppProcess one(*env);
    one.start({first});
    one.waitForWindow(QStringLiteral("frmMDIMain"));
    treeKeys(one);
    const QString onePreview = workingFolder(one) + QStringLiteral("/preview");
    ASSERT_EQ(readFile(onePreview + QStringLiteral("/first.htm")), "FIRST PAGE");

    AppProcess two(*env);
    two.start({second}, {{QStringLiteral("TAMSEL_CONFIG_DIR"), otherConfig}});
    two.waitForWindow(QStringLiteral("frmMDIMain"));
    treeKeys(two);
    const QString twoPreview = workingFolder(two) + QStringLiteral("/preview");
    EXPECT_NE(twoPreview, onePreview);
    EXPECT_EQ(readFile(twoPreview + QStringLiteral("/second.htm")), "SECOND PAGE");
    EXPECT_FALSE(QFileInfo::exists(twoPreview + QStringLiteral("/first.htm")));
    EXPECT_EQ(readFile(onePreview + QStringLiteral("/first.htm")), "FIRST PAGE");
    EXPECT_FALSE(QFileInfo::exists(onePreview + QStringLiteral("/second.htm")));

    ASSERT_TRUE(two.command({QStringLiteral("close"), QStringLiteral("frmMDIMain")})
                    .value(QStringLiteral("ok"))
                    .toBool());
    EXPECT_EQ(two.waitForExit(), 0) << two.output().toStdString();
    EXPECT_EQ(readFile(onePreview + QStringLiteral("/first.htm")), "FIRST PAGE");

    // A copy that is killed leaves its folder; the next start removes it.
    const QString killed = copyFolder(one.processId());
    one.kill();
    ASSERT_TRUE(QFileInfo(killed).isDir());
    AppProcess next(*env);
    next.start({});
    next.waitForWindow(QStringLiteral("frmMDIMain"));
    cancelNewProjectDialog(next);
    EXPECT_FALSE(QFileInfo::exists(killed));
    EXPECT_EQ(copyFolders(), QStringList{QFileInfo(copyFolder(next.processId())).fileName()});
    closeAndCheck(next);
}

TEST_F(ExecutableTest, StartScreensForAMissingFileNoneForAnotherFile) {
    StoreNumber(SettingsKey::SettingsSub, "Show Tips", 1);
    AppProcess missing(*env);
    missing.start({env->projectsDir() + QStringLiteral("/missing.ctp")});
    missing.waitForWindow(QStringLiteral("frmTip"));
    EXPECT_TRUE(missing.windowNames().contains(QStringLiteral("frmMDIMain")));
    missing.click(QStringLiteral("frmTip"), QStringLiteral("OK"));
    cancelNewProjectDialog(missing);
    closeAndCheck(missing);

    // An existing file of another kind opens nothing and shows no start screen.
    const QString text = env->path(QStringLiteral("notes.txt"));
    writeFile(text, "notes");
    AppProcess other(*env);
    other.start({text});
    other.waitForWindow(QStringLiteral("frmMDIMain"));
    EXPECT_FALSE(other.windowNames().contains(QStringLiteral("frmTip")));
    EXPECT_TRUE(treeKeys(other, false).isEmpty());
    closeAndCheck(other);
}

TEST_F(ExecutableTest, ACraftedProjectLeavesItsVictimAlone) {
    const QString file = makeProjectFile(QStringLiteral("crafted.ctp"), QStringLiteral("\\..\\..\\victim"));
    const QString deeper =
        makeProjectFile(QStringLiteral("deeper.ctp"), QStringLiteral("\\..\\..\\..\\victim"));
    // The program's private folder is made on its first start; plant victims beside the copies'
    // folders and beside the private folder.
    AppProcess warmUp(*env);
    warmUp.start({});
    warmUp.waitForWindow(QStringLiteral("frmMDIMain"));
    cancelNewProjectDialog(warmUp);
    closeAndCheck(warmUp);
    const QStringList victims{privateFolder() + QStringLiteral("/victim"),
                              env->tempDir() + QStringLiteral("/victim")};
    for (const QString& victim : victims)
        writeFile(victim + QStringLiteral("/keep.txt"), "precious");

    for (const QString& crafted : {file, deeper}) {
        AppProcess app(*env);
        app.start({crafted});
        const QJsonObject message = app.waitForWindow(QStringLiteral("QMessageBox"));
        EXPECT_TRUE(
            message.value(QStringLiteral("text")).toString().contains(QStringLiteral("can not be opened")));
        app.click(QStringLiteral("QMessageBox"), QStringLiteral("OK"));
        app.waitForWindow(QStringLiteral("frmMDIMain"));
        closeAndCheck(app);
    }
    for (const QString& victim : victims)
        EXPECT_EQ(readFile(victim + QStringLiteral("/keep.txt")), "precious") << victim.toStdString();
}

TEST_F(ExecutableTest, NoBrowserEngineEndsTheProgram) {
    AppProcess app(*env);
    app.start({}, {{QStringLiteral("QTWEBENGINEPROCESS_PATH"), env->root() + QStringLiteral("/none")}});
    const QJsonObject message = app.waitForWindow(QStringLiteral("QMessageBox"));
    EXPECT_TRUE(message.value(QStringLiteral("text")).toString().contains(QStringLiteral("browser engine")));
    app.click(QStringLiteral("QMessageBox"), QStringLiteral("OK"));
    EXPECT_EQ(app.waitForExit(), 1);
}

} // namespace
