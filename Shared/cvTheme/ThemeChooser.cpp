#include "ThemeChooser.h"

#include "CTheme.h"
#include "frmMain.h"

namespace cvTheme {

void InstallChooser() {
    CTheme::setSelectThemeHook([](const std::shared_ptr<CTheme>& theme, QWidget* owner) -> qint32 {
        // A fresh dialog for every call, dropped when it ends.
        frmMain dialog(theme, owner);
        dialog.Form_Load();
        dialog.exec();
        return dialog.ExitType();
    });
}

} // namespace cvTheme
