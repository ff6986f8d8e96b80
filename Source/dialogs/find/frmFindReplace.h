#pragma once

#include "Platform/Html/HtmlTypes.h"
#include "core/ToolIds.h"

#include <QDialog>
#include <QString>
#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace TamselEditor {
class frmDocument;
}

namespace TamselDialogs {

// The modeless, always-on-top Find and Replace dialog of the Edit menu. It searches the page of
// the active editor window: in the Normal view through a text range of the editing control's
// document, in the HTML view through the source box. Which search runs is decided at every
// press from the view of the active window; the Preview view and no open page do nothing.
//
// Replace All goes on behind each replacement, so it replaces exactly what was there when it
// started, even when the replacement holds the text searched for.
class frmFindReplace : public QDialog {
    Q_OBJECT
public:
    explicit frmFindReplace(QWidget* parent = nullptr);
    ~frmFindReplace() override;

    // The Edit menu's Find and Replace: makes the program's dialog when there is none, lays it out
    // for the tool and shows it.
    static void Show(TamselCore::ToolId tool);
    // The program's dialog, nullptr when none is open.
    static frmFindReplace* Instance();

    // Find lays the dialog out for Find; any other tool gives the full Replace layout.
    void Setup(TamselCore::ToolId tool);
    // 0 Find Next, 1 Replace, 2 Replace All, 3 Cancel.
    void cmdProcess_Click(int index);

    std::array<QLabel*, 3> lblText{};
    QLineEdit* txtFind = nullptr;
    QLineEdit* txtReplace = nullptr;
    QComboBox* cboDirection = nullptr;
    std::array<QCheckBox*, 2> chkOption{};
    std::array<QPushButton*, 4> cmdProcess{};

private:
    void txtFind_Change();
    bool searchingUp() const;
    qint32 findFlags() const;
    void releaseRange();
    void CompletedFindMessage();

    // The Normal view.
    void startNormalSearch();
    void moveToNextSearch();
    void FindNormalText();
    void ReplaceNormalText();
    void ReplaceAllNormalText();
    // The HTML view.
    void FindHTMLText(TamselEditor::frmDocument& window);
    void ReplaceHTMLText(TamselEditor::frmDocument& window);
    void ReplaceAllHTMLText(TamselEditor::frmDocument& window);
    // The start (0-based) and length of the next match in the text, from the search position in
    // the chosen direction; start -1 when there is none.
    std::pair<qsizetype, qsizetype> nextSourceMatch(const QString& text) const;

    qint32 m_searchPosition = 0;
    bool m_sourceSearchFinished = false;
    bool m_rangeFresh = false;
    bool m_rangeHoldsReplacement = false;
    Platform::Html::TextRangePtr m_range;
    QString m_rangePageKey;
};

} // namespace TamselDialogs
