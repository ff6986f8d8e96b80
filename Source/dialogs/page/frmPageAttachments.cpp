// The page properties dialog: the Attachments tab. Adding and removing take effect at once.
#include "frmPage.h"

#include "FunctionLibrary/FileFunctions.h"
#include "FunctionLibrary/FolderFunctions.h"
#include "FunctionLibrary/FormatFunctions.h"
#include "FunctionLibrary/PathFunctions.h"
#include "FunctionLibrary/TextFunctions.h"
#include "Platform/Ui/ModalDialogs.h"
#include "core/FileDialogs.h"
#include "cvProj/Attachments.h"
#include "cvProj/Page.h"
#include "project/ExplorerHost.h"
#include "project/MediaImport.h"
#include "project/ProjectItems.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPalette>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using FunctionLibrary::GetFileName;
using FunctionLibrary::QuoteText;
using Platform::Ui::msgBox;

namespace TamselDialogs {

namespace {

// The attachment picture of the main window's small pictures.
constexpr int kAttachmentIcon = 14;

} // namespace

QWidget* frmPage::buildAttachments() {
    auto* tab = new QWidget(this);
    lvwAttachments = new QTreeWidget(tab);
    lvwAttachments->setObjectName(QStringLiteral("lvwAttachments"));
    lvwAttachments->setHeaderLabels(
        {QStringLiteral("Filename"), QStringLiteral("Size"), QStringLiteral("Type")});
    lvwAttachments->setRootIsDecorated(false);
    lvwAttachments->setColumnWidth(0, 133);
    lvwAttachments->setColumnWidth(1, 67);
    // With sorting on, a row moves to its sorted place as soon as it is added, so its position
    // says nothing about the place of its attachment in the page's collection. The two are linked
    // through m_attachments instead.
    lvwAttachments->setSortingEnabled(true);
    lvwAttachments->sortByColumn(0, Qt::AscendingOrder);
    connect(lvwAttachments, &QTreeWidget::itemSelectionChanged, this, [this] { refreshAttachmentButtons(); });
    const QString captions[] = {QStringLiteral("A&dd..."), QStringLiteral("&Remove")};
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (int i = 0; i < 2; ++i) {
        cmdAttachments[i] = new QPushButton(captions[i], tab);
        cmdAttachments[i]->setObjectName(QStringLiteral("cmdAttachments_%1").arg(i));
        connect(cmdAttachments[i], &QPushButton::clicked, this, [this, i] { cmdAttachments_Click(i); });
        buttons->addWidget(cmdAttachments[i]);
    }
    auto* layout = new QVBoxLayout(tab);
    layout->addWidget(lvwAttachments);
    layout->addLayout(buttons);
    return tab;
}

void frmPage::cmdAttachments_Click(int index) {
    if (index == 0)
        addAttachment();
    else
        removeAttachment();
    // Recomputed after either command, also after a cancelled one, so the Remove button matches
    // the list whatever the command did.
    refreshAttachmentButtons();
}

// Remove acts on the selected row only.
void frmPage::refreshAttachmentButtons() {
    // The current row need not be selected: removeAttachment clears the selection while another
    // row may be current. Both are therefore tested, here and before removing.
    QTreeWidgetItem* row = lvwAttachments->currentItem();
    cmdAttachments[1]->setEnabled(row && row->isSelected());
}

// Gives nullptr for a row that is not in the table and for an attachment that no longer exists,
// since the table holds weak pointers and does not keep attachments alive.
std::shared_ptr<cvProj::Attachment> frmPage::AttachmentOf(QTreeWidgetItem* row) const {
    return m_attachments.value(row).lock();
}

// Only the user's own attachments are listed; one already stored with the project is dimmed.
void frmPage::loadAttachments() {
    // Mode 1 marks the attachments shown here, and addAttachment sets it on new ones. Each added
    // row becomes the current one, so the first row in sorted order is made current afterwards.
    for (const auto& attachment : *m_page->Attachments())
        if (attachment->Mode() == 1)
            addAttachmentRow(attachment);
    if (QTreeWidgetItem* first = lvwAttachments->topLevelItem(0))
        lvwAttachments->setCurrentItem(first);
}

// The type stays empty when the file is not on disk, while the size comes from the attachment's
// record and is shown even then.
void frmPage::addAttachmentRow(const std::shared_ptr<cvProj::Attachment>& attachment) {
    const QString path = attachment->Filename();
    auto* row = new QTreeWidgetItem(
        {GetFileName(path), FunctionLibrary::FormatByteSize(static_cast<float>(attachment->Size())),
         QFileInfo(path).isFile() ? FunctionLibrary::GetFileTypeText(path) : QString()});
    row->setIcon(0, TamselProject::explorerHost().ProjectExplorerImages().value(kAttachmentIcon));
    const bool ghosted = attachment->Save() == 2;
    row->setData(0, GhostedRole, ghosted);
    if (ghosted)
        for (int column = 0; column < 3; ++column)
            row->setForeground(column, palette().color(QPalette::Disabled, QPalette::Text));
    lvwAttachments->addTopLevelItem(row);
    // The key is the row's address, which sorting does not change. The entry has to leave the
    // table before the row is deleted.
    m_attachments.insert(row, attachment);
    lvwAttachments->setCurrentItem(row);
}

// Copies the chosen file first and records it only when the copy exists, so a cancelled or failed
// copy leaves the page's collection and the project's state untouched.
void frmPage::addAttachment() {
    const QString file =
        TamselCore::ShowOpenDialog(this, QDir::currentPath(), QStringLiteral("All Files (*.*)|*.*"),
                                   QStringLiteral("Add Attachment"), false);
    if (file.isEmpty() || !QFileInfo(file).isFile())
        return;
    // A class file, in any letter case, goes into the page's own folder; all others go into the
    // media folder. Only the media folder is created when missing.
    const bool classFile =
        FunctionLibrary::GetExtensionName(file).compare(QLatin1String("class"), Qt::CaseInsensitive) == 0;
    const QString folder =
        classFile ? TamselProject::GetFolderPath(m_pageKey) : TamselProject::GetMediaFolder(m_pageKey);
    if (!folder.isEmpty() && !classFile)
        FunctionLibrary::CreateFolderIfMissing(folder);
    bool refused = false;
    const QString copy = folder.isEmpty() || !QFileInfo(folder).isDir()
                             ? QString()
                             : TamselProject::CopyAndFormatImage(file, folder, this, &refused);
    if (copy.isEmpty()) {
        if (!refused)
            msgBox(QStringLiteral("The file ") + QuoteText(file) +
                       QStringLiteral(" could not be copied into ") + QuoteText(folder) +
                       QStringLiteral(", so it has not been attached to the page."),
                   Platform::Ui::vbExclamation | Platform::Ui::vbOKOnly, windowTitle(), this);
        return;
    }
    // The record describes the copy, not the file the user picked. Mode 1 makes it appear when the
    // dialog is loaded again, and Save 1 keeps its row from being dimmed.
    const auto attachment = m_page->Attachments()->Add();
    attachment->setFilename(copy);
    attachment->setSize(FunctionLibrary::GetFileSize(copy));
    attachment->setSave(1);
    attachment->setMode(1);
    addAttachmentRow(attachment);
    markProjectDirty();
}

void frmPage::removeAttachment() {
    QTreeWidgetItem* row = lvwAttachments->currentItem();
    if (!row || !row->isSelected())
        return;
    // No is the default button, so pressing Enter at once does not remove anything.
    const int answer =
        msgBox(QStringLiteral("Are you sure you want to remove this attachment?"),
               Platform::Ui::vbYesNo | Platform::Ui::vbQuestion | Platform::Ui::vbDefaultButton2,
               QStringLiteral("Remove Attachment"), this);
    if (answer != Platform::Ui::vbYes)
        return;
    // Taken out of the table before the row is deleted, or a later row at the same address could
    // find this entry.
    const auto attachment = m_attachments.take(row).lock();
    delete row;
    // Deleting the row can move the selection to a neighbour. Clearing it disables Remove until
    // the user picks a row.
    lvwAttachments->clearSelection();
    if (!attachment)
        return;
    const auto attachments = m_page->Attachments();
    // The collection counts from 1 and the attachment is found by identity, not by file name. The
    // loop is left right after the removal, because the positions behind it have shifted.
    for (int position = 1; position <= attachments->Count(); ++position) {
        if (attachments->Item(position) == attachment) {
            attachments->Remove(position);
            markProjectDirty();
            return;
        }
    }
}

} // namespace TamselDialogs
