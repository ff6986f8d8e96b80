/*
 * Opens the dialogs behind the main window's editing commands. Most are created on the stack for
 * one command, run modally and destroyed on return, so no dialog state is kept here. Dialogs that
 * need a colour or insert a comment get a callback into this object, which brings their request
 * back to PickColor or InsertComment. The main window held by the base class serves as parent
 * where a dialog takes one.
 */
#include "AppEditingDialogs.h"

#include "core/ToolIds.h"
#include "cvColor/ColorPicker.h"
#include "dialogs/common/ElementProperties.h"
#include "dialogs/element/BookmarkDialog.h"
#include "dialogs/element/frmCharacter.h"
#include "dialogs/element/frmElementActiveX.h"
#include "dialogs/element/frmElementHTML.h"
#include "dialogs/element/frmElementJava.h"
#include "dialogs/element/frmElementLine.h"
#include "dialogs/element/frmElementMarquee.h"
#include "dialogs/element/frmElementPlugIn.h"
#include "dialogs/element/frmElementScript.h"
#include "dialogs/element/frmElementTable.h"
#include "dialogs/element/frmLink.h"
#include "dialogs/element/frmTOC.h"
#include "dialogs/element/frmText.h"
#include "dialogs/element/frmVariables.h"
#include "dialogs/find/frmFindReplace.h"
#include "dialogs/forms/frmAutoForms.h"
#include "dialogs/forms/frmElementForm.h"
#include "dialogs/forms/frmElementFormItems.h"
#include "dialogs/links/frmVerifyLinks.h"
#include "dialogs/media/ImageDialog.h"
#include "editor/PageCommands.h"
#include "editor/PageTheme.h"
#include "mainwindow/frmMDIMain.h"
#include "project/ProjectFolders.h"
#include "publishing/wizard/frmWhoIs.h"
#include "startup/AppMain.h"

namespace TamselStartup {

namespace Tool = TamselCore::Tool;

using namespace TamselDialogs;

void AppEditingDialogs::ShowProjectObjectDialog() {
    TamselProject::ShowProjectObjectDialog();
}

// Both results are emptied first, so a caller's old values never survive: without a colour picker
// it gets two empty strings and no dialog.
void AppEditingDialogs::PickColor(const QString& title, QString& name, QString& value) {
    name.clear();
    value.clear();
    cvColor::ColorPicker* picker = TheColorPicker();
    if (!picker)
        return;
    // The picker is shared by the whole program, so the title is set anew for each use, before it
    // is shown. Name and value are read only after Show has returned.
    picker->setTitle(title);
    picker->Show();
    name = picker->ColorName();
    value = picker->ColorValue();
}

bool AppEditingDialogs::RunLinkDialog(const QString& existingAddress, QString& address, QString& target) {
    return TamselDialogs::RunLinkDialog(existingAddress, address, target);
}

void AppEditingDialogs::ShowElementDialog() {
    TamselDialogs::ShowElementDialog();
}

void AppEditingDialogs::ShowElementHTML() {
    frmElementHTML dialog;
    dialog.ShowModal();
}

void AppEditingDialogs::ShowInsertDialog(TamselCore::ToolId tool) {
    // Lets the line and table dialogs ask for a colour without knowing this class. The callback
    // holds this object's pointer, which is sound because both dialogs end before the function
    // returns.
    const auto pickColor = [this](const QString& title, QString& name, QString& value) {
        PickColor(title, name, value);
    };
    switch (tool) {
    case Tool::InsertImage:
    // Image and video share one dialog; the tool is passed along so that it can tell which was
    // asked for.
    case Tool::InsertVideo:
        TamselDialogs::InsertImageDialog(tool, m_window);
        break;
    // The braces limit the dialog to its own case. Without them the later case labels would jump
    // past its initialisation, which C++ does not allow.
    case Tool::InsertLine: {
        frmElementLine dialog(pickColor);
        dialog.ShowModal();
        break;
    }
    case Tool::InsertMarquee: {
        frmElementMarquee dialog;
        dialog.ShowModal();
        break;
    }
    case Tool::InsertActiveX: {
        frmElementActiveX dialog;
        dialog.ShowModal();
        break;
    }
    case Tool::InsertJavaApplet: {
        frmElementJava dialog;
        dialog.ShowModal();
        break;
    }
    case Tool::InsertPlugIn: {
        frmElementPlugIn dialog;
        dialog.ShowModal();
        break;
    }
    case Tool::InsertScript: {
        frmElementScript dialog;
        dialog.ShowModal();
        break;
    }
    case Tool::InsertTable: {
        frmElementTable dialog(pickColor);
        dialog.ShowModal();
        break;
    }
    case Tool::InsertAutoForm: {
        frmAutoForms dialog;
        dialog.ShowModal();
        break;
    }
    case Tool::InsertSpecialCharacters: {
        frmCharacter dialog;
        dialog.ShowModal();
        break;
    }
    case Tool::InsertTableOfContents: {
        frmTOC dialog(m_window);
        dialog.exec();
        break;
    }
    // A tool with no insert dialog is ignored without a message.
    default:
        break;
    }
}

void AppEditingDialogs::ShowTextDialog(const QString& tag, qint32 helpContextId) {
    // The dialog hands its text back through this callback, which drops the number InsertComment
    // returns, so the dialog does not learn the result.
    frmText dialog([this](const QString& text) { InsertComment(text); });
    // The dialog takes a 16-bit help number, so helpContextId must not exceed 32767; a larger one
    // would not keep its value in the cast.
    dialog.SetHelpContextID(static_cast<qint16>(helpContextId));
    // The tag is in place before Setup runs, and Setup before the dialog is shown, so each step
    // can rely on the one before it.
    dialog.setTag(tag);
    dialog.Setup();
    dialog.ShowModal();
}

void AppEditingDialogs::ShowFormItemDialog(TamselCore::ToolId tool, qint32 helpContextId) {
    frmElementFormItems dialog;
    // One dialog class serves the different form items, so it has to be told the tool before
    // ShowModal runs it.
    dialog.ShowFormItem(tool);
    dialog.SetHelpContextID(static_cast<qint16>(helpContextId));
    dialog.ShowModal();
}

void AppEditingDialogs::ShowBookmarkDialog(const QString& name) {
    TamselDialogs::ShowBookmarkDialog(name, m_window);
}

qint32 AppEditingDialogs::InsertComment(const QString& text) {
    // The editor's result goes back unchanged to a direct caller; the text dialog above comes
    // through here as well, so a class that overrides this function also receives that dialog's
    // text.
    return TamselEditor::InsertComment(text);
}

void AppEditingDialogs::ShowVariables() {
    frmVariables dialog(m_window);
    dialog.exec();
}

void AppEditingDialogs::ShowElementForm() {
    frmElementForm dialog;
    dialog.ShowModal();
}

void AppEditingDialogs::ShowFindReplace(TamselCore::ToolId tool) {
    frmFindReplace::Show(tool);
}

void AppEditingDialogs::ChooseTheme() {
    TamselEditor::ChooseTheme(m_window);
}

void AppEditingDialogs::ShowVerifyLinks() {
    // Link checking needs the main window: without one the command ends here and no dialog is
    // created.
    if (!m_window)
        return;
    frmVerifyLinks dialog(m_window);
    dialog.exec();
}

void AppEditingDialogs::ShowWhoIs() {
    TamselPublishing::frmWhoIs::ShowModal(m_window);
}

} // namespace TamselStartup
