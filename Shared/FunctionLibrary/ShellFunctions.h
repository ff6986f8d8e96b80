#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QUrl;
class QWidget;

// Opening documents in other programs and picking a folder.
namespace FunctionLibrary {

// Show commands of OpenDocument (the desktop decides how the program's window shows).
inline constexpr qint32 SW_HIDE = 0;
inline constexpr qint32 SW_SHOWNORMAL = 1;

// Results of OpenDocument besides success (greater than 32).
inline constexpr qint32 DocumentNotFound = 2;
inline constexpr qint32 NoProgramForDocument = 31;

// Opens a file or an address (http, https, ftp, mailto, file) with the program the desktop
// associates with it, through the installed document opener (SetDocumentOpener) or else the
// toolkit's desktop services. Greater than 32 on success; 2 when a file does not exist; 31 when no
// program could open it.
qint32 OpenDocument(QWidget* owner, const QString& fileOrUrl, qint32 showCommand);

// The document opener OpenDocument hands its files and addresses to from now on, giving
// OpenDocument's result; an empty one gives them to the toolkit's desktop services again.
using DocumentOpener = std::function<qint32(const QUrl&)>;
void SetDocumentOpener(DocumentOpener opener);

// What became of a program started to show a document.
enum class OpenerOutcome {
    Opened,     // it ended successfully, or it still runs at the end of the wait
    NotStarted, // there is no such program, or it cannot be run
    Failed,     // it ended with a failure within the wait (an opener that found no browser)
};

// Starts the program (the desktop's opener, or a browser) with the arguments, apart from this
// program so that it runs on when this program ends, and waits for its verdict while the windows
// go on painting (keys and clicks wait). The verdict is given once, within the wait: a program
// still running at its end counts as having opened the document (an opener may stay until the
// browser it started ends) and is let go; how it ends later is nobody's concern.
OpenerOutcome RunOpener(const QString& program, const QStringList& arguments);

// How long RunOpener waits for a verdict: DefaultOpenerWaitMs unless set otherwise. A negative
// wait lasts until the program ends. Tests set the wait here instead of racing a clock.
inline constexpr int DefaultOpenerWaitMs = 3000;
void SetOpenerWait(int milliseconds);

// The folder picker, starting at the start folder: the chosen folder's full path, or an empty
// text when the user cancels or the choice is no existing folder.
QString BrowseForFolder(QWidget* owner, const QString& title, const QString& startFolder);

} // namespace FunctionLibrary
