/*
 * Asks the X server for the two lock indicators by name, over the display that Qt already holds,
 * in builds with X11 and xcb; other builds report nothing.
 */
#include "KeyboardLocks.h"

#include <QGuiApplication>

#if defined(TAMSEL_HAVE_X11) && QT_CONFIG(xcb)
#include <QtGui/qguiapplication_platform.h>

#include <X11/XKBlib.h>
#endif

namespace Platform::Ui {

#if defined(TAMSEL_HAVE_X11) && QT_CONFIG(xcb)
namespace {

// Whether the X server's named keyboard indicator is lit; nothing when the server has no such
// indicator.
std::optional<bool> indicator(Display* display, const char* name) {
    // True looks up an existing atom only, so asking does not create the name on the server.
    const Atom atom = XInternAtom(display, name, True);
    if (atom == None)
        return std::nullopt;
    Bool on = False;
    if (!XkbGetNamedIndicator(display, atom, nullptr, &on, nullptr, nullptr))
        return std::nullopt;
    return on != False;
}

} // namespace
#endif

std::optional<KeyboardLocks> ReadKeyboardLocks() {
#if defined(TAMSEL_HAVE_X11) && QT_CONFIG(xcb)
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* display = x11 ? x11->display() : nullptr;
    if (!display)
        return std::nullopt;
    const std::optional<bool> caps = indicator(display, "Caps Lock");
    const std::optional<bool> num = indicator(display, "Num Lock");
    if (!caps && !num)
        return std::nullopt;
    // One known indicator is enough; the other then counts as off: Caps Lock lit and no Num Lock
    // indicator gives {true, false}.
    return KeyboardLocks{caps.value_or(false), num.value_or(false)};
#else
    return std::nullopt;
#endif
}

} // namespace Platform::Ui
