#pragma once

#include <QString>

namespace TamselCore {

// Where the program finds what it ships and where it keeps what the user writes.
namespace AppFolders {

// The folder of the running executable.
QString ProgramFolder();

// The read-only data the program ships (support files, templates, themes, provider profiles,
// palettes, help pages, co-brand file): the folder named by TAMSEL_DATA_DIR when set, else
// "data" beside the executable, else the installation's share folder.
QString DataFolder();

// "support" in the data folder: tips, AutoForm lists, palettes.
QString SupportFolder();

// The user's own folder for what the program writes outside projects (created when missing).
QString UserDataFolder();

// The user's projects folder when no other is set: "Tamsel Projects" in the documents folder.
QString DefaultProjectsFolder();

// The co-brand file the program reads at start-up.
QString CoBrandFile();

} // namespace AppFolders

} // namespace TamselCore
