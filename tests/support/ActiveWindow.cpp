/*
 * Polls until the window is the application's active one, testing before asking, so a window
 * already active gets no further request.
 */
#include "ActiveWindow.h"

#include "WaitUntil.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

namespace TamselTest {

bool makeActiveWindow(QWidget* window) {
    return QTest::qWaitFor(
        [window] {
            if (QApplication::activeWindow() == window)
                return true;
            window->activateWindow();
            return false;
        },
        PatienceMs);
}

} // namespace TamselTest
