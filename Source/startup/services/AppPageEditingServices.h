/*
 * Declares the editing interface's implementation, which has no fields and does not derive from
 * ServicesWindow, so it needs no window set before use. The first group of methods works on pages
 * and the caret, the second on the selected element.
 */
#pragma once

#include "mainwindow/PageEditingServices.h"

namespace TamselStartup {

// The editing commands on the current page and its selected element, through the page editor.
class AppPageEditingServices : public TamselMainWindow::PageEditingServices {
public:
    qint32 CurrentStatus(qint32 command) override;
    void CurrentExec(qint32 command, qint32 option, const QVariant& value) override;
    bool IsEditPossible(TamselCore::ToolId tool, qint32 lPane) override;
    void SetDialogMode(qint32 mode) override;
    // This call, InsertFormAtCursor and UpdateDocumentUI name their page by key; the other methods
    // take no page key.
    qint32 InsertHTMLAtCursor(const QString& pageKey, const QString& html) override;
    qint32 InsertFormAtCursor(const QString& pageKey, const QString& html) override;
    void MoveCaretPastSelection() override;
    QString SelectedLinkAddress() override;
    void SetTargetOfNewLink(const QString& address, const QString& target) override;
    qint32 PointSizeToFontSize(const QString& pointSize) override;
    void UpdateDocumentUI(const QString& pageKey) override;

    // The element is not handed out: callers read and change it through the calls below.
    bool HasSelectedElement() override;
    QString SelectedTagName() override;
    QString SelectedElementTypeName() override;
    bool ValidateSelectedElement() override;
    bool SelectedElementInsideForm() override;
    void SetSelectedAttribute(const QString& name, const QString& value) override;
    void SelectElementAtCaretWhenNone() override;
};

} // namespace TamselStartup
