// Writes the clip-art library the program ships (data/media/clipart): a few folders of small
// pictures in PNG, JPEG and BMP, one of them with a folder of its own inside.
//
//   make-clipart <folder>
#include <QColor>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QTransform>
#include <cmath>
#include <cstdio>
#include <functional>

namespace {

using Draw = std::function<void(QPainter&, const QSize&)>;

// Paints one picture in memory, then saves it. No format is passed to save(), so the ending of the
// name decides between PNG, JPEG and BMP.
bool write(const QString& folder, const QString& name, const QSize& size, const QColor& background,
           const Draw& draw) {
    QImage image(size, QImage::Format_RGB32);
    // A new QImage holds undefined pixels, so it is filled before anything is drawn.
    image.fill(background);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter, size);
    // The painter must let go of the image before it is saved.
    painter.end();
    const QString path = QDir(folder).filePath(name);
    // Only JPEG gets a quality of its own; -1 leaves the default of the format.
    if (image.save(path, nullptr, name.endsWith(QLatin1String(".jpg")) ? 85 : -1))
        return true;
    std::fprintf(stderr, "make-clipart: cannot write %s\n", qPrintable(path));
    return false;
}

// An arrow pointing right, turned by the angle.
Draw arrow(qreal angle, const QColor& color) {
    // Captured by value, because the function runs after arrow() has returned and its parameters
    // are gone.
    return [angle, color](QPainter& p, const QSize& s) {
        // Moving the origin to the middle first makes the rotation turn about the centre. The
        // shape is therefore given relative to that point. As y grows downwards, positive angles
        // turn clockwise: 90 points down, -90 up.
        p.translate(s.width() / 2.0, s.height() / 2.0);
        p.rotate(angle);
        // The farthest corner lies 26 from the centre, so on a 64-pixel icon, with 32 to each
        // edge, the arrow fits at the four angles used.
        const QPolygonF shape({{-24, -8}, {4, -8}, {4, -20}, {26, 0}, {4, 20}, {4, 8}, {-24, 8}});
        p.setPen(QPen(color.darker(150), 2));
        p.setBrush(color);
        p.drawPolygon(shape);
    };
}

Draw circle(const QColor& color) {
    return [color](QPainter& p, const QSize& s) {
        p.setPen(QPen(color.darker(160), 3));
        p.setBrush(color);
        // The margin leaves room for the outline, half of which falls outside the rectangle: on a
        // 64-pixel icon the circle spans 8 to 56 and its pen reaches 6.5 to 57.5.
        p.drawEllipse(QRectF(8, 8, s.width() - 16, s.height() - 16));
    };
}

Draw square(const QColor& color) {
    return [color](QPainter& p, const QSize& s) {
        p.setPen(QPen(color.darker(160), 3));
        p.setBrush(color);
        p.drawRect(QRectF(10, 10, s.width() - 20, s.height() - 20));
    };
}

Draw star(const QColor& color) {
    return [color](QPainter& p, const QSize& s) {
        QPolygonF points;
        // Ten corners, 36 degrees apart, alternate between tip and notch. With a width of 64 the
        // even ones lie 28.8 from the centre and the odd ones 12.8.
        for (int i = 0; i < 10; ++i) {
            const qreal radius = i % 2 ? s.width() * 0.2 : s.width() * 0.45;
            // The quarter turn back puts the first tip at the top: for i = 0 on a 64-pixel icon
            // the point is (32, 3.2).
            const qreal angle = M_PI / 5 * i - M_PI / 2;
            points << QPointF(s.width() / 2.0 + radius * std::cos(angle),
                              s.height() / 2.0 + radius * std::sin(angle));
        }
        p.setPen(QPen(color.darker(160), 2));
        p.setBrush(color);
        p.drawPolygon(points);
    };
}

// A landscape: sky, a sun and rolling ground.
Draw landscape(const QColor& sky, const QColor& sun, const QColor& ground) {
    return [=](QPainter& p, const QSize& s) {
        QLinearGradient gradient(0, 0, 0, s.height());
        gradient.setColorAt(0, sky.lighter(130));
        gradient.setColorAt(1, sky);
        // Covers the whole picture, so the background passed to write() does not show in a
        // landscape.
        p.fillRect(QRect(QPoint(0, 0), s), gradient);
        p.setPen(Qt::NoPen);
        p.setBrush(sun);
        // Both radii come from the height, which keeps the sun round in a wide picture: at 400 x
        // 250 the centre is (300, 75) and the radius 30.
        p.drawEllipse(QPointF(s.width() * 0.75, s.height() * 0.3), s.height() * 0.12, s.height() * 0.12);
        QPainterPath hills;
        hills.moveTo(0, s.height());
        hills.lineTo(0, s.height() * 0.65);
        // At a height of 250 the ground line starts at 162.5 on the left and ends at 150 on the
        // right. The control points at 112.5 and 212.5 pull it up into a hill, then down into a
        // dip.
        hills.cubicTo(s.width() * 0.3, s.height() * 0.45, s.width() * 0.6, s.height() * 0.85, s.width(),
                      s.height() * 0.6);
        hills.lineTo(s.width(), s.height());
        p.setBrush(ground);
        p.drawPath(hills);
    };
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-clipart <folder>\n");
        return 2;
    }
    const QDir top(QString::fromLocal8Bit(argv[1]));
    const QString arrows = top.filePath(QStringLiteral("Arrows"));
    const QString shapes = top.filePath(QStringLiteral("Shapes"));
    const QString scenes = top.filePath(QStringLiteral("Scenes"));
    const QString skies = QDir(scenes).filePath(QStringLiteral("Skies"));
    // mkpath() also succeeds for a folder that is already there, so the program can run again over
    // its earlier output.
    for (const QString& folder : {arrows, shapes, scenes, skies})
        if (!QDir().mkpath(folder)) {
            std::fprintf(stderr, "make-clipart: cannot make %s\n", qPrintable(folder));
            return 1;
        }

    const QSize icon(64, 64);
    const QSize picture(400, 250);
    const QColor white(Qt::white);
    bool ok = true;
    // &= does not short-circuit, so the later pictures are still written after a failure and each
    // failure gets its own message; a single one makes the exit code 1.
    ok &= write(arrows, QStringLiteral("left.png"), icon, white, arrow(180, QColor(40, 110, 200)));
    ok &= write(arrows, QStringLiteral("right.png"), icon, white, arrow(0, QColor(40, 110, 200)));
    ok &= write(arrows, QStringLiteral("up.png"), icon, white, arrow(-90, QColor(30, 150, 80)));
    ok &= write(arrows, QStringLiteral("down.png"), icon, white, arrow(90, QColor(200, 60, 40)));
    ok &= write(shapes, QStringLiteral("circle.bmp"), icon, white, circle(QColor(230, 170, 30)));
    ok &= write(shapes, QStringLiteral("square.bmp"), icon, white, square(QColor(120, 80, 180)));
    ok &= write(shapes, QStringLiteral("star.png"), icon, white, star(QColor(240, 200, 40)));
    ok &= write(scenes, QStringLiteral("hills.jpg"), picture, white,
                landscape(QColor(110, 170, 230), QColor(255, 220, 90), QColor(70, 140, 60)));
    ok &= write(scenes, QStringLiteral("dunes.jpg"), picture, white,
                landscape(QColor(130, 190, 240), QColor(255, 240, 160), QColor(210, 170, 100)));
    ok &= write(skies, QStringLiteral("dawn.jpg"), picture, white,
                landscape(QColor(240, 160, 120), QColor(255, 250, 200), QColor(60, 60, 90)));
    ok &= write(skies, QStringLiteral("dusk.jpg"), picture, white,
                landscape(QColor(70, 60, 130), QColor(250, 130, 60), QColor(30, 30, 50)));
    return ok ? 0 : 1;
}
