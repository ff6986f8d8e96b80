#include "ListViewSort.h"

#include <QHeaderView>
#include <QTreeWidget>

namespace TamselCore {

void SortListView(QTreeWidget* listView, qint16 column, qint16& lastColumn) {
    if (!listView || column < 1)
        return;
    Qt::SortOrder order = Qt::AscendingOrder;
    if (column == lastColumn)
        order = listView->header()->sortIndicatorOrder() == Qt::AscendingOrder ? Qt::DescendingOrder
                                                                               : Qt::AscendingOrder;
    listView->setSortingEnabled(true);
    listView->sortByColumn(column - 1, order);
    lastColumn = column;
}

} // namespace TamselCore
