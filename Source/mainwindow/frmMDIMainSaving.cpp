// The main window keeps the user's work: the auto-save timer, and the save question when the
// window closes.
#include "frmMDIMain.h"

#include "ApplicationServices.h"
#include "FunctionLibrary/TextFunctions.h"
#include "FunctionLibrary/VersionFunctions.h"
#include "PageWindowServices.h"
#include "Platform/Html/Bridge.h"
#include "Platform/Ui/CommandBand.h"
#include "Platform/Ui/CommandBar.h"
#include "Platform/Ui/CommandTool.h"
#include "Platform/Ui/ModalDialogs.h"
#include "ProgramModels.h"
#include "ProjectServices.h"
#include "core/AppInfo.h"
#include "core/BarTools.h"
#include "core/Settings.h"
#include "core/ToolIds.h"
#include "core/WebPages.h"
#include "cvProj/Project.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QTimer>

namespace TamselMainWindow {

namespace Tool = TamselCore::Tool;
using TamselCore::Settings;
using TamselCore::ToolOf;

void frmMDIMain::ResetAutoSaveCounter() {
    tmrAutoSave->setProperty("Tag", QStringLiteral("0"));
}

void frmMDIMain::StopAutoSave() {
    tmrAutoSave->stop();
}

// Saves a changed project every AutoSaveFrequency minutes; a tick that does not save counts
// one more minute. Never while a dialog is open, the window is minimised, a save runs or the
// program is busy with anything else (the busy cursor shows): a tick that comes while a command
// waits for the browser engine would otherwise save from inside that command. A save refused
// for the same reasons at tick after tick is told once.
void frmMDIMain::tmrAutoSave_Timer() {
    const int counter = tmrAutoSave->property("Tag").toString().toInt();
    const qint32 frequency = Settings::instance().AutoSaveFrequency;
    cvProj::Project& project = m_models.ProgramProject();
    // Not while the program waits for a page (the tick may come inside that wait).
    const bool busy = QGuiApplication::overrideCursor() != nullptr || Platform::Html::Bridge::depth() > 0;
    const bool save = counter >= frequency - 1 && !m_application.IsDialogOpen() && !isMinimized() && !busy &&
                      !project.SaveInProgress() && project.IsDirty();
    if (save) {
        tmrAutoSave->setProperty("Tag", QStringLiteral("0"));
        m_project.AutoSaveProject();
    } else {
        tmrAutoSave->setProperty("Tag", QString::number(counter + 1));
    }
}

// ---- Closing ----

// A close that comes while the program waits for a page (the window manager's, which a wait lets
// through) is taken up once the outermost wait has ended: the code that waits still holds the
// windows, and the page may have changes it has not reported. The save question comes once every
// open page has told its changes.
void frmMDIMain::closeEvent(QCloseEvent* event) {
    if (Platform::Html::Bridge::depth() > 0) {
        event->ignore();
        if (!m_closeWaiting) {
            m_closeWaiting = true;
            Platform::Html::Bridge::whenNoCallRuns(this, [this] {
                m_closeWaiting = false;
                close();
            });
        }
        return;
    }
    m_pages.NoteOpenPageChanges();
    if (!QueryClose()) {
        event->ignore();
        return;
    }
    ShowNewerVersionNotice();
    event->accept();
    m_application.Shutdown();
}

// The save question of a changed project: Yes saves and closes only when the save succeeded,
// No closes without saving, Cancel keeps the window open.
bool frmMDIMain::QueryClose() {
    cvProj::Project& project = m_models.ProgramProject();
    if (!project.IsDirty())
        return true;
    const QString message =
        QStringLiteral("Any changes made to this project will be lost by exiting.\r\n\r\n") +
        QStringLiteral("Do you want to save project ") + FunctionLibrary::QuoteText(project.Name()) +
        QStringLiteral("?");
    const QString title = FunctionLibrary::StripPunctuation(
        ToolOf(barMain->band(QStringLiteral("mnuFile")), Tool::Exit).caption());
    switch (m_project.QuerySaveProject(message, title)) {
    case Platform::Ui::vbYes: {
        const bool saved = m_project.SaveProject(true, false);
        return saved && !Settings::instance().ProjectFilename.isEmpty();
    }
    case Platform::Ui::vbCancel:
        return false;
    case Platform::Ui::vbNo:
    default:
        return true;
    }
}

void frmMDIMain::ShowNewerVersionNotice() {
    if (FunctionLibrary::CompareVersions(m_application.NewestClientVersion(),
                                         FunctionLibrary::GetAppVersionText()) <= 0)
        return;
    Platform::Ui::msgBox(QStringLiteral("This software has been updated to a newer version.\r\n\r\n") +
                             QStringLiteral("Please visit the Corvana Web site at ") +
                             TamselCore::MakerWebPage(QStringLiteral("/tamsel/client/updates")) +
                             QStringLiteral(" for information on how to update your software."),
                         Platform::Ui::vbInformation, TamselCore::AppInfo::ProductName, this);
}

} // namespace TamselMainWindow
