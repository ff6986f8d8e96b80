/*
 * Starts an add-in inside the error trap. The add-in object exists only for the length of the
 * call, and an unsuccessful result of its Init is turned into a message box over the main window.
 */
#include "LoadAddIn.h"

#include "AddIn.h"
#include "FunctionLibrary/TextFunctions.h"
#include "Platform/Ui/ModalDialogs.h"
#include "core/ToolIds.h"
#include "cvProj/Project.h"
#include "project/ErrorTrap.h"
#include "project/MainWindowHost.h"

namespace TamselAddInHost {

namespace {

// The caption of the main menu's eServices entry (of the band "Menu Bar").
QString servicesCaption() {
    return TamselProject::mainWindowHost().ToolCaption(QStringLiteral("Menu Bar"),
                                                       TamselCore::Tool::ServicesMenu);
}

} // namespace

qint32 LoadAddIn(const QString& szObject, cvProj::Project* objProject, const QString& szPageKey) {
    return TamselProject::trapErrors(QStringLiteral("AppMain.LoadAddIn"), [&] {
        if (szObject.isEmpty())
            return;
        auto addIn = std::make_unique<AddIn>();
        // Set before Init, so the page key is already in place while the add-in starts.
        addIn->setPageID(szPageKey);
        const qint32 result = addIn->Init(szObject, objProject);
        // The failure ends here as a message: the lambda returns nothing, so the Init result does
        // not reach the caller.
        if (result != 0 && result != AddIn::Cancelled)
            Platform::Ui::msgBox(QStringLiteral("The selected eService could not be loaded."),
                                 Platform::Ui::vbExclamation,
                                 FunctionLibrary::StripPunctuation(servicesCaption()),
                                 TamselProject::mainWindowHost().MainWindow());
    });
}

} // namespace TamselAddInHost
