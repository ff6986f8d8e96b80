#pragma once

#include <QString>

namespace TamselStartup {

// Registers the add-ins of a folder (one sub-folder per add-in, holding its plugin), as an
// installation does: each class the plugin offers under its ProgID "<Library>.<Class>", always
// naming this plugin file (so a moved installation is picked up), and, only when no entry of its
// category names that ProgID yet, a services menu entry "AddIns\Services\<category>\<Library>"
// with its "Object" and "Caption". A file that is no add-in plugin, or whose description lacks
// a part, is passed over. Returns how many plugins were registered.
int RegisterAddIns(const QString& addinsFolder);

// The program's own add-ins folder: "addins" beside the executable.
QString ProgramAddInsFolder();

} // namespace TamselStartup
