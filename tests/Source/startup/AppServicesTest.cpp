// The program's services, joined from one part per interface of the main window and of project
// management: the parts act on the one window start-up hands them and let go of it when it
// goes, and a member a test replaces is the one every caller reaches.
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

// The reset of the user interface, which the main window and project management both ask for.
class CountingServices : public TamselStartup::AppServices {
public:
    void ResetUI() override { ++resets; }
    int resets = 0;
};

TEST(AppServicesJoinTest, AMemberReplacedOnceIsTheOneTheWindowAndTheProjectReach) {
    CountingServices services;
    const TamselMainWindow::MainWindowServices windowsServices = services;
    windowsServices.pages.ResetUI();
    TamselProject::ProjectHost& host = services;
    host.ResetUI();
    EXPECT_EQ(services.resets, 2);
    EXPECT_EQ(&windowsServices.models, static_cast<TamselMainWindow::ProgramModels*>(&services));
    EXPECT_EQ(&windowsServices.application, static_cast<TamselMainWindow::ApplicationServices*>(&services));
}

} // namespace
