#include "PageAttachments.h"

namespace TamselEditor {

void SaveAttachments(Platform::Html::HtmlEditor*, const std::shared_ptr<cvProj::Page>&) {}

} // namespace TamselEditor
