#include "startup/AppMain.h"

#include <QApplication>

using TamselStartup::RunTamsel;

int main(int argc, char** argv) {
    // The web engine shares its rendering contexts with the widgets; sound goes through the
    // multimedia back end that works without desktop plugins.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    if (!qEnvironmentVariableIsSet("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", "ffmpeg");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tamsel"));
    QApplication::setApplicationDisplayName(QStringLiteral("Corvana Tamsel"));
    return RunTamsel(app);
}
