// Writes the themes that ship in data/themes: for each of Harbour, Orchard and Slate a folder
// holding "<name>.inf" (section "info", key "title") and the bundle "<name>.elm" with the five
// style sheets (theme.css, color0.css, color1.css, graph0.css, graph1.css) and every image they
// name, drawn here as PNG. Set 0 holds the normal colours and still graphics, set 1 the vivid
// colours and active graphics.
//
//   make_themes <folder>
#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QList>
#include <QPainter>
#include <QPainterPath>
#include <QTextStream>

#include <array>
#include <cmath>

namespace {

// Runs one design at a time from colour tables to two files on disk. designs() supplies the
// tables, entriesOf() draws the images and builds the style sheets from them, bundle() joins the
// results into one byte array, and main() writes that next to a small information file. Drawing
// and style sheets share the same name helpers and the same image table, so a file name in a sheet
// matches an entry in the bundle. The limit is 102400 bytes, compared with the finished bundle
// before its folder is created; a bundle of exactly that size is already refused.
constexpr qint64 kBundleLimit = 100 * 1024;

// ---- the designs -------------------------------------------------------------------------------

enum class Motif { Waves, Leaves, Lines };

// Filled by position in designs(), and nearly all members have the same type, so reordering them
// still compiles but silently moves colours to other roles. Keep this order and the initialiser
// lists in step.
struct ColorSet {
    QColor link, visited, active;
    QColor bodyText, bodyBack;
    QColor tableText, tableBack, borderLight, borderDark;
    // Index 0 is h1 and index 5 is h6; the sheets read it as level - 1.
    std::array<QColor, 6> headings;
};

// The colours the images of one set are drawn in.
struct ImageColors {
    QColor bar;    // banner, buttons
    QColor light;  // highlights, hovered buttons
    QColor dark;   // edges, pushed buttons
    QColor accent; // bullets, glyphs, motif
};

struct Design {
    QString name;  // folder and bundle name
    QString title; // shown in the chooser
    QString bodyFont, headingFont, bannerFont;
    // normal goes with still as set 0, vivid with active as set 1. theme.css and the background
    // tile are written once per theme and take their colours from normal and still only.
    ColorSet normal, vivid;
    ImageColors still, active;
    Motif motif;
    // Decides both whether theme.css names the background file and whether entriesOf() adds it.
    // The two must agree, or the sheet would name an image that the bundle lacks.
    bool backgroundImage;
};

QColor rgb(int r, int g, int b) {
    return QColor(r, g, b);
}

// The order of the returned list is the order in which themes are written. A further theme needs
// only another Design here, as main() takes folder and file names from it.
QList<Design> designs() {
    Design harbour;
    harbour.name = QStringLiteral("Harbour");
    harbour.title = QStringLiteral("Harbour");
    harbour.bodyFont = QStringLiteral("Verdana, Arial, sans-serif");
    harbour.headingFont = QStringLiteral("Georgia, Times New Roman, serif");
    harbour.bannerFont = QStringLiteral("Georgia, serif");
    harbour.normal = {rgb(0, 51, 153),
                      rgb(102, 51, 153),
                      rgb(204, 0, 0),
                      rgb(16, 32, 64),
                      rgb(240, 246, 252),
                      rgb(16, 32, 64),
                      rgb(225, 236, 248),
                      rgb(153, 187, 221),
                      rgb(0, 51, 102),
                      {rgb(0, 51, 102), rgb(0, 68, 136), rgb(0, 85, 153), rgb(17, 102, 170),
                       rgb(34, 119, 187), rgb(51, 136, 204)}};
    harbour.vivid = {rgb(0, 102, 255),
                     rgb(153, 0, 204),
                     rgb(255, 51, 0),
                     rgb(0, 16, 48),
                     rgb(224, 240, 255),
                     rgb(0, 16, 48),
                     rgb(204, 230, 255),
                     rgb(102, 178, 255),
                     rgb(0, 51, 204),
                     {rgb(0, 51, 204), rgb(0, 85, 221), rgb(0, 119, 238), rgb(0, 136, 255), rgb(34, 153, 255),
                      rgb(68, 170, 255)}};
    // Positional as well: bar, light, dark, accent.
    harbour.still = {rgb(0, 51, 102), rgb(102, 153, 204), rgb(0, 25, 51), rgb(255, 204, 51)};
    harbour.active = {rgb(0, 102, 204), rgb(102, 204, 255), rgb(0, 51, 153), rgb(255, 153, 0)};
    harbour.motif = Motif::Waves;
    harbour.backgroundImage = true;

    Design orchard;
    orchard.name = QStringLiteral("Orchard");
    orchard.title = QStringLiteral("Orchard");
    orchard.bodyFont = QStringLiteral("Trebuchet MS, Arial, sans-serif");
    orchard.headingFont = QStringLiteral("Trebuchet MS, Arial, sans-serif");
    orchard.bannerFont = QStringLiteral("Trebuchet MS, sans-serif");
    orchard.normal = {rgb(51, 102, 0),
                      rgb(102, 102, 51),
                      rgb(204, 51, 0),
                      rgb(34, 51, 17),
                      rgb(250, 252, 240),
                      rgb(34, 51, 17),
                      rgb(238, 245, 220),
                      rgb(187, 204, 136),
                      rgb(68, 102, 34),
                      {rgb(68, 102, 0), rgb(85, 119, 17), rgb(153, 51, 0), rgb(102, 136, 34),
                       rgb(119, 153, 51), rgb(136, 102, 51)}};
    orchard.vivid = {rgb(0, 153, 0),
                     rgb(153, 153, 0),
                     rgb(255, 0, 51),
                     rgb(17, 34, 0),
                     rgb(245, 255, 220),
                     rgb(17, 34, 0),
                     rgb(230, 255, 190),
                     rgb(153, 221, 68),
                     rgb(51, 136, 0),
                     {rgb(51, 153, 0), rgb(68, 170, 0), rgb(221, 34, 0), rgb(85, 187, 17), rgb(102, 204, 34),
                      rgb(204, 102, 0)}};
    orchard.still = {rgb(85, 119, 34), rgb(170, 204, 102), rgb(51, 68, 17), rgb(204, 34, 34)};
    orchard.active = {rgb(51, 170, 0), rgb(187, 238, 102), rgb(34, 102, 0), rgb(255, 51, 51)};
    orchard.motif = Motif::Leaves;
    orchard.backgroundImage = true;

    Design slate;
    slate.name = QStringLiteral("Slate");
    slate.title = QStringLiteral("Slate");
    slate.bodyFont = QStringLiteral("Arial, Helvetica, sans-serif");
    slate.headingFont = QStringLiteral("Arial, Helvetica, sans-serif");
    slate.bannerFont = QStringLiteral("Arial, sans-serif");
    slate.normal = {rgb(0, 102, 102),
                    rgb(68, 85, 102),
                    rgb(204, 102, 0),
                    rgb(34, 34, 34),
                    rgb(255, 255, 255),
                    rgb(34, 34, 34),
                    rgb(238, 238, 238),
                    rgb(204, 204, 204),
                    rgb(85, 85, 85),
                    {rgb(51, 51, 51), rgb(68, 68, 68), rgb(85, 85, 85), rgb(0, 102, 102), rgb(0, 119, 119),
                     rgb(102, 102, 102)}};
    slate.vivid = {rgb(0, 170, 170),
                   rgb(85, 102, 204),
                   rgb(255, 102, 0),
                   rgb(17, 17, 17),
                   rgb(245, 250, 250),
                   rgb(17, 17, 17),
                   rgb(224, 245, 245),
                   rgb(136, 221, 221),
                   rgb(0, 119, 119),
                   {rgb(0, 119, 136), rgb(0, 136, 153), rgb(0, 153, 170), rgb(0, 170, 187), rgb(0, 187, 204),
                    rgb(51, 204, 221)}};
    slate.still = {rgb(85, 90, 96), rgb(150, 156, 162), rgb(51, 54, 58), rgb(0, 128, 128)};
    slate.active = {rgb(40, 110, 120), rgb(120, 200, 210), rgb(20, 70, 80), rgb(255, 140, 0)};
    slate.motif = Motif::Lines;
    // Slate therefore has no background rule and one bundle entry fewer than the other two, 51
    // against 52.
    slate.backgroundImage = false;

    return {harbour, orchard, slate};
}

// ---- the images --------------------------------------------------------------------------------

// The 23 images of a graphics set, in the order of the style sheet: property prefix and the
// part of the file name after the theme's name.
struct ImageSlot {
    const char* property;
    const char* file;
};

// The position in this table matters: drawImage() works out from the index alone what to draw.
// Banner, separator and three bullets come first, then six groups of three buttons, each group in
// the order normal, hovered, pushed. Moving or inserting a row without changing drawImage() would
// store a picture under the wrong name.
const ImageSlot kImages[] = {
    {"nav-banner-image", "banner"},
    {"separator-image", "separator"},
    {"list-image-1", "bullet1"},
    {"list-image-2", "bullet2"},
    {"list-image-3", "bullet3"},
    {"navbutton-horiz-normal", "horiz-normal"},
    {"navbutton-horiz-hovered", "horiz-hovered"},
    {"navbutton-horiz-pushed", "horiz-pushed"},
    {"navbutton-vert-normal", "vert-normal"},
    {"navbutton-vert-hovered", "vert-hovered"},
    {"navbutton-vert-pushed", "vert-pushed"},
    {"navbutton-home-normal", "home-normal"},
    {"navbutton-home-hovered", "home-hovered"},
    {"navbutton-home-pushed", "home-pushed"},
    {"navbutton-next-normal", "next-normal"},
    {"navbutton-next-hovered", "next-hovered"},
    {"navbutton-next-pushed", "next-pushed"},
    {"navbutton-prev-normal", "prev-normal"},
    {"navbutton-prev-hovered", "prev-hovered"},
    {"navbutton-prev-pushed", "prev-pushed"},
    {"navbutton-up-normal", "up-normal"},
    {"navbutton-up-hovered", "up-hovered"},
    {"navbutton-up-pushed", "up-pushed"},
};

// Used for the url in the graph sheets and for the bundle entry, which keeps the two identical.
// The suffix separates the sets, since both live in one bundle: Harbour's banner is
// harbour-banner.png in set 0 and harbour-banner-active.png in set 1.
QString imageFile(const Design& design, const char* part, bool active) {
    return design.name.toLower() + QLatin1Char('-') + QLatin1String(part) +
           (active ? QStringLiteral("-active.png") : QStringLiteral(".png"));
}

QString backgroundFile(const Design& design) {
    return design.name.toLower() + QStringLiteral("-background.png");
}

// Encodes in memory. The quality 0 asks Qt for the strongest PNG compression, which costs time but
// no picture quality and helps to keep the bundle under kBundleLimit.
QByteArray png(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG", 0);
    return bytes;
}

QImage canvas(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32);
    // A new QImage has undefined pixels, so it must be filled before painting. Transparent also
    // leaves the area outside rounded corners and circles see-through.
    image.fill(Qt::transparent);
    return image;
}

// Still graphics are flat; active graphics have a gradient and a shine.
QBrush fill(const QColor& color, const QRectF& area, bool active) {
    if (!active)
        return QBrush(color);
    // The gradient runs from the top to the bottom of the area in painter coordinates, so the area
    // passed in must be that of the shape being painted; with another rectangle the light and dark
    // ends would fall in the wrong place.
    QLinearGradient gradient(area.topLeft(), area.bottomLeft());
    gradient.setColorAt(0.0, color.lighter(150));
    gradient.setColorAt(0.5, color);
    gradient.setColorAt(1.0, color.darker(130));
    return QBrush(gradient);
}

// Repeats the motif count times side by side across the area; count must be above zero because the
// width is divided by it. The painter's pen and brush are saved and restored, so callers can go on
// drawing with their own settings.
void drawMotif(QPainter& p, Motif motif, const QRectF& area, const QColor& color, int count) {
    p.save();
    p.setPen(QPen(color, 2));
    p.setBrush(Qt::NoBrush);
    // The still banner has a width of 120 and a count of 4, so a step is 30 and the motifs start
    // at x 280, 310, 340 and 370; the active one fits 5 motifs of 24 in the same space.
    const double step = area.width() / count;
    for (int i = 0; i < count; ++i) {
        const double x = area.left() + i * step;
        switch (motif) {
        case Motif::Waves: {
            QPainterPath wave;
            wave.moveTo(x, area.center().y());
            // The control points lie on the edges of the area, but a quadratic curve gets only
            // halfway to its control point here. In the banner, with top 12, centre 28 and bottom
            // 44, the crest is at 20 and the trough at 36. A wave starts and ends at centre
            // height, so neighbouring waves join without a gap.
            wave.quadTo(x + step / 4, area.top(), x + step / 2, area.center().y());
            wave.quadTo(x + 3 * step / 4, area.bottom(), x + step, area.center().y());
            p.drawPath(wave);
            break;
        }
        case Motif::Leaves: {
            p.setBrush(color);
            // The leaf takes the middle 60 percent of the step, which leaves a gap of 40 percent
            // of a step between two neighbours.
            const QRectF leaf(x + step * 0.2, area.top(), step * 0.6, area.height());
            QPainterPath path;
            path.moveTo(leaf.left(), leaf.center().y());
            path.quadTo(leaf.center().x(), leaf.top(), leaf.right(), leaf.center().y());
            path.quadTo(leaf.center().x(), leaf.bottom(), leaf.left(), leaf.center().y());
            p.drawPath(path);
            break;
        }
        case Motif::Lines:
            p.drawLine(QPointF(x + step * 0.2, area.bottom()), QPointF(x + step * 0.8, area.top()));
            break;
        }
    }
    p.restore();
}

QImage banner(const Design& d, const ImageColors& c, bool active) {
    QImage image = canvas(420, 56);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Inset by one pixel because the pen is 2 wide and centred on the outline; without it the
    // outer half of the edge would be cut off.
    const QRectF area(1, 1, 418, 54);
    p.setPen(QPen(c.dark, 2));
    p.setBrush(fill(c.bar, area, active));
    p.drawRoundedRect(area, active ? 14 : 4, active ? 14 : 4);
    drawMotif(p, d.motif, QRectF(280, 12, 120, 32), c.accent, active ? 5 : 4);
    // Painted last so that the translucent white (alpha 60 of 255) lies over both the bar and the
    // motif.
    if (active) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 60));
        p.drawRoundedRect(QRectF(6, 4, 408, 20), 10, 10);
    }
    return image;
}

QImage separator(const Design& d, const ImageColors& c, bool active) {
    QImage image = canvas(320, 12);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(c.bar, active ? 3 : 2));
    p.drawLine(QPointF(4, 6), QPointF(316, 6));
    // Two motifs of 20 each fill x 140 to 180, centred on the 320 wide image. They come after the
    // line so that they are drawn on top of it.
    drawMotif(p, d.motif, QRectF(140, 1, 40, 10), active ? c.accent : c.dark, 2);
    return image;
}

// level runs from 1 to 3, as in the list-image names. Level 1 is filled with the accent colour,
// the others with the light one. Level 3 is square in every design, and with the Lines motif all
// levels are.
QImage bullet(const Design& d, const ImageColors& c, bool active, int size, int level) {
    QImage image = canvas(size, size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF area(1, 1, size - 2, size - 2);
    p.setPen(QPen(c.dark, 1));
    p.setBrush(fill(level == 1 ? c.accent : c.light, area, active));
    if (d.motif == Motif::Lines || level == 3)
        p.drawRect(area.adjusted(1, 1, -1, -1));
    else
        p.drawEllipse(area);
    if (active) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 140));
        // The highlight scales with the bullet: at size 20 it is 6 by 5 pixels at (5, 4), in the
        // upper left part.
        p.drawEllipse(QRectF(size * 0.25, size * 0.2, size * 0.3, size * 0.25));
    }
    return image;
}

// The numeric order is used: drawImage() casts a remainder of 0, 1 or 2 to this type, so it must
// match the order of the button rows in kImages.
enum class State { Normal, Hovered, Pushed };

QColor stateColor(const ImageColors& c, State state) {
    return state == State::Normal ? c.bar : state == State::Hovered ? c.light : c.dark;
}

QImage barButton(const ImageColors& c, bool active, State state, int width, int height) {
    QImage image = canvas(width, height);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF area(1, 1, width - 2, height - 2);
    p.setPen(QPen(state == State::Pushed ? c.accent : c.dark, state == State::Pushed ? 2 : 1));
    p.setBrush(fill(stateColor(c, state), area, active));
    // With active graphics the radius is half the height of the inset area, which makes the ends
    // full half circles: height 26 gives an area of 24 and a radius of 12. Still buttons keep
    // small corners of 3.
    p.drawRoundedRect(area, active ? height / 2.0 - 1 : 3, active ? height / 2.0 - 1 : 3);
    return image;
}

enum class Glyph { Home, Next, Prev, Up };

QImage roundButton(const ImageColors& c, bool active, State state, Glyph glyph) {
    // The glyph points below are fixed numbers for a 36 by 36 image, with the centre at 18.
    // Changing the size means changing them too.
    constexpr int size = 36;
    QImage image = canvas(size, size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF area(2, 2, size - 4, size - 4);
    p.setPen(QPen(c.dark, 2));
    p.setBrush(fill(stateColor(c, state), area, active));
    if (active)
        p.drawEllipse(area);
    else
        p.drawRoundedRect(area, 5, 5);
    p.setPen(Qt::NoPen);
    // A pushed button is filled with the dark colour, and its glyph switches from the accent to
    // the light one.
    p.setBrush(state == State::Pushed ? c.light : c.accent);
    QPainterPath path;
    switch (glyph) {
    case Glyph::Home:
        path.moveTo(18, 8);
        path.lineTo(28, 18);
        path.lineTo(25, 18);
        path.lineTo(25, 27);
        path.lineTo(11, 27);
        path.lineTo(11, 18);
        path.lineTo(8, 18);
        break;
    case Glyph::Next:
        path.moveTo(12, 9);
        path.lineTo(27, 18);
        path.lineTo(12, 27);
        break;
    case Glyph::Prev:
        path.moveTo(24, 9);
        path.lineTo(9, 18);
        path.lineTo(24, 27);
        break;
    case Glyph::Up:
        path.moveTo(9, 24);
        path.lineTo(18, 9);
        path.lineTo(27, 24);
        break;
    }
    // Adds the last edge back to the first point, which the cases above leave out; for Home it is
    // the left slope of the roof, from (8, 18) to (18, 8).
    path.closeSubpath();
    p.drawPath(path);
    return image;
}

// Opaque, as it covers the whole tile with the normal body colour and adds the motif only about 6
// percent darker. The two strips are 48 pixels apart, also across the border of two tiles (96 + 20
// - 68 = 48), and the waves end at x 96 at the height where they start at x 0, so the pattern
// repeats without a seam.
QImage backgroundTile(const Design& d) {
    QImage image(96, 96, QImage::Format_RGB32);
    image.fill(d.normal.bodyBack);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor trace = d.normal.bodyBack.darker(106);
    drawMotif(p, d.motif, QRectF(0, 20, 96, 16), trace, 2);
    drawMotif(p, d.motif, QRectF(0, 68, 96, 16), trace, 2);
    return image;
}

QImage drawImage(const Design& d, int index, bool active) {
    const ImageColors& c = active ? d.active : d.still;
    if (index == 0)
        return banner(d, c, active);
    if (index == 1)
        return separator(d, c, active);
    // Indexes 2, 3 and 4 are bullet levels 1, 2 and 3; only the first is 20 pixels large, the
    // others 12.
    if (index <= 4)
        return bullet(d, c, active, index == 2 ? 20 : 12, index - 1);
    // The 18 buttons count from 0 here: the remainder by 3 is the state, the quotient the kind.
    // Index 12 gives button 7, so state 1 (hovered) and kind 2 (home), which is the row
    // home-hovered in kImages.
    const int button = index - 5;
    const auto state = static_cast<State>(button % 3);
    switch (button / 3) {
    case 0:
        return barButton(c, active, state, 110, 26);
    case 1:
        return barButton(c, active, state, 140, 24);
    case 2:
        return roundButton(c, active, state, Glyph::Home);
    case 3:
        return roundButton(c, active, state, Glyph::Next);
    case 4:
        return roundButton(c, active, state, Glyph::Prev);
    default:
        return roundButton(c, active, state, Glyph::Up);
    }
}

// ---- the style sheets --------------------------------------------------------------------------

// A sheet of the themes' dialect: the selector, "{" and "}" on lines of their own, property
// lines indented with a tab, CR LF line ends.
class Sheet {
public:
    void rule(const QString& selector, const QList<QString>& properties) {
        line(selector);
        line(QStringLiteral("{"));
        for (const QString& property : properties)
            line(QLatin1Char('\t') + property);
        line(QStringLiteral("}"));
    }
    void line(const QString& text) { m_text += text + QStringLiteral("\r\n"); }
    // Characters outside Latin-1 would be replaced on conversion, so fonts, selectors and file
    // names have to stay within that set.
    QByteArray bytes() const { return m_text.toLatin1(); }

private:
    QString m_text;
};

// Writes red, green and blue only; an alpha value in the colour would be lost.
QString color(const char* property, const QColor& value) {
    return QStringLiteral("%1: rgb(%2, %3, %4);")
        .arg(QLatin1String(property))
        .arg(value.red())
        .arg(value.green())
        .arg(value.blue());
}

QString style(const char* property, const QString& value) {
    // Both values go in with a single arg call, so a percent sign followed by a digit inside the
    // value is not taken for a placeholder.
    return QStringLiteral("%1: %2;").arg(QLatin1String(property), value);
}

QByteArray themeSheet(const Design& d) {
    Sheet sheet;
    // The body's background image: a rule on one line, first, with the file name quoted.
    if (d.backgroundImage)
        sheet.line(QStringLiteral("body { background-image: url('%1'); }").arg(backgroundFile(d)));
    sheet.rule(QStringLiteral("base"),
               {style("font-family", d.bodyFont), style("font-weight", QStringLiteral("normal")),
                color("color", d.normal.bodyText)});
    sheet.rule(QStringLiteral("topbar-font"),
               {style("font-family", d.bannerFont), style("font-weight", QStringLiteral("bold")),
                color("color", d.still.light), style("text-align", QStringLiteral("center")),
                style("vertical-align", QStringLiteral("middle"))});
    sheet.rule(QStringLiteral("body"),
               {style("font-family", d.bodyFont), color("color", d.normal.bodyText),
                style("text-align", QStringLiteral("left")), style("vertical-align", QStringLiteral("top"))});
    // Fonts and weights of the headings are set here only; the colour sheets repeat the selectors
    // h1 to h6 with nothing but a colour. Levels 1 to 3 are bold.
    for (int level = 1; level <= 6; ++level)
        sheet.rule(QStringLiteral("h%1").arg(level),
                   {style("font-family", d.headingFont),
                    style("font-weight", level <= 3 ? QStringLiteral("bold") : QStringLiteral("normal")),
                    color("color", d.normal.headings[level - 1])});
    return sheet.bytes();
}

// Called once with the normal and once with the vivid colours. Both results have the same
// selectors and properties and differ only in the values.
QByteArray colorSheet(const ColorSet& s) {
    Sheet sheet;
    sheet.rule(QStringLiteral("a:link"), {color("color", s.link)});
    sheet.rule(QStringLiteral("a:visited"), {color("color", s.visited)});
    sheet.rule(QStringLiteral("a:active"), {color("color", s.active)});
    sheet.rule(QStringLiteral("body"), {color("color", s.bodyText), color("background-color", s.bodyBack)});
    sheet.rule(QStringLiteral("table"), {color("color", s.tableText), color("background-color", s.tableBack),
                                         color("table-border-color-light", s.borderLight),
                                         color("table-border-color-dark", s.borderDark)});
    for (int level = 1; level <= 6; ++level)
        sheet.rule(QStringLiteral("h%1").arg(level), {color("color", s.headings[level - 1])});
    return sheet.bytes();
}

QByteArray graphSheet(const Design& d, bool active) {
    const ImageColors& c = active ? d.active : d.still;
    Sheet sheet;
    QList<QString> images;
    // Follows the table order and takes names from imageFile(), so a row added to kImages appears
    // in both graph sheets without a change here.
    for (const ImageSlot& slot : kImages)
        images.append(QStringLiteral("%1: url(%2);")
                          .arg(QLatin1String(slot.property), imageFile(d, slot.file, active)));
    sheet.rule(QStringLiteral("base"), images);
    // Writes one text rule. Between the two sets only the weight and the ink change; the font is
    // the banner font in both.
    const auto text = [&](const char* selector, const QColor& ink, const char* align) {
        sheet.rule(QLatin1String(selector),
                   {style("font-family", d.bannerFont),
                    style("font-weight", active ? QStringLiteral("bold") : QStringLiteral("normal")),
                    color("color", ink), style("text-align", QLatin1String(align)),
                    style("vertical-align", QStringLiteral("middle"))});
    };
    text("bannertxt", c.light, "center");
    // White in every design and set, while the round buttons' texts below use the accent colour,
    // the same as their glyphs in the states that are not pushed.
    text("horiz-navtxt", QColor(255, 255, 255), "center");
    text("vert-navtxt", QColor(255, 255, 255), "left");
    text("navtxthome", c.accent, "center");
    text("navtxtnext", c.accent, "center");
    text("navtxtprev", c.accent, "center");
    text("navtxtup", c.accent, "center");
    return sheet.bytes();
}

// ---- the bundle --------------------------------------------------------------------------------

struct Entry {
    QString name;
    QByteArray data;
};

QByteArray bundle(const QList<Entry>& entries) {
    // The head has a format line, the number of entries, then one line per entry with its name, a
    // comma and its byte count. These lines end with LF alone, unlike those of the style sheets.
    QByteArray out = "Tamsel theme 1.0\n" + QByteArray::number(entries.size()) + '\n';
    for (const Entry& entry : entries)
        out += entry.name.toLatin1() + ',' + QByteArray::number(entry.data.size()) + '\n';
    // A second loop, because the whole index must come before the first data. The data follow in
    // index order, each block preceded by the 14 byte marker, which the byte count in the index
    // does not include.
    for (const Entry& entry : entries)
        out += "<==MS-Theme==>" + entry.data;
    return out;
}

// The images first, then the style sheets.
QList<Entry> entriesOf(const Design& d) {
    QList<Entry> entries;
    if (d.backgroundImage)
        entries.append({backgroundFile(d), png(backgroundTile(d))});
    // Both sets go into the bundle, 23 images each. With the five style sheets that makes 51
    // entries, or 52 with a background image.
    for (const bool active : {false, true})
        for (int i = 0; i < int(std::size(kImages)); ++i)
            entries.append({imageFile(d, kImages[i].file, active), png(drawImage(d, i, active))});
    entries.append({QStringLiteral("theme.css"), themeSheet(d)});
    entries.append({QStringLiteral("color0.css"), colorSheet(d.normal)});
    entries.append({QStringLiteral("color1.css"), colorSheet(d.vivid)});
    entries.append({QStringLiteral("graph0.css"), graphSheet(d, false)});
    entries.append({QStringLiteral("graph1.css"), graphSheet(d, true)});
    return entries;
}

// Replaces an existing file, since opening for writing only truncates it. False when the file
// cannot be opened or when fewer bytes are accepted than were given.
bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

int main(int argc, char** argv) {
    // Must come before the application object, which picks its platform plugin on construction.
    // Offscreen lets the program run without a display; a value already set by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTextStream err(stderr);
    // Checked after the application object has been built, because Qt takes the options it knows
    // out of argc and argv; what is left must be the program name and the folder.
    if (argc != 2) {
        err << "usage: make_themes <folder>\n";
        return 2;
    }
    const QDir top(QString::fromLocal8Bit(argv[1]));
    for (const Design& design : designs()) {
        const QString folder = top.filePath(design.name);
        const QByteArray bytes = bundle(entriesOf(design));
        const QByteArray information = "[info]\r\ntitle=" + design.title.toLatin1() + "\r\n";
        // Checked before anything of this design is written. Designs earlier in the list are
        // already on disk by then and stay there when the program ends with 1.
        if (bytes.size() >= kBundleLimit) {
            err << design.name << ": the bundle has " << bytes.size() << " bytes, more than " << kBundleLimit
                << "\n";
            return 1;
        }
        // The order matters: the folder has to exist before the files, and the first step that
        // fails skips the rest. mkpath also creates missing parent folders and succeeds when the
        // folder is already there, so the program can be run again over its own output.
        if (!QDir().mkpath(folder) ||
            !writeFile(folder + QLatin1Char('/') + design.name + QStringLiteral(".inf"), information) ||
            !writeFile(folder + QLatin1Char('/') + design.name + QStringLiteral(".elm"), bytes)) {
            err << "cannot write " << folder << "\n";
            return 1;
        }
        QTextStream(stdout) << design.name << ": " << bytes.size() << " bytes\n";
    }
    return 0;
}
