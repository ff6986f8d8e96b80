/*
 * Lets the user choose what a frame shows, by clicking a page in the project tree or by typing an
 * address. Both ways meet in lblSource: setSelection writes its text and checks again whether OK
 * may be pressed, and cmdOK_Click turns that text into the tag. Clicking and typing overwrite each
 * other, so the last one counts. The caller runs Prepare, then exec, then reads Tag.
 */
#include "frmFrameSource.h"

#include "Platform/Ui/HelpKey.h"
#include "Platform/Ui/TreeWidgetView.h"
#include "core/HelpTopics.h"
#include "editor/EditorHost.h"
#include "editor/PageHtml.h"
#include "project/ExplorerHost.h"
#include "project/ProgramObjects.h"

#include "cvProj/Project.h"
#include "project/DialogButtons.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

using Platform::Ui::TreeWidgetView;
using TamselEditor::editorHost;

namespace TamselFrames {

namespace {

const QString kNone = QStringLiteral("[none]");
constexpr qint16 kFrameSourceHelpContextID = TamselCore::HelpTopic::FrameSource;

int NodeCount(QTreeWidget* tree) {
    int count = 0;
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        ++count;
    return count;
}

} // namespace

frmFrameSource::frmFrameSource(const QString& framesPageKey, QWidget* parent)
    : QDialog(parent), m_framesPageKey(framesPageKey) {
    buildControls();
    // Runs setSelection through the textChanged connection made in buildControls, so the label
    // holds this text until Prepare replaces it.
    txtExternal->setText(QStringLiteral("http://"));
}

void frmFrameSource::buildControls() {
    setWindowTitle(QStringLiteral("Frame Source"));
    FraSource = new QGroupBox(QStringLiteral("Source"), this);
    LblSelection = new QLabel(QStringLiteral("Selection:"), FraSource);
    lblSource = new QLabel(FraSource);
    // Keeps a typed address with angle brackets from being shown as rich text.
    lblSource->setTextFormat(Qt::PlainText);
    lblSource->setMinimumWidth(260);
    auto* selection = new QHBoxLayout(FraSource);
    selection->addWidget(LblSelection);
    selection->addWidget(lblSource, 1);

    tabFrameSource = new QTabWidget(this);
    auto* project = new QWidget(tabFrameSource);
    tvwPages = new QTreeWidget(project);
    tvwPages->setHeaderHidden(true);
    tvwPages->setIndentation(16);
    tvwPages->setRootIsDecorated(true);
    tvwPages->setMinimumSize(300, 220);
    picAvailable = new QWidget(project);
    lblAvailable = new QLabel(QStringLiteral("No Valid Pages Available..."), picAvailable);
    auto* available = new QVBoxLayout(picAvailable);
    available->addWidget(lblAvailable, 0, Qt::AlignCenter);
    picAvailable->hide();
    auto* projectLayout = new QVBoxLayout(project);
    projectLayout->addWidget(tvwPages);
    projectLayout->addWidget(picAvailable);
    tabFrameSource->addTab(project, QStringLiteral("Project"));

    auto* external = new QWidget(tabFrameSource);
    LblExternalSource = new QLabel(QStringLiteral("&Source:"), external);
    txtExternal = new QLineEdit(external);
    LblExternalSource->setBuddy(txtExternal);
    auto* externalLayout = new QHBoxLayout(external);
    externalLayout->addWidget(LblExternalSource);
    externalLayout->addWidget(txtExternal, 1);
    externalLayout->setAlignment(Qt::AlignTop);
    tabFrameSource->addTab(external, QStringLiteral("External"));

    QHBoxLayout* buttons = TamselProject::makeOkCancelHelpRow(this, cmdOK, cmdHelp);
    cmdOK[0]->setDefault(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(FraSource);
    layout->addWidget(tabFrameSource);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(tvwPages, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* node) { tvwPages_NodeClick(node); });
    connect(txtExternal, &QLineEdit::textChanged, this, [this](const QString& text) { setSelection(text); });
    connect(tabFrameSource, &QTabWidget::currentChanged, this, [this] { tabFrameSource_Click(); });
    connect(cmdOK[0], &QPushButton::clicked, this, [this] { cmdOK_Click(0); });
    connect(cmdOK[1], &QPushButton::clicked, this, [this] { cmdOK_Click(1); });
    connect(cmdHelp, &QPushButton::clicked, this, [] { editorHost().ShowHelp(kFrameSourceHelpContextID); });
    Platform::Ui::SetHelpKey(this, [] { editorHost().ShowHelp(kFrameSourceHelpContextID); });
}

void frmFrameSource::Prepare(const QString& currentSource) {
    tvwPages->clear();
    const auto& project = TamselProject::ProgramObjects::instance().project;
    if (project && project->IsCreated()) {
        TreeWidgetView view(tvwPages, TamselProject::explorerHost().ProjectExplorerImages());
        project->Display(view, false);
        // The page's own node goes before the count below, so it is not counted as a choice.
        // Deleting an item also takes it out of the tree.
        if (QTreeWidgetItem* own = view.item(m_framesPageKey))
            delete own;
    }
    // Two nodes or fewer count as nothing to choose from: with 2 the message replaces the tree,
    // with 3 the tree is shown.
    const bool pages = NodeCount(tvwPages) > 2;
    if (!pages)
        tvwPages->clear();
    tvwPages->setVisible(pages);
    picAvailable->setVisible(!pages);
    setSelection(currentSource.isEmpty() ? kNone : currentSource);
    tabFrameSource->setCurrentIndex(0);
    if (pages) {
        // Moves on to the second node, which exists because there are more than two. Setting the
        // current item is no click, so the selection set above stays.
        QTreeWidgetItemIterator it(tvwPages);
        ++it;
        tvwPages->setCurrentItem(*it);
    }
}

void frmFrameSource::setSelection(const QString& text) {
    lblSource->setText(text);
    lblSource_Change();
}

// The Project tab needs a real selection; the External tab accepts whatever is there, even an
// empty text.
bool frmFrameSource::selectionAccepted() const {
    return tabFrameSource->currentIndex() != 0 ||
           (!lblSource->text().isEmpty() && lblSource->text() != kNone);
}

void frmFrameSource::lblSource_Change() {
    cmdOK[0]->setEnabled(selectionAccepted());
}

// Switching the tab keeps the selection but may change whether it is accepted, so the default
// button and the focus move to OK or, when OK is disabled, to Cancel.
void frmFrameSource::tabFrameSource_Click() {
    const bool accepted = selectionAccepted();
    cmdOK[0]->setEnabled(accepted);
    QPushButton* chosen = accepted ? cmdOK[0] : cmdOK[1];
    chosen->setDefault(true);
    if (chosen->isVisible())
        chosen->setFocus();
}

void frmFrameSource::Form_Activate() {
    if (!cmdOK[0]->isEnabled())
        return;
    cmdOK[0]->setDefault(true);
    if (cmdOK[0]->isVisible())
        cmdOK[0]->setFocus();
}

void frmFrameSource::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    Form_Activate();
}

void frmFrameSource::tvwPages_NodeClick(QTreeWidgetItem* node) {
    // A node without a file gives an empty string, which turns the selection into [none] and
    // disables OK on this tab.
    const QString file = node ? node->data(0, TreeWidgetView::TagRole).toString() : QString();
    setSelection(file.isEmpty() ? kNone : TamselEditor::GetVirtualPath(file, m_framesPageKey));
}

// The tag is set before the dialog closes, as the caller reads it after exec. A selection of
// pages/a.htm gives 0|pages/a.htm, while [none] gives 0| with an empty source.
void frmFrameSource::cmdOK_Click(int index) {
    if (index == 0) {
        const QString source = lblSource->text();
        m_tag = QStringLiteral("0|") + (source == kNone ? QString() : source);
        accept();
    } else {
        m_tag = QStringLiteral("1|");
        reject();
    }
}

void frmFrameSource::keyPressEvent(QKeyEvent* event) {
    // QDialog would close on Escape without setting the tag; going through cmdOK_Click leaves 1|
    // as the Cancel button does.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        cmdOK_Click(1);
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace TamselFrames
