#pragma once

#include <QString>

namespace Platform::Ui {
class CommandBar;
}

namespace TamselCore {
class ImageList;
}

namespace TamselMainWindow {

using TamselCore::ImageList;

// The start-up texts of the command layout: status-bar descriptions, the captions that follow
// the co-brand caption, the client type and the hosting provider, and the download-speed
// tools. Errors of the bar (a band or tool that does not exist) stop the routine at that step
// and pass to the caller.
namespace MainMenus {

// What the texts depend on.
struct Context {
    qint32 clientType = 0;      // 1 a single-provider installation, 0 the general one
    qint32 connectionSpeed = 0; // 1..12
    QString formCaption;        // the co-brand caption
    QString whpName;            // the current provider's name
    qint32 whpMenuItemCount = 0;
    const ImageList* various16 = nullptr; // the New picture (70) comes from here
};

// Steps 1 to 10 of the start-up set-up of the menus and toolbars.
void InitMainMenus(Platform::Ui::CommandBar& bar, const Context& context);

// Copies the pictures of the Insert, Insert Advanced, Table and Forms toolbars into the image
// list under their ToolPictures::ImageKey, and the New picture of File > New under New Project's.
void InitToolbarImages(Platform::Ui::CommandBar& bar, ImageList& various16);

// The name of connection speed 1 to 12 ("14.4K Modem" ... "10M LAN"); "" for any other index.
QString GetConnectionSpeedName(qint32 index);

} // namespace MainMenus

} // namespace TamselMainWindow
