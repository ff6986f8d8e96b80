#pragma once

#include <memory>

namespace cvProj {
class Page;
}
namespace Platform::Html {
class HtmlEditor;
}

namespace TamselEditor {

struct PageImages;

// Counts the characters, words and elements of the editor's page into the page object, with the
// time, the computer and user name of the change and the page's download weight. Does nothing when
// either is missing; errors reach the caller. The images, when given, are the document's as
// ReadPageImages read them.
void UpdatePageStatistics(Platform::Html::HtmlEditor* editor, const std::shared_ptr<cvProj::Page>& page,
                          const PageImages* images = nullptr);

} // namespace TamselEditor
