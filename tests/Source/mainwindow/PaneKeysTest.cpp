// The project explorer and the task list with the keyboard and their context menu, in the real main
// window over real pages: moving through the tree opens nothing, Return opens, Del asks before a
// page or folder goes; tasks read back from a project file can be completed and deleted.
#include "EditorPaneTest.h"
#include "Platform/Ui/ModalDialogs.h"
#include "Platform/Ui/TreeWidgetView.h"
#include "core/Settings.h"
#include "cvProj/Pages.h"
#include "cvProj/Project.h"
#include "cvProj/Sections.h"
#include "cvProj/Task.h"
#include "cvProj/Tasks.h"
#include "cvProj/WebSite.h"
#include "cvProj/WebSites.h"
#include "editor/frmDocument.h"
#include "mainwindow/PaneState.h"
#include "mainwindow/frmMDIMain.h"
#include "project/ProjectLifeCycle.h"
#include "project/TaskList.h"
#include "startup/AppServices.h"
#include "support/EditorFixture.h"
#include "support/HtmlTestSupport.h"
#include "support/WaitUntil.h"

#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

using TamselCore::Settings;
using TamselEditor::frmDocument;
namespace PaneState = TamselMainWindow::PaneState;

using MainWindowTesting::kHome;
using MainWindowTesting::kSite;

namespace {

const QString kAbout = QStringLiteral("W0001P0002");
const QString kFolder = QStringLiteral("W0001F0001");

class PaneKeysTest : public MainWindowTesting::EditorPaneTest {
protected:
    void SetUp() override {
        EditorPaneTest::SetUp();
        addPage(kSite, QStringLiteral("Home"), QStringLiteral("index.htm"),
                "<html><head><title>Home</title></head><body><p>Home</p></body></html>");
        addPage(kSite, QStringLiteral("About"), QStringLiteral("about.htm"),
                "<html><head><title>About</title></head><body><p>About</p></body></html>");
        addFolder(kSite, QStringLiteral("Recipes"));
        showProject();
    }
    void TearDown() override {
        PaneState::SetFocusPane(0);
        PaneState::SetEditCommandPane(0);
        EditorTest::TearDown();
    }

    QTreeWidget* tree() const { return window->ProjectExplorerTree(); }
    QString currentKey() const {
        const QTreeWidgetItem* item = tree()->currentItem();
        return item ? item->data(0, Platform::Ui::TreeWidgetView::KeyRole).toString() : QString();
    }
    int pageCount() { return project().WebSites()->Item(1)->Pages()->Count(); }
    int folderCount() { return project().WebSites()->Item(1)->Sections()->Count(); }
};

// Arrow keys move the selection and leave the pages closed and the keyboard in the tree; Return
// opens the page under the selection.
TEST_F(PaneKeysTest, ArrowsMoveThroughTheTreeAndReturnOpens) {
    clickNode(kSite);
    ASSERT_EQ(currentKey(), kSite);
    ASSERT_TRUE(tree()->hasFocus());
    for (const QString& key : {kHome, kAbout}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        EXPECT_EQ(currentKey(), key);
        EXPECT_EQ(document(key), nullptr) << "moving onto a page opens nothing";
        EXPECT_TRUE(tree()->hasFocus());
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    EXPECT_EQ(currentKey(), kHome);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    frmDocument* home = document(kHome);
    ASSERT_NE(home, nullptr) << "Return opens the page";
    home->docDHTMLEditor->waitWhileBusy();
    EXPECT_EQ(document(kAbout), nullptr);
}

// Del on a page or a folder asks first; No keeps it (and an open page's window), Yes removes it.
TEST_F(PaneKeysTest, DelAsksBeforeAPageOrAFolderGoes) {
    const struct {
        QString key;
        const char* question;
        int answer;
        int pages, folders; // left afterwards
    } cases[] = {
        {kAbout, "Deleting the page 'About'", Platform::Ui::vbNo, 2, 1},
        {kFolder, "Deleting this folder", Platform::Ui::vbNo, 2, 1},
        {kAbout, "Deleting the page 'About'", Platform::Ui::vbYes, 1, 1},
        {kFolder, "Deleting this folder", Platform::Ui::vbYes, 1, 0},
    };
    ASSERT_NE(openByClick(kAbout), nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.question + std::to_string(c.answer));
        clickNode(c.key);
        ASSERT_EQ(currentKey(), c.key);
        responder.expectMessage(c.answer, QString::fromLatin1(c.question));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
        EXPECT_EQ(responder.pending(), 0) << "Del asked";
        EXPECT_EQ(pageCount(), c.pages);
        EXPECT_EQ(folderCount(), c.folders);
        if (c.key == kAbout) {
            EXPECT_EQ(document(kAbout) != nullptr, c.answer == Platform::Ui::vbNo);
        }
        deleteClosedWindows();
    }
    EXPECT_EQ(node(kAbout), nullptr);
    EXPECT_NE(node(kHome), nullptr);
}

// Tasks as they come back from a project file (no collection keys) are found by their IDs: the
// context menu's Mark Complete and Del act on them, and the deletion is saved.
TEST_F(PaneKeysTest, TasksReadFromAProjectFileCanBeCompletedAndDeleted) {
    for (const char* id : {"T1", "T2"}) {
        const auto task = project().Tasks()->Add(QString::fromLatin1(id));
        task->setID(QString::fromLatin1(id));
        task->setName(QStringLiteral("Task ") + QString::fromLatin1(id));
        task->setStatus(1);
    }
    const QString file = env->projectsDir() + QStringLiteral("/bakery.ctp");
    Settings::instance().ProjectFilename = file;
    ASSERT_TRUE(TamselProject::SaveProject(true, true));
    TamselProject::InitNewProject(&project());
    TamselProject::OpenProject(file, true);
    TamselProject::LoadTaskList();
    ASSERT_EQ(project().Tasks()->Count(), 2);
    ASSERT_FALSE(project().IsDirty());
    window->ShowPane(PaneState::TaskList, true);
    window->ApplyToolbarMenuChecks();
    QTreeWidget* tasks = window->TaskListTree();
    ASSERT_TRUE(HtmlTest::waitUntil([&] { return tasks->isVisible() && tasks->topLevelItemCount() == 2; }));

    // The context menu runs its own loop: its Mark Complete is clicked while it shows.
    bool offered = false;
    bool shown = false;
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        shown = true;
        for (QAction* action : menu->actions())
            if (action->text() == QLatin1String("Mark &Complete") && action->isVisible()) {
                offered = action->isEnabled();
                if (offered) {
                    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
                    return;
                }
            }
        menu->close();
    });
    watcher.start(20);
    const QRect second = tasks->visualItemRect(tasks->topLevelItem(1));
    QTest::mouseClick(tasks->viewport(), Qt::LeftButton, {}, second.center());
    QTest::mouseClick(tasks->viewport(), Qt::RightButton, {}, second.center());
    ASSERT_TRUE(HtmlTest::waitUntil([&] { return shown && !QApplication::activePopupWidget(); }));
    watcher.stop();
    EXPECT_TRUE(offered) << "Mark Complete is offered for a task that is not complete";
    EXPECT_EQ(project().Tasks()->Item(2)->Status(), 3);
    EXPECT_EQ(tasks->topLevelItem(1)->text(4), QStringLiteral("Completed"));

    const QRect first = tasks->visualItemRect(tasks->topLevelItem(0));
    QTest::mouseClick(tasks->viewport(), Qt::LeftButton, {}, first.center());
    window->activateWindow(); // the pop-up menu took the activation away
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get(), TamselTest::PatienceMs));
    tasks->setFocus();
    QTest::keyClick(tasks, Qt::Key_Delete);
    EXPECT_EQ(tasks->topLevelItemCount(), 1);
    ASSERT_EQ(project().Tasks()->Count(), 1);
    EXPECT_EQ(project().Tasks()->Item(1)->ID(), QStringLiteral("T2"));
    EXPECT_TRUE(project().IsDirty()) << "a deleted task is a change to save";

    ASSERT_TRUE(TamselProject::SaveProject(true, true));
    TamselProject::InitNewProject(&project());
    TamselProject::OpenProject(file, true);
    ASSERT_EQ(project().Tasks()->Count(), 1);
    EXPECT_EQ(project().Tasks()->Item(1)->ID(), QStringLiteral("T2"));
    EXPECT_EQ(project().Tasks()->Item(1)->Status(), 3);
}

} // namespace
