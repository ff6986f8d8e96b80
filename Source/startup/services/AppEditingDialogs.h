#pragma once

#include "ServicesWindow.h"
#include "mainwindow/EditingDialogs.h"

namespace TamselStartup {

// The dialogs of the editing menus, each the program's own, modal over the main window.
class AppEditingDialogs : public TamselMainWindow::EditingDialogs, public ServicesWindow {
public:
    void ShowProjectObjectDialog() override;
    // The program-wide colour picker.
    void PickColor(const QString& title, QString& name, QString& value) override;
    bool RunLinkDialog(const QString& existingAddress, QString& address, QString& target) override;
    void ShowElementDialog() override;
    void ShowElementHTML() override;
    void ShowInsertDialog(TamselCore::ToolId tool) override;
    void ShowTextDialog(const QString& tag, qint32 helpContextId) override;
    void ShowFormItemDialog(TamselCore::ToolId tool, qint32 helpContextId) override;
    void ShowBookmarkDialog(const QString& name) override;
    qint32 InsertComment(const QString& text) override;
    void ShowVariables() override;
    // Form Properties of the form at or before the selected element.
    void ShowElementForm() override;
    // Find or Replace: the program's modeless dialog.
    void ShowFindReplace(TamselCore::ToolId tool) override;
    // Format > Theme for the current page.
    void ChooseTheme() override;
    void ShowVerifyLinks() override;
    // The domain-name check, modal over the main window.
    void ShowWhoIs() override;
};

} // namespace TamselStartup
