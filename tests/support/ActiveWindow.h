#pragma once

class QWidget;

namespace TamselTest {

// Makes the window the application's active window and waits until it is (at most the tests'
// patience); whether it became so. A dialog counts as active for the platform while its owner has the focus,
// which is not enough for its own shortcuts (F1, Esc): only the application's active window gets
// them. Activation is asked again while another window (a main window whose browser view takes the
// focus late, for example) holds it.
bool makeActiveWindow(QWidget* window);

} // namespace TamselTest
