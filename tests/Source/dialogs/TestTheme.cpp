/*
 * Builds a theme bundle in memory, a style sheet plus generated PNG pictures paired by one shared
 * index, then empties the target folder and loads the theme from the bundle it writes.
 */
#include "TestTheme.h"

#include "Shared/cvTheme/ThemeTestSupport.h"

#include <QBuffer>
#include <QDir>
#include <QImage>

namespace ImageDialogTesting {

namespace {

// The position of a name decides its picture: entry i gets image<i>.png. The loop in loadTestTheme
// runs to a fixed 23, so it must change together with this table.
const char* const kBaseImages[] = {
    "nav-banner-image",
    "separator-image",
    "list-image-1",
    "list-image-2",
    "list-image-3",
    "navbutton-horiz-normal",
    "navbutton-horiz-hovered",
    "navbutton-horiz-pushed",
    "navbutton-vert-normal",
    "navbutton-vert-hovered",
    "navbutton-vert-pushed",
    "navbutton-home-normal",
    "navbutton-home-hovered",
    "navbutton-home-pushed",
    "navbutton-next-normal",
    "navbutton-next-hovered",
    "navbutton-next-pushed",
    "navbutton-prev-normal",
    "navbutton-prev-hovered",
    "navbutton-prev-pushed",
    "navbutton-up-normal",
    "navbutton-up-hovered",
    "navbutton-up-pushed",
};

QByteArray png(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

std::shared_ptr<cvTheme::CTheme> loadTestTheme(const QString& bundlePath, const QString& folder,
                                               int outside) {
    QList<ThemeTesting::BundleFile> files;
    QByteArray sheet = "base\r\n{\r\n";
    for (int i = 0; i < 23; ++i) {
        // An index such as -1 matches no entry, so all 23 pictures then go into the bundle.
        const QByteArray name =
            i == outside ? QByteArray("../x.gif") : "image" + QByteArray::number(i) + ".png";
        sheet += "\t" + QByteArray(kBaseImages[i]) + ": url(" + name + ");\r\n";
        // Widths run from 20 for image0.png to 42 for image22.png, so a picture can be told apart
        // by its size.
        if (i != outside)
            files.append({name, png(20 + i, 10)});
    }
    files.append({"graph0.css", sheet + "}\r\n"});
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    auto theme = ThemeTesting::themeIn(folder);
    theme->Load(ThemeTesting::writeBundle(bundlePath, files));
    theme->setCurrentThemeName(QStringLiteral("Test"));
    return theme;
}

} // namespace ImageDialogTesting
