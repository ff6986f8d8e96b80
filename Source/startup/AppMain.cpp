#include "AppMain.h"

#include "AddInRegistration.h"
#include "AppAddInServices.h"
#include "AppEditorHost.h"
#include "AppServices.h"
#include "BrowserEngineCheck.h"
#include "FunctionLibrary/FileFunctions.h"
#include "FunctionLibrary/PathFunctions.h"
#include "FunctionLibrary/WindowFunctions.h"
#include "Platform/Err.h"
#include "Platform/Html/Bridge.h"
#include "Platform/Html/PageViewWindow.h"
#include "Platform/PrivateTempFolder.h"
#include "Platform/Registry.h"
#include "Platform/Ui/CommandBar.h"
#include "Platform/Ui/HelpViewer.h"
#include "Platform/Ui/ModalDialogs.h"
#include "SingleInstance.h"
#include "WindowLayout.h"
#include "core/AppFolders.h"
#include "core/AppInfo.h"
#include "core/CBrand.h"
#include "core/DesktopUrlOpener.h"
#include "core/ErrorText.h"
#include "core/Help.h"
#include "core/LogError.h"
#include "core/Settings.h"
#include "core/frmAbout.h"
#include "core/frmCustInfo.h"
#include "core/frmTip.h"
#include "cvColor/ColorPicker.h"
#include "cvFtp/cvFtpObj.h"
#include "cvProj/Project.h"
#include "cvProj/ProjectConstants.h"
#include "cvTheme/ThemeChooser.h"
#include "cvWHP/WHP.h"
#include "dialogs/element/frmNameValue.h"
#include "dialogs/page/FramesetDesigner.h"
#include "frames/frmFrames.h"
#include "mainwindow/frmMDIMain.h"
#include "project/ErrorTrap.h"
#include "project/ExplorerHost.h"
#include "project/MainWindowHost.h"
#include "project/ProgramObjects.h"
#include "project/ProjectItems.h"
#include "project/ProjectLifeCycle.h"
#include "project/ProjectProceduresHost.h"
#include "project/ProviderProfile.h"
#include "project/WorkingFolders.h"
#include "publishing/transfer/OpenFtpSession.h"
#include "publishing/wizard/frmPublish.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QMdiSubWindow>

namespace TamselStartup {

namespace AppFolders = TamselCore::AppFolders;
using cvColor::ColorPicker;
using cvFtp::cvFtpObj;
using TamselCore::CBrand;
using TamselCore::frmAbout;
using TamselCore::frmCustInfo;
using TamselCore::frmTip;
using TamselCore::LoadSettings;
using TamselCore::SaveSettings;
using TamselCore::SetLogErrorAuthorSource;
using TamselCore::Settings;
using TamselMainWindow::frmMDIMain;
using TamselProject::ClearWorkingFolders;
using TamselProject::CreateWorkingFolders;
using TamselProject::DeleteProviderLogo;
using TamselProject::explorerHost;
using TamselProject::HideAllDocuments;
using TamselProject::InitNewProject;
using TamselProject::LoadWHPProfile;
using TamselProject::mainWindowHost;
using TamselProject::OpenProject;
using TamselProject::ProgramObjects;
using TamselProject::projectProceduresHost;
using TamselProject::RefreshProjectExplorer;
using TamselProject::SetCurrentPageKey;
using TamselProject::setProjectHost;
using TamselProject::TheProject;
using TamselProject::trapErrors;
using TamselProject::WhenProjectIdle;

namespace {

using Platform::Ui::msgBox;
using namespace Platform::Ui;

const QString kLineBreak = QStringLiteral("\r\n");

struct ProgramState {
    std::unique_ptr<SingleInstance> instance;
    std::unique_ptr<AppServices> services;
    std::unique_ptr<AppEditorHost> editorHost;
    AppAddInServices addInServices;
    std::unique_ptr<frmMDIMain> mainWindow;
    std::unique_ptr<ColorPicker> colorPicker;
    std::unique_ptr<cvFtpObj> ftp;
    bool ending = false;
    bool inMain = false;
    bool shutdownPending = false;
    bool shutdownStarted = false;
    int exitCode = 0;
};

ProgramState& state() {
    static ProgramState program;
    return program;
}

QString caption() {
    return CBrand::instance().FormCaption();
}

// Ends the program during start-up: the message loop is not started.
void endProgram(int exitCode) {
    state().ending = true;
    state().exitCode = exitCode;
}

void stopMessage(const QString& text, int icon) {
    msgBox(text, vbOKOnly | icon, caption());
}

// Step 7: one component object, created at once; a failure to create it ends the program.
template <typename Create> bool createComponent(Create&& create, const QString& failure) {
    try {
        create();
        return true;
    } catch (...) {
        // Whatever the cause, the user gets the same message below and the program ends.
    }
    stopMessage(failure, vbCritical);
    endProgram(1);
    return false;
}

bool createComponents() {
    auto& objects = ProgramObjects::instance();
    return createComponent([&] { objects.project = std::make_unique<cvProj::Project>(); },
                           QStringLiteral("Unable to load Project DLL.")) &&
           createComponent([&] { objects.whp = std::make_unique<cvWHP::WHP>(); },
                           QStringLiteral("Unable to load WHP DLL.")) &&
           createComponent([&] { state().colorPicker = std::make_unique<ColorPicker>(); },
                           QStringLiteral("Unable to load HTML Color Picker DLL.")) &&
           createComponent(
               [&] {
                   state().ftp = std::make_unique<cvFtpObj>();
                   TamselPublishing::Transfer::SetProgramFtpObject(state().ftp.get());
               },
               QStringLiteral("Unable to load FTP DLL."));
}

// Steps 5 and 6: the splash, and the user's details on the first run. False when the user left
// the first-run dialog.
bool showSplashAndAskUser(std::unique_ptr<frmAbout>& splash) {
    splash = std::make_unique<frmAbout>();
    splash->ShowAsSplash();
    if (!frmCustInfo::IsNeeded())
        return true;
    frmCustInfo details(splash.get());
    details.move(splash->pos());
    // The dialog takes the splash's place: the splash, larger and blank where the dialog does not
    // cover it, waits hidden until the details are in.
    splash->hide();
    if (details.exec() == frmCustInfo::ExitProgram) {
        splash.reset();
        endProgram(0);
        return false;
    }
    splash->show();
    splash->repaint();
    return true;
}

// Step 15: the file named on the command line, or the start screens.
void openCommandLineOrStartScreens(frmMDIMain& window, const QString& commandLine) {
    const Settings& settings = Settings::instance();
    cvProj::Project& project = TheProject();
    if (!commandLine.isEmpty() && FunctionLibrary::FileExists(commandLine)) {
        const QString file = GetLongPath(commandLine);
        const QString extension = FunctionLibrary::GetExtensionName(file).toLower();
        if (extension == QLatin1String("ctp")) {
            InitNewProject(&project);
            window.ApplyToolbarMenuChecks();
            OpenProject(file, false);
            explorerHost().LoadTaskList();
        } else if (extension == QLatin1String("htm") || extension == QLatin1String("html")) {
            window.ApplyToolbarMenuChecks();
            OpenHTMLFileAsProject(file);
        }
        return;
    }
    if (settings.ShowStartwell) {
        projectProceduresHost().RunStartwell();
        return;
    }
    if (project.IsCreated())
        return;
    if (settings.ShowTips) {
        frmTip tip(&window);
        tip.exec();
        if (state().ending)
            return;
    }
    projectProceduresHost().RunProjectOpenDialog(3);
}

// The whole command line as one file name.
QString commandLine() {
    return QCoreApplication::arguments().mid(1).join(QLatin1Char(' '));
}

// Shutdown steps 1 to 8; errors reach the caller.
void closeDown() {
    frmMDIMain* window = state().mainWindow.get();
    if (window) {
        window->StopAutoSave();
        window->MoveProgressBarToProperties();
        window->SetStatusText(QStringLiteral("Closing ") + caption() + QStringLiteral("..."), 0);
    }
    {
        // The settings and the window layout go to the store in one write, not one per value.
        Platform::Registry::Batch settingsWrite;
        SaveSettings([window] {
            if (window)
                SaveWindowLayout(*window);
        });
    }
    DeleteProviderLogo();
    ClearWorkingFolders(true);
    if (window)
        window->HidePanes();
    QCoreApplication::processEvents();
    HideAllDocuments(false);
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (auto it = windows.crbegin(); it != windows.crend(); ++it) {
        QWidget* other = *it;
        if (other == window || other->objectName() == QLatin1String("frmMDIMain"))
            continue;
        if (auto* dialog = qobject_cast<QDialog*>(other); dialog && dialog->isVisible())
            dialog->done(QDialog::Rejected);
        other->close();
    }
}

// Shutdown step 9: the program-wide objects in their order, then the end of the message loop.
void releaseObjects() {
    auto& objects = ProgramObjects::instance();
    objects.releaseDocuments();
    objects.project.reset();
    objects.whp.reset();
    state().colorPicker.reset();
    TamselPublishing::Transfer::SetProgramFtpObject(nullptr);
    state().ftp.reset();
    objects.currentPage.reset();
    SetCurrentPageKey(QString());
    state().ending = true;
    QCoreApplication::exit(state().exitCode);
}

void startUp();

} // namespace

ColorPicker* TheColorPicker() {
    return state().colorPicker.get();
}

frmMDIMain* TheMainWindow() {
    return state().mainWindow.get();
}

void Main() {
    ProgramState& program = state();
    program.inMain = true;
    startUp();
    program.inMain = false;
    if (program.shutdownPending)
        Shutdown();
}

namespace {

void startUp() {
    ProgramState& program = state();
    CBrand::instance().setBrandFile(AppFolders::CoBrandFile());

    program.instance = std::make_unique<SingleInstance>();
    if (!program.instance->acquire()) {
        stopMessage(QStringLiteral("The application is already running."), vbExclamation);
        return endProgram(1);
    }
    // Copies with other configurations may run beside this one, each in its own folder; what a
    // copy that was killed left goes now.
    Platform::removeAbandonedTempFolders();
    if (!IsBrowserEngineInstalled()) {
        stopMessage(
            caption() +
                QStringLiteral(" needs the web browser engine to edit and show pages, and its helper "
                               "program can not be found.") +
                kLineBreak + kLineBreak +
                QStringLiteral("Please install the Qt WebEngine package of your system and try again."),
            vbExclamation);
        return endProgram(1);
    }
    LoadSettings();
    // The add-ins beside the program are registered as an installation registers them, in one
    // write of the store.
    {
        Platform::Registry::Batch registration;
        RegisterAddIns(ProgramAddInsFolder());
    }

    std::unique_ptr<frmAbout> splash;
    if (!showSplashAndAskUser(splash) || !createComponents())
        return;

    program.services = std::make_unique<AppServices>();
    setProjectHost(program.services->projectHosts());
    TamselAddInHost::setAddInServices(&program.addInServices);
    InstallWizardDialogs();
    TamselDialogs::SetFramesetDesigner(&TamselFrames::RunFramesetDesigner);
    SetLogErrorAuthorSource([] {
        const auto& project = ProgramObjects::instance().project;
        return project && project->IsCreated() ? project->AuthorName() : QString();
    });
    program.mainWindow = std::make_unique<frmMDIMain>(*program.services);
    frmMDIMain& window = *program.mainWindow;
    // Built for the pages it will show before its size and state are set: built again for the
    // first page shown, it could come back at its default size instead of maximised.
    Platform::Html::PrepareWindowForPageViews(window);
    program.services->setWindow(&window);
    program.editorHost =
        std::make_unique<AppEditorHost>(window, program.services->pages(), program.services->application());
    TamselEditor::setEditorHost(program.editorHost.get());
    // The publishing wizard asks for server folder names with the name and value dialog.
    TamselPublishing::frmPublish::SetFolderNameAsker(&TamselDialogs::frmNameValue::AskFolderName);
    mainWindowHost().ResetUI();
    LoadWindowLayout(window, true);

    TheProject().setMode(cvProj::ProjectModeConstants::cvClient);
    CreateWorkingFolders();
    ColorPicker::setHelpFile(Settings::instance().HelpFile);
    // The colour picker, the theme chooser and the eServices show their help in the help window.
    Platform::Ui::setHelpViewer(
        [](qint16 contextId, QWidget* parent) { TamselCore::ShowHelp(contextId, parent); });
    cvTheme::InstallChooser();
    program.colorPicker->setFolder(AppFolders::DataFolder() + QStringLiteral("/palettes"));
    program.colorPicker->setUserFolder(AppFolders::UserDataFolder());
    if (!Settings::instance().DefaultWHPGUID.isEmpty())
        LoadWHPProfile(Settings::instance().DefaultWHPGUID);
    window.ShowProgressPanel(false);
    window.InitMainMenus();
    window.InitToolbarImages();

    FunctionLibrary::SetWindowTopmost(splash.get(), true);
    window.show();
    FunctionLibrary::SetWindowTopmost(splash.get(), false);
    splash->hide();
    splash.reset();

    openCommandLineOrStartScreens(window, commandLine());
    if (program.ending)
        return;
    window.setEnabled(true);
    mainWindowHost().ResetUI();
    if (!TheProject().IsCreated())
        window.ApplyToolbarMenuChecks();
    // The estimate panel was hidden while a project might load; whatever opened (or nothing), the
    // current page's estimate is shown from now on. Shown last: the refresh above asks the page's
    // editor for its state and lets events run meanwhile, so the panel marks the end of start-up.
    window.ShowProgressPanel(true);
}

} // namespace

void Shutdown() {
    ProgramState& program = state();
    if (program.shutdownStarted)
        return;
    if (program.inMain) {
        // Start-up is further down this thread's stack (in a dialog, or letting the message loop
        // run): shut down once it has ended.
        program.shutdownPending = true;
        return;
    }
    if (ProgramObjects::instance().project && TheProject().Busy()) {
        // A save or an open runs further down the stack: shut down once it has ended.
        WhenProjectIdle([] { Shutdown(); });
        return;
    }
    if (Platform::Html::Bridge::depth() > 0) {
        // A close that came while the program waited for a page: the code that asked the page
        // still holds its windows, so they go once it has returned.
        Platform::Html::Bridge::whenNoCallRuns(qApp, [] { Shutdown(); });
        return;
    }
    program.shutdownStarted = true;
    trapErrors(QStringLiteral("AppMain.Shutdown"), [] { closeDown(); });
    releaseObjects();
}

int RunTamsel(QApplication& app) {
    app.setQuitOnLastWindowClosed(false);
    // Web and mail addresses go to the desktop's opener; a failure to open one is told.
    TamselCore::DesktopUrlOpener urlOpener;
    urlOpener.install();
    Main();
    if (!state().ending)
        app.exec();
    setProjectHost(nullptr);
    TamselAddInHost::setAddInServices(nullptr);
    TamselEditor::setEditorHost(nullptr);
    TamselPublishing::frmPublish::SetFolderNameAsker(nullptr);
    SetLogErrorAuthorSource({});
    Platform::Ui::setHelpViewer({});
    TamselCore::DeleteProgramHelpWindow();
    state().mainWindow.reset();
    state().editorHost.reset();
    state().services.reset();
    releaseObjects();
    // Objects let go while shutting down (a page's hidden loader, its bridge) are deleted later;
    // the event loop no longer runs, so that is now, while the browser engine is still up.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Platform::removePrivateTempFolder();
    state().instance.reset();
    return state().exitCode;
}

bool IsFormLoaded(const QString& szFormName) {
    const QWidgetList widgets = QApplication::allWidgets();
    for (const QWidget* widget : widgets) {
        const bool form = widget->isWindow() || qobject_cast<QMdiSubWindow*>(widget->parentWidget());
        if (form && widget->objectName() == szFormName)
            return true;
    }
    return false;
}

QString GetLongPath(const QString& szPath) {
    const QFileInfo info(szPath);
    if (!info.isFile())
        return szPath;
    const QString full = info.canonicalFilePath();
    return full.isEmpty() ? szPath : full;
}

void OpenHTMLFileAsProject(const QString& szFile) {
    cvProj::Project& project = TheProject();
    InitNewProject(&project);
    mainWindowHost().ResetUI();
    if (frmMDIMain* window = TheMainWindow())
        window->ShowExplorerPane();
    std::shared_ptr<cvProj::Section> folder;
    QString copyName;
    QString title;
    if (const qint32 failed =
            projectProceduresHost().InsertPage(szFile, false, true, folder, copyName, title)) {
        const QString why = !Platform::Err::Reason().isEmpty()        ? Platform::Err::Reason()
                            : !Platform::Err::Description().isEmpty() ? Platform::Err::Description()
                                                                      : TamselCore::ErrorText(failed);
        Platform::Ui::msgBoxWithDetail(
            QStringLiteral("The page '%1' could not be opened.").arg(QDir::toNativeSeparators(szFile)), why,
            vbOKOnly | Platform::Ui::vbExclamation, caption());
    }
    project.setName(FunctionLibrary::GetBaseName(szFile));
    project.setIsCreated(true);
    RefreshProjectExplorer();
    // The title bar names the new project, as it does for every project opened or made.
    TamselProject::ShowProjectName();
}

} // namespace TamselStartup
