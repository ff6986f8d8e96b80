#pragma once

#include <QString>

namespace cvColor {
class ColorPicker;
}
class QApplication;
namespace TamselMainWindow {
class frmMDIMain;
}

namespace TamselStartup {

// Start-up and shutdown of the program. Main runs the start-up sequence: co-brand file, one
// running copy only, the browser engine, settings, splash, first-run details, the component
// objects, the main window and its layout, working folders, colour picker, default provider
// profile, menus, then the file named on the command line or the start screens. Shutdown is
// the one orderly way out.

// Runs Main, then the message loop unless start-up already ended the program, then releases
// the main window; the process's exit code.
int RunTamsel(QApplication& app);

// The start-up sequence. It may end the program (another copy runs, no browser engine, the
// user left the first-run dialog, a component cannot be created); the message loop is then not
// started.
void Main();

// Lets a running save end, saves the settings and the window layout, deletes the provider's
// logo written by this run, removes the working folders, closes every window but the main
// window, releases the program-wide objects and ends the message loop. Runs once.
void Shutdown();

// Whether a window of exactly that name is loaded.
bool IsFormLoaded(const QString& szFormName);

// The full path of an existing file (relative parts and links resolved); the argument for a
// file that does not exist.
QString GetLongPath(const QString& szPath);

// Makes a new project holding the HTML file as the first web site's page.
void OpenHTMLFileAsProject(const QString& szFile);

// The program-wide colour picker and main window; null before start-up created them and after
// shutdown released them.
cvColor::ColorPicker* TheColorPicker();
TamselMainWindow::frmMDIMain* TheMainWindow();

} // namespace TamselStartup
