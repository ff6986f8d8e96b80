#pragma once

class QWidget;

namespace Platform::Html {

// Makes the window ready to hold page views before it is first shown. A page view is drawn by the
// graphics stack into the window around it, which must be built for that: the first view placed in
// a window built without it makes the toolkit build the window anew, and a window built anew while
// it is shown can lose its maximised state (the window manager sees a new window come and go, and
// the window comes back at its default size). Made ready beforehand, the window is built once.
void PrepareWindowForPageViews(QWidget& window);

} // namespace Platform::Html
