#include "ThemeIcon.h"

#include <QDir>
#include <QStandardPaths>
#include <QStringList>

namespace Platform::Ui {
namespace {

constexpr auto kFallbackTheme = "Adwaita";

void ensureTheme() {
    static const bool once = [] {
        // Platforms without a desktop theme (offscreen, bare X servers) search no data folders.
        QStringList paths = QIcon::themeSearchPaths();
        for (const QString& data : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation)) {
            const QString icons = QDir(data).filePath(QStringLiteral("icons"));
            if (!paths.contains(icons) && QDir(icons).exists())
                paths.append(icons);
        }
        QIcon::setThemeSearchPaths(paths);
        // A desktop theme that lacks the standard action icons (bare X servers report
        // "hicolor") gives way to the installed fallback theme.
        const auto hasOpenIcon = [] {
            for (const char* name :
                 {"document-open", "document-open-symbolic", "document-open-symbolic.symbolic"})
                if (QIcon::hasThemeIcon(QString::fromLatin1(name)))
                    return true;
            return false;
        };
        if (QIcon::themeName().isEmpty() || !hasOpenIcon())
            QIcon::setThemeName(QString::fromLatin1(kFallbackTheme));
        return true;
    }();
    Q_UNUSED(once);
}

} // namespace

QIcon themeIcon(const QString& standardName) {
    if (standardName.isEmpty())
        return {};
    ensureTheme();
    // Full-colour name first; newer themes ship only symbolic icons, as SVG and as
    // pre-rendered PNG files named "<name>-symbolic.symbolic".
    const QStringList candidates{standardName, standardName + QStringLiteral("-symbolic"),
                                 standardName + QStringLiteral("-symbolic.symbolic")};
    for (const QString& name : candidates) {
        if (!QIcon::hasThemeIcon(name))
            continue;
        QIcon icon = QIcon::fromTheme(name);
        if (!icon.isNull() && !icon.availableSizes().isEmpty())
            return icon;
        if (!icon.pixmap(16, 16).isNull())
            return icon;
    }
    return {};
}

} // namespace Platform::Ui
