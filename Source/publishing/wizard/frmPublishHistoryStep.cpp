// Step 7 of the publishing wizard, Publishing History: the project's publications.
#include "frmPublish.h"

#include "FunctionLibrary/FormatFunctions.h"
#include "WizardSteps.h"
#include "core/Settings.h"
#include "cvProj/Project.h"
#include "cvProj/WHPEvent.h"
#include "cvProj/WHPEvents.h"
#include "project/ErrorTrap.h"
#include "project/MainWindowHost.h"
#include "project/ProgramObjects.h"

#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

using FunctionLibrary::FormatDateByName;
using TamselCore::Settings;
using TamselProject::TheProject;
using TamselProject::trapErrors;
using TamselPublishing::WizardSteps::heading;
using TamselPublishing::WizardSteps::reportList;

namespace TamselPublishing {

namespace {

// A row whose columns of dates and numbers sort by their values, not by their texts.
constexpr int SortValueRole = Qt::UserRole + 10;
// ShowHistory stores a number under SortValueRole for the columns Published, Pages, Size and
// Post-Dated. The other columns carry none and keep the ordinary text order.
class ValueSortedRow : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    // The tree calls this while sorting, with the column being sorted. An item outside a tree
    // falls back to column 0.
    bool operator<(const QTreeWidgetItem& other) const override {
        const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
        const QVariant mine = data(column, SortValueRole);
        const QVariant theirs = other.data(column, SortValueRole);
        // Both rows must carry a number, otherwise the texts decide. For 9 and 10 pages the text
        // order would put "10" first, while the numbers put 9 first.
        if (mine.isValid() && theirs.isValid())
            return mine.toDouble() < theirs.toDouble();
        return QTreeWidgetItem::operator<(other);
    }
};

} // namespace

// The heading label is only created here; picStep_Click fills in its text when a step is shown.
QWidget* frmPublish::buildHistoryStep() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    lblStepHeading[6] = heading(page);
    lblHistory = new QLabel(QStringLiteral("Publishing &history:"), page);
    // ShowHistory addresses these columns by position (0, 1, 5, 6 and 7), so a new or moved column
    // must be changed there too.
    lvwHistory = reportList(page, {QStringLiteral("Published"), QStringLiteral("Web Hosting Provider"),
                                   QStringLiteral("Hosting Plan"), QStringLiteral("Web Site Folder"),
                                   QStringLiteral("Content Published"), QStringLiteral("Pages"),
                                   QStringLiteral("Size"), QStringLiteral("Post-Dated")});
    lblHistory->setBuddy(lvwHistory);
    layout->addWidget(lblStepHeading[6]);
    layout->addWidget(lblHistory);
    layout->addWidget(lvwHistory);
    return page;
}

// The publications, newest first; each column as wide as its widest text.
void frmPublish::ShowHistory() {
    trapErrors(QStringLiteral("Publish.ShowHistory"), [this] {
        // The list is rebuilt from the project's events on each call, so earlier rows go first or
        // they would appear twice.
        lvwHistory->clear();
        static const std::array<const char*, 3> contents{"All", "Changed", "Selected"};
        for (const auto& event : *TheProject().WHPEvents()) {
            const qint32 content = event->ContentPublished();
            // Giving the list as parent appends the row and makes the list its owner. A content
            // code outside 0 to 2 leaves its column blank instead of reading past the array.
            auto* row = new ValueSortedRow(
                lvwHistory,
                QStringList{FormatDateByName(event->Published(), 0), event->WHPName(), event->Plan(),
                            event->PublishedWebURL(),
                            content >= 0 && content <= 2 ? QString::fromLatin1(contents[size_t(content)])
                                                         : QString(),
                            QString::number(event->ProjectPages()),
                            FunctionLibrary::FormatByteSize(float(event->ProjectSize())),
                            event->PublishOn() <= 0 ? QStringLiteral("no")
                                                    : FormatDateByName(double(event->PublishOn()), 3)});
            // The raw values go under the same column numbers as the formatted texts above, which
            // is where the row's comparison looks for them.
            row->setData(0, SortValueRole, event->Published());
            row->setData(5, SortValueRole, event->ProjectPages());
            row->setData(6, SortValueRole, event->ProjectSize());
            // Zero and negative values both show as "no", so they are all stored as 0. They then
            // tie with each other and sort below a real post-date.
            row->setData(7, SortValueRole, std::max(0.0, double(event->PublishOn())));
            row->setIcon(0, TamselProject::mainWindowHost().MainWindowImage(1));
        }
        // Sorting waits until the rows have their sort values; before that, the comparison would
        // fall back to the date texts.
        lvwHistory->sortItems(0, Qt::DescendingOrder);
        // After the descending sort, row 0 is the newest publication. An empty list has no row to
        // select.
        if (lvwHistory->topLevelItemCount() > 0)
            lvwHistory->setCurrentItem(lvwHistory->topLevelItem(0));
        lvwHistory->setColumnHidden(1, Settings::instance().ClientType == 1);
        // Widths are measured last, when the rows that determine them are in place.
        for (int column = 0; column < lvwHistory->columnCount(); ++column)
            lvwHistory->resizeColumnToContents(column);
    });
}

} // namespace TamselPublishing
