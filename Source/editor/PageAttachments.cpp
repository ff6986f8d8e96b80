/*
 * Hands a page's attachment upkeep to TamselProject, passing on only the media list of the images
 * already read.
 */
#include "PageAttachments.h"

#include "PageHtml.h"
#include "project/MediaImport.h"

namespace TamselEditor {

void SaveAttachments(Platform::Html::HtmlEditor* editor, const std::shared_ptr<cvProj::Page>& page,
                     const PageImages* images) {
    // Without images the null media pointer goes on.
    TamselProject::SaveAttachments(editor, page, images ? &images->media : nullptr);
}

} // namespace TamselEditor
