#include "PageAttachments.h"

#include "project/MediaImport.h"

namespace TamselEditor {

void SaveAttachments(Platform::Html::HtmlEditor* editor, const std::shared_ptr<cvProj::Page>& page) {
    TamselProject::SaveAttachments(editor, page);
}

} // namespace TamselEditor
