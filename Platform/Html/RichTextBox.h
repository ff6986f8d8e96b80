#pragma once

#include <QColor>
#include <QString>
#include <QTextEdit>

namespace Platform::Html {

// The rich text box of the source view: plain text in colours, read and written as RTF in the
// subset that the HTML colouring produces (RtfText). Change comes after every change of the text,
// typed or set by the program (once per set); MouseUp when a mouse button is released over it.
// Positions count one character per line break; Text gives line feeds.
class RichTextBox : public QTextEdit {
    Q_OBJECT
public:
    explicit RichTextBox(QWidget* parent = nullptr);

    QString Text() const;
    void setText(const QString& text);
    QByteArray TextRTF() const;
    void setTextRTF(const QByteArray& rtf);
    QColor BackColor() const;
    void setBackColor(const QColor& colour);

    int SelStart() const;
    void setSelStart(int position);
    int SelLength() const;
    void setSelLength(int length);
    QString SelText() const;
    void setSelText(const QString& text);

signals:
    void Change();
    // Button as 1 left, 2 right, 4 middle; shift as 1 Shift, 2 Ctrl, 4 Alt.
    void MouseUp(int button, int shift, int x, int y);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool m_settingText = false;
};

} // namespace Platform::Html
