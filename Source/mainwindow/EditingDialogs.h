#pragma once

#include "core/ToolIds.h"

#include <QString>

namespace TamselMainWindow {

// The editing menus' dialogs. Each is modal over the main window and does its own work; those
// whose dialogs are not there yet do nothing.
class EditingDialogs {
public:
    virtual ~EditingDialogs() = default;

    // The properties dialog of the item selected in the project explorer.
    virtual void ShowProjectObjectDialog() {}
    // The colour picker with its title: the chosen colour's name (from the named palette) and
    // value ("#rrggbb"); both empty when nothing was chosen.
    virtual void PickColor(const QString& /*title*/, QString& name, QString& value) {
        name.clear();
        value.clear();
    }
    // The hyperlink dialog, filled from an existing link's address ("" for a new link): the
    // address and the target frame the user confirmed; false when it was cancelled.
    virtual bool RunLinkDialog(const QString& /*existingAddress*/, QString& /*address*/,
                               QString& /*target*/) {
        return false;
    }
    // The properties dialog of the selected page element.
    virtual void ShowElementDialog() {}
    // The selected element's HTML.
    virtual void ShowElementHTML() {}
    // The dialog of an Insert or Table command that builds its element itself (image, video, line,
    // marquee, AutoForm, ActiveX, applet, plug-in, script, special characters, table of contents,
    // table), by tool.
    virtual void ShowInsertDialog(TamselCore::ToolId /*tool*/) {}
    // The text dialog for a comment ("1"), datestamp ("2"), HTML ("3") or copyright notice ("4").
    virtual void ShowTextDialog(const QString& /*tag*/, qint32 /*helpContextId*/) {}
    // The form-field dialog prepared for the tool (Insert Text Box to Insert Command Button).
    virtual void ShowFormItemDialog(TamselCore::ToolId /*tool*/, qint32 /*helpContextId*/) {}
    virtual void ShowBookmarkDialog(const QString& /*name*/) {}
    // Inserts an HTML comment with the text after the element at the current page's caret; 0, or
    // the error number.
    virtual qint32 InsertComment(const QString& /*text*/) { return 0; }
    virtual void ShowVariables() {}
    // The properties of the form that holds the selected element.
    virtual void ShowElementForm() {}
    // Find or Replace, modeless.
    virtual void ShowFindReplace(TamselCore::ToolId /*tool*/) {}
    // The theme chooser for the current page.
    virtual void ChooseTheme() {}
    virtual void ShowVerifyLinks() {}
    virtual void ShowWhoIs() {}
};

} // namespace TamselMainWindow
