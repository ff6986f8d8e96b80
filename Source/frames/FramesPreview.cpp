/*
 * Draws a frame style's dividers into an off-screen image, fills the current frame's region red
 * and shows the result inside a thin border. Draw places the dividers in a 200 by 200 scale taken
 * from the record sizes, converts them to pixels and starts the fill at a seed chosen by style and
 * frame; painting only copies the finished image. A mouse press goes the other way, from widget
 * pixel to preview scale, and leaves as a signal. HitTest repeats the divider arithmetic of Draw
 * to name the frame at such a point, so the two must change together.
 */
#include "FramesPreview.h"

#include "FrameStyles.h"

#include "Platform/Twips.h"

#include <QMouseEvent>
#include <QPainter>

#include <array>
#include <cmath>
#include <vector>

namespace TamselFrames {

namespace {

// The picture box is 2415 by 2400 twips; 5 pixels of it are its border.
constexpr int kWidthTwips = 2415;
constexpr int kHeightTwips = 2400;
constexpr int kBorder = 5;
const QRgb kBlack = qRgb(0, 0, 0);
const QRgb kRed = qRgb(255, 0, 0);

int InnerWidth() {
    return Platform::Twips::toPixels(kWidthTwips) - kBorder;
}

int InnerHeight() {
    return Platform::Twips::toPixels(kHeightTwips) - kBorder;
}

// The scaled sizes: percent counts twice in the 200 scale, pixels once.
std::array<int, 4> ScaledSizes(const FrameRecords& records) {
    // A size of 20 gives 40 in percent and 20 in pixels. A "*" size of -1 gives no usable
    // position; with the default frames, the dividers are worked out from the other frames' sizes.
    std::array<int, 4> d{};
    for (int k = 0; k < 4; ++k)
        d[k] = records[k].unit == 0 ? records[k].size : records[k].size * 2;
    return d;
}

} // namespace

// The image is one pixel larger than the inner size each way, because coordinate 200 maps to
// exactly the inner width or height and must still be a valid pixel.
FramesPreview::FramesPreview(QWidget* parent)
    : QWidget(parent), m_image(InnerWidth() + 1, InnerHeight() + 1, QImage::Format_RGB32) {
    m_image.fill(Qt::white);
    setFixedSize(Platform::Twips::toPixels(kWidthTwips), Platform::Twips::toPixels(kHeightTwips));
}

int FramesPreview::PreviewToPixelX(double value) const {
    return int(std::lround(InnerWidth() * value / 200.0));
}

int FramesPreview::PreviewToPixelY(double value) const {
    return int(std::lround(InnerHeight() * value / 200.0));
}

QPoint FramesPreview::PixelToPreview(QPoint pixel) const {
    return {int(std::floor(pixel.x() * 200.0 / InnerWidth() + 0.5)),
            int(std::floor(pixel.y() * 200.0 / InnerHeight() + 0.5))};
}

void FramesPreview::Draw(int style, const FrameRecords& records, int currentFrame) {
    m_image.fill(Qt::white);
    if (IsFrameStyle(style)) {
        const auto [d1, d2, d3, d4] = ScaledSizes(records);
        Q_UNUSED(d3);
        QList<QLine> lines;
        const auto line = [&](int x1, int y1, int x2, int y2) {
            lines.append(
                QLine(PreviewToPixelX(x1), PreviewToPixelY(y1), PreviewToPixelX(x2), PreviewToPixelY(y2)));
        };
        const auto PX = [this](int v) { return PreviewToPixelX(v); };
        const auto PY = [this](int v) { return PreviewToPixelY(v); };
        // Seeds are image pixels, not preview coordinates. They lie a pixel or two past a divider,
        // since FloodFill does nothing when it starts on a black line. In styles with fewer than
        // four frames the spare entries repeat the last frame's seed.
        std::array<QPoint, 4> seeds{QPoint(1, 1), QPoint(1, 1), QPoint(1, 1), QPoint(1, 1)};
        switch (style) {
        case 1:
            line(0, d1, 200, d1);
            line(d2, d1, d2, 200);
            seeds = {QPoint(1, 1), QPoint(1, PY(d1) + 2), QPoint(PX(d2) + 2, PY(d1) + 2),
                     QPoint(PX(d2) + 2, PY(d1) + 2)};
            break;
        case 2:
        case 10:
            line(d1, 0, d1, 200);
            seeds[1] = seeds[2] = seeds[3] = QPoint(PX(d1) + (style == 2 ? 1 : 2), 1);
            break;
        case 3:
        case 4:
            // The lower frame's size is measured from the bottom: a footer of 20 percent has d2 =
            // 40, which puts the divider at 160.
            line(0, 200 - d2, 200, 200 - d2);
            seeds[1] = seeds[2] = seeds[3] = QPoint(1, PY(200 - d2) + 2);
            break;
        case 5:
        case 7:
            line(0, d1, 200, d1);
            seeds[1] = seeds[2] = seeds[3] = QPoint(1, PY(d1) + 2);
            break;
        case 6:
            line(0, d1, 200, d1);
            line(d2, d1, d2, 200 - d4);
            line(0, 200 - d4, 200, 200 - d4);
            seeds = {QPoint(1, 1), QPoint(1, PY(d1) + 2), QPoint(PX(d2) + 2, PY(d1) + 2),
                     QPoint(1, PY(200 - d4) + 2)};
            break;
        case 8:
            line(d1, 0, d1, 200);
            line(d1, d2, 200, d2);
            seeds = {QPoint(1, 1), QPoint(PX(d1) + 2, 1), QPoint(PX(d1) + 2, PY(d2) + 2),
                     QPoint(PX(d1) + 2, PY(d2) + 2)};
            break;
        case 9:
            line(0, d1, 200, d1);
            line(0, d1 + d2, 200, d1 + d2);
            seeds = {QPoint(1, 1), QPoint(1, PY(d1) + 2), QPoint(1, PY(d1 + d2) + 2),
                     QPoint(1, PY(d1 + d2) + 2)};
            break;
        }
        QPainter painter(&m_image);
        // Width 0 is a cosmetic pen, one pixel wide at any scale. Antialiasing is off by default,
        // so the lines are pure black, which the fill needs to recognise them as walls.
        painter.setPen(QPen(Qt::black, 0));
        painter.drawLines(lines);
        painter.end();
        FloodFill(seeds.at(std::clamp(currentFrame, 1, 4) - 1));
    }
    update();
}

// Fills the region of the seed in red, up to black pixels and the image's edges.
void FramesPreview::FloodFill(QPoint seed) {
    if (!m_image.rect().contains(seed) || m_image.pixel(seed) == kBlack || m_image.pixel(seed) == kRed)
        return;
    std::vector<QPoint> pending{seed};
    // A pixel turns red before it is queued, so red also marks it as visited. No pixel enters the
    // list twice, and the loop ends.
    m_image.setPixel(seed, kRed);
    while (!pending.empty()) {
        const QPoint at = pending.back();
        pending.pop_back();
        for (const QPoint step : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
            const QPoint next = at + step;
            if (!m_image.rect().contains(next))
                continue;
            const QRgb colour = m_image.pixel(next);
            if (colour == kBlack || colour == kRed)
                continue;
            m_image.setPixel(next, kRed);
            pending.push_back(next);
        }
    }
}

// A point on a divider belongs to the frame above or to the left. With the defaults of style 1 (d1
// = 40, d2 = 60), the point (100, 40) gives frame 1, (60, 41) gives 2 and (61, 41) gives 3.
int FramesPreview::HitTest(int style, const FrameRecords& records, int x, int y) {
    const auto [d1, d2, d3, d4] = ScaledSizes(records);
    Q_UNUSED(d3);
    switch (style) {
    case 1:
        return y <= d1 ? 1 : (x > d2 ? 3 : 2);
    case 2:
    case 10:
        return x > d1 ? 2 : 1;
    case 3:
    case 4:
        return y > 200 - d2 ? 2 : 1;
    case 5:
    case 7:
        return y > d1 ? 2 : 1;
    case 6:
        return y <= d1 ? 1 : (y > 200 - d4 ? 4 : (x > d2 ? 3 : 2));
    case 8:
        return x <= d1 ? 1 : (y > d2 ? 3 : 2);
    case 9:
        return y <= d1 ? 1 : (y > d1 + d2 ? 3 : 2);
    default:
        return 0;
    }
}

void FramesPreview::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setPen(palette().color(QPalette::Dark));
    // The outline of drawRect reaches one pixel past the rectangle's width and height, so without
    // the shrink its right and bottom sides would fall outside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.drawImage(ImageOrigin(), m_image);
}

void FramesPreview::mousePressEvent(QMouseEvent* event) {
    // A press on the border can give a coordinate just outside 0 to 200; HitTest still answers, as
    // its comparisons have no outer limits.
    emit pressed(PixelToPreview(event->position().toPoint() - ImageOrigin()));
    event->accept();
}

} // namespace TamselFrames
