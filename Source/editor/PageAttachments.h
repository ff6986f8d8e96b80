#pragma once

#include <QStringList>
#include <memory>

namespace cvProj {
class Page;
}
namespace Platform::Html {
class HtmlEditor;
}

namespace TamselEditor {

// Records the images and backgrounds the editor's page uses as the page's attachments (see
// TamselProject::SaveAttachments; the image sources, when given, as the page holds them now).
void SaveAttachments(Platform::Html::HtmlEditor* editor, const std::shared_ptr<cvProj::Page>& page,
                     const QStringList* imageSources = nullptr);

} // namespace TamselEditor
