#pragma once

#include <QString>

namespace TamselMainWindow {

// The application core as the main window uses it: help, web pages, the tip, About and Options
// windows, add-ins, the client version and the end of the program.
class ApplicationServices {
public:
    virtual ~ApplicationServices() = default;

    // A form other than the main window and the page editor windows is loaded.
    virtual bool IsDialogOpen() = 0;
    virtual void ShowHelp(qint16 contextId) = 0;
    // Opens an address in the desktop's browser, with the program's short or full query.
    virtual void OpenWebPage(const QString& address, bool shortQuery, bool fullQuery) = 0;
    virtual void ShowTip() = 0;
    virtual void ShowAbout() = 0;
    // The options dialog, modal without owner.
    virtual void ShowOptions() = 0;
    // Starts an add-in on the project; reports its own failures.
    virtual void LoadAddIn(const QString& progId, const QString& pageKey) = 0;
    // The newest client version a hosting-customer record named, "" when none is known.
    virtual QString NewestClientVersion() = 0;
    // Saves the settings, clears the working folders and ends the program.
    virtual void Shutdown() = 0;
};

} // namespace TamselMainWindow
