#include "PageAttachments.h"

#include "project/MediaImport.h"

namespace TamselEditor {

void SaveAttachments(Platform::Html::HtmlEditor* editor, const std::shared_ptr<cvProj::Page>& page,
                     const QStringList* imageSources) {
    TamselProject::SaveAttachments(editor, page, imageSources);
}

} // namespace TamselEditor
