/*
 * Holds the two pane numbers and the UI update flag for the whole run of the program, checking
 * each pane number before it is stored.
 */
#include "PaneState.h"

#include "Platform/ComError.h"
#include "Platform/ErrorNumbers.h"

namespace TamselMainWindow {

namespace PaneState {
namespace {

quint8 g_focusPane = Editor;
quint8 g_editCommandPane = Editor;
bool g_uiUpdating = false;

// Lets 4 to 255 through although no Pane has those values; -1 or 256 throws before the caller's
// assignment happens.
quint8 asByte(qint32 pane, const char* procedure) {
    if (pane < 0 || pane > 255)
        throw Platform::ComError(Platform::ErrorNumbers::Overflow, QString::fromLatin1(procedure),
                                 QStringLiteral("Overflow"));
    return static_cast<quint8>(pane);
}

} // namespace

quint8 GetFocusPane() {
    return g_focusPane;
}

void SetFocusPane(qint32 pane) {
    g_focusPane = asByte(pane, "SetFocusPane");
}

quint8 GetEditCommandPane() {
    return g_editCommandPane;
}

void SetEditCommandPane(qint32 pane) {
    g_editCommandPane = asByte(pane, "SetEditCommandPane");
}

bool IsUIUpdating() {
    return g_uiUpdating;
}

UIUpdate::UIUpdate() : m_previous(g_uiUpdating) {
    g_uiUpdating = true;
}

UIUpdate::~UIUpdate() {
    // The earlier value comes back rather than false, so an inner UIUpdate that ends leaves the
    // flag set for the outer one.
    g_uiUpdating = m_previous;
}

} // namespace PaneState

} // namespace TamselMainWindow
