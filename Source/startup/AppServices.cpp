#include "AppServices.h"

#include "AppMain.h"
#include "AppOptionsHost.h"
#include "Platform/Ui/CommandBand.h"
#include "Platform/Ui/CommandBar.h"
#include "Platform/Ui/CommandTool.h"
#include "addinhost/LoadAddIn.h"
#include "core/Help.h"
#include "core/Settings.h"
#include "core/ToolIds.h"
#include "core/WebPages.h"
#include "core/frmAbout.h"
#include "core/frmTip.h"
#include "cvColor/ColorPicker.h"
#include "dialogs/common/ElementProperties.h"
#include "dialogs/element/BookmarkDialog.h"
#include "dialogs/element/frmCharacter.h"
#include "dialogs/element/frmElementActiveX.h"
#include "dialogs/element/frmElementHTML.h"
#include "dialogs/element/frmElementJava.h"
#include "dialogs/element/frmElementLine.h"
#include "dialogs/element/frmElementMarquee.h"
#include "dialogs/element/frmElementPlugIn.h"
#include "dialogs/element/frmElementScript.h"
#include "dialogs/element/frmElementTable.h"
#include "dialogs/element/frmLink.h"
#include "dialogs/element/frmTOC.h"
#include "dialogs/element/frmText.h"
#include "dialogs/element/frmVariables.h"
#include "dialogs/find/frmFindReplace.h"
#include "dialogs/forms/frmAutoForms.h"
#include "dialogs/forms/frmElementForm.h"
#include "dialogs/forms/frmElementFormItems.h"
#include "dialogs/links/frmVerifyLinks.h"
#include "dialogs/media/ImageDialog.h"
#include "dialogs/options/frmOptions.h"
#include "dialogs/page/frmPage.h"
#include "editor/DefaultTemplate.h"
#include "editor/DownloadEstimate.h"
#include "editor/FrameTargets.h"
#include "editor/LinkUpdate.h"
#include "editor/MenuAvailability.h"
#include "editor/PageCommands.h"
#include "editor/PageDocuments.h"
#include "editor/PageExplorer.h"
#include "editor/PageImage.h"
#include "editor/PagePrinter.h"
#include "editor/PageStatistics.h"
#include "editor/PageTheme.h"
#include "editor/ProjectClipboard.h"
#include "mainwindow/MainMenus.h"
#include "mainwindow/frmMDIMain.h"
#include "project/ErrorTrap.h"
#include "project/MergeVariables.h"
#include "project/ProgramObjects.h"
#include "project/ProjectFolders.h"
#include "project/ProjectItems.h"
#include "project/ProjectLifeCycle.h"
#include "project/TaskList.h"
#include "project/frmProject.h"
#include "project/frmProjectOpen.h"
#include "publishing/wizard/ClientVersion.h"
#include "publishing/wizard/TrialPublish.h"
#include "publishing/wizard/frmPublish.h"
#include "publishing/wizard/frmWHPMaintain.h"
#include "publishing/wizard/frmWhoIs.h"
#include "startwell/frmStartwell.h"

#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QTreeWidget>

namespace TamselStartup {

namespace Tool = TamselCore::Tool;

namespace MainMenus = TamselMainWindow::MainMenus;
using TamselCore::frmAbout;
using TamselCore::frmTip;
using TamselCore::Settings;
using TamselDialogs::frmCharacter;
using TamselDialogs::frmElementActiveX;
using TamselDialogs::frmElementFormItems;
using TamselDialogs::frmElementHTML;
using TamselDialogs::frmElementJava;
using TamselDialogs::frmElementLine;
using TamselDialogs::frmElementMarquee;
using TamselDialogs::frmElementPlugIn;
using TamselDialogs::frmElementScript;
using TamselDialogs::frmElementTable;
using TamselDialogs::frmOptions;
using TamselDialogs::frmText;
using TamselDialogs::PropertiesEntry;
using TamselDialogs::PropertiesRequest;
using TamselDialogs::SetPropertiesHandler;
using TamselEditor::DownloadTimeText;
using TamselEditor::GetDownloadSeconds;
using TamselEditor::GetPageSize;
using TamselProject::frmProject;
using TamselProject::ProgramObjects;
using TamselProject::TheProject;
using TamselProject::TheWHP;

namespace {
// Pictures of the estimate: at or above the download-time limit, below it.
constexpr int kAtLimitImage = 57;
constexpr int kBelowLimitImage = 58;
} // namespace

cvProj::Project& AppServices::ProgramProject() {
    return TheProject();
}

void AppServices::setWindow(TamselMainWindow::frmMDIMain* window) {
    m_window = window;
}

TamselMainWindow::frmMDIMain* AppServices::window() const {
    return m_window;
}

void AppServices::LoadAddIn(const QString& progId, const QString& pageKey) {
    TamselAddInHost::LoadAddIn(progId, &TheProject(), pageKey);
}

void AppServices::LoadAddInForProject(const QString& progId, cvProj::Project* project,
                                      const QString& pageKey) {
    TamselAddInHost::LoadAddIn(progId, project, pageKey);
}

cvWHP::WHP& AppServices::ProgramWHP() {
    return TheWHP();
}

qint32 AppServices::QuerySaveProject(const QString& message, const QString& title) {
    return TamselProject::QuerySaveProject(message, title);
}

bool AppServices::SaveProject(bool bSave, bool bSilent) {
    return TamselProject::SaveProject(bSave, bSilent);
}

bool AppServices::IsDialogOpen() {
    return TamselProject::IsDialogOpen();
}

QString AppServices::GetCurrentPageKey() {
    return TamselProject::GetCurrentPageKey();
}

int AppServices::OpenDocumentCount() {
    return ProgramObjects::instance().Documents().Count();
}

// The estimate of the current page in the status bar: its text, and the picture that says
// whether it reaches the user's download-time limit. With no page shown, or a connection speed
// that has no rate, the panel keeps what it shows.
void AppServices::UpdateDownloadTime() {
    TamselProject::trapErrors(QStringLiteral("AppMain.UpdateDownloadTimePanel"), [this] {
        const QString key = TamselProject::GetCurrentPageKey();
        if (!m_window || ProgramObjects::instance().Documents().Count() == 0 || key.isEmpty())
            return;
        const Settings& settings = Settings::instance();
        const qint64 size = GetPageSize(key);
        const std::optional<qint64> seconds = GetDownloadSeconds(size, settings.ConnectionSpeed);
        if (!seconds)
            return;
        m_window->SetDownloadEstimate(
            DownloadTimeText(*seconds, MainMenus::GetConnectionSpeedName(settings.ConnectionSpeed), size),
            *seconds >= settings.DownloadTime ? kAtLimitImage : kBelowLimitImage);
    });
}

void AppServices::IEPrint() {
    TamselEditor::IEPrint(m_window);
}

void AppServices::RefreshProjectExplorer() {
    TamselProject::RefreshProjectExplorer();
}

std::shared_ptr<cvProj::WebSite> AppServices::GetWebSite(const QString& key) {
    return TamselProject::GetWebSite(key);
}

std::shared_ptr<cvProj::Section> AppServices::GetFolder(const QString& key) {
    return TamselProject::GetFolder(key);
}

void AppServices::RunPublishWizard(const QString& isFtpPublish) {
    TamselPublishing::frmPublish wizard(m_window);
    wizard.setIsFTPPublish(isFtpPublish);
    wizard.Load();
    wizard.exec();
}

void AppServices::ShowFindReplace(qint32 toolId) {
    TamselDialogs::frmFindReplace::Show(toolId);
}

void AppServices::TrialPublish() {
    TamselPublishing::TrialPublish();
}

void AppServices::ShowWhoIs() {
    TamselPublishing::frmWhoIs::ShowModal(m_window);
}

void InstallWizardDialogs() {
    TamselPublishing::frmPublish::SetDomainCheck(&TamselPublishing::frmWhoIs::ShowModal);
    TamselPublishing::frmPublish::SetProfileMaintenance(&TamselPublishing::frmWHPMaintain::ShowModal);
}

QString AppServices::NewestClientVersion() {
    return TamselPublishing::NewestClientVersion();
}

void AppServices::ShowHelp(qint16 contextId) {
    TamselCore::ShowHelp(contextId, m_window);
}

void AppServices::OpenWebPage(const QString& address, bool shortQuery, bool fullQuery) {
    TamselCore::OpenWebPage(m_window, address, 1, shortQuery, fullQuery);
}

void AppServices::ShowTip() {
    frmTip tip(m_window);
    tip.exec();
}

void AppServices::ShowAbout() {
    frmAbout::ShowAboutBox(m_window);
}

void AppServices::Shutdown() {
    TamselStartup::Shutdown();
}

QWidget* AppServices::MainWindow() {
    return m_window;
}

QTreeWidget* AppServices::ProjectExplorer() {
    return m_window ? m_window->ProjectExplorerTree() : nullptr;
}

// The project model numbers its node pictures from 1, as the image list does.
QList<QIcon> AppServices::ProjectExplorerImages() {
    QList<QIcon> images{QIcon()};
    if (m_window)
        for (int number = 1; number <= m_window->imlVarious16.Count(); ++number)
            images << m_window->imlVarious16.Item(number);
    return images;
}

QTreeWidget* AppServices::PageExplorer() {
    return m_window ? m_window->PageExplorerTree() : nullptr;
}

QTreeWidget* AppServices::TaskList() {
    return m_window ? m_window->TaskListTree() : nullptr;
}

void AppServices::LoadTaskList() {
    TamselProject::LoadTaskList();
}

void AppServices::ShowTaskDialog() {
    TamselProject::ShowTaskDialog();
}

void AppServices::RunTaskDialog(const QString& tag) {
    TamselProject::RunTaskDialog(tag);
}

void AppServices::MarkTaskCompleted() {
    TamselProject::MarkTaskCompleted();
}

void AppServices::SetProjectExplorerTag(const QString& tag) {
    if (m_window)
        m_window->ProjectExplorerTree()->setProperty("Tag", tag);
}

QObject* AppServices::ProgressBar() {
    return m_window ? m_window->ProgressBar() : nullptr;
}

void AppServices::PlaceProgressBar() {
    if (m_window)
        m_window->PlaceProgressBar();
}

void AppServices::SetStatusText(const QString& text, qint16 icon) {
    if (m_window)
        m_window->SetStatusText(text, icon);
}

void AppServices::SetPageSizeText(const QString& text) {
    if (m_window)
        m_window->SetDownloadEstimate(text, 0);
}

void AppServices::ResetAutoSaveCounter() {
    if (m_window)
        m_window->ResetAutoSaveCounter();
}

void AppServices::SetMainCaption(const QString& caption) {
    if (m_window)
        m_window->setWindowTitle(caption);
}

void AppServices::SetHelpMenu() {
    if (m_window)
        m_window->SetHelpMenu();
}

QIcon AppServices::MainWindowImage(int index) {
    return m_window ? m_window->imlVarious32.Item(index) : QIcon();
}

void AppServices::ResetUI() {
    TamselEditor::ResetUI();
}

void AppServices::SelectPageNode(const QString& nodeKey) {
    TamselEditor::SelectPageNode(nodeKey);
}

void AppServices::UpdatePageExplorer(const QString& pageKey) {
    TamselEditor::UpdatePageExplorer(pageKey);
}

void AppServices::ClearPendingClipboardItem() {
    TamselEditor::ClearPendingClipboardItem();
}

void AppServices::ShowProgressPanel(bool show) {
    if (m_window)
        m_window->ShowProgressPanel(show);
}

void AppServices::ApplyToolbarMenuChecks() {
    if (m_window)
        m_window->ApplyToolbarMenuChecks();
}

void AppServices::RunProjectOpenDialog(qint32 mode) {
    TamselProject::frmProjectOpen::ShowForMode(mode);
}

void AppServices::RunStartwell() {
    TamselStartwell::frmStartwell wizard;
    wizard.exec();
}

void AppServices::SetupToolbars() {
    if (m_window)
        m_window->SetupToolbars();
}

void AppServices::ShowOptions() {
    if (!m_window || !TheColorPicker())
        return;
    AppOptionsHost host(*m_window);
    frmOptions dialog(host);
    dialog.exec();
}

void AppServices::ShowVariables() {
    TamselDialogs::frmVariables dialog(m_window);
    dialog.exec();
}

void AppServices::ShowVerifyLinks() {
    if (!m_window)
        return;
    TamselDialogs::frmVerifyLinks dialog(m_window);
    dialog.exec();
}

void AppServices::ShowProjectOpenDialog(qint32 mode) {
    TamselProject::ShowProjectOpenDialog(mode);
}

void AppServices::InsertFolder() {
    TamselProject::InsertFolder();
}

// The editor asks for its context menu from inside the engine's handling of the click, where
// the page cannot answer the menu's questions yet: a menu to pop up is filled and shown once that
// handling has returned.
void AppServices::SetContextMenu(bool bShow) {
    if (!m_window)
        return;
    if (!bShow) {
        m_window->SetContextMenu(false);
        return;
    }
    const QPointer<TamselMainWindow::frmMDIMain> window = m_window;
    QTimer::singleShot(0, window, [window] {
        if (window)
            window->SetContextMenu(true);
    });
}

AppServices::AppServices() {
    TamselDialogs::frmLink::SetBuildTargetsList(&TamselEditor::BuildTargetsList);
    // Properties on a link runs Insert > Link, which fills the link dialog from the link.
    SetPropertiesHandler(PropertiesEntry::Link, [this](const PropertiesRequest&) {
        if (m_window)
            m_window->MenuInsert(325);
    });
    SetPropertiesHandler(PropertiesEntry::MergeVariable,
                         [this](const PropertiesRequest&) { ShowVariables(); });
    SetPropertiesHandler(PropertiesEntry::Bookmark,
                         [this](const PropertiesRequest& request) { ShowBookmarkDialog(request.name); });
    SetPropertiesHandler(PropertiesEntry::Page, [this](const PropertiesRequest&) { ShowPageProperties(); });
    SetPropertiesHandler(PropertiesEntry::Form, [this](const PropertiesRequest&) { ShowElementForm(); });
    SetPropertiesHandler(PropertiesEntry::Image, [this](const PropertiesRequest& request) {
        TamselDialogs::ShowImageProperties(request.element, m_window);
    });
    SetPropertiesHandler(PropertiesEntry::Line, [this](const PropertiesRequest& request) {
        frmElementLine dialog(
            [this](const QString& title, QString& name, QString& value) { PickColor(title, name, value); });
        dialog.FillFrom(request.element);
        dialog.ShowModal();
    });
    SetPropertiesHandler(PropertiesEntry::Marquee, [](const PropertiesRequest& request) {
        frmElementMarquee dialog;
        dialog.FillFrom(request.element);
        dialog.ShowModal();
    });
    SetPropertiesHandler(PropertiesEntry::Table, [this](const PropertiesRequest& request) {
        frmElementTable dialog(
            [this](const QString& title, QString& name, QString& value) { PickColor(title, name, value); });
        dialog.FillFrom(request.element, request.mediaFolder);
        dialog.ShowModal();
    });
    SetPropertiesHandler(PropertiesEntry::Applet, [](const PropertiesRequest& request) {
        frmElementJava dialog;
        dialog.FillFrom(request.element);
        dialog.ShowModal();
    });
    SetPropertiesHandler(PropertiesEntry::ActiveX, [](const PropertiesRequest& request) {
        frmElementActiveX dialog;
        dialog.FillFrom(request.element);
        dialog.ShowModal();
    });
    SetPropertiesHandler(PropertiesEntry::FormField, [](const PropertiesRequest& request) {
        frmElementFormItems dialog;
        dialog.ShowFormItem(request.tool);
        dialog.FillFrom(request.element);
        dialog.ShowModal();
    });
}

AppServices::~AppServices() {
    TamselDialogs::frmLink::SetBuildTargetsList({});
    for (const PropertiesEntry entry :
         {PropertiesEntry::Link, PropertiesEntry::MergeVariable, PropertiesEntry::Bookmark,
          PropertiesEntry::Page, PropertiesEntry::Form, PropertiesEntry::Image, PropertiesEntry::Line,
          PropertiesEntry::Marquee, PropertiesEntry::Table, PropertiesEntry::Applet, PropertiesEntry::ActiveX,
          PropertiesEntry::FormField})
        SetPropertiesHandler(entry, {});
}

void AppServices::ShowElementDialog() {
    TamselDialogs::ShowElementDialog();
}

bool AppServices::RunLinkDialog(const QString& existingAddress, QString& address, QString& target) {
    return TamselDialogs::RunLinkDialog(existingAddress, address, target);
}

void AppServices::ShowProjectObjectDialog() {
    TamselProject::ShowProjectObjectDialog();
}

void AppServices::ShowPageProperties() {
    TamselDialogs::ShowPageDialog(TheColorPicker(), false);
}

void AppServices::ShowPageAttachments() {
    TamselDialogs::ShowPageDialog(TheColorPicker(), true);
}

void AppServices::PickColor(const QString& title, QString& name, QString& value) {
    name.clear();
    value.clear();
    cvColor::ColorPicker* picker = TheColorPicker();
    if (!picker)
        return;
    picker->setTitle(title);
    picker->Show();
    name = picker->ColorName();
    value = picker->ColorValue();
}

// ---- The element dialogs ----

void AppServices::ShowElementHTML() {
    frmElementHTML dialog;
    dialog.ShowModal();
}

void AppServices::ShowInsertDialog(qint32 toolId) {
    switch (toolId) {
    case Tool::InsertImage:
    case Tool::InsertVideo:
        TamselDialogs::InsertImageDialog(toolId, m_window);
        break;
    case Tool::InsertLine: {
        frmElementLine dialog(
            [this](const QString& title, QString& name, QString& value) { PickColor(title, name, value); });
        dialog.ShowModal();
        break;
    }
    case Tool::InsertMarquee: {
        frmElementMarquee dialog;
        dialog.ShowModal();
        break;
    }
    case Tool::InsertActiveX: {
        frmElementActiveX dialog;
        dialog.ShowModal();
        break;
    }
    case Tool::InsertJavaApplet: {
        frmElementJava dialog;
        dialog.ShowModal();
        break;
    }
    case Tool::InsertPlugIn: {
        frmElementPlugIn dialog;
        dialog.ShowModal();
        break;
    }
    case Tool::InsertScript: {
        frmElementScript dialog;
        dialog.ShowModal();
        break;
    }
    case Tool::InsertTable: {
        frmElementTable dialog(
            [this](const QString& title, QString& name, QString& value) { PickColor(title, name, value); });
        dialog.ShowModal();
        break;
    }
    case Tool::InsertAutoForm: {
        TamselDialogs::frmAutoForms dialog;
        dialog.ShowModal();
        break;
    }
    case Tool::InsertSpecialCharacters: {
        frmCharacter dialog;
        dialog.ShowModal();
        break;
    }
    case Tool::InsertTableOfContents: {
        TamselDialogs::frmTOC dialog(m_window);
        dialog.exec();
        break;
    }
    default:
        break;
    }
}

void AppServices::ShowFormItemDialog(qint32 toolId, qint32 helpContextId) {
    frmElementFormItems dialog;
    dialog.ShowFormItem(toolId);
    dialog.SetHelpContextID(static_cast<qint16>(helpContextId));
    dialog.ShowModal();
}

void AppServices::ShowElementForm() {
    TamselDialogs::frmElementForm dialog;
    dialog.ShowModal();
}

void AppServices::ShowTextDialog(const QString& tag, qint32 helpContextId) {
    frmText dialog([this](const QString& text) { InsertComment(text); });
    dialog.SetHelpContextID(static_cast<qint16>(helpContextId));
    dialog.setTag(tag);
    dialog.Setup();
    dialog.ShowModal();
}

void AppServices::ShowBookmarkDialog(const QString& name) {
    TamselDialogs::ShowBookmarkDialog(name, m_window);
}

void AppServices::ChooseTheme() {
    TamselEditor::ChooseTheme(m_window);
}

qint32 AppServices::InsertComment(const QString& text) {
    return TamselEditor::InsertComment(text);
}

bool AppServices::SetDefaultTemplate() {
    return TamselEditor::SetDefaultTemplate() == 0;
}

bool AppServices::CreateThumbnail() {
    return TamselEditor::CreateThumbnail() == 0;
}

void AppServices::SavePageAs() {
    TamselEditor::SavePageAs(m_window);
}

void AppServices::ShowProjectProperties() {
    frmProject dialog(m_window);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The built-in merge variables follow the new properties, and so do the pages.
    TamselProject::UpdateProjectMergeVariables(TamselProject::TheProject());
    TamselProject::trapErrors(QStringLiteral("AppMain.UpdateMergeVariablesInOpenPages"),
                              [] { TamselProject::UpdateMergeVariablesInOpenPages(); });
    TamselProject::UpdateMergeVariablesInClosedPages(TamselProject::TheProject(), true);
}

// ---- The page editor ----

void AppServices::FocusDocument(const QString& pageKey) {
    TamselEditor::FocusDocument(pageKey);
}

void AppServices::OpenPageFromTreeNode(const QString& nodeKey) {
    TamselEditor::OpenPageFromTreeNode(nodeKey);
}

void AppServices::UpdatePicViewTabs() {
    TamselEditor::UpdatePicViewTabs();
}

void AppServices::ShowPage(const QString& key, const QString& name, const QString& filename, qint32 style) {
    TamselEditor::ShowPage(key, name, filename, style);
}

QStringList AppServices::UpdateOpenPageProperties() {
    return TamselEditor::UpdateOpenPageProperties();
}

void AppServices::UpdateLinksInProject(const QString& oldPath, const QString& newPath) {
    TamselEditor::UpdateLinksInProject(oldPath, newPath);
}

void AppServices::UpdateMergeVariablesOnThisPage(const std::shared_ptr<Platform::Html::Document>& document,
                                                 cvProj::Project& project) {
    TamselProject::UpdateMergeVariablesOnThisPage(document, project);
}

void AppServices::UpdatePageStatistics(Platform::Html::HtmlEditor* editor,
                                       const std::shared_ptr<cvProj::Page>& page) {
    TamselEditor::UpdatePageStatistics(editor, page);
}

void AppServices::UpdateDownloadTimePanel() {
    UpdateDownloadTime();
}

// ---- The main window's commands ----

void AppServices::SetToolText(const QString& band, qint32 toolId, const QString& text) {
    const Platform::Ui::CommandBand* found = m_window ? m_window->barMain->findBand(band) : nullptr;
    if (Platform::Ui::CommandTool* tool = found ? found->findTool(toolId) : nullptr)
        tool->setText(text);
}

QString AppServices::ToolCaption(const QString& band, qint32 toolId) {
    const Platform::Ui::CommandBand* found = m_window ? m_window->barMain->findBand(band) : nullptr;
    const Platform::Ui::CommandTool* tool = found ? found->findTool(toolId) : nullptr;
    return tool ? tool->caption() : QString();
}

void AppServices::MenuFormat(qint32 toolId) {
    if (m_window)
        m_window->MenuFormat(toolId);
}

void AppServices::MenuFile(qint32 toolId) {
    if (m_window)
        m_window->MenuFile(toolId);
}

} // namespace TamselStartup
