#pragma once

#include <QString>
#include <QVariant>

namespace Platform {

// What the object models need of a tree view control, so that they can fill one without
// linking Widgets. Nodes are addressed by their keys. Adding a node whose key is already in the
// tree raises ComError 35602 ("Key is not unique in collection."), and one whose parent key is
// not in the tree raises ComError 35601 ("Element not found.").
class TreeView {
public:
    virtual ~TreeView() = default;

    virtual void Clear() = 0;
    // Adds a node at the top level when parentKey is empty, else as the last child of parentKey.
    virtual void Add(const QString& parentKey, const QString& key, const QString& text, int image) = 0;
    virtual void SetExpanded(const QString& key, bool expanded) = 0;
    virtual void SetExpandedImage(const QString& key, int image) = 0;
    // The picture the node shows while it is selected.
    virtual void SetSelectedImage(const QString& key, int image) = 0;
    // The number of the node's direct children.
    virtual int ChildCount(const QString& key) const = 0;
    // Removes the node with everything below it.
    virtual void Remove(const QString& key) = 0;
    virtual void SetTag(const QString& key, const QVariant& tag) = 0;
    virtual void SetChecked(const QString& key, bool checked) = 0;
    // Marks the node to keep its children sorted by text.
    virtual void SetSorted(const QString& key, bool sorted) = 0;
    virtual bool Checkboxes() const = 0;
};

} // namespace Platform
