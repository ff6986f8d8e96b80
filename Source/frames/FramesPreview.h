#pragma once

#include "frames/FrameRecord.h"

#include <QImage>
#include <QPoint>
#include <QWidget>

namespace TamselFrames {

// The layout preview of a frame style: black dividers on white in a 200 by 200 scale, the
// current frame filled red. Drawing and the hit test take the style and the records as given.
class FramesPreview : public QWidget {
    Q_OBJECT
public:
    explicit FramesPreview(QWidget* parent);

    // Draws the style (nothing for a style outside 1 to 10) with the current frame filled.
    void Draw(int style, const FrameRecords& records, int currentFrame);
    const QImage& Image() const { return m_image; }

    // A preview coordinate as a pixel column or row of the image.
    int PreviewToPixelX(double value) const;
    int PreviewToPixelY(double value) const;
    // A pixel of the image in the preview scale, halves upwards.
    QPoint PixelToPreview(QPoint pixel) const;
    // Where the image lies in the widget.
    static QPoint ImageOrigin() { return {2, 2}; }

    // The frame under a point of the preview scale; 0 for a style outside 1 to 10.
    static int HitTest(int style, const FrameRecords& records, int x, int y);

signals:
    // A press of any mouse button, in the preview scale.
    void pressed(QPoint point);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void FloodFill(QPoint seed);
    QImage m_image;
};

} // namespace TamselFrames
