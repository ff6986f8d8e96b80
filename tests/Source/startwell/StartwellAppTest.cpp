// The quick-start wizard in the real program, started offscreen in a private configuration with
// its templates folder pointing at templates written by the project writer: shown at a fresh
// start, left with Cancel for the New/Open dialog, turned off for the next start, and an eService
// added from its fourth step into the project it builds, whose home page Finish opens.
#include "support/AppProcess.h"

#include "FunctionLibrary/RegistryFunctions.h"
#include "Platform/Registry.h"
#include "core/Settings.h"
#include "core/SettingsValues.h"
#include "cvProj/Page.h"
#include "cvProj/Pages.h"
#include "cvProj/Project.h"
#include "cvProj/WebSite.h"
#include "cvProj/WebSites.h"
#include "support/WaitUntil.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonObject>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>

namespace SettingsKey = TamselCore::SettingsKey;

namespace {

using TamselTest::AppProcess;
using TamselTest::readFile;
using TamselTest::StoreNumber;
using TamselTest::StoreReturningUser;
using TamselTest::StoreText;
using TamselTest::writeFile;

const QString kWizard = QStringLiteral("frmStartwell");

class StartwellAppTest : public TamselTest::EnvironmentTest {
protected:
    void SetUp() override {
        StoreText(SettingsKey::General, "Templates Folder", env->path(QStringLiteral("templates")));
        const QString folder = QStringLiteral("templates/projects/Business/Shops/Bakeries/");
        writeTemplate(env->path(folder + QStringLiteral("bakery.ctp")), QStringLiteral("Corner Bakery"),
                      QStringLiteral("A bakery's site."));
        writeTemplate(env->path(folder + QStringLiteral("cafe.ctp")), QStringLiteral("Zest Cafe"),
                      QStringLiteral("A cafe's site."));
    }

    // A template of one web site with the pages "home" and "menu", through the project writer.
    void writeTemplate(const QString& file, const QString& name, const QString& description) {
        const QString source =
            env->path(QStringLiteral("source/") + QFileInfo(file).completeBaseName() + QLatin1Char('/'));
        cvProj::Project project;
        project.setWorkingFolder(source);
        project.setName(name);
        project.setDescription(description);
        const auto site = project.WebSites()->Add();
        site->setName(QStringLiteral("Web Site"));
        for (const char* title : {"home", "menu"}) {
            const auto page = site->Pages()->Add();
            page->setID(site->ID() + page->ID());
            page->setName(QLatin1String(title));
            page->setFilename(source + QLatin1String(title) + QStringLiteral(".htm"));
            writeFile(page->Filename(), "<html><body><p>" + QByteArray(title) + "</p></body></html>");
        }
        QDir().mkpath(QFileInfo(file).path());
        ASSERT_EQ(project.Save(file), 0) << file.toStdString();
    }

    // What the program stored, read after it ended.
    static QVariant stored(const QString& key, const char* name) {
        Platform::Registry::instance().reload();
        return FunctionLibrary::RegReadValue(FunctionLibrary::HKEY_CURRENT_USER, key, QLatin1String(name));
    }

    // Waits until the condition holds, the program ends or the patience runs out.
    static bool waitFor(AppProcess& app, const std::function<bool()>& condition) {
        const QDeadlineTimer deadline(TamselTest::PatienceMs);
        while (!deadline.hasExpired() && app.running()) {
            if (condition())
                return true;
            QThread::msleep(50);
        }
        return condition();
    }

    // A child's state as the driver reports it: "visible", "enabled", "checked", "text".
    static QJsonValue state(AppProcess& app, const QString& window, const QString& child, const char* what) {
        return app.command({QStringLiteral("state"), window, child}).value(QLatin1String(what));
    }

    static void select(AppProcess& app, const QString& window, const QString& box, const QString& text) {
        const QJsonObject reply = app.command({QStringLiteral("select"), window, box, text});
        EXPECT_TRUE(reply.value(QStringLiteral("ok")).toBool())
            << reply.value(QStringLiteral("error")).toString().toStdString();
    }

    static void waitUntilGone(AppProcess& app, const QString& window) {
        EXPECT_TRUE(waitFor(app, [&] { return !app.windowNames().contains(window); }))
            << window.toStdString() << " stayed";
    }

    static void closeMainWindow(AppProcess& app) {
        ASSERT_TRUE(app.command({QStringLiteral("close"), QStringLiteral("frmMDIMain")})
                        .value(QStringLiteral("ok"))
                        .toBool());
        EXPECT_EQ(app.waitForExit(), 0) << app.output().toStdString();
    }
};

// A fresh configuration: after the first-run dialog the wizard shows on its welcome page with the
// first template loaded. Clicks on the check box that leave it checked turn the wizard off for
// the next start; Cancel answered Yes, with no project open, opens the New/Open dialog.
TEST_F(StartwellAppTest, AFreshStartShowsTheWizardUntilItIsTurnedOff) {
    AppProcess app(*env);
    app.start({});
    app.waitForWindow(QStringLiteral("frmCustInfo"));
    app.setText(QStringLiteral("frmCustInfo"), QStringLiteral("txtFName"), QStringLiteral("Bea"));
    app.setText(QStringLiteral("frmCustInfo"), QStringLiteral("txtLName"), QStringLiteral("Baker"));
    app.setText(QStringLiteral("frmCustInfo"), QStringLiteral("txtEmail"), QStringLiteral("bea@example.org"));
    app.click(QStringLiteral("frmCustInfo"), QStringLiteral("cmdDone"));
    const QJsonObject wizard = app.waitForWindow(kWizard);
    ASSERT_FALSE(wizard.isEmpty()) << app.output().toStdString();
    EXPECT_EQ(wizard.value(QStringLiteral("title")).toString(), QStringLiteral("Startwell"));
    EXPECT_TRUE(wizard.value(QStringLiteral("modal")).toBool());

    const struct {
        const char* child;
        const char* what;
        bool expected;
    } welcome[] = {
        {"Back", "enabled", false},           {"Forward", "enabled", true},
        {"chkNoShowDialog", "visible", true}, {"chkNoShowDialog", "checked", false},
        {"fraWelcome", "visible", true},      {"picPath", "visible", false},
    };
    for (const auto& c : welcome)
        EXPECT_EQ(state(app, kWizard, QLatin1String(c.child), c.what).toBool(), c.expected)
            << c.child << " " << c.what;

    // Checked, unchecked, checked again.
    for (const bool checked : {true, false, true}) {
        app.click(kWizard, QStringLiteral("chkNoShowDialog"));
        EXPECT_TRUE(waitFor(app, [&] {
            return state(app, kWizard, QStringLiteral("chkNoShowDialog"), "checked").toBool() == checked;
        })) << checked;
    }

    // The first template of the first site type, category and sub-category is loaded.
    app.click(kWizard, QStringLiteral("Forward"));
    EXPECT_TRUE(
        waitFor(app, [&] { return state(app, kWizard, QStringLiteral("picPath"), "visible").toBool(); }));
    EXPECT_EQ(state(app, kWizard, QStringLiteral("cboProjectTemplates"), "text").toString(),
              QStringLiteral("Corner Bakery"));
    // The box shows each CR LF as one line break.
    EXPECT_EQ(state(app, kWizard, QStringLiteral("txtTemplateDesc"), "text").toString(),
              QStringLiteral("A bakery's site.\n\nIncludes pages: \n  1. home\n  2. menu"));
    EXPECT_EQ(state(app, kWizard, QStringLiteral("txtProjectName"), "text").toString(),
              QStringLiteral("Corner Bakery"));

    app.click(kWizard, QStringLiteral("Cancel"));
    const QJsonObject question = app.waitForWindow(QStringLiteral("QMessageBox"));
    EXPECT_EQ(question.value(QStringLiteral("text")).toString(),
              QStringLiteral("Are you sure you want to cancel Startwell?"));
    app.click(QStringLiteral("QMessageBox"), QStringLiteral("Yes"));
    const QJsonObject dialog = app.waitForWindow(QStringLiteral("frmProjectOpen"));
    EXPECT_EQ(dialog.value(QStringLiteral("title")).toString(), QStringLiteral("Projects"));
    EXPECT_FALSE(app.windowNames().contains(kWizard));
    app.click(QStringLiteral("frmProjectOpen"), QStringLiteral("cmdOK1"));
    waitUntilGone(app, QStringLiteral("frmProjectOpen"));
    closeMainWindow(app);
    const QVariant shown = stored(SettingsKey::Other, "Show Startwell");
    ASSERT_TRUE(shown.isValid());
    EXPECT_EQ(shown.toInt(), 0);

    // The next start goes straight to the start screens without the wizard.
    StoreNumber(SettingsKey::SettingsSub, "Show Tips", 0);
    AppProcess next(*env);
    next.start({});
    next.waitForWindow(QStringLiteral("frmProjectOpen"));
    EXPECT_FALSE(next.windowNames().contains(kWizard));
    next.click(QStringLiteral("frmProjectOpen"), QStringLiteral("cmdOK1"));
    waitUntilGone(next, QStringLiteral("frmProjectOpen"));
    closeMainWindow(next);
}

// An eService registered under "Money" runs from step 4 on the chosen page of the wizard's
// project, with the wizard as its owner; what it adds is in that page of the project Finish builds.
TEST_F(StartwellAppTest, AnEServiceFromStepFourGoesIntoTheBuiltProject) {
    StoreReturningUser(*env, false);
    StoreNumber(SettingsKey::Other, "Show Startwell", 1);
    // The test add-in, with its description and logo beside it.
    const QString folder = env->path(QStringLiteral("addin/"));
    QDir().mkpath(folder);
    const QString plugin = folder + QFileInfo(QStringLiteral(TEST_ADDIN_PLUGIN)).fileName();
    ASSERT_TRUE(QFile::copy(QStringLiteral(TEST_ADDIN_PLUGIN), plugin));
    writeFile(folder + QStringLiteral("desc.inf"), "Sells bread from your pages.");
    QImage logo(20, 10, QImage::Format_RGB32);
    logo.fill(Qt::red);
    ASSERT_TRUE(logo.save(folder + QStringLiteral("logo.jpg")));
    ASSERT_TRUE(Platform::Registry::instance().registerClass(QStringLiteral("TamselTestAddIn.Current"),
                                                             QStringLiteral("{1}"), plugin));
    const QString entry = SettingsKey::AddIns + QStringLiteral("\\Services\\Money\\Cart");
    StoreText(entry, "Object", QStringLiteral("TamselTestAddIn.Current"));
    StoreText(entry, "Caption", QStringLiteral("Bread Cart"));
    const QString script = env->path(QStringLiteral("script.txt"));
    writeFile(script, "owner\ncall|SetHTML|<p>Fresh bread daily</p>|3|1\n");

    AppProcess app(*env);
    // The browser engine's sandbox does not run for root, as the tests do.
    app.start({},
              {{QStringLiteral("TAMSEL_TEST_ADDIN_SCRIPT"), script},
               {QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"), QStringLiteral("--no-sandbox --disable-gpu")}});
    ASSERT_FALSE(app.waitForWindow(kWizard).isEmpty()) << app.output().toStdString();
    app.click(kWizard, QStringLiteral("StepByStep"));
    for (int step = 1; step < 4; ++step)
        app.click(kWizard, QStringLiteral("Forward"));
    EXPECT_TRUE(waitFor(
        app, [&] { return state(app, kWizard, QStringLiteral("fraStepWizard3"), "visible").toBool(); }));
    select(app, kWizard, QStringLiteral("cboServicesCategories"), QStringLiteral("Money-Making"));
    EXPECT_EQ(state(app, kWizard, QStringLiteral("cboServices"), "text").toString(),
              QStringLiteral("Bread Cart"));
    EXPECT_EQ(state(app, kWizard, QStringLiteral("lblServiceDesc"), "text").toString(),
              QStringLiteral("Sells bread from your pages."));
    EXPECT_TRUE(state(app, kWizard, QStringLiteral("picServiceLogo"), "visible").toBool());
    EXPECT_TRUE(state(app, kWizard, QStringLiteral("cmdAddService"), "enabled").toBool());
    select(app, kWizard, QStringLiteral("cboServicePages"), QStringLiteral("menu"));

    app.click(kWizard, QStringLiteral("cmdAddService"));
    const QString results = script + QStringLiteral(".out");
    EXPECT_TRUE(waitFor(app, [&] { return readFile(results).count('\n') >= 2; }))
        << app.output().toStdString();
    EXPECT_EQ(QString::fromUtf8(readFile(results)),
              QStringLiteral("owner TamselStartwell::frmStartwell\nSetHTML=0\n"));

    app.click(kWizard, QStringLiteral("Forward"));
    app.setText(kWizard, QStringLiteral("txtProjectName"), QStringLiteral("My Shop"));
    app.click(kWizard, QStringLiteral("cmdFinish"));
    waitUntilGone(app, kWizard);
    const QString file = env->projectsDir() + QStringLiteral("/My Shop.ctp");
    EXPECT_TRUE(QFileInfo::exists(file));
    // "Click Finish to view your Web site": its home page is open in the editor.
    EXPECT_TRUE(waitFor(app, [&] {
        return state(app, QStringLiteral("frmMDIMain"), QStringLiteral("frmDocument"), "visible").toBool();
    }));
    closeMainWindow(app);

    cvProj::Project built;
    built.setWorkingFolder(env->path(QStringLiteral("built/")));
    QDir().mkpath(built.WorkingFolder());
    ASSERT_EQ(built.Load(file), 0);
    EXPECT_EQ(built.Name(), QStringLiteral("My Shop"));
    const auto pages = built.WebSites()->Item(1)->Pages();
    ASSERT_EQ(pages->Count(), 2);
    for (int i = 1; i <= pages->Count(); ++i) {
        const auto page = pages->Item(i);
        const QByteArray html = readFile(page->Filename());
        EXPECT_EQ(html.contains("Fresh bread daily"), page->Name() == QLatin1String("menu"))
            << page->Name().toStdString() << ": " << html.toStdString();
    }
}

} // namespace
