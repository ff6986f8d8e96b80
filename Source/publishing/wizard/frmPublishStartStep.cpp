// Step 1 of the publishing wizard, Start: the open publishing tasks and where the project was
// published last.
#include "frmPublish.h"

#include "FunctionLibrary/FormatFunctions.h"
#include "FunctionLibrary/TextFunctions.h"
#include "WizardSteps.h"
#include "cvProj/Project.h"
#include "cvProj/Task.h"
#include "cvProj/Tasks.h"
#include "cvProj/WHPEvent.h"
#include "cvProj/WHPEvents.h"
#include "project/ErrorTrap.h"
#include "project/ExplorerHost.h"
#include "project/ProgramObjects.h"
#include "project/TaskList.h"

#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

using FunctionLibrary::FormatDateByName;
using FunctionLibrary::QuoteText;
using TamselProject::TheProject;
using TamselProject::trapErrors;
using TamselPublishing::WizardSteps::heading;
using TamselPublishing::WizardSteps::reportList;

namespace TamselPublishing {

// Builds the page without its data: LoadPublishingTasks fills the task list later, and the second
// of the two last-published labels starts out empty.
QWidget* frmPublish::buildStartStep() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    lblStepHeading[0] = heading(page);
    lblStepDesc =
        new QLabel(QStringLiteral("This wizard will guide you through the required & optional steps "
                                  "required to publish your project as a Web site on the Internet."),
                   page);
    lblStepDesc->setWordWrap(true);
    lblTasks = new QLabel(QStringLiteral("The following tasks should be completed prior to publishing. It is "
                                         "recommended that you confirm their completion before publishing."),
                          page);
    lblTasks->setWordWrap(true);
    // These two columns only stand until copyTaskListLayout replaces them with those of the main
    // window's list.
    lvwTasks = reportList(page, {QStringLiteral("Task"), QStringLiteral("Status")});
    lblLastPublished[0] = new QLabel(QStringLiteral("This project was last published to:"), page);
    lblLastPublished[1] = new QLabel(page);
    lblLastPublished[1]->setWordWrap(true);
    for (QWidget* w : std::initializer_list<QWidget*>{lblStepHeading[0], lblStepDesc, lblTasks, lvwTasks,
                                                      lblLastPublished[0], lblLastPublished[1]})
        layout->addWidget(w);
    layout->addStretch();
    return page;
}

// Where the project was published last: the provider or server, the moment and the folder.
QString frmPublish::lastPublishedText() const {
    const auto events = TheProject().WHPEvents();
    if (events->Count() == 0)
        return QStringLiteral("(never published)");
    // The items count from 1, so the count is also the position of the last record: of three
    // records, Item(3) is read. Item(0) is never asked for, because an empty history has already
    // returned above.
    const auto latest = events->Item(events->Count());
    return latest->WHPName() + QStringLiteral(" on ") + FormatDateByName(latest->Published(), 12) +
           (latest->CustomerFolder().isEmpty()
                ? QString()
                : QStringLiteral(" to Web site folder ") + QuoteText(latest->CustomerFolder()) +
                      QStringLiteral("."));
}

// The wizard's task list has the columns of the main window's task list: their texts, widths
// and alignments.
void frmPublish::copyTaskListLayout() {
    const QTreeWidget* main = TamselProject::explorerHost().TaskList();
    // Without a main task list the wizard's list keeps the columns it was built with.
    if (!main)
        return;
    const QTreeWidgetItem* header = main->headerItem();
    // The column count is set first, so that every column written in the loop exists.
    lvwTasks->setColumnCount(main->columnCount());
    QTreeWidgetItem* copy = lvwTasks->headerItem();
    for (int column = 0; column < main->columnCount(); ++column) {
        copy->setText(column, header->text(column));
        copy->setTextAlignment(column, Qt::Alignment(header->textAlignment(column)));
        lvwTasks->setColumnWidth(column, main->columnWidth(column));
    }
}

// Rebuilds the list from the project's tasks, so it can be called again whenever they may have
// changed.
void frmPublish::LoadPublishingTasks() {
    trapErrors(QStringLiteral("Publish.LoadPublishingTasks"), [this] {
        lvwTasks->clear();
        // The columns are laid out before any row is added, so that the new rows meet the final
        // layout.
        copyTaskListLayout();
        for (const auto& task : *TheProject().Tasks())
            if (task->PublishingDependent() && task->Status() != 3)
                TamselProject::AddTaskListItem(task, true, lvwTasks);
        // The rows actually added decide the visibility. With none, the introducing text is hidden
        // together with the list, so it does not announce an empty table.
        const bool any = lvwTasks->topLevelItemCount() > 0;
        lvwTasks->setVisible(any);
        lblTasks->setVisible(any);
    });
}

} // namespace TamselPublishing
