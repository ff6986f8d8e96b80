#pragma once

#include "ElementDialogFixture.h"

#include "Platform/Html/Document.h"
#include "Platform/Html/Element.h"
#include "Platform/Html/ElementCollection.h"
#include "Platform/Html/HtmlEditor.h"
#include "editor/SelectedElement.h"
#include "editor/frmDocument.h"

#include <QWebEngineView>

#include <gtest/gtest.h>

namespace ElementDialogTesting {

// Shows the dialog modally as the program does and runs act on it once it is the active window;
// a dialog still open after act is cancelled. The dialog's result.
template <typename Dialog> int runDialog(Dialog& dialog, std::function<void(Dialog&)> act) {
    WhenShown<Dialog> when([&](Dialog& shown) {
        act(shown);
        if (shown.isVisible())
            shown.reject();
    });
    const int result = dialog.ShowModal();
    EXPECT_TRUE(when.acted());
    return result;
}

// Gives the widget the keyboard focus and waits until it has it, so that typed keys reach it.
inline bool focusOn(QWidget* widget) {
    widget->setFocus();
    return HtmlTest::waitUntil([widget] { return QApplication::focusWidget() == widget; });
}

// The page's elements with the tag, in document order.
inline QList<Platform::Html::ElementPtr> elementsOf(TamselEditor::frmDocument& page, const char* tag) {
    return page.docDHTMLEditor->DOM()->all().tags(QString::fromLatin1(tag)).toList();
}

} // namespace ElementDialogTesting
