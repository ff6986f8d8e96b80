#include "ServiceCategories.h"

namespace TamselCore {

QString ServiceCategoryKey(qint32 lCategory) {
    switch (lCategory) {
    case 702:
        return QStringLiteral("Business");
    case 703:
        return QStringLiteral("Lifestyle");
    case 704:
        return QStringLiteral("Money");
    case 705:
        return QStringLiteral("News");
    case 706:
        return QStringLiteral("Web Site");
    default:
        return QString();
    }
}

} // namespace TamselCore
