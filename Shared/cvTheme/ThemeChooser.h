#pragma once

namespace cvTheme {

// Lets CTheme::SelectTheme show the chooser (frmMain): the program calls this once at start-up.
void InstallChooser();

} // namespace cvTheme
