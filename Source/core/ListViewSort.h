#pragma once

#include <QtGlobal>

class QTreeWidget;

namespace TamselCore {

// Sorts a list by the clicked column (from 1): in the reverse of the current order when it is
// the column sorted last, else ascending; then remembers the column in lastColumn (0 before
// the first click).
void SortListView(QTreeWidget* listView, qint16 column, qint16& lastColumn);

} // namespace TamselCore
