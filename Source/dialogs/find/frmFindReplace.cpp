/*
 * Searches and replaces text in the current page, with a separate search for each of its two
 * views. Show creates or reuses the program's single dialog, and cmdProcess_Click picks the view's
 * methods from the state of the current document. In the Normal view the search lives in m_range,
 * which startNormalSearch must prepare before the find and replace methods use it; in the HTML
 * view it lives in m_searchPosition, an offset into the source text. Changing the search text
 * resets both, so the next search starts over.
 */
#include "frmFindReplace.h"

#include "FunctionLibrary/WindowFunctions.h"
#include "Platform/Html/Document.h"
#include "Platform/Html/Element.h"
#include "Platform/Html/HtmlEditor.h"
#include "Platform/Html/RichTextBox.h"
#include "Platform/Html/TextRange.h"
#include "Platform/Ui/HelpKey.h"
#include "Platform/Ui/ModalDialogs.h"
#include "core/CBrand.h"
#include "core/Help.h"
#include "core/HelpTopics.h"
#include "editor/CurrentPageEditing.h"
#include "editor/PageDocuments.h"
#include "editor/frmDocument.h"
#include "project/ErrorTrap.h"
#include "project/ProjectItems.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextCursor>
#include <QVBoxLayout>
#include <algorithm>

using FunctionLibrary::SetWindowTopmost;
using TamselEditor::CurrentDocument;
using TamselEditor::FindDocument;
using TamselEditor::frmDocument;
using TamselProject::GetCurrentPageKey;
using TamselProject::trapErrors;

namespace TamselDialogs {

namespace {

// The position of Up in cboDirection, so the constructor has to add Up before Down.
constexpr int kUp = 0;
// These two values are combined into one number for the text range's search calls; with both boxes
// checked findFlags gives 6.
constexpr qint32 kWholeWordFlag = 2;
constexpr qint32 kMatchCaseFlag = 4;

// The QPointer turns null by itself when the dialog is destroyed, so Instance cannot return a
// deleted dialog.
QPointer<frmFindReplace>& programDialog() {
    static QPointer<frmFindReplace> dialog;
    return dialog;
}

} // namespace

frmFindReplace::frmFindReplace(QWidget* parent) : QDialog(parent) {
    Platform::Ui::SetHelpKey(this,
                             [this] { TamselCore::ShowHelp(TamselCore::HelpTopic::FindReplace, this); });
    setWindowTitle(QStringLiteral("Replace"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // Closing deletes the dialog, so its texts and search state last only until it is closed.
    setAttribute(Qt::WA_DeleteOnClose);
    // Once closed, the dialog is no longer the program's: the next command makes a fresh one.
    connect(this, &QDialog::finished, this, [this] {
        // The closed dialog is deleted a little later, and Show may have made a new one by then.
        // The comparison, here and in the destructor, keeps the old dialog from clearing the
        // pointer to the new one.
        if (programDialog() == this)
            programDialog() = nullptr;
    });

    const QStringList labels{QStringLiteral("Fi&nd what:"), QStringLiteral("&Replace:"),
                             QStringLiteral("&Direction:")};
    for (int i = 0; i < 3; ++i) {
        lblText[i] = new QLabel(labels[i], this);
        lblText[i]->setObjectName(QStringLiteral("lblText_%1").arg(i));
    }
    txtFind = new QLineEdit(this);
    txtFind->setObjectName(QStringLiteral("txtFind"));
    txtReplace = new QLineEdit(this);
    txtReplace->setObjectName(QStringLiteral("txtReplace"));
    cboDirection = new QComboBox(this);
    cboDirection->setObjectName(QStringLiteral("cboDirection"));
    lblText[0]->setBuddy(txtFind);
    lblText[1]->setBuddy(txtReplace);
    lblText[2]->setBuddy(cboDirection);
    chkOption[0] = new QCheckBox(QStringLiteral("Match &whole word only"), this);
    chkOption[1] = new QCheckBox(QStringLiteral("Match &case"), this);
    const QStringList captions{QStringLiteral("&Find Next"), QStringLiteral("R&eplace"),
                               QStringLiteral("Replace &All"), QStringLiteral("Cancel")};
    for (int i = 0; i < 4; ++i) {
        cmdProcess[i] = new QPushButton(captions[i], this);
        cmdProcess[i]->setObjectName(QStringLiteral("cmdProcess_%1").arg(i));
        // The button's index tells cmdProcess_Click what to do: 0 finds, 1 replaces, 2 replaces
        // all and 3 closes.
        connect(cmdProcess[i], &QPushButton::clicked, this, [this, i] { cmdProcess_Click(i); });
    }
    for (int i = 0; i < 2; ++i)
        chkOption[i]->setObjectName(QStringLiteral("chkOption_%1").arg(i));

    auto* fields = new QGridLayout;
    for (int i = 0; i < 3; ++i)
        fields->addWidget(lblText[i], i, 0);
    fields->addWidget(txtFind, 0, 1);
    fields->addWidget(txtReplace, 1, 1);
    fields->addWidget(cboDirection, 2, 1, Qt::AlignLeft);
    fields->addWidget(chkOption[0], 3, 0, 1, 2);
    fields->addWidget(chkOption[1], 4, 0, 1, 2);
    fields->setRowStretch(5, 1);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* button : cmdProcess)
        buttons->addWidget(button);
    buttons->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(fields, 1);
    layout->addLayout(buttons);
    // Nothing in it grows with the window: its size is its content's.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    txtFind->setMinimumWidth(fontMetrics().averageCharWidth() * 32);

    SetWindowTopmost(this, true);
    cboDirection->addItems({QStringLiteral("Up"), QStringLiteral("Down")});
    cboDirection->setCurrentIndex(1);
    connect(txtFind, &QLineEdit::textChanged, this, [this] { txtFind_Change(); });
    // Called once by hand because the box starts empty without a change signal; it disables the
    // three search buttons and makes Cancel the default.
    txtFind_Change();
}

frmFindReplace::~frmFindReplace() {
    if (programDialog() == this)
        programDialog() = nullptr;
    releaseRange();
}

frmFindReplace* frmFindReplace::Instance() {
    return programDialog();
}

void frmFindReplace::Show(TamselCore::ToolId tool) {
    if (!programDialog())
        programDialog() = new frmFindReplace;
    frmFindReplace* dialog = programDialog();
    // Runs for a dialog that is already open too, so Find and Replace can switch the same window
    // between them while its search text stays.
    dialog->Setup(tool);
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}

void frmFindReplace::Setup(TamselCore::ToolId tool) {
    // Replace brings back the replace row of a dialog that was opened for Find.
    const bool find = tool == TamselCore::Tool::Find;
    setWindowTitle(find ? QStringLiteral("Find") : QStringLiteral("Replace"));
    // The hidden widgets keep their contents, so a replacement typed earlier is back when the row
    // is shown again.
    for (QWidget* widget : {static_cast<QWidget*>(lblText[1]), static_cast<QWidget*>(txtReplace),
                            static_cast<QWidget*>(cmdProcess[1]), static_cast<QWidget*>(cmdProcess[2])})
        widget->setVisible(!find);
    adjustSize();
}

void frmFindReplace::txtFind_Change() {
    // Trimming is only for this test: blanks alone cannot be searched for, but the search itself
    // uses the text as typed, with any blanks around it.
    const bool canSearch = !txtFind->text().trimmed().isEmpty();
    // The loop stops before index 3 so that Cancel stays enabled.
    for (int i = 0; i < 3; ++i)
        cmdProcess[i]->setEnabled(canSearch);
    cmdProcess[0]->setDefault(canSearch);
    cmdProcess[3]->setDefault(!canSearch);
    releaseRange();
    m_searchPosition = 0;
    m_sourceSearchFinished = false;
}

bool frmFindReplace::searchingUp() const {
    return cboDirection->currentIndex() == kUp;
}

qint32 frmFindReplace::findFlags() const {
    return (chkOption[0]->isChecked() ? kWholeWordFlag : 0) |
           (chkOption[1]->isChecked() ? kMatchCaseFlag : 0);
}

// The range, its page and its two flags describe one search and are cleared together; a flag left
// over would make the next search start from the wrong place.
void frmFindReplace::releaseRange() {
    m_range.reset();
    m_rangePageKey.clear();
    m_rangeFresh = false;
    m_rangeHoldsReplacement = false;
}

void frmFindReplace::cmdProcess_Click(int index) {
    if (index == 3) {
        close();
        return;
    }
    trapErrors(QStringLiteral("FindReplace.cmdProcess_Click"), [&] {
        frmDocument* window = CurrentDocument();
        // Without a document the view is 0, which matches neither branch, so the click does
        // nothing.
        const qint32 view = window ? window->CurrentViewState() : 0;
        if (view == 1) {
            // Runs before each of the three commands, so they see either a range on the active
            // page or no range at all.
            startNormalSearch();
            if (index == 1) {
                ReplaceNormalText();
                return;
            }
            if (index == 2)
                ReplaceAllNormalText();
            else
                FindNormalText();
        } else if (view == 2) {
            if (index == 0)
                FindHTMLText(*window);
            else if (index == 1)
                ReplaceHTMLText(*window);
            else
                ReplaceAllHTMLText(*window);
        }
    });
}

// ---- The Normal view ----

void frmFindReplace::startNormalSearch() {
    // A search goes on only on the page it began on while that page is the active one; otherwise
    // it starts over on the active page.
    const QString key = GetCurrentPageKey();
    // The second test covers a page whose document is no longer found, where the range would
    // belong to a page that is gone.
    if (m_range && (m_rangePageKey != key || !FindDocument(m_rangePageKey)))
        releaseRange();
    // A range that is still there belongs to this page and is kept, which is how a repeated Find
    // Next goes on from the last match.
    if (m_range || key.isEmpty())
        return;
    frmDocument* window = FindDocument(key);
    const Platform::Html::DocumentPtr document = window ? window->docDHTMLEditor->DOM() : nullptr;
    const Platform::Html::ElementPtr body = document ? document->body() : nullptr;
    // m_range stays empty here, and the find and replace methods return at once when they see
    // that.
    if (!body)
        return;
    m_range = body->createTextRange();
    m_rangePageKey = key;
    // Marks a range that no search has narrowed to a match yet: it is searched from where it
    // stands and must not be replaced.
    m_rangeFresh = true;
    m_rangeHoldsReplacement = false;
}

// Moves off the previous result before a search. After a replacement the range collapses to its
// start when searching up and to its end when searching down, so the new text is not searched
// again. After a plain match, a downward search moves one character on so as not to find the same
// match again. A fresh range is left alone, or a match at its very beginning would be missed.
void frmFindReplace::moveToNextSearch() {
    if (m_rangeHoldsReplacement)
        m_range->collapse(searchingUp()); // behind what was just written, in the search's direction
    else if (!m_rangeFresh)
        m_range->move(QStringLiteral("character"), searchingUp() ? 0 : 1);
}

void frmFindReplace::FindNormalText() {
    if (!m_range)
        return;
    moveToNextSearch();
    // The sign gives the direction and the size is simply large, so that the search is not cut
    // short within a page of ordinary length.
    const qint32 count = searchingUp() ? -999999 : 999999;
    // On success the range itself becomes the match, which is what ReplaceNormalText later
    // overwrites.
    if (m_range->findText(txtFind->text(), count, findFlags())) {
        m_range->select();
        m_rangeFresh = false;
        m_rangeHoldsReplacement = false;
        return;
    }
    CompletedFindMessage();
    // With the range gone, the next click begins a new search of the page.
    releaseRange();
}

void frmFindReplace::ReplaceAllNormalText() {
    // Every match from where the next search would begin, in one pass over the page; it ends
    // silently and the next search starts over.
    if (!m_range)
        return;
    moveToNextSearch();
    m_range->replaceAll(txtFind->text(), txtReplace->text(), findFlags(), searchingUp());
    releaseRange();
}

void frmFindReplace::ReplaceNormalText() {
    const QString key = GetCurrentPageKey();
    // A fresh range has not been narrowed to a match, so writing to it would replace far more than
    // the text searched for. Replace therefore does nothing until Find Next has found something on
    // this page.
    if (!m_range || m_rangeFresh || m_rangePageKey != key)
        return;
    m_range->setText(txtReplace->text());
    // Tells moveToNextSearch to step past the whole replacement and not just one character.
    m_rangeHoldsReplacement = true;
}

// ---- The HTML view ----

std::pair<qsizetype, qsizetype> frmFindReplace::nextSourceMatch(const QString& text) const {
    // Whole words are bounded by anything that is not a letter, digit or underscore, or by the
    // text's ends.
    QString pattern = QRegularExpression::escape(txtFind->text());
    // Lookarounds are used because the text may begin or end with a sign. For <p after a blank, a
    // \b in front would fail, as neither the blank nor < is a word character, while the lookbehind
    // accepts it.
    if (chkOption[0]->isChecked())
        pattern = QStringLiteral("(?<![\\w])") + pattern + QStringLiteral("(?![\\w])");
    QRegularExpression::PatternOptions options = QRegularExpression::UseUnicodePropertiesOption;
    if (!chkOption[1]->isChecked())
        options |= QRegularExpression::CaseInsensitiveOption;
    const QRegularExpression expression(pattern, options);
    if (!searchingUp()) {
        // The search begins at the offset but the lookbehind still sees the character before it,
        // so a whole-word search cannot start in the middle of a word.
        const QRegularExpressionMatch match = expression.match(text, m_searchPosition);
        if (match.hasMatch())
            return {match.capturedStart(), match.capturedLength()};
        return {-1, 0};
    }
    // Up: the last match that ends before the previous one began.
    const qsizetype limit = m_searchPosition == 0 ? text.size() : m_searchPosition - 1;
    // Scans from the top and keeps the last match within the limit. For ab in "ab ab ab" the limit
    // is first 8 and the match at 6 wins; the caller stores 7, which makes the limit 6 and gives
    // 3, then 0. A stored 1 makes the limit 0, and the search ends with -1.
    std::pair<qsizetype, qsizetype> found{-1, 0};
    for (QRegularExpressionMatch match = expression.match(text);
         match.hasMatch() && match.capturedEnd() <= limit;
         match = expression.match(text, match.capturedStart() + 1))
        found = {match.capturedStart(), match.capturedLength()};
    return found;
}

void frmFindReplace::FindHTMLText(frmDocument& window) {
    Platform::Html::RichTextBox* source = window.txtHTML;
    const auto [start, length] = nextSourceMatch(source->Text());
    if (start < 0) {
        // Back to 0, so another click searches from the beginning, or from the end when searching
        // up.
        m_searchPosition = 0;
        CompletedFindMessage();
        m_sourceSearchFinished = true;
        return;
    }
    // One more than the start, so that a match at offset 0 differs from the 0 that means a new
    // search. Downwards this is also where the next search begins, so aa is found in aaa at 0 and
    // then at 1.
    m_searchPosition = static_cast<qint32>(start) + 1;
    source->setFocus();
    source->setSelStart(static_cast<int>(start));
    source->setSelLength(static_cast<int>(length));
}

void frmFindReplace::ReplaceHTMLText(frmDocument& window) {
    Platform::Html::RichTextBox* source = window.txtHTML;
    // Replaces whatever is selected in the source, whether Find Next or the user selected it; with
    // no selection nothing happens.
    if (source->SelLength() == 0)
        return;
    // Taken before the text is replaced, because the position of the next search is worked out
    // from it. With 4 characters written at 10, a downward search goes on at 14; an upward one
    // stores 11, which limits it to text before 10.
    const int start = source->SelStart();
    source->setSelText(txtReplace->text());
    // The next search goes on behind the replacement.
    m_searchPosition = searchingUp() ? start + 1 : start + static_cast<qint32>(txtReplace->text().size());
}

void frmFindReplace::ReplaceAllHTMLText(frmDocument& window) {
    Platform::Html::RichTextBox* source = window.txtHTML;
    const QString text = source->Text();
    QList<std::pair<qsizetype, qsizetype>> matches;
    // All matches are collected from one copy of the text before anything is changed, so
    // replacement text that contains the search text is not replaced again.
    for (auto match = nextSourceMatch(text); match.first >= 0; match = nextSourceMatch(text)) {
        matches << match;
        // Continues outside the match just found, so matches never overlap, as the edits below
        // require. For aa in aaaaa, searching down gives 0 and 2, searching up 3 and 1.
        m_searchPosition = static_cast<qint32>(searchingUp() ? match.first + 1 : match.first + match.second);
    }
    if (!matches.isEmpty()) {
        // One edit for the whole run, from the end of the text backwards so that the positions
        // found in the text stay valid; the box reports the change as typing does.
        std::sort(matches.begin(), matches.end(),
                  [](const auto& a, const auto& b) { return a.first > b.first; });
        QTextCursor cursor(source->document());
        // The edit block also makes the whole run a single undo step.
        cursor.beginEditBlock();
        for (const auto& [start, length] : matches) {
            cursor.setPosition(static_cast<int>(start));
            cursor.setPosition(static_cast<int>(start + length), QTextCursor::KeepAnchor);
            cursor.insertText(txtReplace->text());
        }
        cursor.endEditBlock();
        source->setFocus();
        // The edits used a separate cursor; handing it to the box puts the caret behind the
        // replacement nearest the top.
        source->setTextCursor(cursor);
    }
    m_searchPosition = 0;
    CompletedFindMessage();
    m_sourceSearchFinished = true;
}

void frmFindReplace::CompletedFindMessage() {
    // The dialog gives up its topmost place while the message is open, since it could otherwise
    // cover the box the user has to answer, and takes it back afterwards.
    SetWindowTopmost(this, false);
    Platform::Ui::msgBox(QStringLiteral("Finished searching the page."),
                         Platform::Ui::vbExclamation | Platform::Ui::vbOKOnly,
                         TamselCore::CBrand::instance().FormCaption(), this);
    SetWindowTopmost(this, true);
}

} // namespace TamselDialogs
