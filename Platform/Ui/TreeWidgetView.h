#pragma once

#include "Platform/TreeView.h"

#include <QHash>

class QTreeWidget;
class QTreeWidgetItem;

namespace Platform::Ui {

// The tree-view interface over a QTreeWidget. Node images are indexes into an icon list
// the owner supplies; the key is kept on each item (role Qt::UserRole + 1).
class TreeWidgetView : public Platform::TreeView {
public:
    static constexpr int KeyRole = Qt::UserRole + 1;
    static constexpr int TagRole = Qt::UserRole + 2;
    // The index of the node's picture while it is selected.
    static constexpr int SelectedImageRole = Qt::UserRole + 5;

    explicit TreeWidgetView(QTreeWidget* tree, QList<QIcon> images = {});

    void Clear() override;
    void Add(const QString& parentKey, const QString& key, const QString& text, int image) override;
    void SetExpanded(const QString& key, bool expanded) override;
    void SetExpandedImage(const QString& key, int image) override;
    void SetSelectedImage(const QString& key, int image) override;
    int ChildCount(const QString& key) const override;
    void Remove(const QString& key) override;
    void SetTag(const QString& key, const QVariant& tag) override;
    void SetChecked(const QString& key, bool checked) override;
    void SetSorted(const QString& key, bool sorted) override;
    bool Checkboxes() const override;

    void setCheckboxes(bool on) { m_checkboxes = on; }
    QTreeWidgetItem* item(const QString& key) const;

private:
    QTreeWidgetItem& existing(const QString& key) const;
    QTreeWidget* m_tree;
    QList<QIcon> m_images;
    QHash<QString, QTreeWidgetItem*> m_items;
    bool m_checkboxes = false;
};

} // namespace Platform::Ui
