#include "PageStatistics.h"

namespace TamselEditor {

void UpdatePageStatistics(Platform::Html::HtmlEditor*, const std::shared_ptr<cvProj::Page>&) {}

} // namespace TamselEditor
