/*
 * Maps five service category tools to their settings subkeys; the strings are lookup keys, so "Web
 * Site" keeps its space, and any other tool gives an empty string.
 */
#include "ServiceCategories.h"
#include "core/ToolIds.h"

namespace TamselCore {

QString ServiceCategoryKey(ToolId category) {
    switch (category) {
    case Tool::BusinessServices:
        return QStringLiteral("Business");
    case Tool::LifestyleServices:
        return QStringLiteral("Lifestyle");
    case Tool::MoneyMakingServices:
        return QStringLiteral("Money");
    case Tool::NewsServices:
        return QStringLiteral("News");
    case Tool::WebSiteServices:
        return QStringLiteral("Web Site");
    default:
        return QString();
    }
}

} // namespace TamselCore
