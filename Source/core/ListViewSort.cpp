#include "ListViewSort.h"

#include <QHeaderView>
#include <QTreeWidget>

namespace TamselCore {

namespace {
// The order of the list's last sort, kept on the list itself: a click on a header has already
// turned the header's own sort indicator by the time the click is handled, so the indicator
// cannot tell which order the list had.
const char* const kSortOrderProperty = "tamselSortOrder";
} // namespace

void SortListView(QTreeWidget* listView, qint16 column, qint16& lastColumn) {
    if (!listView || column < 1)
        return;
    Qt::SortOrder order = Qt::AscendingOrder;
    const QVariant lastOrder = listView->property(kSortOrderProperty);
    if (column == lastColumn && lastOrder.isValid())
        order = lastOrder.toInt() == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    listView->setSortingEnabled(true);
    listView->sortByColumn(column - 1, order);
    listView->setProperty(kSortOrderProperty, static_cast<int>(order));
    lastColumn = column;
}

} // namespace TamselCore
