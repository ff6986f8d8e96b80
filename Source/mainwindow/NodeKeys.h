#pragma once

#include <QString>

class QTreeWidget;
class QTreeWidgetItem;

namespace TamselMainWindow {

// The project item key a node of the explorers or a row of the task list carries; "" for none.
QString KeyOf(const QTreeWidgetItem* node);
// The key of the tree's current node; "" when none is current.
QString CurrentKeyOf(const QTreeWidget* tree);
// The kind letter of a project item key, the letter before its last four characters ("F" a
// folder, "P" a page, "R" the project, "W" a web site); "" for a shorter key.
QString KindOfKey(const QString& key);

} // namespace TamselMainWindow
