// The bookmark dialog from the Insert menu and from Properties on a bookmark.
#include "ElementDialogFixture.h"
#include "Platform/Html/Element.h"
#include "Platform/Html/HtmlEditor.h"
#include "Platform/Ui/CommandBand.h"
#include "Platform/Ui/CommandBar.h"
#include "Platform/Ui/CommandTool.h"
#include "core/BarTools.h"
#include "core/ToolIds.h"
#include "dialogs/element/frmNameValue.h"
#include "editor/SelectedElement.h"
#include "editor/frmDocument.h"
#include "mainwindow/PaneState.h"
#include "mainwindow/frmMDIMain.h"
#include "support/ToolPrinting.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <gtest/gtest.h>

namespace Tool = TamselCore::Tool;
using ElementDialogTesting::WhenShown;
using TamselCore::ToolOf;
using TamselDialogs::frmNameValue;

namespace {

using BookmarkDialogTest = ElementDialogTesting::ElementDialogTest;

// Opens the same dialog by two routes and compares what it shows: an empty name from the menu, the
// bookmark's own name from Properties.
TEST_F(BookmarkDialogTest, OpensEmptyFromTheMenuAndNamedFromABookmark) {
    TamselEditor::frmDocument& page =
        openHome("<html><body><p><a id=top name=top>Top</a> text</p></body></html>");
    // Runs one way of opening the dialog and returns its title, tag, name and whether the value
    // box is hidden. The reader is set up before open() is called, as the dialog is read and
    // closed within that call. It closes with the second button, so the first run leaves the page
    // as it was for the second.
    const auto runAndRead = [&](const std::function<void()>& open) {
        QStringList seen;
        WhenShown<frmNameValue> act([&](frmNameValue& shown) {
            seen << shown.windowTitle() << shown.Tag() << shown.txtName->text()
                 << (shown.txtValue->isHidden() ? QStringLiteral("no value") : QStringLiteral("value"));
            QTest::mouseClick(shown.cmdOK[1], Qt::LeftButton);
        });
        open();
        EXPECT_TRUE(act.acted());
        return seen;
    };

    // Insert > Bookmark (enabled only over selected text, so its handler is called directly).
    const QStringList fromMenu = runAndRead([&] { window->MenuInsert(Tool::InsertBookmark); });
    EXPECT_EQ(fromMenu, (QStringList{"Bookmark Properties", "8", "", "no value"}));

    const QStringList fromBookmark = runAndRead([&] {
        // Properties works on the selected element, so the anchor is put there by hand and the
        // editor is made the focused pane.
        TamselEditor::SelectedElement() = HtmlTest::byId(*page.docDHTMLEditor, QStringLiteral("top"));
        TamselMainWindow::PaneState::SetFocusPane(TamselMainWindow::PaneState::Editor);
        Platform::Ui::CommandBand& view = window->barMain->band(QStringLiteral("mnuView"));
        // The menu is never really opened, so the signal that opening it would send is emitted
        // here before the item is triggered.
        emit view.menu()->aboutToShow();
        ToolOf(view, Tool::Properties).action()->trigger();
    });
    EXPECT_EQ(fromBookmark, (QStringList{"Bookmark Properties", "8", "top", "no value"}));
    // The selection is shared state that outlives this test, so the page's anchor is let go.
    TamselEditor::SelectedElement().reset();
}

} // namespace
