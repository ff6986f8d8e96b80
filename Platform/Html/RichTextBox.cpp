#include "RichTextBox.h"

#include "RtfText.h"

#include <QFontDatabase>
#include <QMouseEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace Platform::Html {

namespace {

quint32 rgbOf(const QColor& colour) {
    return (static_cast<quint32>(colour.red()) << 16) | (static_cast<quint32>(colour.green()) << 8) |
           static_cast<quint32>(colour.blue());
}

} // namespace

RichTextBox::RichTextBox(QWidget* parent) : QTextEdit(parent) {
    setAcceptRichText(false);
    setLineWrapMode(QTextEdit::NoWrap);
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    connect(this, &QTextEdit::textChanged, this, [this] {
        if (!m_settingText)
            emit Change();
    });
}

QString RichTextBox::Text() const {
    return toPlainText();
}

void RichTextBox::setText(const QString& text) {
    QString normalized = text;
    normalized.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    normalized.replace(QLatin1Char('\r'), QLatin1Char('\n'));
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

QColor RichTextBox::BackColor() const {
    return palette().color(QPalette::Base);
}

void RichTextBox::setBackColor(const QColor& colour) {
    QPalette p = palette();
    p.setColor(QPalette::Base, colour);
    setPalette(p);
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

void RichTextBox::mouseReleaseEvent(QMouseEvent* event) {
    QTextEdit::mouseReleaseEvent(event);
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
