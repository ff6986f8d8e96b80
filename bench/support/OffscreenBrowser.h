#pragma once

#include <QCoreApplication>
#include <QtGlobal>

namespace BenchSupport {

// Before the application object: the browser engine runs offscreen without its sandbox or a GPU,
// unless the environment already says otherwise, and shares one OpenGL context.
inline void useOffscreenBrowser() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

} // namespace BenchSupport
