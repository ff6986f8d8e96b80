/*
 * Shows one dialog in four layouts and turns what the user enters into an insertion. The tag must
 * be set before Setup, which picks the wording and shows either the text box or the format list.
 * Text changes switch the OK button through txtText_Change, and Commit reads that button's state
 * to decide whether there is anything to insert.
 */
#include "frmText.h"

#include "FunctionLibrary/TextFunctions.h"

#include "editor/ElementInsertion.h"
#include "project/ProjectItems.h"

#include "FunctionLibrary/FormatFunctions.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using FunctionLibrary::FormatDateByName;
using TamselEditor::InsertHTMLAtCursor;
using TamselProject::GetCurrentPageKey;

namespace TamselDialogs {

namespace {

// Setup looks for the row whose tag equals m_tag; when none matches, caption and label stay as
// they were.
struct TextMode {
    const char* tag;
    const char* caption;
    const char* label;
};

constexpr TextMode kModes[] = {
    {"1", "Comment Properties", "&Comment:"},
    {"2", "Datestamp Properties", "&Available Formats:"},
    {"3", "HTML Properties", "&HTML (not checked for correctness):"},
    {"4", "Copyright Properties", "&Copyright:"},
};

// long date, medium date, short date, general date, long time, medium time, short time.
constexpr qint32 kDateStyles[] = {1, 2, 3, 0, 8, 9, 10};

} // namespace

frmText::frmText(CommentSink insertComment, QWidget* parent)
    : ElementDialog(parent), m_insertComment(std::move(insertComment)) {
    lblName = new QLabel(QStringLiteral("name"), this);
    txtText = new QPlainTextEdit(this);
    txtText->setTabChangesFocus(true);
    lstFormats = new QListWidget(this);
    lblName->setBuddy(txtText);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblName);
    layout->addWidget(txtText);
    layout->addWidget(lstFormats);
    layout->addLayout(makeButtonRow());
    connect(txtText, &QPlainTextEdit::textChanged, this, [this] { txtText_Change(); });
    txtText->installEventFilter(this);
    // The box is still empty, so this call turns OK off and makes the second button the default
    // before the dialog is shown.
    txtText_Change();
    resize(360, 220);
}

void frmText::txtText_Change() {
    // The text is not trimmed here, so a single blank is enough to enable OK; the datestamp mode
    // relies on this.
    const bool hasText = !txtText->toPlainText().isEmpty();
    cmdOK[0]->setEnabled(hasText);
    cmdOK[0]->setDefault(hasText);
    cmdOK[1]->setDefault(!hasText);
}

void frmText::Setup() {
    for (const TextMode& mode : kModes)
        if (m_tag == QLatin1String(mode.tag)) {
            setWindowTitle(QString::fromLatin1(mode.caption));
            lblName->setText(QString::fromLatin1(mode.label));
        }
    // Read once, so that all the listed formats show the same moment.
    const QDateTime now = m_clock();
    if (m_tag == QStringLiteral("2")) {
        txtText->hide();
        lblName->setBuddy(lstFormats);
        // The hidden box gets a blank so that textChanged enables OK; if it stayed empty, Commit
        // would return without inserting the datestamp.
        txtText->setPlainText(QStringLiteral(" "));
        for (const qint32 style : kDateStyles)
            lstFormats->addItem(FormatDateByName(now, style));
        lstFormats->setCurrentRow(0);
        cmdOK[0]->setText(QStringLiteral("&Insert"));
        return;
    }
    lstFormats->hide();
    if (m_tag == QStringLiteral("4"))
        txtText->setPlainText(QStringLiteral("Copyright %1. All rights reserved.")
                                  .arg(now.date().year(), 4, 10, QLatin1Char('0')));
}

bool frmText::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtText && event->type() == QEvent::KeyPress && m_tag == QStringLiteral("4")) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool lineBreak = key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && !lineBreak) {
            if (cmdOK[0]->isEnabled())
                cmdOK[0]->click();
            return true;
        }
    }
    return ElementDialog::eventFilter(watched, event);
}

bool frmText::Commit() {
    if (!cmdOK[0]->isEnabled())
        return false;
    if (m_tag == QStringLiteral("1")) {
        // Calling an empty std::function throws, so the sink is tested first.
        if (m_insertComment)
            m_insertComment(FunctionLibrary::TrimBlanks(txtText->toPlainText()));
        return true;
    }
    QString html;
    if (m_tag == QStringLiteral("2")) {
        // The datestamp goes in as the list shows it, formatted when Setup ran and not when OK is
        // pressed.
        if (const QListWidgetItem* line = lstFormats->currentItem())
            html = line->text();
    } else {
        html = FunctionLibrary::TrimBlanks(txtText->toPlainText());
    }
    if (!html.isEmpty())
        InsertHTMLAtCursor(GetCurrentPageKey(), html);
    return true;
}

} // namespace TamselDialogs
