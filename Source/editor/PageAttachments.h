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

// Records the images and backgrounds the editor's page uses as the page's attachments (see
// TamselProject::SaveAttachments; the images, when given, as ReadPageImages read them and the
// page holds them now).
void SaveAttachments(Platform::Html::HtmlEditor* editor, const std::shared_ptr<cvProj::Page>& page,
                     const PageImages* images = nullptr);

} // namespace TamselEditor
