#include "support/EditorFixture.h"

#include "Platform/Html/Browser.h"
#include "Platform/Html/HtmlEditor.h"
#include "Platform/Html/RichTextBox.h"
#include "core/HelpTopics.h"
#include "core/Settings.h"
#include "editor/frmDocument.h"
#include "mainwindow/frmMDIMain.h"
#include "support/ActiveWindow.h"
#include "support/HelpRecorder.h"

#include <QApplication>
#include <QTest>
#include <QTreeWidget>
#include <QWebEngineView>

namespace {

using TamselEditor::frmDocument;

using EditorTesting::kHome;

class EditorHelpKeyTest : public EditorTesting::EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        TamselCore::Settings::instance().HelpFile = TamselTest::dataDir() + QStringLiteral("/help/index.htm");
        addPage(QStringLiteral("W0001"), QStringLiteral("Home"), QStringLiteral("page_1.htm"),
                "<html><head><title>Home</title></head><body><p>Hello</p></body></html>");
        showProject();
    }
    // A real key press on the widget, the main window made active again first (the help window
    // comes up in front of it).
    void press(QWidget* widget, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        ASSERT_TRUE(TamselTest::makeActiveWindow(window.get()));
        widget->setFocus();
        QTest::keyClick(widget, Qt::Key_F1, modifiers);
    }
};

// F1 in a page's editor, in each of its views, opens the topic on editing pages; in the project
// explorer it is the main window's Help command, which opens the contents. Ctrl+F1 does nothing.
TEST_F(EditorHelpKeyTest, F1InThePageEditorOpensItsTopicAndElsewhereTheContents) {
    frmDocument* page = openByClick(kHome);
    ASSERT_NE(page, nullptr);
    TamselTest::HelpRecorder help;
    const QString editing = QString::number(TamselCore::HelpTopic::PageEditor) + QStringLiteral(".htm");

    press(page->docDHTMLEditor->view()->focusProxy());
    press(page->docDHTMLEditor->view()->focusProxy(), Qt::ControlModifier);
    clickTab(*page, 1200);
    press(page->txtHTML);
    clickTab(*page, 2000);
    page->docBrowser->waitWhileBusy();
    press(page->docBrowser->view()->focusProxy());
    press(window->ProjectExplorerTree());
    EXPECT_EQ(help.fileNames(), (QStringList{editing, editing, editing, QStringLiteral("index.htm")}));
}

} // namespace
