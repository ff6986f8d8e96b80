#include "ImageDialog.h"

#include "frmElementImage.h"

#include "Platform/Html/Element.h"
#include "core/HelpTopics.h"

namespace TamselDialogs {

using Platform::Html::ElementPtr;

namespace {

constexpr qint32 kImageTool = 301;
constexpr qint32 kVideoTool = 302;
constexpr qint16 kVideoHelpContext = TamselCore::HelpTopic::Video;

} // namespace

std::unique_ptr<frmElementImage> ShowImageDialog(qint32 toolId, QWidget* owner) {
    auto dialog = std::make_unique<frmElementImage>(owner);
    dialog->SetupForTool(toolId);
    return dialog;
}

void InsertImageDialog(qint32 toolId, QWidget* owner) {
    std::unique_ptr<frmElementImage> dialog = ShowImageDialog(toolId, owner);
    if (toolId == kVideoTool)
        dialog->SetHelpContextID(kVideoHelpContext);
    dialog->ShowModal();
}

bool IsMouseOverImage(const ElementPtr& element) {
    const ElementPtr parent = element ? element->parentElement() : nullptr;
    if (!parent)
        return false;
    const QString id = element->id();
    return !id.isEmpty() && id.contains(QLatin1String("MouseOver_"), Qt::CaseInsensitive) &&
           parent->id().contains(id, Qt::CaseInsensitive);
}

void ShowImageProperties(const ElementPtr& element, QWidget* owner) {
    if (!element)
        return;
    const bool image = !element->getAttribute(QStringLiteral("src")).value_or(QString()).isEmpty();
    std::unique_ptr<frmElementImage> dialog = ShowImageDialog(image ? kImageTool : kVideoTool, owner);
    dialog->FillFromElement(element);
    if (!image)
        dialog->PreviewVideo();
    else if (IsMouseOverImage(element))
        dialog->SetMouseOverProperties(element);
    else if (element->parentElement())
        dialog->PreviewImage(true);
    dialog->ShowModal();
}

} // namespace TamselDialogs
