#pragma once

#include "dialogs/common/ElementDialog.h"

class QLabel;

namespace Platform::Html {
class RichTextBox;
}

namespace TamselDialogs {

// The raw HTML of the selected element, coloured as source; OK replaces the element with the
// edited text. It always rewrites the selected element itself and never inserts; text the user
// did not change is never written back. HTML the page refuses in the element's place is said so,
// and the dialog stays open with the user's text.
class frmElementHTML : public ElementDialog {
    Q_OBJECT
public:
    // Loads the selected element of the current page; the caption is the View menu's element
    // HTML command without its punctuation ("Image HTML").
    explicit frmElementHTML(QWidget* parent = nullptr);

    void txtHTML_Change();
    bool Edited() const { return m_edited; }

    QLabel* lblHTML;
    Platform::Html::RichTextBox* txtHTML;

protected:
    // Replaces the selected element with the edited text, whatever the dialog mode says.
    bool Commit() override;

private:
    void loadElement();

    bool m_edited = false;
};

} // namespace TamselDialogs
