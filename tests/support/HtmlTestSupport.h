#pragma once

#include "Platform/Html/Element.h"
#include "Platform/Html/HtmlEditor.h"
#include "Platform/Html/HtmlView.h"
#include "support/TextPrinting.h"
#include "support/WaitUntil.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <ostream>

namespace HtmlTest {

// A small file of tests/fixtures/html.
QString fixture(const QString& name);

using TamselTest::waitUntil;

// A shown editor of a usual size, loaded with a file or with HTML text.
std::unique_ptr<Platform::Html::HtmlEditor> editorWithFile(const QString& path);
std::unique_ptr<Platform::Html::HtmlEditor> editorWithHtml(const QString& html,
                                                           const QString& baseUrl = QString());

// A real mouse click at the middle of an element (as the user makes it), a single click however
// soon it follows another; returns once the page has reported the release.
void click(Platform::Html::HtmlView& view, const Platform::Html::ElementPtr& element,
           Qt::MouseButton button = Qt::LeftButton);

// The element with this id in the view's current document.
Platform::Html::ElementPtr byId(Platform::Html::HtmlView& view, const QString& id);

// Puts the caret (or a selection of the whole content) into an element through a text range.
void placeCaret(Platform::Html::HtmlView& view, const Platform::Html::ElementPtr& element,
                bool selectAll = false);

// Clicks the element, presses End and types the text with real keys; true once the text shows at
// the element's end and, with settle, every report of the page's changes has reached the view.
bool typeAtEnd(Platform::Html::HtmlView& view, const QString& id, const QString& text, bool settle = true);

} // namespace HtmlTest
