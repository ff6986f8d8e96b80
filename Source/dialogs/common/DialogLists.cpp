/*
 * Turns list indexes into the fixed texts of the choice lists and rearranges page colours into the
 * "&H" form. The name functions share choiceAt, which checks the index against the list it is
 * given, so a list can grow without a separate count to update.
 */
#include "DialogLists.h"

#include "Platform/ComError.h"
#include "Platform/ErrorNumbers.h"

#include <initializer_list>

namespace TamselDialogs {

namespace {
QString choiceAt(std::initializer_list<const char*> names, qint16 index, const char* operation) {
    if (index < 0 || index >= static_cast<qint16>(names.size()))
        throw Platform::ComError(Platform::ErrorNumbers::InvalidUseOfNull, QString::fromLatin1(operation),
                                 QStringLiteral("Invalid use of Null"),
                                 QStringLiteral("no entry %1 in the list").arg(index));
    return QString::fromLatin1(names.begin()[index]);
}
} // namespace

QString GetHorizontalAlignName(qint16 index) {
    return choiceAt({"Default", "left", "center", "right"}, index, "GetHorizontalAlignName");
}

QString GetVerticalAlignName(qint16 index) {
    return choiceAt({"Default", "top", "middle", "baseline", "bottom"}, index, "GetVerticalAlignName");
}

QString GetSizeUnitName(qint16 index) {
    return choiceAt({"pixels", "% of window"}, index, "GetSizeUnitName");
}

QString HTMLColorToVBColor(const QString& szColor) {
    if (szColor.size() != 7)
        return QStringLiteral("&H000000");
    // The three pairs are taken from the end to the start: "#FF8040" gives "40", "80", "FF", so
    // the result is "&H4080FF".
    return QStringLiteral("&H") + szColor.mid(5, 2) + szColor.mid(3, 2) + szColor.mid(1, 2);
}

} // namespace TamselDialogs
