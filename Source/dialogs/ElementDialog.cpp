/*
 * Runs an element dialog modally and carries out its OK, Cancel and Help. OK goes through Commit,
 * which inserts new HTML or rewrites the selected element depending on the dialog mode, and the
 * dialog closes only when Commit returns true. The accept or reject that follows ends exec and so
 * supplies ShowModal's result.
 */
#include "ElementDialog.h"

#include "Platform/Ui/HelpKey.h"
#include "editor/EditorHost.h"
#include "editor/ElementInsertion.h"
#include "editor/SelectedElement.h"
#include "project/DialogButtons.h"
#include "project/ProjectHost.h"
#include "project/ProjectItems.h"

#include <QHBoxLayout>
#include <QPushButton>

using TamselEditor::editorHost;
using TamselEditor::GetDialogMode;
using TamselEditor::GetValidElement;
using TamselEditor::InsertHTMLAtCursor;
using TamselEditor::SelectedElement;
using TamselProject::GetCurrentPageKey;
using TamselProject::projectHost;

namespace TamselDialogs {

ElementDialog::ElementDialog(QWidget* parent) : QDialog(parent) {
    Platform::Ui::SetHelpKey(this, [this] { cmdHelp_Click(); });
}

ElementDialog::~ElementDialog() = default;

int ElementDialog::ShowModal() {
    QWidget* owner = projectHost().MainWindow();
    // setParent replaces the window flags, so the present ones are passed back with Qt::Dialog
    // added; without that flag the dialog would become a child area inside the owner.
    if (owner && parentWidget() != owner)
        setParent(owner, windowFlags() | Qt::Dialog);
    setWindowModality(Qt::ApplicationModal);
    return exec();
}

void ElementDialog::cmdOK_Click() {
    if (Commit())
        accept();
}

void ElementDialog::cmdCancel_Click() {
    reject();
}

void ElementDialog::cmdHelp_Click() {
    editorHost().ShowHelp(m_helpContextID);
}

bool ElementDialog::Commit() {
    if (GetDialogMode() == 1) {
        const std::optional<QString> html = BuildHTML();
        // Only a missing value stops here; a present but empty string would still be inserted.
        if (!html)
            return false;
        InsertHTMLAtCursor(GetCurrentPageKey(), *html);
        return true;
    }
    return RewriteElement(GetValidElement(SelectedElement()));
}

QHBoxLayout* ElementDialog::makeButtonRow() {
    QHBoxLayout* row = TamselProject::makeOkCancelHelpRow(this, cmdOK, cmdHelp);
    // The button pointers are filled in by makeOkCancelHelpRow, so this and the connections must
    // follow it.
    cmdOK[0]->setDefault(true);
    connect(cmdOK[0], &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdOK[1], &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(cmdHelp, &QPushButton::clicked, this, [this] { cmdHelp_Click(); });
    return row;
}

} // namespace TamselDialogs
