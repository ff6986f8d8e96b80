#pragma once

#include <QString>

namespace TamselEditor {

class frmDocument;

// The refinement of the editing commands' states from an editor window's editing control, and
// the lists of the Format toolbar's boxes. The command-state refresh fills them; until then the
// tools keep the states the coarse refresh gave them and the boxes stay empty.

// Brings the editing tools in line with the editor window open for the page key.
void UpdateDocumentUI(const QString& szPageKey);

// Fills the block format, font and font size lists once per program run.
void InitDHTMLFormats(frmDocument& window);
// Whether InitDHTMLFormats has filled them.
bool DHTMLFormatsLoaded();

} // namespace TamselEditor
