/*
 * Holds the one responder that the dialog wrappers consult, and puts the kinds of question into
 * words. The pointer is not owned, so whoever installs a responder must reset it before destroying
 * the object.
 */
#include "Responder.h"

namespace Platform::Ui {
namespace {

Responder* g_responder = nullptr;

} // namespace

void setResponder(Responder* responder) {
    g_responder = responder;
}

Responder* responder() {
    return g_responder;
}

QString kindName(Request::Kind kind) {
    switch (kind) {
    case Request::Kind::MessageBox:
        return QStringLiteral("message box");
    case Request::Kind::InputBox:
        return QStringLiteral("input box");
    case Request::Kind::OpenFile:
        return QStringLiteral("open-file dialog");
    case Request::Kind::SaveFile:
        return QStringLiteral("save-file dialog");
    case Request::Kind::Folder:
        return QStringLiteral("folder dialog");
    case Request::Kind::Color:
        return QStringLiteral("colour dialog");
    case Request::Kind::Font:
        return QStringLiteral("font dialog");
    case Request::Kind::Print:
        return QStringLiteral("print dialog");
    }
    // Reached only by a value outside the enumeration; without a default case, compilers can warn
    // about an unhandled kind.
    return QStringLiteral("dialog");
}

} // namespace Platform::Ui
