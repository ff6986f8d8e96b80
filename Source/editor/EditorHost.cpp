/*
 * Keeps one shared host pointer, null until a host is installed, and falls back to a do-nothing
 * host so that callers need no null check.
 */
#include "EditorHost.h"

namespace TamselEditor {

namespace {

EditorHost*& installed() {
    static EditorHost* host = nullptr;
    return host;
}

} // namespace

EditorHost::~EditorHost() = default;

EditorHost& editorHost() {
    static EditorHost none;
    return installed() ? *installed() : none;
}

void setEditorHost(EditorHost* host) {
    installed() = host;
}

UIUpdateHold::UIUpdateHold() {
    editorHost().BeginUIUpdate();
}

UIUpdateHold::~UIUpdateHold() {
    editorHost().EndUIUpdate();
}

} // namespace TamselEditor
