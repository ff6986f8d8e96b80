#include "ActiveWindow.h"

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
        5000);
}

} // namespace TamselTest
