// The program's services, one part per interface of the main window and of project management:
// the parts act on the one window start-up hands them and let go of it when it goes, and a part a
// test replaces is the one every caller reaches.
#include "startup/AppServices.h"
#include "ServicesWindowTest.h"
#include "mainwindow/MainWindowServices.h"
#include "mainwindow/frmMDIMain.h"
#include "project/ProjectHost.h"

#include <QLabel>
#include <QProgressBar>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

using AppServicesTest = StartupTesting::ServicesWindowTest;

TEST_F(AppServicesTest, EveryPartActsOnTheWindowItWasGivenUntilItGoes) {
    EXPECT_EQ(TamselProject::mainWindowHost().MainWindow(), window.get());
    EXPECT_EQ(TamselProject::explorerHost().ProjectExplorer(), window->ProjectExplorerTree());
    EXPECT_EQ(TamselProject::explorerHost().PageExplorer(), window->PageExplorerTree());
    EXPECT_EQ(TamselProject::explorerHost().TaskList(), window->TaskListTree());
    EXPECT_EQ(TamselProject::statusBarHost().ProgressBar(), window->ProgressBar());
    TamselProject::statusBarHost().SetStatusText(QStringLiteral("Saving the project"), 0);
    EXPECT_EQ(window->Panel(1)->text(), QStringLiteral("Saving the project"));

    window.reset();
    EXPECT_EQ(services.window(), nullptr);
    EXPECT_EQ(TamselProject::mainWindowHost().MainWindow(), nullptr);
    EXPECT_EQ(TamselProject::explorerHost().ProjectExplorer(), nullptr);
    EXPECT_EQ(TamselProject::statusBarHost().ProgressBar(), nullptr);
    TamselProject::statusBarHost().SetStatusText(QStringLiteral("no window to write to"), 0);
}

// The commands the main window and project management both ask for, counted.
class CountingMainWindowHost : public TamselStartup::AppMainWindowHost {
public:
    void ResetUI() override { calls << QStringLiteral("ResetUI"); }
    QStringList calls;
};

class CountingPageEditorHost : public TamselStartup::AppPageEditorHost {
public:
    QStringList UpdateOpenPageProperties() override {
        calls << QStringLiteral("UpdateOpenPageProperties");
        return {};
    }
    bool CreateThumbnail() override {
        calls << QStringLiteral("CreateThumbnail");
        return true;
    }
    void UpdatePageExplorer(const QString& pageKey) override {
        calls << QStringLiteral("UpdatePageExplorer ") + pageKey;
    }
    QStringList calls;
};

class CountingProceduresHost : public TamselStartup::AppProjectProceduresHost {
public:
    void RunStartwell() override { calls << QStringLiteral("RunStartwell"); }
    void LoadAddIn(const QString& progId, const QString& pageKey) override {
        calls << QStringLiteral("LoadAddIn ") + progId + QLatin1Char(' ') + pageKey;
    }
    QStringList calls;
};

TEST(AppServicesPartsTest, APartReplacedOnceIsTheOneTheWindowAndTheProjectReach) {
    TamselStartup::AppServices::Parts parts;
    parts.mainWindow = std::make_unique<CountingMainWindowHost>();
    parts.pageEditor = std::make_unique<CountingPageEditorHost>();
    parts.procedures = std::make_unique<CountingProceduresHost>();
    TamselStartup::AppServices services(std::move(parts));
    const TamselMainWindow::MainWindowServices window = services;
    const TamselProject::ProjectHosts host = services.projectHosts();

    window.pages.ResetUI();
    host.mainWindow.ResetUI();
    EXPECT_EQ(static_cast<CountingMainWindowHost&>(services.mainWindow()).calls,
              QStringList({QStringLiteral("ResetUI"), QStringLiteral("ResetUI")}));

    window.project.UpdateOpenPageProperties();
    window.pages.CreateThumbnail();
    window.pages.UpdatePageExplorer(QStringLiteral("P0001"));
    host.pageEditor.CreateThumbnail();
    EXPECT_EQ(static_cast<CountingPageEditorHost&>(services.pageEditor()).calls,
              QStringList({QStringLiteral("UpdateOpenPageProperties"), QStringLiteral("CreateThumbnail"),
                           QStringLiteral("UpdatePageExplorer P0001"), QStringLiteral("CreateThumbnail")}));

    window.project.RunStartwell();
    window.application.LoadAddIn(QStringLiteral("Gallery.Wizard"), QStringLiteral("P0002"));
    host.procedures.RunStartwell();
    EXPECT_EQ(static_cast<CountingProceduresHost&>(services.procedures()).calls,
              QStringList({QStringLiteral("RunStartwell"), QStringLiteral("LoadAddIn Gallery.Wizard P0002"),
                           QStringLiteral("RunStartwell")}));
}

TEST(AppServicesPartsTest, EachInterfaceIsOnePartOfItsOwn) {
    TamselStartup::AppServices services;
    const TamselMainWindow::MainWindowServices window = services;
    const TamselProject::ProjectHosts host = services.projectHosts();
    EXPECT_EQ(&window.models, &services.models());
    EXPECT_EQ(&window.project, &services.project());
    EXPECT_EQ(&window.tasks, &services.tasks());
    EXPECT_EQ(&window.pages, &services.pages());
    EXPECT_EQ(&window.editing, &services.editing());
    EXPECT_EQ(&window.dialogs, &services.dialogs());
    EXPECT_EQ(&window.application, &services.application());
    EXPECT_EQ(&host.mainWindow, &services.mainWindow());
    EXPECT_EQ(&host.explorer, &services.explorer());
    EXPECT_EQ(&host.statusBar, &services.statusBar());
    EXPECT_EQ(&host.pageEditor, &services.pageEditor());
    EXPECT_EQ(&host.procedures, &services.procedures());
}

} // namespace
