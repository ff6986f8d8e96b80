#pragma once

#include "mainwindow/MainWindowServices.h"

#include <memory>

namespace TamselTest {

// The services of a main window that runs without the project life cycle: an empty project
// that has nothing to save, the current provider profile, and the application core's help,
// web pages, tip and About windows. One object stands for every interface.
class StandaloneServices : public TamselMainWindow::ProgramModels,
                           public TamselMainWindow::ProjectServices,
                           public TamselMainWindow::TaskServices,
                           public TamselMainWindow::PageWindowServices,
                           public TamselMainWindow::PageEditingServices,
                           public TamselMainWindow::EditingDialogs,
                           public TamselMainWindow::ApplicationServices {
public:
    StandaloneServices();
    ~StandaloneServices() override;

    // The main window's services, all of them these.
    operator TamselMainWindow::MainWindowServices() {
        return TamselMainWindow::MainWindowServices::Of(*this);
    }

    cvProj::Project& ProgramProject() override;
    cvWHP::WHP& ProgramWHP() override;
    qint32 QuerySaveProject(const QString& message, const QString& title) override;
    bool SaveProject(bool bSave, bool bSilent) override;
    bool IsDialogOpen() override;
    QString GetCurrentPageKey() override { return QString(); }
    int OpenDocumentCount() override { return 0; }
    void FocusDocument(const QString&) override {}
    void OpenPageFromTreeNode(const QString&) override {}
    void RefreshProjectExplorer() override {}
    void ShowTaskDialog() override {}
    std::shared_ptr<cvProj::WebSite> GetWebSite(const QString&) override { return nullptr; }
    std::shared_ptr<cvProj::Section> GetFolder(const QString&) override { return nullptr; }
    void ResetUI() override {}
    void SelectPageNode(const QString&) override {}
    void UpdatePageExplorer(const QString&) override {}
    void UpdateDownloadTime() override {}
    void UpdatePicViewTabs() override {}
    void IEPrint() override {}
    void SetContextMenu(bool) override {}
    void ShowHelp(qint16 contextId) override;
    void OpenWebPage(const QString& address, bool shortQuery, bool fullQuery) override;
    void ShowTip() override;
    void ShowAbout() override;
    void ShowOptions() override {}
    void ShowProjectOpenDialog(qint32) override {}
    void ShowProjectProperties() override {}
    void LoadAddIn(const QString&, const QString&) override {}
    QString NewestClientVersion() override { return QString(); }
    void Shutdown() override;

private:
    std::unique_ptr<cvProj::Project> m_project;
    std::unique_ptr<cvWHP::WHP> m_whp;
};

} // namespace TamselTest
