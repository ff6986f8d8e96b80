/*
 * Sets up a frmNameValue for bookmarks and runs it; exec blocks until the dialog closes, and its
 * result is not passed on.
 */
#include "BookmarkDialog.h"

#include "frmNameValue.h"

#include <QLineEdit>

namespace TamselDialogs {

void ShowBookmarkDialog(const QString& name, QWidget* owner) {
    frmNameValue dialog(owner);
    dialog.setWindowTitle(QStringLiteral("Bookmark Properties"));
    dialog.SetTag(QStringLiteral("8"));
    dialog.HideValueUI();
    if (!name.isEmpty())
        dialog.txtName->setText(name);
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.exec();
}

} // namespace TamselDialogs
