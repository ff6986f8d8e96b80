#pragma once

#include "Platform/Html/HtmlTypes.h"
#include "core/ToolIds.h"

#include <QtGlobal>
#include <memory>

class QWidget;

namespace TamselDialogs {

class frmElementImage;

// Loads the image dialog and arranges it for Insert > Image or Insert > Video without showing it.
std::unique_ptr<frmElementImage> ShowImageDialog(TamselCore::ToolId tool, QWidget* owner);

// Insert > Image and Insert > Video: the dialog in insert mode, modal over the owner.
void InsertImageDialog(TamselCore::ToolId tool, QWidget* owner);

// The Properties of an IMG element: the image dialog (the video dialog for an IMG with no src)
// filled from the element, modal over the owner; its OK changes the element in place.
void ShowImageProperties(const Platform::Html::ElementPtr& element, QWidget* owner);

// Whether the IMG is the image of a rollover: its id holds "MouseOver_" and the id of its parent
// holds its id (letter case aside).
bool IsMouseOverImage(const Platform::Html::ElementPtr& element);

} // namespace TamselDialogs
