#include "CommandState.h"

namespace TamselEditor {

namespace {
bool formatsLoaded = false;
}

void UpdateDocumentUI(const QString&) {}

void InitDHTMLFormats(frmDocument&) {}

bool DHTMLFormatsLoaded() {
    return formatsLoaded;
}

} // namespace TamselEditor
