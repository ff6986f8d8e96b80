/*
 * Shows the selected element's markup as coloured source and puts the edited text back in its
 * place on OK. The constructor builds the box, loads the element and then sets the buttons. Each
 * change runs txtHTML_Change, which sets m_edited once the dialog is visible; Commit reads that
 * flag and writes nothing without it. Loading therefore has to happen before the dialog is shown.
 */
#include "frmElementHTML.h"

#include "core/LogError.h"
#include "editor/EditorHost.h"
#include "editor/PageDocuments.h"
#include "editor/PageHtml.h"
#include "editor/SelectedElement.h"
#include "editor/frmDocument.h"
#include "project/ProjectItems.h"

#include "FunctionLibrary/TextFunctions.h"
#include "Platform/ComError.h"
#include "Platform/Html/Element.h"
#include "Platform/Html/HtmlEditor.h"
#include "Platform/Html/HtmlErrors.h"
#include "Platform/Html/RichTextBox.h"
#include "Platform/Ui/CommandBar.h"
#include "Platform/Ui/ModalDialogs.h"
#include "core/BarTools.h"
#include "core/HelpTopics.h"
#include "core/ToolIds.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using FunctionLibrary::StripPunctuation;
using Platform::Html::RichTextBox;
using TamselEditor::editorHost;
using TamselEditor::SelectedElement;
using TamselProject::GetCurrentPageKey;

namespace TamselDialogs {

namespace {

// The View menu's caption for the element HTML command, without ".", "&" and ":".
QString viewHtmlCaption() {
    Platform::Ui::CommandBar* bar = editorHost().CommandBar();
    if (!bar)
        return QStringLiteral("HTML");
    // A ComError from the lookup leads to the same plain title as a missing bar, so the dialog
    // opens either way.
    try {
        return StripPunctuation(
            TamselCore::ToolOf(bar->band(QStringLiteral("mnuView")), TamselCore::Tool::ElementHtml)
                .caption());
    } catch (const Platform::ComError&) {
        return QStringLiteral("HTML");
    }
}

} // namespace

frmElementHTML::frmElementHTML(QWidget* parent) : ElementDialog(parent) {
    setWindowTitle(viewHtmlCaption());
    SetHelpContextID(TamselCore::HelpTopic::ElementHtml);
    lblHTML = new QLabel(
        QStringLiteral("&Edit the HTML for the selected element (not checked for correctness):"), this);
    txtHTML = new RichTextBox(this);
    txtHTML->setObjectName(QStringLiteral("txtHTML"));
    txtHTML->setTabChangesFocus(true);
    lblHTML->setBuddy(txtHTML);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblHTML);
    layout->addWidget(txtHTML);
    layout->addLayout(makeButtonRow());
    connect(txtHTML, &RichTextBox::Change, this, [this] { txtHTML_Change(); });
    resize(520, 300);
    loadElement();
    // Sets the buttons even when loadElement returned early and left the box empty.
    txtHTML_Change();
}

void frmElementHTML::loadElement() {
    const Platform::Html::ElementPtr& element = SelectedElement();
    const QString pageKey = GetCurrentPageKey();
    if (!element || pageKey.isEmpty())
        return;
    try {
        const QString html = element->outerHTML();
        if (html.isEmpty())
            return;
        TamselEditor::frmDocument* page = TamselEditor::FindDocument(pageKey);
        // Without an open document for the page the markup is shown unfiltered.
        const QString filtered = page ? page->docDHTMLEditor->FilterSourceCode(html) : html;
        txtHTML->setText(filtered.trimmed());
        TamselEditor::ColorCodeHTML(*txtHTML);
    } catch (const Platform::ComError& error) {
        TamselCore::LogError(error.number(), QStringLiteral("ElementHTML.Form_Load"), QString());
    }
}

void frmElementHTML::txtHTML_Change() {
    // Filling the box in the constructor can raise Change too; isVisible() is false then, so just
    // later changes count. The flag is not reset, so typing something and taking it back still
    // counts as an edit.
    if (isVisible())
        m_edited = true;
    const bool hasText = !txtHTML->Text().trimmed().isEmpty();
    cmdOK[0]->setEnabled(hasText);
    cmdOK[0]->setDefault(hasText);
    cmdOK[1]->setDefault(!hasText);
}

bool frmElementHTML::Commit() {
    const QString text = txtHTML->Text();
    // A copy, not a reference, so it keeps naming this element even if the replacement changes
    // what SelectedElement() refers to.
    const Platform::Html::ElementPtr element = SelectedElement();
    if (!m_edited || text.isEmpty() || !element)
        return true;
    try {
        element->setOuterHTML(text);
    } catch (const Platform::ComError& error) {
        // A refused replacement is for the user to mend, so it is not logged; other errors are.
        // Both cases show the message and return false.
        if (error.number() != Platform::Html::Errors::ReplacementRefused)
            TamselCore::LogError(error.number(), QStringLiteral("ElementHTML.cmdOK_Click"), QString());
        Platform::Ui::msgBox(
            QStringLiteral("Invalid HTML was entered.\n\nYou must enter valid HTML before continuing."),
            Platform::Ui::vbExclamation, windowTitle(), this);
        return false;
    }
    return true;
}

} // namespace TamselDialogs
