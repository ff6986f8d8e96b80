/*
 * Keeps a QTreeWidget and a hash from case-folded key to item in step, so that a caller can
 * address nodes by key without holding item pointers. Add fills both and Remove and Clear empty
 * both; a change to one side alone would leave pointers to deleted items. The setters go through
 * existing(), which throws for an unknown key, while item() returns null. Settings that Qt has no
 * place for, such as the tag or the sorted mark, travel as data roles on the item itself.
 */
#include "TreeWidgetView.h"

#include "Platform/ComError.h"
#include "Platform/ErrorNumbers.h"

#include <QIcon>
#include <QTreeWidget>

namespace Platform::Ui {

TreeWidgetView::TreeWidgetView(QTreeWidget* tree, QList<QIcon> images)
    : m_tree(tree), m_images(std::move(images)) {}

void TreeWidgetView::Clear() {
    m_tree->clear();
    // clear() has deleted the items, so the pointers kept here must go too.
    m_items.clear();
}

void TreeWidgetView::Add(const QString& parentKey, const QString& key, const QString& text, int image) {
    const QString folded = key.toCaseFolded();
    // Both checks come before the node is created, so a throwing call leaves the tree unchanged.
    // Keys differing only in case collide: "Root" after "ROOT" throws.
    if (!key.isEmpty() && m_items.contains(folded))
        throw ComError(ErrorNumbers::TreeKeyNotUnique, QStringLiteral("Nodes.Add"),
                       QStringLiteral("Key is not unique in collection."));
    QTreeWidgetItem* parent = parentKey.isEmpty() ? nullptr : item(parentKey);
    if (!parentKey.isEmpty() && !parent)
        throw ComError(ErrorNumbers::TreeElementNotFound, QStringLiteral("Nodes.Add"),
                       QStringLiteral("Element not found."));
    auto* node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_tree); // owned by the tree
    node->setText(0, text);
    node->setData(0, KeyRole, key);
    // An index outside the list, such as -1, leaves the node without an icon.
    if (image >= 0 && image < m_images.size())
        node->setIcon(0, m_images.at(image));
    if (m_checkboxes)
        node->setCheckState(0, Qt::Unchecked);
    // A node with an empty key is shown but not indexed, so any number of them may exist and none
    // can be found by key.
    if (!key.isEmpty())
        m_items.insert(folded, node);
    // SetSorted leaves this mark on the parent; sorting again here puts a late child in its place.
    // Top-level nodes have no parent item and stay in insertion order.
    if (parent && parent->data(0, Qt::UserRole + 4).toBool())
        parent->sortChildren(0, Qt::AscendingOrder);
}

QTreeWidgetItem* TreeWidgetView::item(const QString& key) const {
    return m_items.value(key.toCaseFolded(), nullptr);
}

QTreeWidgetItem& TreeWidgetView::existing(const QString& key) const {
    QTreeWidgetItem* node = item(key);
    if (!node)
        throw ComError(ErrorNumbers::TreeElementNotFound, QStringLiteral("Node"),
                       QStringLiteral("Element not found."));
    return *node;
}

void TreeWidgetView::SetExpanded(const QString& key, bool expanded) {
    existing(key).setExpanded(expanded);
}

void TreeWidgetView::SetExpandedImage(const QString& key, int image) {
    existing(key).setData(0, Qt::UserRole + 3, image);
}

void TreeWidgetView::SetSelectedImage(const QString& key, int image) {
    QTreeWidgetItem& node = existing(key);
    node.setData(0, SelectedImageRole, image);
    if (image >= 0 && image < m_images.size()) {
        QIcon icon = node.icon(0);
        // The picture is added under the Selected mode of the node's own icon, so Qt swaps it in
        // on selection without a signal handler.
        for (const QSize& size : m_images.at(image).availableSizes())
            icon.addPixmap(m_images.at(image).pixmap(size), QIcon::Selected);
        node.setIcon(0, icon);
    }
}

int TreeWidgetView::ChildCount(const QString& key) const {
    return existing(key).childCount();
}

void TreeWidgetView::Remove(const QString& key) {
    QTreeWidgetItem* node = &existing(key);
    QList<QTreeWidgetItem*> pending{node};
    // The whole subtree leaves the hash before the delete, because the keys are read from the
    // items that the delete destroys.
    while (!pending.isEmpty()) {
        QTreeWidgetItem* next = pending.takeLast();
        m_items.remove(next->data(0, KeyRole).toString().toCaseFolded());
        for (int i = 0; i < next->childCount(); ++i)
            pending.append(next->child(i));
    }
    delete node; // takes its children along and leaves its parent or the tree
}

void TreeWidgetView::SetTag(const QString& key, const QVariant& tag) {
    existing(key).setData(0, TagRole, tag);
}

void TreeWidgetView::SetChecked(const QString& key, bool checked) {
    existing(key).setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
}

void TreeWidgetView::SetSorted(const QString& key, bool sorted) {
    QTreeWidgetItem& node = existing(key);
    if (sorted)
        node.sortChildren(0, Qt::AscendingOrder);
    node.setData(0, Qt::UserRole + 4, sorted);
}

bool TreeWidgetView::Checkboxes() const {
    return m_checkboxes;
}

} // namespace Platform::Ui
