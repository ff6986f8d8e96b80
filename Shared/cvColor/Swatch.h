#pragma once

#include <QLabel>
#include <QString>

namespace cvColor {

// One colour cell of the picker: a flat square filled with its colour, carrying the six
// hexadecimal digits of its palette entry ("code") and reporting clicks by its index.
class Swatch : public QLabel {
    Q_OBJECT
public:
    Swatch(int index, QWidget* parent);

    int Index() const { return m_index; }

    // The entry's six digits as stored; empty for a swatch without an entry.
    QString Code() const { return m_code; }
    void setCode(const QString& code) { m_code = code; }

    // The fill: a colour number (red in the lowest byte), or the window background.
    void setBackColor(qint32 colorNumber);
    void clearBackColor();
    QColor BackColor() const;

signals:
    void clicked(int index);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int m_index;
    QString m_code;
    bool m_pressed = false;
};

} // namespace cvColor
