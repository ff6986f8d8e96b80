#pragma once

#include <QImage>
#include <QWidget>

class QVideoFrame;

namespace TamselDialogs {

// Paints the latest frame of a video, scaled into the widget with its aspect ratio kept, on black.
class VideoSurface : public QWidget {
    Q_OBJECT
public:
    explicit VideoSurface(QWidget* parent = nullptr);

    void setFrame(const QVideoFrame& frame);
    QSize frameSize() const { return m_image.size(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_image;
};

} // namespace TamselDialogs
