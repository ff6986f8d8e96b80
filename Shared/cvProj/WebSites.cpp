/*
 * Removes a web site by its ID, walking the list's 1-based positions to the first match.
 */
#include "WebSites.h"

namespace cvProj {

qint32 WebSites::RemoveByID(const QString& strID) {
    const qint32 count = Count();
    for (qint32 i = 1; i <= count; ++i) {
        if (Item(i)->ID() == strID) {
            Remove(i);
            // Leaves at once, since count no longer fits the list after the removal.
            return i;
        }
    }
    return 0;
}

} // namespace cvProj
