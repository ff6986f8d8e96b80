/*
 * Runs an element dialog from opening to closing, with OK as its central path. cmdOK_Click first
 * checks the number boxes, then calls Commit, which inserts or rewrites according to the dialog
 * mode. A false result leaves the dialog open quietly, while an exception is logged and shown
 * before the dialog is left open.
 */
#include "ElementDialog.h"

#include "DialogControls.h"

#include "Platform/ComError.h"
#include "Platform/ErrorNumbers.h"
#include "Platform/Ui/HelpKey.h"
#include "Platform/Ui/ModalDialogs.h"
#include "core/LogError.h"
#include "editor/EditorHost.h"
#include "editor/ElementInsertion.h"
#include "editor/SelectedElement.h"
#include "project/DialogButtons.h"
#include "project/MainWindowHost.h"
#include "project/ProjectItems.h"

#include <QHBoxLayout>
#include <QPushButton>

using TamselEditor::editorHost;
using TamselEditor::GetDialogMode;
using TamselEditor::GetValidElement;
using TamselEditor::InsertHTMLAtCursor;
using TamselEditor::SelectedElement;
using TamselProject::GetCurrentPageKey;
using TamselProject::mainWindowHost;

namespace TamselDialogs {

ElementDialog::ElementDialog(QWidget* parent) : QDialog(parent) {
    Platform::Ui::SetHelpKey(this, [this] { cmdHelp_Click(); });
}

ElementDialog::~ElementDialog() = default;

int ElementDialog::ShowModal() {
    QWidget* owner = mainWindowHost().MainWindow();
    // Reparenting is skipped when the owner is already the parent. Otherwise the flags are passed
    // along, since setParent replaces them and the dialog must remain a window of its own.
    if (owner && parentWidget() != owner)
        setParent(owner, windowFlags() | Qt::Dialog);
    setWindowModality(Qt::ApplicationModal);
    return exec();
}

// An error while the page is changed is logged under the dialog's own name ("ElementLine" for
// frmElementLine) and told to the user; the dialog stays open with what was entered.
void ElementDialog::cmdOK_Click() {
    // Empty boxes pass here unless their up-down is Required. The check has already told the user
    // what is wrong, so nothing more is shown.
    if (!CheckNumberBoxes(this, true))
        return;
    qint32 number = 0;
    QString reason;
    try {
        // Both outcomes of Commit return from inside the try, so the logging below is reached only
        // after a caught error.
        if (Commit())
            accept();
        return;
    } catch (const Platform::ComError& error) {
        number = error.number();
        // The reason is the more specific text; the description stands in when there is none.
        reason = error.reason().isEmpty() ? error.description() : error.reason();
    } catch (const std::bad_alloc&) {
        number = Platform::ErrorNumbers::OutOfMemory;
        reason = QStringLiteral("There is not enough memory.");
    } catch (const std::exception& error) {
        // bad_alloc is itself a std::exception, so its handler has to come before this general
        // one.
        number = Platform::ErrorNumbers::InvalidProcedureCall;
        reason = QString::fromLocal8Bit(error.what());
    }
    TamselCore::LogError(number, ModuleName() + QStringLiteral(".cmdOK_Click"), reason);
    Platform::Ui::msgBoxWithDetail(
        QStringLiteral("The page could not be changed.\r\n\r\nWhat you entered is still in the dialog."),
        reason, Platform::Ui::vbExclamation | Platform::Ui::vbOKOnly, windowTitle(), this);
}

QString ElementDialog::ModuleName() const {
    // metaObject is virtual, so the name is that of the derived dialog, provided it declares
    // Q_OBJECT.
    QString name = QString::fromLatin1(metaObject()->className());
    // Drops the namespace: everything up to the last colon goes. Without a colon lastIndexOf gives
    // -1, the start becomes 0 and the whole name stays.
    name = name.mid(name.lastIndexOf(QLatin1Char(':')) + 1);
    return name.startsWith(QLatin1String("frm")) ? name.mid(3) : name;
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
        if (!html)
            return false;
        InsertAtCursor(*html);
        return true;
    }
    // Any mode other than 1 comes here, and RewriteElement must cope with a null element.
    return RewriteElement(GetValidElement(SelectedElement()));
}

void ElementDialog::InsertAtCursor(const QString& html) {
    const qint32 error = InsertHTMLAtCursor(GetCurrentPageKey(), html);
    // The error code is turned into an exception so that a failed insertion reaches the handlers
    // in cmdOK_Click instead of closing the dialog as a success.
    if (error != 0)
        throw Platform::ComError(error, QStringLiteral("Tamsel"),
                                 QStringLiteral("The element could not be inserted into the page."));
}

QHBoxLayout* ElementDialog::makeButtonRow() {
    QHBoxLayout* row = TamselProject::makeOkCancelHelpRow(this, cmdOK, cmdHelp);
    // makeOkCancelHelpRow must have run first, as it fills in the button pointers used here.
    cmdOK[0]->setDefault(true);
    connect(cmdOK[0], &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdOK[1], &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(cmdHelp, &QPushButton::clicked, this, [this] { cmdHelp_Click(); });
    return row;
}

} // namespace TamselDialogs
