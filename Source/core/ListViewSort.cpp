#include "ListViewSort.h"

#include <QHeaderView>
#include <QTreeWidget>

namespace TamselCore {

void SortListView(QTreeWidget* listView, qint16 column, qint16& lastColumn) {
    if (!listView || column < 1)
        return;
    // The order of the last sort is kept with the list: a click on a sortable header has already
    // flipped the header's own indicator by the time the click reaches us.
    const char* const lastOrder = "lastSortOrder";
    Qt::SortOrder order = Qt::AscendingOrder;
    if (column == lastColumn && listView->property(lastOrder).toInt() == Qt::AscendingOrder)
        order = Qt::DescendingOrder;
    listView->setSortingEnabled(true);
    listView->sortByColumn(column - 1, order);
    listView->setProperty(lastOrder, int(order));
    lastColumn = column;
}

} // namespace TamselCore
