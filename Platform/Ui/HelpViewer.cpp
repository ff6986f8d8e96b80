/*
 * Keeps one process-wide viewer function, empty at first, so showHelp returns false until
 * setHelpViewer has supplied one.
 */
#include "HelpViewer.h"

namespace Platform::Ui {

namespace {
HelpViewer& viewer() {
    static HelpViewer registered;
    return registered;
}
} // namespace

void setHelpViewer(HelpViewer helpViewer) {
    viewer() = std::move(helpViewer);
}

bool showHelp(qint16 contextId, QWidget* parent) {
    if (!viewer())
        return false;
    viewer()(contextId, parent);
    return true;
}

} // namespace Platform::Ui
