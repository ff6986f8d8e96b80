#pragma once

#include <QWidget>

namespace TamselEditor {

// The strip of view tabs along the bottom of an editor window (picViewTab): one of five pictures
// of tabs, three tabs (Normal, HTML, Preview) with one of them selected, or two (Normal, Preview).
// The tabs lie at fixed places, in twips from the strip's left edge: Normal from 0 to 809, the
// second tab from 944 to 1559, the third from 1560 to 2400. A mouse button released over the
// strip is reported with its place in twips; the window decides what it means.
class ViewTabStrip : public QWidget {
    Q_OBJECT
public:
    explicit ViewTabStrip(QWidget* parent = nullptr);

    // The picture shown, 1 to 5: the three tabs with Normal, HTML or Preview selected, then the
    // two tabs with Normal or Preview selected.
    int Picture() const { return m_picture; }
    void setPicture(int index);

    QSize sizeHint() const override;

signals:
    // Button 1 left, 2 right, 4 middle; shift 1 Shift, 2 Ctrl, 4 Alt; X and Y in twips.
    void MouseUp(int button, int shift, float X, float Y);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int m_picture = 1;
};

} // namespace TamselEditor
