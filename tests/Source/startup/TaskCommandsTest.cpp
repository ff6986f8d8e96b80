// Tasks as the running program handles them: File > New > Task, a double click on the task
// list, Mark Complete, the list after a save and a reopen, and the task dialog's lists, through
// the real main window and services.
#include "FunctionLibrary/FormatFunctions.h"
#include "FunctionLibrary/SystemFunctions.h"
#include "Platform/OleDate.h"
#include "Platform/Ui/TreeWidgetView.h"
#include "ServicesWindowTest.h"
#include "core/Settings.h"
#include "core/ToolIds.h"
#include "cvProj/Project.h"
#include "cvProj/Task.h"
#include "cvProj/Tasks.h"
#include "cvWHP/WHP.h"
#include "mainwindow/frmMDIMain.h"
#include "project/ProgramObjects.h"
#include "project/ProjectHost.h"
#include "project/ProjectLifeCycle.h"
#include "project/TaskList.h"
#include "project/WorkingFolders.h"
#include "project/frmTask.h"
#include "startup/AppServices.h"
#include "support/ActiveWindow.h"
#include "support/HelpRecorder.h"
#include "support/TestEnvironment.h"
#include "support/TestResponder.h"
#include "support/ToolPrinting.h"
#include "support/WaitUntil.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <functional>
#include <gtest/gtest.h>

namespace Tool = TamselCore::Tool;

using FunctionLibrary::FormatDateByName;
using FunctionLibrary::GetUserNameText;
using Platform::Ui::TreeWidgetView;
using TamselCore::Settings;
using TamselMainWindow::frmMDIMain;
using TamselProject::frmTask;
using TamselProject::ProgramObjects;
using TamselProject::TheProject;
using TamselProject::TheWHP;
using TamselStartup::AppServices;

namespace {

// Expected list texts go through the same formatter and format number, so the checks don't depend
// on how a date is written out.
QString shortDate(const QDate& date) {
    return FormatDateByName(date, 3);
}

// Midnight of the given day as the OLE date number a task keeps. It counts whole days with no
// fraction, so two such values can be compared with EXPECT_EQ.
double stored(const QDate& date) {
    return Platform::OleDate::fromDateTime(QDateTime(date, QTime(0, 0)));
}

// The ten columns in order: name, a column that reads "No" in these tests, associated with,
// priority, status, complete by, assigned to, description, created, modified. A column the row
// doesn't have gives an empty text, so it shows up as a mismatch.
QStringList rowTexts(const QTreeWidgetItem* row) {
    QStringList texts;
    for (int column = 0; column < 10; ++column)
        texts << row->text(column);
    return texts;
}

// Keeps the box's order and any duplicates, so comparing with a list checks both.
QStringList itemsOf(const QComboBox* box) {
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

// Drives task dialogs that run modally. The command that opens one doesn't return until it closes,
// so a test sets onDialog first, then gives the command, and a timer running inside the dialog's
// event loop hands the dialog over. Checks on the list and the project follow once the command has
// returned.
class TaskCommandsTest : public StartupTesting::ServicesWindowTest {
protected:
    void SetUp() override {
        ServicesWindowTest::SetUp();
        window->show();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get(), TamselTest::PatienceMs));
        // Starts from an empty project. The dirty flag is cleared after the name and the created
        // flag are set, so a later IsDirty() reports what the test's own commands did.
        TamselProject::InitNewProject(&TheProject());
        TheProject().setName(QStringLiteral("Bakery"));
        TheProject().setIsCreated(true);
        TheProject().setIsDirty(false);
        services.pages().ResetUI();
        // Polls every 10 ms. The watch has to be running before a command opens a dialog, because
        // nothing after that command runs while the dialog is up.
        watch.setInterval(10);
        QObject::connect(&watch, &QTimer::timeout, &watch, [this] { answerDialog(); });
        watch.start();
    }
    void TearDown() override {
        // Stopped before the base class takes the window down, so that no tick looks for dialogs
        // during the teardown.
        watch.stop();
        ServicesWindowTest::TearDown();
    }

    // Each task dialog that shows is handed to onDialog; one still open afterwards is cancelled.
    void answerDialog() {
        // Null both when no modal window is up and when the modal window is of another kind, such
        // as a message box. Those are left for others to answer.
        auto* dialog = qobject_cast<frmTask*>(QApplication::activeModalWidget());
        // The timer goes on ticking while onDialog runs, for instance inside a message box the
        // dialog opens. The "seen" property, set before the call, keeps the same dialog from being
        // handed over and counted twice.
        if (!dialog || dialog->property("seen").toBool())
            return;
        dialog->setProperty("seen", true);
        ++dialogs;
        if (onDialog)
            onDialog(*dialog);
        // A dialog that onDialog accepted is already hidden and keeps its result. One still
        // showing is rejected, as the modal loop would otherwise never end and the test would
        // hang.
        if (dialog->isVisible())
            dialog->reject();
    }

    QTreeWidget* list() const { return window->TaskListTree(); }
    QTreeWidgetItem* row(int index) const { return list()->topLevelItem(index); }
    QIcon image(int number) const { return window->imlVarious16.Item(number); }
    // Copies of one QIcon share a cache key, so this tells whether the row holds that very image
    // from the list without comparing pixels.
    bool hasImage(const QTreeWidgetItem* item, int number) const {
        return item->icon(0).cacheKey() == image(number).cacheKey();
    }

    // A task as another session left it: made by "Ann" a week ago, due yesterday.
    std::shared_ptr<cvProj::Task> addTask(const QString& id, const QString& name, const QString& assignedTo) {
        // The key in the collection and the task's own ID get the same value. The tests call
        // LoadTaskList() afterwards when they need rows for tasks added here.
        const auto task = TheProject().Tasks()->Add(id);
        task->setID(id);
        task->setName(name);
        task->setAssignedTo(assignedTo);
        task->setAssociatedWith(QStringLiteral("Page"));
        // Priority 2 is shown as "High" and status 2 as "In progress". Neither is a new task's
        // default of 1, so a value that was reset would be noticed.
        task->setPriority(2);
        task->setStatus(2);
        task->setCompleteBy(stored(QDate::currentDate().addDays(-1)));
        task->setCreatedBy(QStringLiteral("Ann"));
        task->setCreated(stored(QDate::currentDate().addDays(-7)));
        task->setModifiedBy(QStringLiteral("Ann"));
        task->setModified(stored(QDate::currentDate().addDays(-7)));
        return task;
    }

    // The list's double click on a row, as the view reports it.
    void doubleClick(QTreeWidgetItem* item) {
        // Emitting the signal by hand doesn't move the current row as a real click would, so the
        // row is made current first.
        list()->setCurrentItem(item);
        emit list()->itemDoubleClicked(item, 0);
    }

    QTimer watch;
    // Counts dialogs handed over, not the ones accepted. Tests compare it with 1 to prove that a
    // dialog really appeared, since the expectations inside onDialog would otherwise be skipped
    // silently.
    int dialogs = 0;
    // May be left empty; a dialog that shows is then counted and cancelled.
    std::function<void(frmTask&)> onDialog;
};

TEST_F(TaskCommandsTest, NewTaskNeedsANameAndListsTheTaskWithItsDefaults) {
    // Enter before a name cancels.
    onDialog = [](frmTask& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Task Properties"));
        // Tag "1" marks the dialog as making a new task; when it edits an existing one the tag is
        // empty.
        EXPECT_EQ(dialog.property("Tag").toString(), QStringLiteral("1"));
        EXPECT_FALSE(dialog.cmdOK[0]->isEnabled());
        // cmdOK[0] accepts and cmdOK[1] cancels. While the name is empty the cancel button is the
        // default one, which is why Return rejects the dialog.
        EXPECT_TRUE(dialog.cmdOK[1]->isDefault());
        QTest::keyClick(dialog.txtName, Qt::Key_Return);
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
    };
    window->Dispatch(Tool::NewTask);
    EXPECT_EQ(dialogs, 1);
    // A cancelled dialog leaves no trace: no task, no row and no dirty flag.
    EXPECT_EQ(TheProject().Tasks()->Count(), 0);
    EXPECT_EQ(list()->topLevelItemCount(), 0);
    EXPECT_FALSE(TheProject().IsDirty());

    const QString user = GetUserNameText();
    onDialog = [&](frmTask& dialog) {
        EXPECT_EQ(dialog.cboPriority->currentText(), QStringLiteral("Normal"));
        EXPECT_EQ(dialog.cboStatus->currentText(), QStringLiteral("Not started"));
        EXPECT_EQ(dialog.cboAssignedTo->currentText(), user);
        EXPECT_EQ(dialog.lblAssignedBy->text(), user);
        EXPECT_EQ(dialog.cboAssociatedWith->currentText(), QStringLiteral("Web site"));
        EXPECT_EQ(dialog.dtpCompleteBy->date(), QDate::currentDate());
        // A new task can't be due in the past: the earliest date offered is today, which is also
        // the default.
        EXPECT_EQ(dialog.dtpCompleteBy->minimumDate(), QDate::currentDate());
        QTest::keyClicks(dialog.txtName, QStringLiteral("Bake bread"));
        // Typing a name has made the accepting button the default, so the same Return key now
        // accepts.
        EXPECT_TRUE(dialog.cmdOK[0]->isDefault());
        QTest::keyClick(dialog.txtName, Qt::Key_Return);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    };
    window->Dispatch(Tool::NewTask);
    ASSERT_EQ(TheProject().Tasks()->Count(), 1);
    // Tasks are counted from 1 here, while rows in the list are counted from 0.
    const auto task = TheProject().Tasks()->Item(1);
    // The generated ID is 32 hexadecimal digits in upper case, without braces or hyphens. It also
    // serves as the task's key in the collection, as the next lookup shows.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]{32}$")).match(task->ID()).hasMatch())
        << task->ID().toStdString();
    EXPECT_EQ(TheProject().Tasks()->Item(task->ID()), task);
    EXPECT_EQ(task->Priority(), 1);
    EXPECT_EQ(task->Status(), 1);
    EXPECT_EQ(task->CreatedBy(), user);
    EXPECT_TRUE(TheProject().IsDirty());

    ASSERT_EQ(list()->topLevelItemCount(), 1);
    EXPECT_EQ(list()->currentItem(), row(0));
    // The row carries the task's ID under KeyRole, which ties it to its task whatever its texts
    // say.
    EXPECT_EQ(row(0)->data(0, TreeWidgetView::KeyRole).toString(), task->ID());
    const QString today = shortDate(QDate::currentDate());
    EXPECT_EQ(rowTexts(row(0)),
              (QStringList{QStringLiteral("Bake bread"), QStringLiteral("No"), QStringLiteral("Web site"),
                           QStringLiteral("Normal"), QStringLiteral("Not started"), today, user, QString(),
                           user + QLatin1Char(' ') + today, user + QLatin1Char(' ') + today}));
    // Image 61 goes with a task that is not completed; marking it complete changes the image to
    // 62.
    EXPECT_TRUE(hasImage(row(0), 61));
    EXPECT_EQ(window->focusWidget(), list());
}

TEST_F(TaskCommandsTest, DoubleClickEditsTheRowInPlaceAndAnOverdueDateStays) {
    // Two tasks are needed to tell an edit in place from a row added at the end or from a change
    // to the wrong row.
    addTask(QStringLiteral("T1"), QStringLiteral("First"), QStringLiteral("Ann"));
    const auto task = addTask(QStringLiteral("T2"), QStringLiteral("Second"), QStringLiteral("Ann"));
    services.explorer().LoadTaskList();
    // The item pointer is kept so that the test can show afterwards that the same row object was
    // refilled, not replaced by a new one.
    QTreeWidgetItem* edited = row(1);
    const QDate yesterday = QDate::currentDate().addDays(-1);

    onDialog = [&](frmTask& dialog) {
        EXPECT_TRUE(dialog.property("Tag").toString().isEmpty());
        EXPECT_EQ(dialog.txtName->text(), QStringLiteral("Second"));
        EXPECT_EQ(dialog.cboPriority->currentText(), QStringLiteral("High"));
        EXPECT_EQ(dialog.cboStatus->currentText(), QStringLiteral("In progress"));
        EXPECT_EQ(dialog.cboAssociatedWith->currentText(), QStringLiteral("Page"));
        EXPECT_EQ(dialog.lblAssignedBy->text(),
                  QStringLiteral("Ann ") + shortDate(QDate::currentDate().addDays(-7)));
        // QDateEdit moves a date below its minimum up to that minimum. Yesterday therefore
        // survives only if an existing task's dialog doesn't start its range at today, as a new
        // task's does.
        EXPECT_EQ(dialog.dtpCompleteBy->date(), yesterday);
        // Text the project file cannot keep is refused, not replaced.
        dialog.txtDesc->setPlainText(QStringLiteral("rye \u65E5"));
        // The answer is registered before the click because the message comes up while the click
        // is being handled. The dialog then stays open with nothing saved, and the second click
        // succeeds once the text is plain.
        TamselTest::TestResponder::instance().expectMessage(1, QStringLiteral("cannot be stored"));
        dialog.cmdOK[0]->click();
        EXPECT_TRUE(dialog.isVisible());
        dialog.txtDesc->setPlainText(QStringLiteral("rye"));
        dialog.txtName->setText(QStringLiteral("Second, edited"));
        dialog.cmdOK[0]->click();
    };
    doubleClick(edited);
    EXPECT_EQ(dialogs, 1);

    ASSERT_EQ(list()->topLevelItemCount(), 2);
    EXPECT_EQ(row(1), edited);
    const QString user = GetUserNameText();
    // The creation column keeps Ann and her date; the last column changes to the present user and
    // today.
    EXPECT_EQ(rowTexts(edited),
              (QStringList{QStringLiteral("Second, edited"), QStringLiteral("No"), QStringLiteral("Page"),
                           QStringLiteral("High"), QStringLiteral("In progress"), shortDate(yesterday),
                           QStringLiteral("Ann"), QStringLiteral("rye"),
                           QStringLiteral("Ann ") + shortDate(QDate::currentDate().addDays(-7)),
                           user + QLatin1Char(' ') + shortDate(QDate::currentDate())}));
    EXPECT_EQ(task->CompleteBy(), stored(yesterday));
    EXPECT_EQ(row(0)->text(0), QStringLiteral("First"));
    EXPECT_TRUE(TheProject().IsDirty());
}

TEST_F(TaskCommandsTest, MarkCompleteChangesOnlyTheStatus) {
    const auto task = addTask(QStringLiteral("T1"), QStringLiteral("First"), QStringLiteral("Ann"));
    services.explorer().LoadTaskList();
    // MarkTaskCompleted() takes no argument and works on the list's current row, so a row has to
    // be selected first.
    list()->setCurrentItem(row(0));
    const QStringList before = rowTexts(row(0));
    const double modified = task->Modified();

    services.tasks().MarkTaskCompleted();

    QStringList expected = before;
    // Index 4 is the status column. Every other text has to match the snapshot, the last-modified
    // column included, because marking a task complete doesn't count as an edit.
    expected[4] = QStringLiteral("Completed");
    EXPECT_EQ(rowTexts(row(0)), expected);
    EXPECT_TRUE(hasImage(row(0), 62));
    EXPECT_EQ(task->Status(), 3);
    EXPECT_EQ(task->Priority(), 2);
    EXPECT_EQ(task->Modified(), modified);
    EXPECT_TRUE(TheProject().IsDirty());
}

// Tasks read from a project file have no collection keys: they are found by their ID.
TEST_F(TaskCommandsTest, ASavedProjectReopensWithTheSameRowsAndItsTasksStillWork) {
    addTask(QStringLiteral("T1"), QStringLiteral("First"), QStringLiteral("Ann"));
    addTask(QStringLiteral("T2"), QStringLiteral("Second"), QStringLiteral("Bob"));
    services.explorer().LoadTaskList();
    // The texts as shown before saving, to be compared row by row and in order with the reopened
    // project.
    QList<QStringList> before;
    for (int i = 0; i < list()->topLevelItemCount(); ++i)
        before << rowTexts(row(i));
    const QString file = env->projectsDir() + QStringLiteral("/bakery.ctp");
    // SaveProject() is given no path; the file name comes from the settings and has to be set
    // before the call.
    Settings::instance().ProjectFilename = file;
    ASSERT_TRUE(TamselProject::SaveProject(true, true));

    // Emptying the project first proves that the rows seen later come from the file and not from
    // tasks still in memory.
    TamselProject::InitNewProject(&TheProject());
    EXPECT_EQ(list()->topLevelItemCount(), 0) << "a new project lists no tasks";
    TamselProject::OpenProject(file, true);
    services.explorer().LoadTaskList();
    QList<QStringList> after;
    for (int i = 0; i < list()->topLevelItemCount(); ++i)
        after << rowTexts(row(i));
    EXPECT_EQ(after, before);
    ASSERT_EQ(list()->topLevelItemCount(), 2);
    EXPECT_EQ(row(1)->data(0, TreeWidgetView::KeyRole).toString(), QStringLiteral("T2"));

    list()->setCurrentItem(row(1));
    // Marking and editing both have to find a reopened task through the ID on its row.
    services.tasks().MarkTaskCompleted();
    EXPECT_EQ(row(1)->text(4), QStringLiteral("Completed"));
    EXPECT_EQ(TheProject().Tasks()->Item(2)->Status(), 3);

    onDialog = [](frmTask& dialog) {
        EXPECT_EQ(dialog.txtName->text(), QStringLiteral("First"));
        dialog.txtName->setText(QStringLiteral("First, edited"));
        dialog.cmdOK[0]->click();
    };
    doubleClick(row(0));
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(TheProject().Tasks()->Item(1)->Name(), QStringLiteral("First, edited"));
    EXPECT_EQ(list()->topLevelItemCount(), 2);
}

TEST_F(TaskCommandsTest, DialogListsOfferPeopleOnceAndTheProvider) {
    // The first two names differ only in case. The list offers such a person once, in the spelling
    // met first.
    addTask(QStringLiteral("T1"), QStringLiteral("a"), QStringLiteral("Web Team"));
    addTask(QStringLiteral("T2"), QStringLiteral("b"), QStringLiteral("web team"));
    addTask(QStringLiteral("T3"), QStringLiteral("c"), QStringLiteral("Writer"));
    TheWHP().setName(QStringLiteral("Harbour Hosting"));
    const struct {
        qint32 clientType;
        const char* last;
    } cases[] = {{0, "Web Hosting Provider"}, {1, "Harbour Hosting"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clientType);
        // Set before the dialog is made, because its lists are read straight after construction.
        // With client type 0 the last entry is the general wording, with 1 it is the provider's
        // own name.
        Settings::instance().ClientType = c.clientType;
        frmTask dialog;
        EXPECT_EQ(itemsOf(dialog.cboAssignedTo),
                  (QStringList{QStringLiteral("Web Team"), QStringLiteral("Writer")}));
        const QStringList associated = itemsOf(dialog.cboAssociatedWith);
        // Asserted, not just expected, since first() and last() must not be called on an empty
        // list.
        ASSERT_EQ(associated.size(), 11);
        EXPECT_EQ(associated.first(), QStringLiteral("Web site"));
        EXPECT_EQ(associated.last(), QLatin1String(c.last));
    }
}

// F1 anywhere in the dialog and its Help button open the dialog's topic; the dialog stays.
TEST_F(TaskCommandsTest, HelpOpensTheTaskTopic) {
    Settings::instance().HelpFile = TamselTest::dataDir() + QStringLiteral("/help/index.htm");
    TamselTest::HelpRecorder recorder;
    frmTask dialog;
    dialog.show();
    ASSERT_TRUE(TamselTest::makeActiveWindow(&dialog));
    // The focus goes into the multi-line description, so that F1 has to get from a child control
    // to the dialog.
    dialog.txtDesc->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    dialog.cmdHelp->click();
    // Two entries for the same page: one from F1, one from the Help button.
    EXPECT_EQ(recorder.fileNames(), (QStringList{QStringLiteral("10770.htm"), QStringLiteral("10770.htm")}));
    EXPECT_TRUE(dialog.isVisible());
}

TEST_F(TaskCommandsTest, NameTables) {
    using TamselProject::GetTaskPriorityName;
    using TamselProject::GetTaskStatusName;
    // The position in this list is the status number, so 3 is "Completed", the value
    // MarkTaskCompleted() stores.
    const QStringList statuses{QStringLiteral("Unknown"),
                               QStringLiteral("Not started"),
                               QStringLiteral("In progress"),
                               QStringLiteral("Completed"),
                               QStringLiteral("Waiting on someone else"),
                               QStringLiteral("Deferred")};
    for (qint16 i = 0; i < 6; ++i)
        EXPECT_EQ(GetTaskStatusName(i), statuses[i]);
    EXPECT_EQ((QStringList{GetTaskPriorityName(0), GetTaskPriorityName(1), GetTaskPriorityName(2)}),
              (QStringList{QStringLiteral("Low"), QStringLiteral("Normal"), QStringLiteral("High")}));
    // The numbers just outside each table, -1 and 6 here and -1 and 3 below, give an empty name
    // instead of reading past the end.
    for (qint16 outside : {-1, 6})
        EXPECT_TRUE(GetTaskStatusName(outside).isEmpty()) << outside;
    for (qint16 outside : {-1, 3})
        EXPECT_TRUE(GetTaskPriorityName(outside).isEmpty()) << outside;
}

TEST_F(TaskCommandsTest, AddTaskListItemFillsAnotherListOfTheSameLayout) {
    const auto task = addTask(QStringLiteral("T1"), QStringLiteral("First"), QStringLiteral("Ann"));
    services.explorer().LoadTaskList();
    QTreeWidget other;
    other.setColumnCount(10);
    // Belongs to the tree, which deletes it. It is not made current, so the call with false
    // further down finds no row to fill.
    new QTreeWidgetItem(&other, QStringList{QStringLiteral("earlier")});

    TamselProject::AddTaskListItem(nullptr, true, &other);
    EXPECT_EQ(other.topLevelItemCount(), 1) << "no task, no row";
    TamselProject::AddTaskListItem(task, false, &other);
    EXPECT_EQ(other.topLevelItem(0)->text(0), QStringLiteral("earlier")) << "no selected row to fill";

    // With true a row is appended and becomes the current one; with false the current row would be
    // filled. The result has to equal the row LoadTaskList() made for the same task.
    TamselProject::AddTaskListItem(task, true, &other);
    ASSERT_EQ(other.topLevelItemCount(), 2);
    EXPECT_EQ(other.currentItem(), other.topLevelItem(1));
    EXPECT_EQ(rowTexts(other.topLevelItem(1)), rowTexts(row(0)));
    EXPECT_EQ(other.topLevelItem(1)->data(0, TreeWidgetView::KeyRole).toString(), QStringLiteral("T1"));
}

} // namespace
