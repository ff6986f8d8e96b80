#pragma once

#include <QColor>
#include <QWidget>

namespace cvColor {

// A rectangle outline drawn over the picker's swatches: the grey or white border of a swatch,
// or the dotted frame around the selected one. Clicks go through to what lies below.
class OutlineShape : public QWidget {
    Q_OBJECT
public:
    OutlineShape(QWidget* parent, const QColor& borderColor, Qt::PenStyle style = Qt::SolidLine);

    QColor BorderColor() const { return m_borderColor; }
    void setBorderColor(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_borderColor;
    Qt::PenStyle m_style;
};

} // namespace cvColor
