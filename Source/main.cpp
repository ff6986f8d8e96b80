#include "CBrand.h"
#include "Settings.h"
#include "StandaloneServices.h"
#include "frmMDIMain.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tamsel"));
    QApplication::setApplicationDisplayName(QStringLiteral("Corvana Tamsel"));

    LoadSettings();
    StandaloneServices services;
    frmMDIMain window(services);
    services.setOwner(&window);
    window.InitMainMenus();
    window.InitToolbarImages();
    window.SetupToolbars();
    window.ApplyToolbarMenuChecks();
    window.showMaximized();
    return app.exec();
}
