/*
 * Shows help pages in one shared HelpWindow, or offers the online help when the help file is
 * missing. ShowHelp takes the file from the settings, gets the window from ProgramHelpWindowOf and
 * has it show the page HelpTopicFile picks before presenting it. The shared QPointer turns null by
 * itself when the window is deleted, so a new one is then made on the next request.
 */
#include "Help.h"

#include "AppInfo.h"
#include "CBrand.h"
#include "FunctionLibrary/PathFunctions.h"
#include "FunctionLibrary/ShellFunctions.h"
#include "HelpWindow.h"
#include "Platform/Ui/ModalDialogs.h"
#include "Settings.h"
#include "WebPages.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>

namespace TamselCore {

namespace {

QPointer<HelpWindow>& programWindow() {
    static QPointer<HelpWindow> window;
    return window;
}

} // namespace

HelpWindow& ProgramHelpWindowOf(const QString& helpFile) {
    const QString folder = QFileInfo(helpFile).absolutePath();
    QPointer<HelpWindow>& window = programWindow();
    // The window's folder is a canonical path, so it is compared with one; a path through a
    // symbolic link would otherwise replace the window at each call.
    if (window && window->Folder() != QFileInfo(folder).canonicalFilePath())
        DeleteProgramHelpWindow();
    if (!window) {
        window = new HelpWindow(folder);
        // The window's browser view must go before the browser engine does.
        static const bool once = [] {
            qAddPostRoutine(DeleteProgramHelpWindow);
            return true;
        }();
        Q_UNUSED(once);
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, window,
                         DeleteProgramHelpWindow);
    }
    return *window;
}

QString HelpTopicFile(const QString& helpFile, qint16 contextId) {
    if (contextId < 1)
        return helpFile;
    // Id 10010 gives "10010.htm" in the folder of the help file.
    const QString topic = FunctionLibrary::BuildPath(FunctionLibrary::GetParentFolderName(helpFile),
                                                     QString::number(contextId) + QStringLiteral(".htm"));
    return QFileInfo(topic).isFile() ? topic : helpFile;
}

void ShowHelp(qint16 contextId, QWidget* parent) {
    using namespace Platform::Ui;
    const QString helpFile = Settings::instance().HelpFile;
    if (QFileInfo(helpFile).isFile()) {
        HelpWindow& window = ProgramHelpWindowOf(helpFile);
        window.ShowPage(HelpTopicFile(helpFile, contextId));
        window.Present(parent);
        return;
    }
    const QString question =
        QStringLiteral("The help file cannot be located or is out of date.\r\n\r\n"
                       "Would you like to get the most recent help file via the Internet?");
    if (msgBox(question, vbYesNo | vbQuestion, CBrand::instance().FormCaption(), parent) == vbYes)
        OpenWebPage(parent, MakerWebPage(AppInfo::OnlineHelpPage), FunctionLibrary::SW_SHOWNORMAL, true,
                    false);
}

HelpWindow* ProgramHelpWindow() {
    return programWindow();
}

void DeleteProgramHelpWindow() {
    // This can run twice, at aboutToQuit and again as a post routine; the second time the pointer
    // is null and the delete does nothing.
    delete programWindow().data();
    programWindow() = nullptr;
}

} // namespace TamselCore
