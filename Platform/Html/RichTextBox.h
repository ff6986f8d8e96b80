#pragma once

#include <QColor>
#include <QPlainTextEdit>
#include <QString>
#include <optional>
#include <vector>

namespace Platform::Html {

// The rich text box of the source view: plain text in colours, read and written as RTF in the
// subset that the HTML colouring produces (RtfText). Change comes after every change of the text,
// typed or set by the program (once per set); MouseUp when a mouse button is released over it.
// Positions count one character per line break; Text gives line feeds.
//
// The box can colour its text as HTML source itself (setSourceColouring): the colours follow the
// text as it is typed, only the part in view is painted, and TextRTF gives them. The box lays out
// only the lines it shows, so that a large source shows at once.
class RichTextBox : public QPlainTextEdit {
    Q_OBJECT
public:
    // The colours of HTML source as 0xRRGGBB; the rest of the text is black.
    struct SourceColours {
        quint32 tag = 0;
        quint32 property = 0;
        quint32 value = 0;
    };

    explicit RichTextBox(QWidget* parent = nullptr);

    QString Text() const;
    // Plain text; it ends the source colouring.
    void setText(const QString& text);
    QByteArray TextRTF() const;
    // Text in the RTF's colours; it ends the source colouring.
    void setTextRTF(const QByteArray& rtf);
    // Colours the text as HTML source (SourceColouring) in these colours from now on, until
    // another text is set.
    void setSourceColouring(const SourceColours& colours);
    bool isSourceColoured() const { return m_colours.has_value(); }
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
    // A key with Alt that would type a character is passed on, never typed.
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void endSourceColouring();
    void textChangedAt(int position);
    // The colouring state at the start of the block, from the states known so far.
    quint8 stateAtBlock(int number);
    void queueColouring();
    // Colours the blocks in view.
    void colourShownBlocks();

    bool m_settingText = false;
    std::optional<SourceColours> m_colours;
    // The colouring state at the start of each block from the first on, as far as it is known.
    std::vector<quint8> m_blockStates;
    bool m_colouringQueued = false;
};

} // namespace Platform::Html
