/*
 * Reduces the system's font list to the names a page can use: it cuts off a trailing foundry
 * suffix and keeps the first of equal results.
 */
#include "FontFamilies.h"

#include <QFontDatabase>
#include <QSet>

namespace Platform::Ui {

QString familyWithoutFoundry(const QString& family) {
    if (!family.endsWith(QLatin1Char(']')))
        return family;
    const qsizetype open = family.lastIndexOf(QStringLiteral(" ["));
    // A suffix that starts at 0 would leave no name, so that family stays whole.
    return open > 0 ? family.left(open) : family;
}

QStringList ScreenFontFamilies() {
    QStringList names;
    QSet<QString> seen;
    for (const QString& family : QFontDatabase::families()) {
        const QString name = familyWithoutFoundry(family);
        if (!seen.contains(name)) {
            seen.insert(name);
            names << name;
        }
    }
    return names;
}

} // namespace Platform::Ui
