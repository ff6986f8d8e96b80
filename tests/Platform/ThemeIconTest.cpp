/*
 * Looks up icons by name: four standard names must give an icon that can be drawn, while an
 * unknown or empty name gives a null icon.
 */
#include "Platform/Ui/ThemeIcon.h"

#include <gtest/gtest.h>

using Platform::Ui::themeIcon;

// The icon theme comes from the distribution's packages (scripts/install-deps).
TEST(ThemeIcon, FindsStandardNamesAndLeavesUnknownOnesNull) {
    for (const char* name : {"document-open", "edit-copy", "format-text-bold", "help-about"}) {
        const QIcon icon = themeIcon(QString::fromLatin1(name));
        // Asking for a pixmap shows that the icon really renders at this size.
        EXPECT_FALSE(icon.pixmap(16, 16).isNull()) << name;
    }
    EXPECT_TRUE(themeIcon(QStringLiteral("no-such-icon-anywhere")).isNull());
    EXPECT_TRUE(themeIcon(QString()).isNull());
}
