#pragma once

#include "Platform/TreeView.h"

#include <QList>

namespace TamselTest {

// A tree view that only records what it was told, in the order of the nodes added;
// tests read it back instead of looking at a widget.
class RecordingTreeView : public Platform::TreeView {
public:
    struct Node {
        QString parentKey;
        QString key;
        QString text;
        int image = 0;
        bool expanded = false;
        int expandedImage = 0;
        int selectedImage = -1;
        QVariant tag;
        bool checked = false;
        bool sorted = false;
    };

    explicit RecordingTreeView(bool checkboxes = false) : m_checkboxes(checkboxes) {}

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
    bool Checkboxes() const override { return m_checkboxes; }

    void setCheckboxes(bool on) { m_checkboxes = on; }
    const QList<Node>& nodes() const { return m_nodes; }
    const Node* node(const QString& key) const;
    QStringList keys() const;
    // The keys of the node's children as a sorted tree shows them (text order when sorted).
    QStringList childKeys(const QString& parentKey) const;

private:
    Node& existing(const QString& key);
    bool m_checkboxes;
    QList<Node> m_nodes;
};

} // namespace TamselTest
