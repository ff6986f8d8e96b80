/*
 * Adapters through which one dialog writes its entries to a tree list, a list box or a text
 * setter. The list adapters hold their widget in a QPointer, which turns null when the widget is
 * destroyed, so later calls do nothing or report no entries. Changing an entry goes through
 * SelectedIndex, so the entry must be both current and selected.
 */
#include "NameValueTarget.h"

#include <QListWidget>
#include <QTreeWidget>

namespace TamselDialogs {

namespace {

void fill(QTreeWidgetItem* item, const NameValueEntry& entry, const QList<QIcon>& images) {
    item->setText(0, entry.name);
    item->setText(1, entry.value);
    if (entry.icon) {
        // The index is stored even when no image matches it. With three images, index 5 is kept
        // under IconRole while the item's picture stays as it was.
        item->setData(0, ListViewTarget::IconRole, *entry.icon);
        if (*entry.icon >= 0 && *entry.icon < images.size())
            item->setIcon(0, images.at(*entry.icon));
    }
    if (entry.checked)
        item->setCheckState(0, *entry.checked ? Qt::Checked : Qt::Unchecked);
}

} // namespace

NameValueTarget::~NameValueTarget() = default;

ListViewTarget::ListViewTarget(QTreeWidget* list, QList<QIcon> images)
    : m_list(list), m_images(std::move(images)) {}

QStringList ListViewTarget::EntryNames() const {
    QStringList names;
    for (int i = 0; m_list && i < m_list->topLevelItemCount(); ++i)
        names << m_list->topLevelItem(i)->text(0);
    return names;
}

int ListViewTarget::SelectedIndex() const {
    QTreeWidgetItem* item = m_list ? m_list->currentItem() : nullptr;
    // Qt tracks the current item apart from the selection, so an item can be current yet
    // deselected; that counts as no selection. A nested item also gives -1, as it is not at the
    // top level.
    return item && item->isSelected() ? m_list->indexOfTopLevelItem(item) : -1;
}

void ListViewTarget::AddEntry(const NameValueEntry& entry) {
    if (!m_list)
        return;
    auto* item = new QTreeWidgetItem(m_list);
    fill(item, entry, m_images);
    m_list->setCurrentItem(item);
}

void ListViewTarget::ChangeSelected(const NameValueEntry& entry) {
    const int index = SelectedIndex();
    // A destroyed list also ends here, because SelectedIndex gives -1 for it, so m_list can be
    // used below.
    if (index < 0)
        return;
    QTreeWidgetItem* item = m_list->topLevelItem(index);
    fill(item, entry, m_images);
    m_list->setCurrentItem(item);
}

void ListViewTarget::SetMark(const QString& mark) {
    if (m_list)
        m_list->setProperty("Tag", mark);
}

ListBoxTarget::ListBoxTarget(QListWidget* list) : m_list(list) {}

QStringList ListBoxTarget::EntryNames() const {
    QStringList names;
    for (int i = 0; m_list && i < m_list->count(); ++i)
        names << m_list->item(i)->text();
    return names;
}

int ListBoxTarget::SelectedIndex() const {
    QListWidgetItem* item = m_list ? m_list->currentItem() : nullptr;
    return item && item->isSelected() ? m_list->row(item) : -1;
}

void ListBoxTarget::AddEntry(const NameValueEntry& entry) {
    if (!m_list)
        return;
    m_list->addItem(entry.name);
    m_list->setCurrentRow(m_list->count() - 1);
}

void ListBoxTarget::ChangeSelected(const NameValueEntry& entry) {
    const int index = SelectedIndex();
    if (index >= 0)
        m_list->item(index)->setText(entry.name);
}

TextSlotTarget::TextSlotTarget(std::function<void(const QString&)> setter) : m_setter(std::move(setter)) {}

void TextSlotTarget::SetResult(const QString& text) {
    // Calling an empty std::function would throw, so without a setter the text is dropped.
    if (m_setter)
        m_setter(text);
}

} // namespace TamselDialogs
