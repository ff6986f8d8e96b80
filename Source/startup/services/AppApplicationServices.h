#pragma once

#include "ServicesWindow.h"
#include "mainwindow/ApplicationServices.h"

namespace TamselProject {
class ProjectProceduresHost;
}

namespace TamselStartup {

// The application core as the main window uses it: help, web pages, the tip, About and
// Options, add-ins, the newest client version and the end of the program.
class AppApplicationServices : public TamselMainWindow::ApplicationServices, public ServicesWindow {
public:
    bool IsDialogOpen() override;
    void ShowHelp(qint16 contextId) override;
    void OpenWebPage(const QString& address, bool shortQuery, bool fullQuery) override;
    void ShowTip() override;
    void ShowAbout() override;
    // The Options dialog over the program's main window and colour picker.
    void ShowOptions() override;
    // Starts the add-in as project management does.
    void LoadAddIn(const QString& progId, const QString& pageKey) override;
    QString NewestClientVersion() override;
    void Shutdown() override;

    // The procedures that start add-ins.
    void forwardTo(TamselProject::ProjectProceduresHost& procedures) { m_procedures = &procedures; }

private:
    TamselProject::ProjectProceduresHost* m_procedures = nullptr;
};

} // namespace TamselStartup
