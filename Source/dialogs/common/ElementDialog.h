#pragma once

#include "Platform/Html/HtmlTypes.h"

#include <QDialog>
#include <QString>
#include <array>
#include <optional>

class QHBoxLayout;
class QPushButton;

namespace TamselDialogs {

// The base of every element dialog: a dialog that either builds the HTML of a new element and
// pastes it at the cursor of the current page, or rewrites an element already on the page.
//
// Opening: the caller sets the program's dialog mode (TamselEditor::SetDialogMode: 1 to insert,
// 2 to rewrite), makes the dialog, fills it, and calls ShowModal, which shows it modally with
// the main window as owner.
//
// OK (cmdOK_Click): when the dialog mode is 1, BuildHTML makes the element's HTML and it is
// pasted at the cursor of the current page (TamselEditor::InsertHTMLAtCursor); any other mode
// hands the element the dialog acts on (TamselEditor::GetValidElement of the selected element)
// to RewriteElement. When BuildHTML gives nothing, or RewriteElement says so, the dialog stays
// open and nothing is written (the dialog has told the user why); otherwise it closes
// accepted. An error on the way (an element that has left its page, an insertion that failed) is
// logged as the dialog's module name and ".cmdOK_Click", told to the user, and the dialog stays
// open. Neither path marks the page changed: the editor notices the change itself. A dialog
// that hands its result back to its caller instead (the link dialog) overrides Commit.
//
// Help and F1 open the help at the dialog's help context id.
class ElementDialog : public QDialog {
    Q_OBJECT
public:
    explicit ElementDialog(QWidget* parent = nullptr);
    ~ElementDialog() override;

    qint16 HelpContextID() const { return m_helpContextID; }
    void SetHelpContextID(qint16 contextId) { m_helpContextID = contextId; }

    // Shows the dialog modally, owned by the main window when there is one; the dialog's result
    // (QDialog::Accepted after a successful OK).
    int ShowModal();

    // What the OK, Cancel and Help buttons do.
    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdHelp_Click();

    // OK and Cancel ("cmdOK_0", "cmdOK_1") and Help ("cmdHelp"), made by makeButtonRow.
    std::array<QPushButton*, 2> cmdOK{};
    QPushButton* cmdHelp = nullptr;

protected:
    // What OK does before the dialog closes: by default the insert or rewrite above. False keeps
    // the dialog open; an error it raises is trapped by cmdOK_Click.
    virtual bool Commit();
    // The name its errors are logged under: the class name without "frm".
    QString ModuleName() const;
    // Pastes the HTML at the cursor of the current page; raises when that failed.
    static void InsertAtCursor(const QString& html);
    // The HTML of the new element; nothing keeps the dialog open and inserts nothing.
    virtual std::optional<QString> BuildHTML() { return std::nullopt; }
    // Rewrites the element the dialog acts on (nullptr when nothing is selected); false keeps
    // the dialog open.
    virtual bool RewriteElement(const Platform::Html::ElementPtr& /*element*/) { return false; }

    // The OK, Cancel and Help buttons in their right-aligned row, connected to the handlers
    // above; OK is the default button.
    QHBoxLayout* makeButtonRow();

private:
    qint16 m_helpContextID = 0;
};

} // namespace TamselDialogs
