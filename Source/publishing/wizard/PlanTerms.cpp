/*
 * Looks the term up by position in a fixed table, so the order of the names is the numbering.
 */
#include "PlanTerms.h"

#include <array>

namespace TamselPublishing {

QVariant GetPeriodName(qint32 term) {
    static const std::array<const char*, 6> names{"One time", "Year", "Quarter", "Month", "Week", "Day"};
    if (term < 0 || term >= qint32(names.size()))
        return QVariant();
    return QString::fromLatin1(names[size_t(term)]);
}

} // namespace TamselPublishing
