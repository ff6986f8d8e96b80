// The page properties dialog: the Meta Tags tab. Changes reach the page's document at once.
#include "dialogs/common/ElementAttributes.h"
#include "frmPage.h"

#include "dialogs/element/NameValueTarget.h"
#include "dialogs/element/frmNameValue.h"

#include "FunctionLibrary/VersionFunctions.h"
#include "Platform/Html/Document.h"
#include "Platform/Html/Element.h"
#include "Platform/Html/ElementCollection.h"
#include "Platform/Html/HtmlEditor.h"
#include "Platform/Ui/ModalDialogs.h"
#include "core/AppInfo.h"
#include "editor/frmDocument.h"
#include "project/ExplorerHost.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

using Platform::Html::DocumentPtr;
using Platform::Html::ElementPtr;
using Platform::Ui::msgBox;
using TamselEditor::frmDocument;

namespace TamselDialogs {

namespace {

// The META tag picture of the main window's small pictures.
constexpr int kMetaIcon = 15;

// Indexed by list number: list 0 shows tags keyed by http-equiv, list 1 those keyed by name.
// editMetaTag relies on this order when it writes a row back.
const QString kKeyAttributes[] = {QStringLiteral("http-equiv"), QStringLiteral("name")};

// What the blank page template names as the page's generator.
QString generatorText() {
    return TamselCore::AppInfo::ProductName + QLatin1Char(' ') + FunctionLibrary::GetAppVersionText();
}

} // namespace

// The index i ties the parts together: list 0 and 1 match the tab pages, and buttons 0, 1 and 2
// are Add, Modify and Remove, the numbers cmdMetaTags_Click receives.
QWidget* frmPage::buildMetaTags() {
    auto* tab = new QWidget(this);
    tabMetaTags = new QTabWidget(tab);
    tabMetaTags->setObjectName(QStringLiteral("tabMetaTags"));
    const QString captions[] = {QStringLiteral("HTTP-EQUIV"), QStringLiteral("User")};
    for (int i = 0; i < 2; ++i) {
        lvwMetaTags[i] = new QTreeWidget(tabMetaTags);
        lvwMetaTags[i]->setObjectName(QStringLiteral("lvwMetaTags_%1").arg(i));
        lvwMetaTags[i]->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Content")});
        lvwMetaTags[i]->setRootIsDecorated(false);
        lvwMetaTags[i]->setColumnWidth(0, 127);
        connect(lvwMetaTags[i], &QTreeWidget::itemSelectionChanged, this, [this] { tabMetaTags_Click(); });
        tabMetaTags->addTab(lvwMetaTags[i], captions[i]);
    }
    // Connected only after both tabs are added: QTabWidget emits currentChanged on the first
    // addTab, and the handler would then reach for buttons that have not been created yet.
    connect(tabMetaTags, &QTabWidget::currentChanged, this, [this] { tabMetaTags_Click(); });
    const QString buttons[] = {QStringLiteral("A&dd..."), QStringLiteral("&Modify..."),
                               QStringLiteral("&Remove")};
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    for (int i = 0; i < 3; ++i) {
        cmdMetaTags[i] = new QPushButton(buttons[i], tab);
        cmdMetaTags[i]->setObjectName(QStringLiteral("cmdMetaTags_%1").arg(i));
        connect(cmdMetaTags[i], &QPushButton::clicked, this, [this, i] { cmdMetaTags_Click(i); });
        buttonRow->addWidget(cmdMetaTags[i]);
    }
    auto* layout = new QVBoxLayout(tab);
    layout->addWidget(tabMetaTags);
    layout->addLayout(buttonRow);
    return tab;
}

// Modify and Remove act on the selected row of the list shown.
void frmPage::tabMetaTags_Click() {
    // Every index but 1 falls back to list 0, including the -1 that QTabWidget reports when it has
    // no current page.
    QTreeWidget* list = lvwMetaTags[tabMetaTags->currentIndex() == 1 ? 1 : 0];
    QTreeWidgetItem* row = list->currentItem();
    // A row can remain current after its selection is cleared, so being current is not enough; it
    // must also be selected.
    const bool selected = row && row->isSelected();
    cmdMetaTags[1]->setEnabled(selected);
    cmdMetaTags[2]->setEnabled(selected);
}

void frmPage::cmdMetaTags_Click(int index) {
    if (index == 2)
        removeMetaTag();
    else
        editMetaTag(index == 0);
    // Add, Modify and Remove can each change the selection, so the button states are worked out
    // again whatever the outcome.
    tabMetaTags_Click();
}

// Gives null for a row that has no element recorded.
Platform::Html::ElementPtr frmPage::MetaElementOf(QTreeWidgetItem* row) const {
    return m_metaElements.value(row);
}

// The list owns the row, while m_metaElements links the row's address to its element. The icon
// number is stored beside the icon under a role of ListViewTarget, the class editMetaTag hands to
// the dialog.
void frmPage::addMetaRow(int list, const QString& name, const QString& content, const ElementPtr& meta) {
    auto* row = new QTreeWidgetItem(lvwMetaTags[list], {name, content});
    row->setIcon(0, TamselProject::explorerHost().ProjectExplorerImages().value(kMetaIcon));
    row->setData(0, ListViewTarget::IconRole, kMetaIcon);
    m_metaElements.insert(row, meta);
}

// Every META element is listed, wherever it stands; a GENERATOR names this program.
void frmPage::loadMetaTags(const DocumentPtr& document) {
    const auto metas = document->all().tags(QStringLiteral("META"));
    for (int i = 0; i < metas.length(); ++i) {
        const ElementPtr meta = metas.item(i);
        if (!meta)
            continue;
        const QString httpEquiv = AttributeText(meta, kKeyAttributes[0]);
        // http-equiv is looked at first, so an element with both attributes appears only in list
        // 0. One with neither, such as a bare charset declaration, is not listed.
        if (!httpEquiv.isEmpty()) {
            addMetaRow(0, httpEquiv, AttributeText(meta, QStringLiteral("content")), meta);
            continue;
        }
        const QString name = AttributeText(meta, kKeyAttributes[1]);
        if (name.isEmpty())
            continue;
        // The content is replaced in the document before the row is built, so the row shows the
        // new text.
        if (name.compare(QLatin1String("generator"), Qt::CaseInsensitive) == 0)
            meta->setAttribute(QStringLiteral("content"), generatorText());
        addMetaRow(1, name, AttributeText(meta, QStringLiteral("content")), meta);
    }
}

void frmPage::editMetaTag(bool add) {
    const int list = tabMetaTags->currentIndex() == 1 ? 1 : 0;
    QTreeWidget* rows = lvwMetaTags[list];
    QTreeWidgetItem* selected = rows->currentItem();
    // Add needs no selected row; Modify without one does nothing.
    if (!add && (!selected || !selected->isSelected()))
        return;
    frmNameValue dialog(this);
    dialog.setWindowTitle(list == 0 ? QStringLiteral("HTTP-EQUIV Meta Tag")
                                    : QStringLiteral("User Meta Tag"));
    // The tag encodes both list and action: 4 adds and 5 modifies an HTTP-EQUIV tag, 6 adds and 7
    // modifies a user tag.
    dialog.SetTag(QString::number((add ? 0 : 1) + (list == 0 ? 4 : 6)));
    dialog.lblValue->setText(QStringLiteral("&Content:"));
    if (!add) {
        dialog.txtName->setText(selected->text(0));
        dialog.txtValue->setText(selected->text(1));
    }
    dialog.SetTarget(
        std::make_unique<ListViewTarget>(rows, TamselProject::explorerHost().ProjectExplorerImages()));
    // Preset to a non-empty text, so a dialog that closes without emptying the property counts as
    // cancelled.
    rows->setProperty("Tag", QStringLiteral("Cancelled"));
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.exec();
    if (!rows->property("Tag").toString().isEmpty())
        return;
    // Read again after the dialog, because for Add the row to write back is a new one; it is taken
    // to be the list's current row.
    QTreeWidgetItem* row = rows->currentItem();
    frmDocument* window = editorWindow();
    const DocumentPtr document = window ? window->docDHTMLEditor->DOM() : nullptr;
    if (!row || !document)
        return;
    ElementPtr meta = add ? nullptr : MetaElementOf(row);
    if (add) {
        const ElementPtr head = headElement(document);
        if (!head)
            return;
        // The element returned by the insertion, at the end of HEAD, is recorded for the new row
        // so that a later Modify or Remove finds it.
        meta = head->insertAdjacentElement(QStringLiteral("beforeEnd"),
                                           document->createElement(QStringLiteral("META")));
        m_metaElements.insert(row, meta);
    }
    // An element recorded earlier may no longer be valid; the document is then left alone and the
    // project is not marked as changed.
    if (!meta || !meta->isValid())
        return;
    meta->setAttribute(kKeyAttributes[list], row->text(0));
    meta->setAttribute(QStringLiteral("content"), row->text(1));
    markProjectDirty();
}

void frmPage::removeMetaTag() {
    const int list = tabMetaTags->currentIndex() == 1 ? 1 : 0;
    QTreeWidgetItem* row = lvwMetaTags[list]->currentItem();
    if (!row || !row->isSelected())
        return;
    // The second button, No, is the default, so pressing Enter at once removes nothing.
    const int answer =
        msgBox(QStringLiteral("Are you sure you want to remove this meta tag?"),
               Platform::Ui::vbYesNo | Platform::Ui::vbQuestion | Platform::Ui::vbDefaultButton2,
               QStringLiteral("Remove"), this);
    if (answer != Platform::Ui::vbYes)
        return;
    // take() drops the record before the row is deleted; otherwise the map would keep a dead
    // address that a later row might be given.
    const ElementPtr meta = m_metaElements.take(row);
    if (meta && meta->isValid())
        meta->invoke(QStringLiteral("remove"));
    // Deleting a QTreeWidgetItem also takes it out of its list.
    delete row;
    // Another row may become current after the deletion. With the selection cleared, Modify and
    // Remove stay off until the user picks a row.
    lvwMetaTags[list]->clearSelection();
    markProjectDirty();
}

} // namespace TamselDialogs
