/*
 * Builds the task dialog in code and carries a task's values between its controls and the open
 * project. The constructor makes the controls and fillLists gives them a new task's defaults,
 * which SetTask can then replace with an existing task's values. OK checks the texts, gets the
 * task from taskToWrite, fills it in writeTask and passes it on to the task list. The dialog
 * property "Tag" decides between adding and editing, so it must be set before OK is pressed.
 * SetTask does not remember its task: when editing, OK writes to whichever row is current at that
 * moment.
 */
#include "frmTask.h"

#include "DialogButtons.h"
#include "ErrorTrap.h"
#include "ExplorerHost.h"
#include "ProgramObjects.h"
#include "TaskList.h"

#include "FunctionLibrary/FormatFunctions.h"
#include "FunctionLibrary/SystemFunctions.h"
#include "FunctionLibrary/TextFunctions.h"
#include "Platform/ComError.h"
#include "Platform/ErrorNumbers.h"
#include "Platform/OleDate.h"
#include "Platform/Ui/HelpKey.h"
#include "Platform/Ui/StorableText.h"
#include "Platform/Ui/TreeWidgetView.h"
#include "core/Help.h"
#include "core/HelpTopics.h"
#include "core/Settings.h"
#include "cvProj/Project.h"
#include "cvProj/Task.h"
#include "cvProj/Tasks.h"
#include "cvWHP/WHP.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace TamselProject {

using FunctionLibrary::GetUserNameText;
using FunctionLibrary::NewGUIDText;
using TamselCore::Settings;
using TamselCore::ShowHelp;

namespace {

constexpr qint16 kTaskHelpContext = TamselCore::HelpTopic::Task;
// Also the position in cboPriority, since fillLists adds the names in the order of their stored
// numbers.
constexpr int kNormalPriority = 1;
constexpr int kNotStarted = 1;
constexpr int kCreatedDateFormat = 3;

// Local time as an OLE date: whole days, with the time of day as the fraction, so noon ends in .5.
double nowAsOleDate() {
    return Platform::OleDate::fromDateTime(QDateTime::currentDateTime());
}

QDate dateOf(double stored) {
    return Platform::OleDate::toDateTime(stored).date();
}

// Midnight of the day, so that a due date is stored without a time of day.
double storedDate(const QDate& date) {
    return Platform::OleDate::fromDateTime(QDateTime(date, QTime(0, 0)));
}

QComboBox* comboBox(const QString& name, bool editable, QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->setEditable(editable);
    // Without this, pressing Return in an editable box would add the typed text to its list.
    box->setInsertPolicy(QComboBox::NoInsert);
    return box;
}

} // namespace

frmTask::frmTask(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmTask"));
    setWindowTitle(QStringLiteral("Task Properties"));

    txtName = new QLineEdit(this);
    txtName->setObjectName(QStringLiteral("txtName"));
    cboPriority = comboBox(QStringLiteral("cboPriority"), false, this);
    cboAssignedTo = comboBox(QStringLiteral("cboAssignedTo"), true, this);
    lblAssignedBy = new QLabel(this);
    lblAssignedBy->setObjectName(QStringLiteral("lblAssignedBy"));
    cboAssociatedWith = comboBox(QStringLiteral("cboAssociatedWith"), true, this);
    cboStatus = comboBox(QStringLiteral("cboStatus"), false, this);
    dtpCompleteBy = new QDateEdit(this);
    dtpCompleteBy->setObjectName(QStringLiteral("dtpCompleteBy"));
    dtpCompleteBy->setCalendarPopup(true);
    txtDesc = new QPlainTextEdit(this);
    txtDesc->setObjectName(QStringLiteral("txtDesc"));
    // Tab moves on to the next control instead of being typed into the description.
    txtDesc->setTabChangesFocus(true);
    chkPublishingDependent =
        new QCheckBox(QStringLiteral("Task &must be completed to allow publishing"), this);
    chkPublishingDependent->setObjectName(QStringLiteral("chkPublishingDependent"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Name:"), txtName);
    form->addRow(QStringLiteral("&Priority:"), cboPriority);
    form->addRow(QStringLiteral("Assigned &to:"), cboAssignedTo);
    auto* assignedBy = new QLabel(QStringLiteral("Assigned &by:"), this);
    // The value beside this label is itself a label and cannot take the focus, so Alt+B leads to
    // the next field that can.
    assignedBy->setBuddy(cboAssociatedWith);
    form->addRow(assignedBy, lblAssignedBy);
    form->addRow(QStringLiteral("&Associated with:"), cboAssociatedWith);
    form->addRow(QStringLiteral("&Status:"), cboStatus);
    form->addRow(QStringLiteral("&Complete by:"), dtpCompleteBy);
    form->addRow(QStringLiteral("&Description:"), txtDesc);
    form->addRow(chkPublishingDependent);

    QHBoxLayout* buttons = makeOkCancelHelpRow(this, cmdOK, cmdHelp);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Needs all the controls in place, as it fills them directly.
    fillLists();
    connect(txtName, &QLineEdit::textChanged, this, &frmTask::txtName_Change);
    connect(cmdOK[0], &QPushButton::clicked, this, [this] { cmdOK_Click(0); });
    connect(cmdOK[1], &QPushButton::clicked, this, [this] { cmdOK_Click(1); });
    connect(cmdHelp, &QPushButton::clicked, this, [this] { ShowHelp(kTaskHelpContext, this); });
    Platform::Ui::SetHelpKey(this, [this] { ShowHelp(kTaskHelpContext, this); });
    // The name starts out empty and has sent no change signal yet, so the buttons get their first
    // state here.
    txtName_Change();
}

void frmTask::fillLists() {
    const QDate today = QDate::currentDate();
    dtpCompleteBy->setMinimumDate(today);
    dtpCompleteBy->setDate(today);

    cboAssociatedWith->addItems({QStringLiteral("Web site"), QStringLiteral("Project"),
                                 QStringLiteral("Page"), QStringLiteral("Merge variables"),
                                 QStringLiteral("Image"), QStringLiteral("Text"), QStringLiteral("Form"),
                                 QStringLiteral("Links"), QStringLiteral("eServices"),
                                 QStringLiteral("Domain name")});
    // The provider's own name is asked for only when the client type is not 0 and a provider
    // object exists; the order of the tests keeps TheWHP from being called without one.
    const bool ownProvider = Settings::instance().ClientType == 0;
    cboAssociatedWith->addItem(ownProvider || !ProgramObjects::instance().whp
                                   ? QStringLiteral("Web Hosting Provider")
                                   : TheWHP().Name());
    cboAssociatedWith->setCurrentIndex(0);

    // Item i stands for priority i, and the statuses below work alike. SetTask and writeTask use
    // the list position as the stored number, so reordering or sorting these lists would change
    // the meaning of saved tasks.
    for (qint16 i = 0; i <= 2; ++i)
        cboPriority->addItem(GetTaskPriorityName(i));
    cboPriority->setCurrentIndex(kNormalPriority);
    for (qint16 i = 0; i <= 5; ++i)
        cboStatus->addItem(GetTaskStatusName(i));
    cboStatus->setCurrentIndex(kNotStarted);

    // The people are added before the user's name is set: the first item put into an empty combo
    // box becomes current and would replace the text.
    const QString user = GetUserNameText();
    PopulateAssignedTo();
    cboAssignedTo->setEditText(user);
    lblAssignedBy->setText(user);
}

void frmTask::PopulateAssignedTo() {
    // The constructor gets here through fillLists even when no project is open; the list then
    // stays empty.
    if (!ProgramObjects::instance().project)
        return;
    for (const auto& task : *TheProject().Tasks()) {
        const QString person = task->AssignedTo();
        // The search covers the items added so far and ignores case: after "Anna", a task assigned
        // to "ANNA" adds nothing.
        if (cboAssignedTo->findText(person, Qt::MatchFixedString) < 0)
            cboAssignedTo->addItem(person);
    }
}

// Call it after construction, since it overwrites the defaults. Setting the name also runs
// txtName_Change, which enables OK for a named task.
void frmTask::SetTask(const cvProj::Task& task) {
    txtName->setText(task.Name());
    cboAssociatedWith->setEditText(task.AssociatedWith());
    cboPriority->setCurrentIndex(task.Priority());
    cboStatus->setCurrentIndex(task.Status());
    const QDate due = dateOf(task.CompleteBy());
    // A task already overdue keeps its date.
    if (due.isValid() && due < dtpCompleteBy->minimumDate())
        dtpCompleteBy->setMinimumDate(due);
    // A date edit raises a date below its minimum to that minimum, hence the lowering first: with
    // a minimum of 10 May, a task due on 3 May would otherwise show 10 May. An invalid date is
    // ignored and leaves the previous one standing.
    dtpCompleteBy->setDate(due);
    cboAssignedTo->setEditText(task.AssignedTo());
    txtDesc->setPlainText(task.Description());
    chkPublishingDependent->setChecked(task.PublishingDependent());
    // For display only: writeTask never reads this label, so the creator and creation date survive
    // an edit.
    lblAssignedBy->setText(task.CreatedBy() + QLatin1Char(' ') +
                           FunctionLibrary::FormatDateByName(task.Created(), kCreatedDateFormat));
}

void frmTask::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    txtName->setFocus();
}

// Return presses OK once there is a name, and Cancel until then. The text is not trimmed, so a
// single space counts as a name.
void frmTask::txtName_Change() {
    const bool named = !txtName->text().isEmpty();
    cmdOK[0]->setEnabled(named);
    cmdOK[0]->setDefault(named);
    cmdOK[1]->setDefault(!named);
}

void frmTask::cmdOK_Click(int index) {
    if (index != 0) {
        reject();
        return;
    }
    // The project file keeps Windows-1252 text: nothing is taken while a field holds more.
    if (!Platform::Ui::checkStoredFields({{txtName, QStringLiteral("Name")},
                                          {cboAssignedTo, QStringLiteral("Assigned to")},
                                          {cboAssociatedWith, QStringLiteral("Associated with")},
                                          {txtDesc, QStringLiteral("Description")}},
                                         windowTitle(), this))
        return;
    // A property that was never set reads as empty text, which converts to 0 and so means editing.
    const bool isNew = property("Tag").toString().trimmed().toInt() == 1;
    // The dialog closes only on a result of 0; after a failure it stays open with the entries as
    // typed.
    const qint32 failed = trapErrors(QStringLiteral("frmTask.cmdOK_Click"), [&] {
        const auto task = taskToWrite(isNew);
        if (task) {
            writeTask(*task);
            TheProject().setIsDirty(true);
        }
        // Comes after writeTask, so that the row is made from the new values.
        AddTaskListItem(task, isNew, explorerHost().TaskList());
    });
    if (failed == 0)
        accept();
}

// When editing, the current row carries the task's key under KeyRole, and FindTask looks that key
// up in the project. The result is null when there is no task list or no current row, and
// cmdOK_Click then writes nothing and leaves the project unmarked.
std::shared_ptr<cvProj::Task> frmTask::taskToWrite(bool isNew) {
    cvProj::Tasks& tasks = *TheProject().Tasks();
    if (!isNew) {
        QTreeWidget* list = explorerHost().TaskList();
        const QTreeWidgetItem* row = list ? list->currentItem() : nullptr;
        return row ? FindTask(tasks, row->data(0, Platform::Ui::TreeWidgetView::KeyRole).toString())
                   : nullptr;
    }
    // One text serves as both the key in the collection and the task's ID. It is checked before
    // Add, so a failure leaves no task without a key in the project.
    const QString key = NewGUIDText(false).toUpper();
    if (key.isEmpty())
        throw Platform::ComError(Platform::ErrorNumbers::InvalidProcedureCall, QStringLiteral("Tamsel"),
                                 QStringLiteral("No identifier could be made for the task."));
    const auto task = tasks.Add(key);
    task->setID(key);
    // Creator and creation time are set here and not in writeTask, because they must not change
    // when the task is edited later.
    task->setCreatedBy(GetUserNameText());
    task->setCreated(nowAsOleDate());
    return task;
}

void frmTask::writeTask(cvProj::Task& task) const {
    task.setName(txtName->text());
    task.setAssociatedWith(cboAssociatedWith->currentText());
    task.setPriority(cboPriority->currentIndex());
    task.setStatus(cboStatus->currentIndex());
    task.setCompleteBy(storedDate(dtpCompleteBy->date()));
    task.setAssignedTo(cboAssignedTo->currentText());
    task.setDescription(txtDesc->toPlainText());
    task.setPublishingDependent(chkPublishingDependent->isChecked());
    // Set on creation as well, so a new task starts with its creator as its last modifier.
    task.setModifiedBy(GetUserNameText());
    task.setModified(nowAsOleDate());
}

} // namespace TamselProject
