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
    // No display name: the platform would append it to every window title, which are the
    // program's own texts.
    QApplication::setApplicationName(QStringLiteral("Tamsel"));
    return RunTamsel(app);
}
