/*
 * Reverses the colour bytes, "#FF8000" becoming "&H0080FF"; a text of another length gives black.
 */
#include "DialogLists.h"

namespace TamselDialogs {

QString HTMLColorToVBColor(const QString& szColor) {
    if (szColor.size() != 7)
        return QStringLiteral("&H000000");
    return QStringLiteral("&H") + szColor.mid(5, 2) + szColor.mid(3, 2) + szColor.mid(1, 2);
}

} // namespace TamselDialogs
