#include "PageViewWindow.h"

#include <QQuickWidget>

namespace Platform::Html {

void PrepareWindowForPageViews(QWidget& window) {
    // A hidden widget of the kind the engine draws pages with tells the toolkit, before the
    // window exists, how the window is to be built. It never shows and draws nothing.
    auto* kind = new QQuickWidget(&window);
    kind->setObjectName(QStringLiteral("pageViewKind"));
    kind->hide();
}

} // namespace Platform::Html
