#pragma once

#include "core/ToolIds.h"

#include <QIcon>
#include <QString>

namespace cvColor {
class ColorPicker;
}

namespace TamselDialogs {

// What the Options dialog uses of the main window, the page editor windows and the program-wide
// colour picker. The main window hands the dialog one implementation; tests a recording one.
class OptionsHost {
public:
    virtual ~OptionsHost() = default;

    // ---- Main window ----
    // A picture of the main window's 32-pixel image list (the frames use 7 to 17).
    virtual QIcon FramePicture(int number) = 0;
    // The display name of connection speed 1 to 12.
    virtual QString GetConnectionSpeedName(qint32 speed) = 0;
    // The caption of a tool of the preview band: the first browser or the second.
    virtual QString PreviewToolCaption(TamselCore::ToolId tool) = 0;
    // The page explorer and the form holding it are shown.
    virtual bool PageExplorerVisible() = 0;
    virtual bool MainWindowVisible() = 0;
    // As choosing that tool of the download-speed menu (Tool::DownloadSpeedRange).
    virtual void MenuDownload(TamselCore::ToolId tool) = 0;
    // Shows and hides toolbars and explorers for the skill level.
    virtual void SetupToolbars() = 0;

    // ---- Page editor windows ----
    virtual QString GetCurrentPageKey() = 0;
    virtual int OpenDocumentCount() = 0;
    // Colours the source box again in every editor window that shows its HTML view.
    virtual void ColorCodeSourceViews() = 0;
    virtual void UpdatePageExplorer(const QString& pageKey) = 0;
    // Recomputes the current page's download estimate in the status bar.
    virtual void UpdateDownloadTimePanel() = 0;
    // The snap-to-grid spacing of the current page's edit control.
    virtual void SetSnapToGrid(qint32 x, qint32 y) = 0;

    // ---- The program-wide colour picker ----
    virtual cvColor::ColorPicker& Picker() = 0;
};

} // namespace TamselDialogs
