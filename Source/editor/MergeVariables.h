#pragma once

#include "Platform/Html/HtmlTypes.h"

namespace cvProj {
class Project;
}

namespace TamselEditor {

// Puts the current values of the project's merge variables into a page's document. The upkeep
// of merge variables fills it; until then a page shows the values it was saved with.
void UpdateMergeVariablesOnThisPage(const Platform::Html::DocumentPtr& document, cvProj::Project& project);

} // namespace TamselEditor
