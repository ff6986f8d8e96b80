/*
 * Builds the program's global state for a test and takes it down again in a fixed order. Settings
 * come first, then the project and profile objects, the project host and the working folders, and
 * last the window, which is constructed on the services and handed back to them as a plain
 * pointer. Derived fixtures call SetUp() before their own steps and TearDown() after them.
 */
#pragma once

#include "core/Settings.h"
#include "cvProj/Project.h"
#include "cvWHP/WHP.h"
#include "mainwindow/frmMDIMain.h"
#include "project/ProgramObjects.h"
#include "project/ProjectHost.h"
#include "project/WorkingFolders.h"
#include "startup/AppServices.h"
#include "support/TestEnvironment.h"
#include "support/TestResponder.h"

#include <QDir>
#include <memory>

namespace StartupTesting {

// The real main window with the program's services over a fresh program project and provider
// profile, the working folders made, as start-up leaves them; the window is not shown yet.
class ServicesWindowTest : public TamselTest::GuiTest {
protected:
    void SetUp() override {
        TamselCore::Settings::instance().reset();
        TamselCore::Settings::instance().ProjectsFolder = env->projectsDir();
        QDir().mkpath(env->projectsDir());
        auto& objects = TamselProject::ProgramObjects::instance();
        objects.project = std::make_unique<cvProj::Project>();
        objects.whp = std::make_unique<cvWHP::WHP>();
        TamselProject::setProjectHost(services.projectHosts());
        TamselProject::CreateWorkingFolders();
        objects.project->setWorkingFolder(TamselCore::Settings::instance().PreviewFolder);
        window = std::make_unique<TamselMainWindow::frmMDIMain>(services);
        services.setWindow(window.get());
        window->InitMainMenus();
    }
    void TearDown() override {
        // The window goes first, while the services and documents it was built over still exist.
        window.reset();
        TamselProject::ClearWorkingFolders(true);
        auto& objects = TamselProject::ProgramObjects::instance();
        objects.releaseDocuments();
        objects.project.reset();
        objects.whp.reset();
        TamselProject::setProjectHost(nullptr);
        GuiTest::TearDown();
    }

    // Declared before the window, so that it is also destroyed after it.
    TamselStartup::AppServices services;
    std::unique_ptr<TamselMainWindow::frmMDIMain> window;
};

} // namespace StartupTesting
