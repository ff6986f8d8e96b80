#pragma once

#include <memory>

namespace cvProj {
class Page;
}
namespace Platform::Html {
class HtmlEditor;
}

namespace TamselEditor {

// Counts the characters, words and elements of the editor's page into the page object. The page
// commands fill it; until then the page keeps the counts it has.
void UpdatePageStatistics(Platform::Html::HtmlEditor* editor, const std::shared_ptr<cvProj::Page>& page);

} // namespace TamselEditor
