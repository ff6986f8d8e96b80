#include "RichTextBox.h"
#include "AltKeys.h"

#include "RtfText.h"
#include "SourceColouring.h"

#include <QFontDatabase>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

namespace Platform::Html {

namespace {

using SourceColouring::Colour;

quint32 rgbOf(const QColor& colour) {
    return (static_cast<quint32>(colour.red()) << 16) | (static_cast<quint32>(colour.green()) << 8) |
           static_cast<quint32>(colour.blue());
}

quint32 rgbOf(Colour colour, const RichTextBox::SourceColours& colours) {
    switch (colour) {
    case Colour::Tag:
        return colours.tag;
    case Colour::Property:
        return colours.property;
    case Colour::Value:
        return colours.value;
    case Colour::Plain:
        break;
    }
    return 0x000000;
}

} // namespace

RichTextBox::RichTextBox(QWidget* parent) : QPlainTextEdit(parent) {
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_settingText)
            emit Change();
    });
    connect(document(), &QTextDocument::contentsChange, this,
            [this](int position, int, int) { textChangedAt(position); });
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { queueColouring(); });
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { queueColouring(); });
}

// The text as it stands, line breaks as "\n". Unlike toPlainText(), no-break spaces stay what they
// are: the text goes back into the page.
QString RichTextBox::Text() const {
    QString text = document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return text;
}

void RichTextBox::setText(const QString& text) {
    QString normalized = text;
    normalized.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    normalized.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    endSourceColouring();
    m_settingText = true;
    setPlainText(normalized);
    m_settingText = false;
    emit Change();
}

QByteArray RichTextBox::TextRTF() const {
    QList<RtfText::Run> runs;
    const auto add = [&runs](const QString& text, quint32 colour) {
        if (!runs.isEmpty() && runs.last().colour == colour)
            runs.last().text += text;
        else
            runs.append(RtfText::Run{text, colour});
    };
    if (m_colours) {
        SourceColouring::State state;
        for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
            const QString text = block.text();
            state =
                SourceColouring::colour(text, state, [&](qsizetype start, qsizetype length, Colour colour) {
                    add(text.mid(start, length), rgbOf(colour, *m_colours));
                });
            if (block.next().isValid())
                add(QStringLiteral("\n"), rgbOf(state.colour, *m_colours));
        }
        return RtfText::write(runs, font().family(), qMax(1, font().pointSize()));
    }
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QBrush brush = fragment.charFormat().foreground();
            add(fragment.text(), brush.style() == Qt::NoBrush ? RtfText::Auto : rgbOf(brush.color()));
        }
        if (block.next().isValid())
            add(QStringLiteral("\n"), runs.isEmpty() ? RtfText::Auto : runs.last().colour);
    }
    return RtfText::write(runs, font().family(), qMax(1, font().pointSize()));
}

void RichTextBox::setTextRTF(const QByteArray& rtf) {
    const QList<RtfText::Run> runs = RtfText::read(rtf);
    endSourceColouring();
    m_settingText = true;
    clear();
    QTextCursor cursor(document());
    cursor.beginEditBlock();
    for (const RtfText::Run& run : runs) {
        QTextCharFormat format;
        if (run.colour != RtfText::Auto)
            format.setForeground(QColor::fromRgb(run.colour));
        const QStringList lines = run.text.split(QLatin1Char('\n'));
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (i > 0)
                cursor.insertBlock();
            if (!lines.at(i).isEmpty())
                cursor.insertText(lines.at(i), format);
        }
    }
    cursor.endEditBlock();
    m_settingText = false;
    emit Change();
}

void RichTextBox::setSourceColouring(const SourceColours& colours) {
    m_colours = colours;
    m_blockStates.clear();
    colourShownBlocks();
}

void RichTextBox::endSourceColouring() {
    if (!m_colours)
        return;
    m_colours.reset();
    m_blockStates.clear();
    setExtraSelections({});
}

// A change of the text changes the colouring of what follows it.
void RichTextBox::textChangedAt(int position) {
    if (!m_colours)
        return;
    const int changed = document()->findBlock(position).blockNumber();
    if (changed >= 0 && static_cast<size_t>(changed) + 1 < m_blockStates.size())
        m_blockStates.resize(static_cast<size_t>(changed) + 1);
    queueColouring();
}

quint8 RichTextBox::stateAtBlock(int number) {
    if (m_blockStates.empty())
        m_blockStates.push_back(SourceColouring::State().packed());
    if (static_cast<size_t>(number) < m_blockStates.size())
        return m_blockStates[static_cast<size_t>(number)];
    QTextBlock block = document()->findBlockByNumber(static_cast<int>(m_blockStates.size()) - 1);
    SourceColouring::State state = SourceColouring::State::unpacked(m_blockStates.back());
    while (block.isValid() && static_cast<size_t>(number) >= m_blockStates.size()) {
        state = SourceColouring::after(block.text(), state);
        m_blockStates.push_back(state.packed());
        block = block.next();
    }
    return m_blockStates.back();
}

void RichTextBox::queueColouring() {
    if (!m_colours || m_colouringQueued)
        return;
    m_colouringQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_colouringQueued = false;
            colourShownBlocks();
        },
        Qt::QueuedConnection);
}

// The colours are painted over the text in view as extra selections; the text keeps no format.
// Each run also carries the box's background: the painter passes over a foreground-only run whose
// area touches one already painted, and neighbouring runs touch.
void RichTextBox::colourShownBlocks() {
    if (!m_colours)
        return;
    const QBrush background = palette().base();
    const QRectF view = viewport()->rect();
    const QPointF offset = contentOffset();
    QList<QTextEdit::ExtraSelection> selections;
    for (QTextBlock block = firstVisibleBlock(); block.isValid(); block = block.next()) {
        const QRectF shape = blockBoundingGeometry(block).translated(offset);
        if (shape.top() > view.bottom())
            break;
        // Of a long line only the characters in view (and one either side) are coloured.
        const QString text = block.text();
        qsizetype from = 0;
        qsizetype to = text.size();
        if (const QTextLayout* layout = block.layout(); layout && layout->lineCount() == 1) {
            const QTextLine line = layout->lineAt(0);
            from = qMax(0, line.xToCursor(view.left() - shape.left()) - 1);
            to = qMin(text.size(), static_cast<qsizetype>(line.xToCursor(view.right() - shape.left())) + 1);
        }
        const int position = block.position();
        SourceColouring::colour(
            text, SourceColouring::State::unpacked(stateAtBlock(block.blockNumber())),
            [&](qsizetype start, qsizetype length, Colour colour) {
                const qsizetype first = qMax(start, from);
                const qsizetype end = qMin(start + length, to);
                if (first >= end)
                    return;
                QTextEdit::ExtraSelection selection;
                selection.cursor = QTextCursor(document());
                selection.cursor.setPosition(position + static_cast<int>(first));
                selection.cursor.setPosition(position + static_cast<int>(end), QTextCursor::KeepAnchor);
                selection.format.setForeground(QColor::fromRgb(rgbOf(colour, *m_colours)));
                selection.format.setBackground(background);
                selections.append(selection);
            });
    }
    setExtraSelections(selections);
}

void RichTextBox::resizeEvent(QResizeEvent* event) {
    QPlainTextEdit::resizeEvent(event);
    queueColouring();
}

QColor RichTextBox::BackColor() const {
    return palette().color(QPalette::Base);
}

void RichTextBox::setBackColor(const QColor& colour) {
    QPalette p = palette();
    p.setColor(QPalette::Base, colour);
    setPalette(p);
    queueColouring();
}

int RichTextBox::SelStart() const {
    return textCursor().selectionStart();
}

void RichTextBox::setSelStart(int position) {
    QTextCursor cursor = textCursor();
    cursor.setPosition(qBound(0, position, document()->characterCount() - 1));
    setTextCursor(cursor);
}

int RichTextBox::SelLength() const {
    const QTextCursor cursor = textCursor();
    return cursor.selectionEnd() - cursor.selectionStart();
}

void RichTextBox::setSelLength(int length) {
    QTextCursor cursor = textCursor();
    const int start = cursor.selectionStart();
    cursor.setPosition(start);
    cursor.setPosition(qBound(start, start + length, document()->characterCount() - 1),
                       QTextCursor::KeepAnchor);
    setTextCursor(cursor);
}

QString RichTextBox::SelText() const {
    QString text = textCursor().selectedText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return text;
}

void RichTextBox::setSelText(const QString& text) {
    QString normalized = text;
    normalized.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    textCursor().insertText(normalized);
}

void RichTextBox::keyPressEvent(QKeyEvent* event) {
    if (IsAltTextKey(*event)) {
        event->ignore();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void RichTextBox::mouseReleaseEvent(QMouseEvent* event) {
    QPlainTextEdit::mouseReleaseEvent(event);
    int button = 0;
    if (event->button() == Qt::LeftButton)
        button = 1;
    else if (event->button() == Qt::RightButton)
        button = 2;
    else if (event->button() == Qt::MiddleButton)
        button = 4;
    int shift = 0;
    if (event->modifiers() & Qt::ShiftModifier)
        shift |= 1;
    if (event->modifiers() & Qt::ControlModifier)
        shift |= 2;
    if (event->modifiers() & Qt::AltModifier)
        shift |= 4;
    const QPoint pos = event->position().toPoint();
    emit MouseUp(button, shift, pos.x(), pos.y());
}

} // namespace Platform::Html
