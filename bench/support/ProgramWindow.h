#pragma once

#include "cvProj/Page.h"
#include "editor/EditorHost.h"
#include "editor/PageDocuments.h"
#include "editor/frmDocument.h"
#include "mainwindow/frmMDIMain.h"
#include "project/ProjectHost.h"
#include "project/ProjectLifeCycle.h"
#include "startup/AppEditorHost.h"
#include "startup/AppServices.h"

#include <QCoreApplication>
#include <QEvent>
#include <memory>

namespace BenchSupport {

// The program's main window over its services, shown at 1200 by 800 with its menus, as the
// program runs it. Its pages are closed and the hosts let go when it goes.
class ProgramWindow {
public:
    ProgramWindow() {
        TamselProject::setProjectHost(services.projectHosts());
        main = std::make_unique<TamselMainWindow::frmMDIMain>(services);
        services.setWindow(main.get());
        editorHost =
            std::make_unique<TamselStartup::AppEditorHost>(*main, services.pages(), services.application());
        TamselEditor::setEditorHost(editorHost.get());
        main->InitMainMenus();
        main->resize(1200, 800);
        main->show();
    }
    ~ProgramWindow() {
        TamselProject::HideAllDocuments(false);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        TamselEditor::setEditorHost(nullptr);
        TamselProject::setProjectHost(nullptr);
    }
    ProgramWindow(const ProgramWindow&) = delete;
    ProgramWindow& operator=(const ProgramWindow&) = delete;

    // Opens the page under its key in an editor window and waits until it is loaded.
    TamselEditor::frmDocument* showPage(const QString& key, const cvProj::Page& page) {
        TamselEditor::ShowPage(key, page.Name(), page.Filename(), page.Style());
        TamselEditor::frmDocument* window = TamselEditor::FindDocument(key);
        window->docDHTMLEditor->waitWhileBusy();
        return window;
    }

    TamselStartup::AppServices services;
    std::unique_ptr<TamselMainWindow::frmMDIMain> main;
    std::unique_ptr<TamselStartup::AppEditorHost> editorHost;
};

} // namespace BenchSupport
