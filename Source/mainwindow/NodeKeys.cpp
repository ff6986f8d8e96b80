/*
 * Reads item keys from tree nodes, treating a missing tree or node as having none.
 */
#include "NodeKeys.h"

#include "Platform/Ui/TreeWidgetView.h"

#include <QTreeWidget>

namespace TamselMainWindow {

QString KeyOf(const QTreeWidgetItem* node) {
    return node ? node->data(0, Platform::Ui::TreeWidgetView::KeyRole).toString() : QString();
}

QString CurrentKeyOf(const QTreeWidget* tree) {
    return tree ? KeyOf(tree->currentItem()) : QString();
}

QString KindOfKey(const QString& key) {
    // Counted from the end: "AP0012" has 6 characters, so index 1 gives "P".
    return key.size() >= 5 ? QString(key.at(key.size() - 5)) : QString();
}

} // namespace TamselMainWindow
