#include "frmTOC.h"

#include "dialogs/common/HtmlValues.h"

#include "FunctionLibrary/TextFunctions.h"
#include "Platform/Ui/HelpKey.h"
#include "Platform/Ui/TreeWidgetView.h"
#include "core/Help.h"
#include "cvProj/Project.h"
#include "editor/ElementInsertion.h"
#include "editor/PageHtml.h"
#include "project/DialogButtons.h"
#include "project/ErrorTrap.h"
#include "project/ExplorerHost.h"
#include "project/ProgramObjects.h"
#include "project/ProjectItems.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

namespace TamselDialogs {

using Platform::Ui::TreeWidgetView;
using TamselCore::ShowHelp;
using TamselProject::explorerHost;
using TamselProject::GetCurrentPageKey;
using TamselProject::TheProject;
using TamselProject::trapErrors;

namespace {

// Nodes whose position lies above this one are below the first web site: pages there are
// listed with their parent's name when the user asks for it.
constexpr int kFirstWebSitePosition = 2;

QString tagOf(const QTreeWidgetItem* node) {
    return node->data(0, TreeWidgetView::TagRole).toString();
}

} // namespace

frmTOC::frmTOC(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmTOC"));
    setWindowTitle(QStringLiteral("Table of Contents Properties"));

    lblDesc = new QLabel(QStringLiteral("Select the pages and/or folders from ") +
                             QStringLiteral("which you would like to create a Table of Contents."),
                         this);
    lblDesc->setObjectName(QStringLiteral("lblDesc"));
    lblDesc->setWordWrap(true);
    tvwProject = new QTreeWidget(this);
    tvwProject->setObjectName(QStringLiteral("tvwProject"));
    tvwProject->setHeaderHidden(true);
    tvwProject->setMinimumSize(320, 280);
    chkNumber = new QCheckBox(QStringLiteral("&Number each entry"), this);
    chkNumber->setObjectName(QStringLiteral("chkNumber"));
    chkParent = new QCheckBox(QStringLiteral("Include &folder name in page title"), this);
    chkParent->setObjectName(QStringLiteral("chkParent"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblDesc);
    layout->addWidget(tvwProject, 1);
    layout->addWidget(chkNumber);
    layout->addWidget(chkParent);
    layout->addLayout(TamselProject::makeOkCancelHelpRow(this, cmdOK, cmdHelp));

    connect(cmdOK[0], &QPushButton::clicked, this, [this] { cmdOK_Click(0); });
    connect(cmdOK[1], &QPushButton::clicked, this, [this] { cmdOK_Click(1); });
    connect(cmdHelp, &QPushButton::clicked, this, [this] { ShowHelp(HelpContext, this); });
    Platform::Ui::SetHelpKey(this, [this] { ShowHelp(HelpContext, this); });
    connect(tvwProject, &QTreeWidget::itemChanged, this,
            [this](QTreeWidgetItem* node, int) { tvwProject_NodeCheck(node); });

    fillTree();
    m_propagating = false;
    SetCommandButtonStates();
}

void frmTOC::fillTree() {
    trapErrors(QStringLiteral("frmTOC.Form_Load"), [this] {
        TreeWidgetView view(tvwProject, explorerHost().ProjectExplorerImages());
        view.setCheckboxes(true);
        TheProject().Display(view, false);
    });
}

void frmTOC::SetCommandButtonStates() {
    bool anyChecked = false;
    for (QTreeWidgetItemIterator it(tvwProject, QTreeWidgetItemIterator::Checked); *it && !anyChecked; ++it)
        anyChecked = true;
    cmdOK[0]->setEnabled(anyChecked);
    cmdOK[0]->setDefault(anyChecked);
    cmdOK[1]->setDefault(!anyChecked);
}

// A check given to the root or the first web site goes to every node; one given to another node
// goes to everything below it. The checks given here do not start this handling again.
void frmTOC::tvwProject_NodeCheck(QTreeWidgetItem* node) {
    if (m_propagating)
        return;
    m_propagating = true;
    const Qt::CheckState state = node->checkState(0);
    if (treePosition(node) > kFirstWebSitePosition) {
        checkChildren(node, state);
    } else {
        for (QTreeWidgetItemIterator it(tvwProject); *it; ++it)
            (*it)->setCheckState(0, state);
    }
    m_propagating = false;
    SetCommandButtonStates();
}

void frmTOC::checkChildren(QTreeWidgetItem* node, Qt::CheckState state) {
    for (int i = 0; i < node->childCount(); ++i) {
        QTreeWidgetItem* child = node->child(i);
        child->setCheckState(0, state);
        checkChildren(child, state);
    }
}

int frmTOC::treePosition(const QTreeWidgetItem* node) const {
    int position = 0;
    for (QTreeWidgetItemIterator it(tvwProject); *it; ++it) {
        ++position;
        if (*it == node)
            return position;
    }
    return 0;
}

QString frmTOC::TableOfContentsHTML() const {
    const QString listTag = chkNumber->isChecked() ? QStringLiteral("OL") : QStringLiteral("UL");
    const QString pageKey = GetCurrentPageKey();
    QHash<const QTreeWidgetItem*, int> positions;
    QString entries;
    for (QTreeWidgetItemIterator it(tvwProject); *it; ++it) {
        const QTreeWidgetItem* node = *it;
        positions.insert(node, positions.size() + 1);
        if (node->checkState(0) != Qt::Checked || tagOf(node).isEmpty())
            continue;
        const QTreeWidgetItem* parent = node->parent();
        QString text = node->text(0);
        if (chkParent->isChecked() && parent && positions.value(parent) > kFirstWebSitePosition)
            text = parent->text(0) + QStringLiteral(": ") + text;
        const QString link = TamselEditor::GetVirtualPath(tagOf(node), pageKey);
        entries += QStringLiteral("<LI><A href=") + QuotedAttributeValue(link) + QLatin1Char('>') +
                   EscapeHtmlText(text) + QStringLiteral("</A></LI>");
    }
    if (entries.isEmpty())
        return QString();
    return QLatin1Char('<') + listTag + QLatin1Char('>') + entries + QStringLiteral("</") + listTag +
           QLatin1Char('>');
}

void frmTOC::cmdOK_Click(int index) {
    if (index == 0) {
        trapErrors(QStringLiteral("frmTOC.cmdOK_Click"), [this] {
            const QString html = TableOfContentsHTML();
            if (html.isEmpty())
                return;
            TamselEditor::InsertHTMLAtCursor(GetCurrentPageKey(), html);
        });
        accept();
        return;
    }
    reject();
}

} // namespace TamselDialogs
