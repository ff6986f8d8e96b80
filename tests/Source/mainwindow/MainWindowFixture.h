/*
 * Puts the real main window under test while the rest of the program is replaced by one recording
 * object. A test calls open(), which builds a RecordingWindow on top of the fixture's
 * RecordingServices, and then drives menus, tools or keys. What the window asks of the program
 * ends up as text in services.calls, while the handlers and menu refreshes it passes through end
 * up in the window's own handled list. Answers are set beforehand in the public fields of the
 * services, and both records grow until a test clears them. The settings are one shared instance,
 * so they are reset before each test.
 */
#pragma once

#include "Platform/Ui/CommandBar.h"
#include "core/BarTools.h"
#include "core/Settings.h"
#include "cvProj/Project.h"
#include "cvProj/Section.h"
#include "cvProj/Task.h"
#include "cvProj/Tasks.h"
#include "cvProj/WebSite.h"
#include "cvWHP/WHP.h"
#include "mainwindow/MainWindowServices.h"
#include "mainwindow/PaneState.h"
#include "mainwindow/frmMDIMain.h"
#include "project/ProjectItems.h"
#include "project/TaskList.h"
#include "support/TestResponder.h"
#include "support/TextPrinting.h"
#include "support/ToolPrinting.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

namespace MainWindowTesting {

// The rest of the program as the main window sees it: a real project and provider profile,
// and a record of every other call, answered as the test set it up. One object stands for every
// interface, so that the record keeps the calls in their order.
class RecordingServices : public TamselMainWindow::ProgramModels,
                          public TamselMainWindow::ProjectServices,
                          public TamselMainWindow::TaskServices,
                          public TamselMainWindow::PageWindowServices,
                          public TamselMainWindow::PageEditingServices,
                          public TamselMainWindow::EditingDialogs,
                          public TamselMainWindow::ApplicationServices {
public:
    // The model that ProgramProject hands out and that GetPage and FindTask search, so a page or
    // task a test adds here is found by the window's commands.
    cvProj::Project project;
    cvWHP::WHP whp;
    // One entry per recorded call, written as the method's name with its arguments in brackets.
    // Plain questions such as IsDialogOpen or GetCurrentPageKey leave no entry, so a test can
    // compare the whole list without counting how often the window asks.
    QStringList calls;

    // Returned by QuerySaveProject whatever the message says; set it before the command that asks.
    qint32 queryAnswer = 0;
    // With false, SaveProject is still recorded but leaves the project's dirty state and the
    // stored file name as they were.
    bool saveSucceeds = true;
    bool dialogOpen = false;
    QString currentPageKey;
    int openDocuments = 0;
    QString newestVersion;
    // What the write-back of the open pages reports as not written.
    QStringList unwrittenPages;
    // What Create Thumbnail and Set Default Template report.
    bool pageCommandsSucceed = true;
    // Returned for whatever key is asked, so a test that cares about the key has to look at the
    // recorded GetWebSite or GetFolder call. Both objects exist from the start, and a test can
    // reset the pointer to play a key that is not found.
    std::shared_ptr<cvProj::WebSite> webSite = std::make_shared<cvProj::WebSite>();
    std::shared_ptr<cvProj::Section> folder = std::make_shared<cvProj::Section>();

    // The calls but the refreshes that follow every command (ResetUI, UpdateDownloadTime).
    QStringList commandCalls() const {
        // Matches by the beginning of the entry and keeps the order of what remains. The calls
        // ResetUI, ShowTip, UpdateDownloadTime come back as ShowTip alone.
        QStringList acting;
        for (const QString& call : calls)
            if (!call.startsWith(QStringLiteral("ResetUI")) &&
                !call.startsWith(QStringLiteral("UpdateDownloadTime")))
                acting << call;
        return acting;
    }

    // Hands out the member itself, not a copy, so what a command changes in the project can be
    // read from the fixture afterwards.
    cvProj::Project& ProgramProject() override { return project; }
    cvWHP::WHP& ProgramWHP() override { return whp; }

    qint32 QuerySaveProject(const QString& message, const QString& title) override {
        // The two-argument form of arg fills both places in one pass, so a percent sign followed
        // by a digit inside the message is not taken for the place of the title.
        calls << QStringLiteral("QuerySaveProject(%1|%2)").arg(message, title);
        return queryAnswer;
    }
    bool SaveProject(bool bSave, bool bSilent) override {
        // The flags appear as digits: SaveProject(true, false) is recorded as SaveProject(1,0).
        // The entry is made before the outcome is decided, so a failed save shows up as well.
        calls << QStringLiteral("SaveProject(%1,%2)").arg(bSave).arg(bSilent);
        // Plays the traces of a successful save: the project has a file name and is no longer
        // dirty. Nothing is written to disk, so the path need not exist.
        if (saveSucceeds) {
            TamselCore::Settings::instance().ProjectFilename = QStringLiteral("/projects/saved.ctp");
            project.setIsDirty(false);
        }
        return saveSucceeds;
    }
    bool IsDialogOpen() override { return dialogOpen; }
    QString GetCurrentPageKey() override { return currentPageKey; }
    int OpenDocumentCount() override { return openDocuments; }
    void FocusDocument(const QString& pageKey) override {
        calls << QStringLiteral("FocusDocument(%1)").arg(pageKey);
    }
    void OpenPageFromTreeNode(const QString& key) override {
        calls << QStringLiteral("OpenPageFromTreeNode(%1)").arg(key);
    }
    void RefreshProjectExplorer() override { calls << QStringLiteral("RefreshProjectExplorer"); }
    void ShowTaskDialog() override { calls << QStringLiteral("ShowTaskDialog"); }
    std::shared_ptr<cvProj::WebSite> GetWebSite(const QString& key) override {
        calls << QStringLiteral("GetWebSite(%1)").arg(key);
        return webSite;
    }
    std::shared_ptr<cvProj::Section> GetFolder(const QString& key) override {
        calls << QStringLiteral("GetFolder(%1)").arg(key);
        return folder;
    }
    void ResetUI() override { calls << QStringLiteral("ResetUI"); }
    void SelectPageNode(const QString& key) override {
        calls << QStringLiteral("SelectPageNode(%1)").arg(key);
    }
    void UpdatePageExplorer(const QString& key) override {
        calls << QStringLiteral("UpdatePageExplorer(%1)").arg(key);
    }
    void UpdateDownloadTime() override { calls << QStringLiteral("UpdateDownloadTime"); }
    void UpdatePicViewTabs() override { calls << QStringLiteral("UpdatePicViewTabs"); }
    void IEPrint() override { calls << QStringLiteral("IEPrint"); }
    void SetContextMenu(bool bShow) override { calls << QStringLiteral("SetContextMenu(%1)").arg(bShow); }
    // The help number is part of the entry; the F1 test expects exactly ShowHelp(0).
    void ShowHelp(qint16 id) override { calls << QStringLiteral("ShowHelp(%1)").arg(id); }
    void OpenWebPage(const QString& address, bool shortQuery, bool fullQuery) override {
        calls << QStringLiteral("OpenWebPage(%1,%2,%3)").arg(address).arg(shortQuery).arg(fullQuery);
    }
    void ShowTip() override { calls << QStringLiteral("ShowTip"); }
    void ShowAbout() override { calls << QStringLiteral("ShowAbout"); }
    void ShowOptions() override { calls << QStringLiteral("ShowOptions"); }
    void ShowProjectOpenDialog(qint32 mode) override {
        calls << QStringLiteral("ShowProjectOpenDialog(%1)").arg(mode);
    }
    void ShowProjectProperties() override { calls << QStringLiteral("ShowProjectProperties"); }
    void LoadAddIn(const QString& progId, const QString& pageKey) override {
        calls << QStringLiteral("LoadAddIn(%1,%2)").arg(progId, pageKey);
    }
    QString NewestClientVersion() override { return newestVersion; }
    void InsertFolder() override { calls << QStringLiteral("InsertFolder"); }
    void RunTaskDialog(const QString& tag) override { calls << QStringLiteral("RunTaskDialog(%1)").arg(tag); }
    // The list is empty by default, which stands for every open page having been written back.
    // Fill unwrittenPages first to see how a command reacts to pages that were not.
    QStringList UpdateOpenPageProperties() override {
        calls << QStringLiteral("UpdateOpenPageProperties");
        return unwrittenPages;
    }
    void RunPublishWizard(const QString& isFtpPublish) override {
        calls << QStringLiteral("RunPublishWizard(%1)").arg(isFtpPublish);
    }
    void TrialPublish() override { calls << QStringLiteral("TrialPublish"); }
    void SavePageAs() override { calls << QStringLiteral("SavePageAs"); }
    // Records the thumbnail's name as the command found it.
    bool CreateThumbnail() override {
        calls << QStringLiteral("CreateThumbnail(%1)").arg(project.ThumbnailFilename());
        return pageCommandsSucceed;
    }
    bool SetDefaultTemplate() override {
        calls << QStringLiteral("SetDefaultTemplate");
        return pageCommandsSucceed;
    }
    // The editing menus' dialogs.
    void ShowProjectObjectDialog() override { calls << QStringLiteral("ShowProjectObjectDialog"); }
    void ShowElementDialog() override { calls << QStringLiteral("ShowElementDialog"); }
    void ShowElementHTML() override { calls << QStringLiteral("ShowElementHTML"); }
    void ShowInsertDialog(TamselCore::ToolId id) override {
        calls << QStringLiteral("ShowInsertDialog(%1)").arg(TamselTest::toolText(id));
    }
    void ShowTextDialog(const QString& tag, qint32 help) override {
        calls << QStringLiteral("ShowTextDialog(%1,%2)").arg(tag).arg(help);
    }
    void ShowFormItemDialog(TamselCore::ToolId id, qint32 help) override {
        calls << QStringLiteral("ShowFormItemDialog(%1,%2)").arg(TamselTest::toolText(id)).arg(help);
    }
    void ShowBookmarkDialog(const QString& name) override {
        calls << QStringLiteral("ShowBookmarkDialog(%1)").arg(name);
    }
    void ShowVariables() override { calls << QStringLiteral("ShowVariables"); }
    void ShowElementForm() override { calls << QStringLiteral("ShowElementForm"); }
    void ShowFindReplace(TamselCore::ToolId id) override {
        calls << QStringLiteral("ShowFindReplace(%1)").arg(TamselTest::toolText(id));
    }
    void ChooseTheme() override { calls << QStringLiteral("ChooseTheme"); }
    void ShowVerifyLinks() override { calls << QStringLiteral("ShowVerifyLinks"); }
    void ShowWhoIs() override { calls << QStringLiteral("ShowWhoIs"); }
    void MarkTaskCompleted() override { calls << QStringLiteral("MarkTaskCompleted"); }
    // The project's items and tasks are looked up in the test's project.
    std::shared_ptr<cvProj::Page> GetPage(const QString& key) override {
        // A real lookup that leaves no entry in calls, unlike GetWebSite and GetFolder, which
        // answer with a fixed object.
        return TamselProject::GetPage(key, project);
    }
    std::shared_ptr<cvProj::Task> FindTask(const QString& key) override {
        return TamselProject::FindTask(*project.Tasks(), key);
    }
    // The element dialogs' mode the last command set.
    qint32 dialogMode = 0;
    // Overwrites the former value and adds nothing to calls, so a mode set twice shows the second
    // value. Nothing sets it back to 0 between commands.
    void SetDialogMode(qint32 mode) override { dialogMode = mode; }
    void Shutdown() override { calls << QStringLiteral("Shutdown"); }

    // The calls whose text starts with the prefix.
    QStringList callsOf(const QString& prefix) const {
        // A short prefix can gather several methods: ShowElement finds ShowElementDialog,
        // ShowElementHTML and ShowElementForm. Add the opening bracket to the prefix to pin down
        // one method that takes arguments.
        QStringList found;
        for (const QString& call : calls)
            if (call.startsWith(prefix))
                found << call;
        return found;
    }
};

// The real window whose menu handlers are recorded; with recordOnly they stop there.
class RecordingWindow : public TamselMainWindow::frmMDIMain {
public:
    using frmMDIMain::frmMDIMain;

    // Handlers and menu refreshes share this list, so it shows that a refresh such as SetEditMenu
    // ran before the command. The refreshes add nothing to editCommandPanes, so the same index in
    // the two lists need not mean the same call.
    QStringList handled;
    // The edit command pane while each handler ran.
    QList<quint8> editCommandPanes;
    // Still false while open() sets up the menus, so that work reaches the real window; a test
    // switches it on afterwards.
    bool recordOnly = false;

// Defines an override that notes its own name with the tool and the current edit command pane
// before the real handler runs. The call has to name frmMDIMain, since an unqualified call would
// come back to this override without end. The override keyword stops the build if the signature in
// the base class changes.
#define RECORD_HANDLER(Name)                                                                                 \
    void Name(TamselCore::ToolId id) override {                                                              \
        handled << TamselTest::toolCall(#Name, id);                                                          \
        editCommandPanes << TamselMainWindow::PaneState::GetEditCommandPane();                               \
        if (!recordOnly)                                                                                     \
            frmMDIMain::Name(id);                                                                            \
    }
    // A handler left out of this list would run without leaving an entry in handled.
    RECORD_HANDLER(MenuFile)
    RECORD_HANDLER(MenuFilePublish)
    RECORD_HANDLER(MenuEdit)
    RECORD_HANDLER(MenuView)
    RECORD_HANDLER(MenuInsert)
    RECORD_HANDLER(MenuFormat)
    RECORD_HANDLER(MenuTools)
    RECORD_HANDLER(MenuTable)
    RECORD_HANDLER(MenuServices)
    RECORD_HANDLER(MenuWindow)
    RECORD_HANDLER(MenuHelp)
    RECORD_HANDLER(MenuContext)
    RECORD_HANDLER(MenuContextEdit)
    RECORD_HANDLER(MenuDownload)
#undef RECORD_HANDLER

#define RECORD_REFRESH(Name)                                                                                 \
    void Name() override {                                                                                   \
        handled << QStringLiteral(#Name);                                                                    \
        if (!recordOnly)                                                                                     \
            frmMDIMain::Name();                                                                              \
    }
    RECORD_REFRESH(SetFilePublishMenu)
    RECORD_REFRESH(SetEditMenu)
    RECORD_REFRESH(SetViewMenu)
    RECORD_REFRESH(SetFormatMenu)
    RECORD_REFRESH(SetInsertAdvancedMenu)
    RECORD_REFRESH(SetWindowMenu)
#undef RECORD_REFRESH

    void SetServicesMenu(std::optional<TamselCore::ToolId> category, bool fill) override {
        // Written by hand because this refresh takes arguments. Without a category and with fill
        // set, the entry reads "SetServicesMenu none 1".
        handled << QStringLiteral("SetServicesMenu %1 %2")
                       .arg(category ? TamselTest::toolText(*category) : QStringLiteral("none"))
                       .arg(fill);
        if (!recordOnly)
            frmMDIMain::SetServicesMenu(category, fill);
    }
};

// A main window in its own configuration, with settings at their defaults.
class MainWindowTest : public TamselTest::GuiTest {
protected:
    // Declared before window, because members are destroyed in reverse order: the services are
    // still there while the window goes.
    RecordingServices services;
    std::unique_ptr<RecordingWindow> window;

    // Starts from the defaults, since values set by an earlier test in the same process would
    // otherwise stay. Tests that need other settings change them before open().
    void SetUp() override {
        TamselCore::Settings::instance().reset();
        TamselCore::Settings::instance().AutoSaveFrequency = 10;
        TamselCore::Settings::instance().ConnectionSpeed = 4;
    }

    void TearDown() override {
        // The window goes first, so that the base class takes down its part with no main window
        // left.
        window.reset();
        TamselTest::GuiTest::TearDown();
    }

    RecordingWindow& open() {
        // A second call builds the new window before the old one is destroyed, and references from
        // the first call are then no longer valid. The window is returned with its menus set up
        // but not shown; tests that need focus or geometry show it themselves.
        window = std::make_unique<RecordingWindow>(TamselMainWindow::MainWindowServices::Of(services));
        window->InitMainMenus();
        window->InitToolbarImages();
        return *window;
    }

    // A control of the window by its name.
    template <typename T> T* child(const char* name) const {
        // Finds a control at any depth, provided its object name and its type both fit. A miss
        // fails the test but does not stop it, and nullptr is returned.
        T* found = window->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    // Needs open() to have run, as there is no window before it. The same holds for tool, which
    // goes through this method.
    Platform::Ui::CommandBand& band(const char* name) {
        return window->barMain->band(QString::fromLatin1(name));
    }
    Platform::Ui::CommandTool& tool(const char* bandName, TamselCore::ToolId id) {
        return TamselCore::ToolOf(band(bandName), id);
    }
};

} // namespace MainWindowTesting
