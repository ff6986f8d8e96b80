/*
 * Leaves the page's document and the project as they are.
 */
#include "MergeVariables.h"

namespace TamselEditor {

void UpdateMergeVariablesOnThisPage(const Platform::Html::DocumentPtr&, cvProj::Project&) {}

} // namespace TamselEditor
