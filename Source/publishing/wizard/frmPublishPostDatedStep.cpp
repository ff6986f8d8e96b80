// Step 6 of the publishing wizard, Post-Dated: the day the provider is to publish the site on.
#include "frmPublish.h"

#include "FunctionLibrary/FormatFunctions.h"
#include "Platform/OleDate.h"
#include "WizardSteps.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QVBoxLayout>

using FunctionLibrary::FormatDateByName;
using TamselPublishing::WizardSteps::heading;

namespace TamselPublishing {

// Builds the page with the calendar on which the user picks the day of a post-dated publication. A
// change of selection calls dtpPostDated_DateClick, which shows the day in words and stores it as
// a number in dtpPostDatedTag. Building the page fills neither of them, and days before today
// can't be picked.
QWidget* frmPublish::buildPostDatedStep() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    lblStepHeading[5] = heading(page);
    lblPostDated[0] = new QLabel(QStringLiteral("Post-dated publishing &date:"), page);
    dtpPostDated = new QCalendarWidget(page);
    dtpPostDated->setMinimumDate(QDate::currentDate());
    lblPostDated[0]->setBuddy(dtpPostDated);
    lblPostDated[1] = new QLabel(QStringLiteral("Your project will be published to the Internet on:"), page);
    lblPostDated[2] = new QLabel(page);
    for (QWidget* w : std::initializer_list<QWidget*>{lblStepHeading[5], lblPostDated[0], dtpPostDated,
                                                      lblPostDated[1], lblPostDated[2]})
        layout->addWidget(w);
    connect(dtpPostDated, &QCalendarWidget::selectionChanged, this,
            [this] { dtpPostDated_DateClick(dtpPostDated->selectedDate()); });
    return page;
}

void frmPublish::dtpPostDated_DateClick(const QDate& date) {
    const QString longDate = FormatDateByName(Platform::OleDate::fromDateTime(date.startOfDay()), 1);
    lblPostDated[2]->setText(date == QDate::currentDate() ? QStringLiteral("Today: ") + longDate : longDate);
    // The tag is the OLE day number as text. Midnight has no fraction and a float holds whole
    // numbers of this size exactly, so day 36526 becomes "36526".
    dtpPostDatedTag =
        QString::number(double(float(Platform::OleDate::fromDateTime(date.startOfDay()))), 'g', 10);
}

} // namespace TamselPublishing
