/*
 * Supplies the wizard's step texts and a few ready-made controls. stepText picks from one table
 * indexed by step number and swaps in separate entries for the first two steps in FTP mode; the
 * remaining steps read the same in both modes. The texts are kept as plain C strings and become
 * QStrings through latin1Text when a control needs them.
 */
#include "WizardSteps.h"

#include "frmPublish.h"

#include <QLabel>
#include <QTreeWidget>
#include <algorithm>

namespace TamselPublishing::WizardSteps {

namespace {

// The position is the step number, the same one used for the pages and the step bar, so entries
// cannot be reordered here alone. An empty heading means the table has no fixed text for that
// page.
const std::array<StepText, frmPublish::StepCount> kSteps{{
    {"Start", "Click here to start publishing  to a Web Hosting Provider",
     "Use this wizard to quickly and easily publish your Web site to the Internet via a Web Hosting "
     "Provider.",
     10540},
    {"Web Hosting Provider", "Click here to select the Web Hosting Provider to publish to",
     "Select the Web Hosting Provider that you would like to have host your Web site.", 10550},
    {"Hosting Plan", "Click here to select the hosting plan", "", 10560},
    {"Web Site Folder", "Click here to select the folder to publish your Web site to",
     "OPTIONAL: Click on the Web site folder that you want to publish your Tamsel project to. You can "
     "create, "
     "rename, and delete folders as required.",
     10580},
    {"Search Keywords", "OPTIONAL: Click here to select the search keywords used to locate your Web site ",
     "OPTIONAL: Search keywords tell search and indexing engines how to allow Web users to locate your Web "
     "site.",
     10540},
    {"Post-Dated", "OPTIONAL: Click here to select a date in the future to publish your Web site",
     "OPTIONAL: Post-dated publishing lets you defer publishing of your project on the Internet until the "
     "specified date.",
     10540},
    {"Publishing History", "OPTIONAL: Click here to view the publishing history",
     "OPTIONAL: The publishing history shows all of the publishing events for this project.", 10540},
    {"Publish", "Click here to publish your Web site",
     "Complete the remaining information and click the 'Publish' button to publish your Web site.", 10540},
}};

// What the plain FTP wizard says where the provider wizard speaks of a provider.
const StepText kFtpStart{"Start", "Click here to start publishing to an FTP server",
                         "Use this wizard to quickly and easily publish your Web site to the Internet via an "
                         "FTP server.",
                         10540};
const StepText kFtpServer{"FTP Server", "Click here to enter the FTP server and account to publish to", "",
                          10550};

} // namespace

// The step is not range-checked and must be a valid index of kSteps. The reference stays valid for
// the whole program, as it points into constant tables.
const StepText& stepText(bool ftp, int step) {
    if (ftp && step == 0)
        return kFtpStart;
    if (ftp && step == 1)
        return kFtpServer;
    return kSteps[size_t(step)];
}

// True for 0, 1, 3, 6 and 7; the plan, keyword and date steps (2, 4 and 5) give false.
bool isFtpStep(int step) {
    return std::find(FtpSteps.begin(), FtpSteps.end(), step) != FtpSteps.end();
}

QString latin1Text(const char* latin1) {
    return QString::fromLatin1(latin1);
}

QTreeWidget* reportList(QWidget* parent, const QStringList& columns) {
    auto* list = new QTreeWidget(parent);
    // The rows form a flat list, so the space for expand arrows is dropped.
    list->setRootIsDecorated(false);
    list->setHeaderLabels(columns);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    return list;
}

QLabel* heading(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setWordWrap(true);
    // Changes a copy of the label's font, so family and size stay as inherited.
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

} // namespace TamselPublishing::WizardSteps
