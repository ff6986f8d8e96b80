#include "FramesPageSource.h"

#include "FrameBlock.h"
#include "Platform/Html/PageText.h"

namespace TamselEditor {

// Both texts with the CR LF line ends the page is written with.
void FramesPageSource::remember(const QString& editingForm, const QString& written) {
    m_source = Platform::Html::PageText::withCrLf(editingForm);
    m_written = Platform::Html::PageText::withCrLf(written);
}

QString FramesPageSource::live(const QString& written) const {
    return LiveFramesPage(Platform::Html::PageText::withCrLf(written), m_source, m_written);
}

} // namespace TamselEditor
