#pragma once

#include <memory>

namespace cvProj {
class Page;
}
namespace Platform::Html {
class HtmlEditor;
}

namespace TamselEditor {

// Records the images and backgrounds the editor's page uses as the page's attachments (see
// TamselProject::SaveAttachments).
void SaveAttachments(Platform::Html::HtmlEditor* editor, const std::shared_ptr<cvProj::Page>& page);

} // namespace TamselEditor
