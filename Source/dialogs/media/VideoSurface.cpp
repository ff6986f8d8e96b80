#include "VideoSurface.h"

#include <QPainter>
#include <QVideoFrame>

namespace TamselDialogs {

VideoSurface::VideoSurface(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("amvVideo"));
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void VideoSurface::setFrame(const QVideoFrame& frame) {
    if (!frame.isValid())
        return;
    m_image = frame.toImage();
    update();
}

void VideoSurface::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (m_image.isNull())
        return;
    const QSize fitted = m_image.size().scaled(size(), Qt::KeepAspectRatio);
    const QRect target(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, m_image);
}

} // namespace TamselDialogs
