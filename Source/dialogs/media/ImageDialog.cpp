/*
 * Creates the image dialog for a tool and runs it, either to insert something new or to edit an
 * element of the page. Pictures and videos share the one dialog class; the tool passed to its
 * set-up tells them apart.
 */
#include "ImageDialog.h"

#include "frmElementImage.h"

#include "Platform/Html/Element.h"
#include "core/HelpTopics.h"
#include "core/ToolIds.h"

namespace TamselDialogs {

using Platform::Html::ElementPtr;

namespace {

namespace Tool = TamselCore::Tool;

constexpr qint16 kVideoHelpContext = TamselCore::HelpTopic::Video;

} // namespace

// Returns the dialog set up but not yet open; the caller owns it and calls ShowModal.
std::unique_ptr<frmElementImage> ShowImageDialog(TamselCore::ToolId tool, QWidget* owner) {
    auto dialog = std::make_unique<frmElementImage>(owner);
    dialog->SetupForTool(tool);
    return dialog;
}

void InsertImageDialog(TamselCore::ToolId tool, QWidget* owner) {
    std::unique_ptr<frmElementImage> dialog = ShowImageDialog(tool, owner);
    if (tool == Tool::InsertVideo)
        dialog->SetHelpContextID(kVideoHelpContext);
    dialog->ShowModal();
}

bool IsMouseOverImage(const ElementPtr& element) {
    const ElementPtr parent = element ? element->parentElement() : nullptr;
    if (!parent)
        return false;
    const QString id = element->id();
    // With the id "MouseOver_1", a parent "lnkMouseOver_1" matches and a parent "MouseOver_2" does
    // not.
    return !id.isEmpty() && id.contains(QLatin1String("MouseOver_"), Qt::CaseInsensitive) &&
           parent->id().contains(id, Qt::CaseInsensitive);
}

void ShowImageProperties(const ElementPtr& element, QWidget* owner) {
    if (!element)
        return;
    // A missing src and an empty one both mean a video.
    const bool image = !element->getAttribute(QStringLiteral("src")).value_or(QString()).isEmpty();
    std::unique_ptr<frmElementImage> dialog =
        ShowImageDialog(image ? Tool::InsertImage : Tool::InsertVideo, owner);
    dialog->FillFromElement(element);
    // The first match wins; an ordinary picture without a parent element gets no preview call.
    if (!image)
        dialog->PreviewVideo();
    else if (IsMouseOverImage(element))
        dialog->SetMouseOverProperties(element);
    else if (element->parentElement())
        dialog->PreviewImage(true);
    dialog->ShowModal();
}

} // namespace TamselDialogs
