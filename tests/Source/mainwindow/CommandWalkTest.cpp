// Every entry of the menu bar's menus and of the seven toolbars, clicked in the program's four
// states (no project, a project without a page, a page in the Normal view, a page in the HTML
// view): an entry offered as enabled changes something the user can see (a window opens, a
// question is asked, the page, the project, the clipboard or the window changes, a status line
// says what was done); an entry that cannot act is disabled.
#include "EditorPaneTest.h"
#include "Platform/Html/Document.h"
#include "Platform/Html/EditCommands.h"
#include "Platform/Html/Element.h"
#include "Platform/Html/HtmlEditor.h"
#include "Platform/Html/RichTextBox.h"
#include "Platform/Ui/CommandBand.h"
#include "Platform/Ui/CommandBar.h"
#include "Platform/Ui/CommandTool.h"
#include "Platform/Ui/ModalDialogs.h"
#include "Platform/Ui/Responder.h"
#include "Platform/Ui/TreeWidgetView.h"
#include "core/BarTools.h"
#include "core/Settings.h"
#include "core/ToolIds.h"
#include "cvProj/Project.h"
#include "cvProj/Tasks.h"
#include "editor/PageDocuments.h"
#include "editor/frmDocument.h"
#include "mainwindow/MenuLayout.h"
#include "mainwindow/PaneState.h"
#include "mainwindow/frmMDIMain.h"
#include "project/ProjectItems.h"
#include "project/ProjectLifeCycle.h"
#include "startup/AppServices.h"
#include "support/EditorFixture.h"
#include "support/HtmlTestSupport.h"
#include "support/ToolPrinting.h"
#include "support/UrlRecorder.h"
#include "support/WaitUntil.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <functional>
#include <set>

namespace Tool = TamselCore::Tool;
using Platform::Ui::CommandBand;
using Platform::Ui::CommandTool;
using TamselCore::FindTool;
using TamselCore::IdOf;
using TamselCore::Settings;
using TamselEditor::frmDocument;
namespace PaneState = TamselMainWindow::PaneState;

using MainWindowTesting::kHome;
using MainWindowTesting::kSite;

namespace {

const QString kReady = QStringLiteral("For Help, press F1");
const QByteArray kBody =
    "<blockquote><p id=p>Some <b>bold</b> text and <a href=\"http://example.invalid/\">a link</a></p>"
    "</blockquote><p id=q>More text</p>";

// Answers every question as a user who backs out would, and counts them.
class CancellingResponder : public Platform::Ui::Responder {
public:
    int asked = 0;
    Platform::Ui::Answer respond(const Platform::Ui::Request& request) override {
        ++asked;
        Platform::Ui::Answer answer;
        switch (request.buttons & 7) {
        case Platform::Ui::vbOKOnly:
            answer.button = Platform::Ui::vbOK;
            break;
        case Platform::Ui::vbYesNo:
            answer.button = Platform::Ui::vbNo;
            break;
        case Platform::Ui::vbAbortRetryIgnore:
            answer.button = Platform::Ui::vbAbort;
            break;
        default:
            answer.button = Platform::Ui::vbCancel;
            break;
        }
        return answer;
    }
};

enum class State { NoProject, Project, NormalView, HtmlView };

class CommandWalkTest : public MainWindowTesting::EditorPaneTest {
protected:
    void SetUp() override {
        EditorPaneTest::SetUp();
        Settings::instance().ProjectFilename = env->projectsDir() + QStringLiteral("/bakery.ctp");
        addPage(kSite, QStringLiteral("Home"), QStringLiteral("index.htm"),
                "<html><head><title>Home</title></head><body>" + kBody + "</body></html>");
        showProject();
        window->ShowToolbars(0x7f);
        for (auto pane : {PaneState::ProjectExplorer, PaneState::PageExplorer, PaneState::TaskList})
            window->ShowPane(pane, true);
        window->ApplyToolbarMenuChecks();
        Platform::Ui::setResponder(&cancelling);
        connect();
    }
    void TearDown() override {
        watcher.stop();
        Platform::Ui::setResponder(&responder);
        PaneState::SetFocusPane(0);
        PaneState::SetEditCommandPane(0);
        EditorTest::TearDown();
    }

    // Modal windows are closed as soon as they show, and counted; so are pop-up menus the walk
    // did not open (a toolbar button's drop-down).
    void connect() {
        watcher.setInterval(10);
        QObject::connect(&watcher, &QTimer::timeout, &watcher, [this] {
            if (QWidget* modal = QApplication::activeModalWidget(); modal && modal->isVisible()) {
                ++modals;
                if (auto* dialog = qobject_cast<QDialog*>(modal))
                    dialog->reject();
                else
                    modal->close();
            }
        });
        watcher.start();
    }

    CommandBand& band(const QString& name) { return window->barMain->band(name); }

    void enter(State state) {
        m_state = state;
        closeOtherWindows();
        if (state == State::NoProject) {
            TamselProject::HideAllDocuments(false);
            deleteClosedWindows();
            project().setIsCreated(false);
            TamselProject::SetCurrentPageKey(QString());
        } else {
            project().setIsCreated(true);
            if (state == State::Project) {
                TamselProject::HideAllDocuments(false);
                deleteClosedWindows();
            } else {
                frmDocument* page = document(kHome);
                // What the entry changed is undone as the user would; what cannot be undone is
                // loaded again.
                for (int undo = 0; page && state == State::NormalView && page->CurrentViewState() == 1 &&
                                   undo < 10 && !pageAsLoaded(*page) &&
                                   page->docDHTMLEditor->QueryStatus(Platform::Html::Cmd::Undo) ==
                                       Platform::Html::CmdStatus::Enabled;
                     ++undo) {
                    page->docDHTMLEditor->ExecCommand(Platform::Html::Cmd::Undo,
                                                      Platform::Html::ExecOption::DontPromptUser);
                    page->docDHTMLEditor->waitWhileBusy();
                }
                if (page && state == State::NormalView && page->CurrentViewState() == 1 &&
                    !pageAsLoaded(*page)) {
                    // A changed page is loaded again, with a fresh undo history.
                    TamselProject::HideAllDocuments(false);
                    deleteClosedWindows();
                    page = nullptr;
                }
                if (!page)
                    page = openByClick(kHome);
                ASSERT_NE(page, nullptr);
                page->docDHTMLEditor->waitWhileBusy();
                if (state == State::NormalView && page->CurrentViewState() != 1) {
                    clickTab(*page, 0);
                    ASSERT_TRUE(HtmlTest::waitUntil([&] { return page->CurrentViewState() == 1; }));
                }
                if (state == State::NormalView) {
                    page->docDHTMLEditor->waitWhileBusy();
                    HtmlTest::click(*page->docDHTMLEditor,
                                    HtmlTest::byId(*page->docDHTMLEditor, QStringLiteral("p")));
                    HtmlTest::placeCaret(*page->docDHTMLEditor,
                                         HtmlTest::byId(*page->docDHTMLEditor, QStringLiteral("p")), true);
                }
                if (state == State::HtmlView) {
                    if (page->CurrentViewState() != 2) {
                        clickTab(*page, 1200);
                        ASSERT_TRUE(HtmlTest::waitUntil([&] { return page->CurrentViewState() == 2; }));
                    }
                    page->txtHTML->setFocus();
                    page->txtHTML->selectAll();
                }
            }
        }
        window->ShowToolbars(0x7f);
        services->pages().ResetUI();
        QGuiApplication::clipboard()->setText(QStringLiteral("clipboard before"));
        window->SetStatusText(QStringLiteral("before"), 0);
    }

    bool pageAsLoaded(frmDocument& page) {
        page.docDHTMLEditor->waitWhileBusy();
        const Platform::Html::DocumentPtr dom = page.docDHTMLEditor->DOM();
        if (!dom || !dom->body())
            return false;
        if (m_loadedBody.isEmpty())
            m_loadedBody = dom->body()->innerHTML();
        return dom->body()->innerHTML() == m_loadedBody;
    }

    // Whether the program is still in the state the walk is in.
    bool inState() {
        const bool created = project().IsCreated();
        frmDocument* page = TamselEditor::FindDocument(kHome);
        switch (m_state) {
        case State::NoProject:
            return !created && !page;
        case State::Project:
            return created && TamselEditor::OpenDocumentWindows().isEmpty();
        case State::NormalView:
            return created && page && page->CurrentViewState() == 1;
        case State::HtmlView:
            return created && page && page->CurrentViewState() == 2;
        }
        return false;
    }

    void closeOtherWindows() {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top != window.get() && top->isVisible() && !qobject_cast<QMenu*>(top))
                top->close();
    }

    // What the user can see of the program, as text; two equal texts mean nothing changed.
    QString seen() {
        QStringList parts;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top != window.get() && top->isVisible() && !qobject_cast<QMenu*>(top))
                parts << QStringLiteral("window ") + top->metaObject()->className() + top->windowTitle();
        parts << QStringLiteral("asked %1, modal %2, urls %3")
                     .arg(cancelling.asked)
                     .arg(modals)
                     .arg(urls.opened.size());
        parts << QStringLiteral("project %1 %2 %3")
                     .arg(project().IsCreated())
                     .arg(project().IsDirty())
                     .arg(project().Tasks()->Count());
        for (QTreeWidgetItemIterator it(window->ProjectExplorerTree()); *it; ++it)
            parts << QStringLiteral("node ") + (*it)->text(0);
        parts << QStringLiteral("clipboard ") + QGuiApplication::clipboard()->text();
        const QString status = window->Panel(1)->text();
        if (status != kReady && !descriptions.contains(status))
            parts << QStringLiteral("status ") + status;
        for (frmDocument* page : TamselEditor::OpenDocumentWindows()) {
            parts << QStringLiteral("page %1 %2").arg(page->CurrentViewState()).arg(page->windowTitle());
            if (QMdiSubWindow* frame = page->subWindow())
                parts
                    << QStringLiteral("frame %1 %2").arg(frame->isMaximized()).arg(frame->geometry().width());
            if (page->CurrentViewState() == 1) {
                page->docDHTMLEditor->waitWhileBusy();
                const Platform::Html::DocumentPtr dom = page->docDHTMLEditor->DOM();
                if (dom && dom->body())
                    parts << dom->body()->outerHTML();
            } else if (page->CurrentViewState() == 2) {
                parts << page->txtHTML->toPlainText() << page->txtHTML->textCursor().selectedText();
            }
        }
        for (auto pane : {PaneState::ProjectExplorer, PaneState::PageExplorer, PaneState::TaskList})
            parts << QStringLiteral("pane %1").arg(window->IsPaneShown(pane));
        for (const QString& name : TamselMainWindow::MenuLayout::ToolbarNames())
            parts << QStringLiteral("toolbar %1 %2").arg(name).arg(band(name).visible());
        for (const char* name : {"mnuView", "mnuTools"}) {
            CommandBand& menu = band(QString::fromLatin1(name));
            for (int i = 0; i < menu.toolCount(); ++i)
                parts << QStringLiteral("check %1 %2").arg(menu.tool(i).id()).arg(menu.tool(i).checked());
        }
        return parts.join(QLatin1Char('\n'));
    }

    // A pop-up menu band shown as the user opens it: from the menu bar down through its parents,
    // each refreshing its entries as it opens.
    QMenu* openMenu(const QStringList& path) {
        QMenu* menu = nullptr;
        QPoint where = window->mapToGlobal(QPoint(40, 40));
        for (const QString& name : path) {
            menu = band(name).menu();
            if (!menu)
                return nullptr;
            menu->popup(where);
            if (!HtmlTest::waitUntil([&] { return menu->isVisible(); }))
                return nullptr;
            where += QPoint(60, 10);
        }
        return menu;
    }
    void closeMenus() {
        while (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
    }

    struct Entry {
        QStringList path; // the menus from the menu bar to the entry's band; a toolbar's name alone
        TamselCore::ToolId id;
        QString caption;
        bool toolbar;
    };

    // The entries of the menus under a menu bar title, depth first, and the menus they open.
    void collect(const QStringList& path, QList<Entry>& entries) {
        CommandBand& menu = band(path.last());
        for (int i = 0; i < menu.toolCount(); ++i) {
            const CommandTool& tool = menu.tool(i);
            if (!tool.subBand().isEmpty() && !path.contains(tool.subBand()) && band(tool.subBand()).menu())
                collect(path + QStringList{tool.subBand()}, entries);
            entries.append({path, IdOf(tool), tool.caption(), false});
        }
    }
    QList<Entry> allEntries() {
        QList<Entry> entries;
        CommandBand& menuBar = band(QStringLiteral("Menu Bar"));
        for (int i = 0; i < menuBar.toolCount(); ++i)
            if (!menuBar.tool(i).subBand().isEmpty())
                collect({menuBar.tool(i).subBand()}, entries);
        for (const QString& name : TamselMainWindow::MenuLayout::ToolbarNames()) {
            CommandBand& toolbar = band(name);
            for (int i = 0; i < toolbar.toolCount(); ++i)
                entries.append({{name}, IdOf(toolbar.tool(i)), toolbar.tool(i).toolTip(), true});
        }
        return entries;
    }

    // Entries that end the program or cannot be clicked like a button.
    static bool skipped(const Entry& entry) {
        return entry.id == Tool::Exit ||
               (entry.toolbar && entry.id >= Tool::BlockFormat && entry.id <= Tool::FontSize);
    }

    // Clicks every entry that is shown as enabled and lists those that did nothing, and those whose
    // sub-menu offers nothing.
    void walk(State state, const std::function<bool(const Entry&)>& mayBeEnabled = {}) {
        enter(state);
        descriptions.clear();
        for (int b = 0; b < window->barMain->bandCount(); ++b) {
            CommandBand& each = window->barMain->band(b);
            for (int i = 0; i < each.toolCount(); ++i)
                descriptions.insert(each.tool(i).description());
        }
        QStringList idle, offered;
        for (const Entry& entry : allEntries()) {
            if (skipped(entry))
                continue;
            if (!inState())
                enter(state);
            const QString name = entry.path.join(QLatin1Char('>')) + QLatin1Char(' ') +
                                 TamselTest::toolText(entry.id) + QLatin1Char(' ') + entry.caption;
            CommandTool* tool = nullptr;
            QWidget* clickOn = nullptr;
            QPoint at;
            if (entry.toolbar) {
                // The tools follow the page's selection once the editor has reported it.
                for (frmDocument* page : TamselEditor::OpenDocumentWindows())
                    page->docDHTMLEditor->waitWhileBusy();
                QApplication::processEvents();
                CommandBand& toolbar = band(entry.path.first());
                tool = FindTool(toolbar, entry.id);
                if (!tool || !tool->visible() || !tool->enabled())
                    continue;
                clickOn = toolbar.toolBar()->widgetForAction(tool->action());
                if (!clickOn || !clickOn->isVisible())
                    continue;
                at = QPoint(4, clickOn->height() / 2); // the button, not its drop-down arrow
            } else {
                QMenu* menu = openMenu(entry.path);
                ASSERT_NE(menu, nullptr) << name.toStdString();
                tool = FindTool(band(entry.path.last()), entry.id);
                if (!tool || !tool->visible() || !tool->enabled() || !tool->action()) {
                    closeMenus();
                    continue;
                }
                if (!tool->subBand().isEmpty()) {
                    // A sub-menu is offered only with something in it to use.
                    QMenu* sub = openMenu(entry.path + QStringList{tool->subBand()});
                    bool any = false;
                    if (sub)
                        for (const QAction* action : sub->actions())
                            any =
                                any || (action->isVisible() && action->isEnabled() && !action->isSeparator());
                    closeMenus();
                    if (!any && (!mayBeEnabled || !mayBeEnabled(entry)))
                        offered << name;
                    continue;
                }
                clickOn = menu;
                at = menu->actionGeometry(tool->action()).center();
            }
            // A checked entry (the window already in front, an alignment the paragraph has) has
            // nothing left to do.
            if (tool->checked() || (mayBeEnabled && mayBeEnabled(entry))) {
                closeMenus();
                continue;
            }
            const QString before = seen();
            if (auto* button = qobject_cast<QAbstractButton*>(clickOn))
                button->click(); // the button as a click on it reaches it, wherever the toolbar put it
            else
                QTest::mouseClick(clickOn, Qt::LeftButton, {}, at);
            closeMenus();
            QApplication::processEvents();
            for (frmDocument* page : TamselEditor::OpenDocumentWindows())
                page->docDHTMLEditor->waitWhileBusy();
            // The engine copies to the clipboard on its own side: what a command changed may show a
            // moment after the click.
            if (!TamselTest::waitUntil([&] { return seen() != before; }))
                idle << name;
            closeOtherWindows();
            if (!inState())
                enter(state);
            else if (state == State::NormalView || state == State::HtmlView)
                enter(state); // the selection and the page as the next entry expects them
            window->SetStatusText(QStringLiteral("before"), 0);
            QGuiApplication::clipboard()->setText(QStringLiteral("clipboard before"));
        }
        EXPECT_EQ(idle, QStringList()) << "enabled entries that changed nothing";
        EXPECT_EQ(offered, QStringList()) << "menus offered with nothing usable in them";
    }

    CancellingResponder cancelling;
    TamselTest::UrlRecorder urls;
    QTimer watcher;
    int modals = 0;
    State m_state = State::NoProject;
    std::set<QString> descriptions;
    QString m_loadedBody;
};

TEST_F(CommandWalkTest, NoProject) {
    walk(State::NoProject);
}

TEST_F(CommandWalkTest, ProjectWithoutAPage) {
    walk(State::Project);
}

TEST_F(CommandWalkTest, PageInTheNormalView) {
    // With the caret in plain text and nothing selected, the colour buttons set the colour of
    // what is typed next, and Theme's dialog is left with Cancel: none changes the page yet.
    walk(State::NormalView, [](const Entry& entry) {
        return entry.toolbar && (entry.id == Tool::ForegroundColor || entry.id == Tool::BackgroundColor ||
                                 entry.id == Tool::Theme);
    });
}

TEST_F(CommandWalkTest, PageInTheHtmlView) {
    walk(State::HtmlView);
}

} // namespace
