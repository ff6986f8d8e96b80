/*
 * Keeps a tree as a flat list of nodes in the order they were added, each naming its parent by
 * key, so children are found by scanning the list. Keys are compared without regard to case
 * throughout. The setters go through existing, which throws the tree's "Element not found." error
 * for an unknown key, while node returns nullptr so that tests can ask freely.
 */
#include "RecordingTreeView.h"

#include "Platform/ComError.h"
#include "Platform/ErrorNumbers.h"

#include <algorithm>

namespace TamselTest {

using Platform::ComError;
namespace ErrorNumbers = Platform::ErrorNumbers;

void RecordingTreeView::Clear() {
    m_nodes.clear();
}

// An empty key is not checked for uniqueness, and an empty parent key makes a top-level node. Both
// checks come before the append, so a refused node leaves the list as it was.
void RecordingTreeView::Add(const QString& parentKey, const QString& key, const QString& text, int image) {
    if (!key.isEmpty() && node(key))
        throw ComError(ErrorNumbers::TreeKeyNotUnique, QStringLiteral("Nodes.Add"),
                       QStringLiteral("Key is not unique in collection."));
    if (!parentKey.isEmpty() && !node(parentKey))
        throw ComError(ErrorNumbers::TreeElementNotFound, QStringLiteral("Nodes.Add"),
                       QStringLiteral("Element not found."));
    Node added;
    added.parentKey = parentKey;
    added.key = key;
    added.text = text;
    added.image = image;
    m_nodes.append(added);
}

// The pointer leads into the list itself and holds only until nodes are added or removed.
const RecordingTreeView::Node* RecordingTreeView::node(const QString& key) const {
    for (const Node& n : m_nodes)
        if (n.key.compare(key, Qt::CaseInsensitive) == 0)
            return &n;
    return nullptr;
}

RecordingTreeView::Node& RecordingTreeView::existing(const QString& key) {
    for (Node& n : m_nodes)
        if (n.key.compare(key, Qt::CaseInsensitive) == 0)
            return n;
    throw ComError(ErrorNumbers::TreeElementNotFound, QStringLiteral("Node"),
                   QStringLiteral("Element not found."));
}

void RecordingTreeView::SetExpanded(const QString& key, bool expanded) {
    existing(key).expanded = expanded;
}

void RecordingTreeView::SetExpandedImage(const QString& key, int image) {
    existing(key).expandedImage = image;
}

void RecordingTreeView::SetSelectedImage(const QString& key, int image) {
    existing(key).selectedImage = image;
}

int RecordingTreeView::ChildCount(const QString& key) const {
    if (!node(key))
        throw ComError(ErrorNumbers::TreeElementNotFound, QStringLiteral("Node"),
                       QStringLiteral("Element not found."));
    // Counts direct children only, not deeper descendants.
    return static_cast<int>(std::count_if(m_nodes.cbegin(), m_nodes.cend(), [&](const Node& n) {
        return n.parentKey.compare(key, Qt::CaseInsensitive) == 0;
    }));
}

void RecordingTreeView::Remove(const QString& key) {
    // Called only for its error when the key is unknown.
    existing(key);
    QStringList doomed{key};
    // The list grows while it is walked, which is why an index is used. With b under a and c under
    // b, removing a takes doomed from a to a, b and then a, b, c, so the whole subtree goes at
    // once.
    for (qsizetype i = 0; i < doomed.size(); ++i)
        for (const Node& n : m_nodes)
            if (n.parentKey.compare(doomed.at(i), Qt::CaseInsensitive) == 0)
                doomed.append(n.key);
    m_nodes.removeIf([&](const Node& n) { return doomed.contains(n.key, Qt::CaseInsensitive); });
}

void RecordingTreeView::SetTag(const QString& key, const QVariant& tag) {
    existing(key).tag = tag;
}

void RecordingTreeView::SetChecked(const QString& key, bool checked) {
    existing(key).checked = checked;
}

void RecordingTreeView::SetSorted(const QString& key, bool sorted) {
    existing(key).sorted = sorted;
}

QStringList RecordingTreeView::keys() const {
    QStringList result;
    for (const Node& n : m_nodes)
        result.append(n.key);
    return result;
}

QStringList RecordingTreeView::childKeys(const QString& parentKey) const {
    QList<const Node*> children;
    for (const Node& n : m_nodes)
        if (n.parentKey.compare(parentKey, Qt::CaseInsensitive) == 0)
            children.append(&n);
    const Node* parent = parentKey.isEmpty() ? nullptr : node(parentKey);
    // Sorting affects only this answer: the stored order, and so keys(), stays as added. Children
    // with equal texts keep the order they were added in, and top-level nodes are never sorted.
    if (parent && parent->sorted)
        std::stable_sort(children.begin(), children.end(), [](const Node* a, const Node* b) {
            return a->text.compare(b->text, Qt::CaseInsensitive) < 0;
        });
    QStringList result;
    for (const Node* n : children)
        result.append(n->key);
    return result;
}

} // namespace TamselTest
