#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace Platform::Ui {
class CommandBar;
}

namespace TamselMainWindow {

// The main window's initial command layout: the 33 bands of the menu and toolbar bar in their
// stored order (the order decides which band a search by tool ID meets first), each with its
// tools, captions, tooltips, groups, pictures, shortcuts and sub-bands. No descriptions: those
// are set at start-up by InitMainMenus.
namespace MenuLayout {

// The maker's trial hosting service, named in the File > Publish menu and the eServices menu.
inline const QString TrialHostingName = QStringLiteral("CorvanaSites.com");

// The names of the toolbars in the order of View > Toolbars (Tool::FormatToolbar on) and of the bits
// of the registry value "Toolbars".
const QStringList& ToolbarNames();

// The toolbars that beginners (0) and intermediate users (1) see, as a "Toolbars" bit mask:
// "Format", "Insert" and "Standard", and "Table" from level 1 on.
quint32 ToolbarsOfLevel(qint32 level);
// The advanced user's toolbars as stored in "Toolbars"; a missing value reads as 0, no toolbar
// (the user picks them in View > Toolbars, and the choice is stored at exit).
quint32 StoredToolbars();

// Adds every band and tool to an empty bar and places the toolbars in their four rows.
void Build(Platform::Ui::CommandBar& bar);

} // namespace MenuLayout

} // namespace TamselMainWindow
