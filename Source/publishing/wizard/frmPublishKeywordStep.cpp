// Step 5 of the publishing wizard, Search Keywords: the provider's keyword tree, checked as the
// last publication left it.
#include "frmPublish.h"

#include "WizardSteps.h"
#include "cvProj/Project.h"
#include "cvProj/WHPEvent.h"
#include "cvProj/WHPEvents.h"
#include "project/ProgramObjects.h"

#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

using TamselProject::TheProject;
using TamselPublishing::WizardSteps::heading;

namespace TamselPublishing {

namespace {

// The full path of a keyword node: its text after its ancestors', joined with "|".
QString keywordPath(const QTreeWidgetItem* node) {
    QStringList parts;
    // The walk goes from the node up to its root, and prepending puts the root first: a node
    // "Books" under "Shops" gives "Shops|Books".
    for (; node; node = node->parent())
        parts.prepend(node->text(0));
    return parts.join(QLatin1Char('|'));
}

// The iterator visits a parent before its children, so the first entry is the top of the tree. The
// pointers still belong to the tree and are valid only while its nodes exist.
QList<QTreeWidgetItem*> allNodes(QTreeWidget* tree) {
    QList<QTreeWidgetItem*> nodes;
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        nodes << *it;
    return nodes;
}

} // namespace

QWidget* frmPublish::buildKeywordStep() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    lblStepHeading[4] = heading(page);
    lblSearch =
        new QLabel(QStringLiteral("&Select the search keywords to associate with your Web site:"), page);
    tvwKeywords = new QTreeWidget(page);
    tvwKeywords->setHeaderHidden(true);
    lblSearch->setBuddy(tvwKeywords);
    layout->addWidget(lblStepHeading[4]);
    layout->addWidget(lblSearch);
    layout->addWidget(tvwKeywords);
    // Checking or clearing a node passes its state to its direct children. The blocker keeps those
    // changes from calling this handler again.
    connect(tvwKeywords, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* node, int) {
        const QSignalBlocker block(tvwKeywords);
        for (int i = 0; i < node->childCount(); ++i)
            node->child(i)->setCheckState(0, node->checkState(0));
    });
    return page;
}

// Only adds check marks: nodes the last publication did not name keep the state they have, and
// without a publication the tree stays as it is.
void frmPublish::ResetKeywords() {
    const auto events = TheProject().WHPEvents();
    if (events->Count() == 0)
        return;
    // The count serves as the index of the last event. Its text has the form GetSearchKeywords
    // builds, with "*" after each path.
    const QStringList parts = events->Item(events->Count())->SearchCategories().split(QLatin1Char('*'));
    const QList<QTreeWidgetItem*> nodes = allNodes(tvwKeywords);
    // With signals on, checking a parent would also check its children, although the saved text
    // names each checked node by itself.
    const QSignalBlocker block(tvwKeywords);
    for (const QString& part : parts) {
        // The closing "*" leaves an empty part at the end of the split: "A*A|B*" gives "A", "A|B"
        // and "".
        if (part.isEmpty())
            continue;
        for (QTreeWidgetItem* node : nodes) {
            // The whole path has to match, so equal texts under different parents stay apart. A
            // saved path that the tree no longer has is passed over.
            if (keywordPath(node) != part)
                continue;
            node->setCheckState(0, Qt::Checked);
            node->setExpanded(true);
            if (part.contains(QLatin1Char('|')) && node->parent())
                node->parent()->setExpanded(true);
            break;
        }
    }
    if (!nodes.isEmpty())
        tvwKeywords->scrollToItem(nodes.first());
}

// Parents and children are written separately, in tree order: "A" and its child "B", both checked,
// give "A*A|B*". With nothing checked the result is empty.
QString frmPublish::GetSearchKeywords() const {
    QString keywords;
    for (QTreeWidgetItem* node : allNodes(tvwKeywords))
        if (node->checkState(0) == Qt::Checked)
            keywords += keywordPath(node) + QLatin1Char('*');
    return keywords;
}

} // namespace TamselPublishing
