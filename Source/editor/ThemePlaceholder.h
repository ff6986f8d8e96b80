#pragma once

#include <QString>

namespace TamselEditor {

// Holds the place of a page's theme object until the theme component is part of the program:
// the two folders the editor window gives every theme it hands out. The editor window keeps
// one per page; the theme component's own object takes its place.
class ThemePlaceholder {
public:
    QString WorkingFolder() const { return m_workingFolder; }
    void setWorkingFolder(const QString& folder) { m_workingFolder = folder; }
    QString ThemesFolder() const { return m_themesFolder; }
    void setThemesFolder(const QString& folder) { m_themesFolder = folder; }

private:
    QString m_workingFolder;
    QString m_themesFolder;
};

} // namespace TamselEditor
