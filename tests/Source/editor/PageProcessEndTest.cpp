// An open, edited page in the real main window whose browser engine process ends (killed here, as
// the system ends a process that ran out of memory): the user is told at once and what is lost is
// named; nothing is written from the dead view, not by closing the window, saving the project or
// leaving the program; the page can be loaded again, in its window or from its file.
#include "Platform/Html/Browser.h"
#include "Platform/Html/Document.h"
#include "Platform/Html/Element.h"
#include "Platform/Html/HtmlEditor.h"
#include "Platform/Html/RichTextBox.h"
#include "Platform/Ui/ModalDialogs.h"
#include "core/Settings.h"
#include "cvProj/Page.h"
#include "cvProj/Project.h"
#include "editor/frmDocument.h"
#include "mainwindow/frmMDIMain.h"
#include "project/ProjectLifeCycle.h"
#include "support/EditorFixture.h"
#include "support/HtmlTestSupport.h"
#include "support/TestEnvironment.h"

#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <gtest/gtest.h>
#include <signal.h>

using namespace TamselEditor;
using EditorTesting::kHome;
using HtmlTest::byId;
using HtmlTest::waitUntil;
using TamselCore::Settings;

namespace {

const QByteArray kBakeryPage =
    "<html><head><title>Home</title></head>\r\n<body><p id=\"p\">Fresh bread</p></body></html>";
const QString kProcessEndedText = QStringLiteral(
    "The page 'Home' can not be edited any more: the browser engine's process that showed it has ended (it "
    "was stopped from outside the program). Nothing was written from it.");

class PageProcessEndTest : public EditorTesting::EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        Settings::instance().ProjectFilename = env->projectsDir() + QStringLiteral("/bakery.ctp");
        addPage(QStringLiteral("W0001"), QStringLiteral("Home"), QStringLiteral("page_1.htm"), kBakeryPage);
        showProject();
    }

    QString pageFile() const { return preview() + QStringLiteral("/page_1.htm"); }

    // Types at the end of the paragraph with real keys.
    void typeAtEnd(frmDocument& window, const QString& text) {
        HtmlTest::click(*window.docDHTMLEditor, byId(*window.docDHTMLEditor, QStringLiteral("p")));
        QWidget* input = window.docDHTMLEditor->view()->focusProxy();
        QTest::keyClick(input, Qt::Key_End);
        QTest::keyClicks(input, text);
        ASSERT_TRUE(waitUntil(
            [&] { return byId(*window.docDHTMLEditor, QStringLiteral("p"))->innerText().endsWith(text); }));
        // Every report of the page's changes has reached the window.
        QSignalSpy settled(window.docDHTMLEditor, &Platform::Html::HtmlView::eventsSettled);
        window.docDHTMLEditor->settleEvents();
        ASSERT_TRUE(waitUntil([&] { return !settled.isEmpty(); }));
    }

    // Kills the engine process of the page's editor; the window's question is answered with the
    // answer expected and must hold the text.
    void killEditorProcess(frmDocument& window, int answer, const QString& told) {
        responder.expectMessage(answer, kProcessEndedText);
        const qsizetype asked = responder.asked().size();
        const qint64 pid = window.docDHTMLEditor->page()->renderProcessPid();
        ASSERT_GT(pid, 0);
        ASSERT_EQ(::kill(static_cast<pid_t>(pid), SIGKILL), 0);
        ASSERT_TRUE(waitUntil([&] { return responder.asked().size() > asked; }));
        const QString message = responder.asked().last().text;
        EXPECT_TRUE(message.contains(told)) << message.toStdString();
        responder.verifyAndReset();
    }

    // The paragraph's text once the editor has its page again.
    QString paragraphOnceLoaded(frmDocument& window) {
        EXPECT_TRUE(waitUntil([&] { return !window.docDHTMLEditor->Busy() && window.HoldsPage(); }));
        const auto paragraph = byId(*window.docDHTMLEditor, QStringLiteral("p"));
        return paragraph ? paragraph->innerText() : QString();
    }
};

// Typed into and never read: the changes since the file was loaded are lost, and said to be. The
// user does not load the page again: saving the project and leaving the program fail and write
// nothing; the page closes without writing; the page opens again from its file.
TEST_F(PageProcessEndTest, AnEditedPageWhoseProcessEndedIsNeverWrittenFromItsDeadView) {
    frmDocument* page = openByClick(kHome);
    ASSERT_NE(page, nullptr);
    typeAtEnd(*page, QStringLiteral(" and cakes"));
    ASSERT_TRUE(waitUntil([&] { return project().IsDirty(); }));

    killEditorProcess(
        *page, Platform::Ui::vbNo,
        QStringLiteral("The page can be loaded again as it was last saved; the changes made since "
                       "are lost."));
    EXPECT_TRUE(page->PageLost());
    EXPECT_EQ(TamselTest::readFile(pageFile()), kBakeryPage);

    // File > Save Project fails, naming the page; neither the page nor the project is written.
    responder.expectMessage(Platform::Ui::vbOK, QStringLiteral("Project 'Bakery' can not be saved."));
    EXPECT_FALSE(TamselProject::SaveProject(true, false));
    ASSERT_EQ(responder.asked().size(), 1);
    EXPECT_TRUE(responder.asked().first().detail.contains(
        QStringLiteral("'Home' (page_1.htm): The browser engine's process that showed the page ended")))
        << responder.asked().first().detail.toStdString();
    responder.verifyAndReset();
    EXPECT_FALSE(QFileInfo::exists(Settings::instance().ProjectFilename));
    EXPECT_TRUE(project().IsDirty());

    // Leaving the program: the save it offers fails in the same way, and the program stays.
    responder.expectMessage(Platform::Ui::vbYes, QStringLiteral("Do you want to save project 'Bakery'?"));
    responder.expectMessage(Platform::Ui::vbOK, QStringLiteral("Project 'Bakery' can not be saved."));
    window->close();
    responder.verifyAndReset();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(TamselTest::readFile(pageFile()), kBakeryPage);

    // Closing the page writes nothing and is not refused.
    closeWindow(*page);
    deleteClosedWindows();
    EXPECT_EQ(document(kHome), nullptr);
    EXPECT_EQ(TamselTest::readFile(pageFile()), kBakeryPage);

    // Opened again, the page comes from its file and is edited as before.
    page = openByClick(kHome);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(paragraphOnceLoaded(*page), QStringLiteral("Fresh bread"));
    typeAtEnd(*page, QStringLiteral(" again"));
    closeWindow(*page);
    deleteClosedWindows();
    EXPECT_TRUE(EditorTesting::textOf(pageFile()).contains(QStringLiteral("Fresh bread again")));
}

// Read after the typing (the HTML view was shown): nothing is lost; loaded again in its page, the
// page holds what was typed, counts as changed and is written when the page closes.
TEST_F(PageProcessEndTest, APageReadSinceItsLastChangeIsLoadedAgainWithNothingLost) {
    frmDocument* page = openByClick(kHome);
    ASSERT_NE(page, nullptr);
    typeAtEnd(*page, QStringLiteral(" and cakes"));
    clickTab(*page, 1200);
    clickTab(*page, 0);
    ASSERT_EQ(page->CurrentViewState(), 1);
    project().setIsDirty(false);

    killEditorProcess(*page, Platform::Ui::vbYes,
                      QStringLiteral("Nothing was lost: the page can be loaded again as it was."));
    EXPECT_EQ(paragraphOnceLoaded(*page), QStringLiteral("Fresh bread and cakes"));
    EXPECT_FALSE(page->PageLost());
    EXPECT_TRUE(project().IsDirty());
    EXPECT_EQ(TamselTest::readFile(pageFile()), kBakeryPage);

    // The page is edited on and written back.
    typeAtEnd(*page, QStringLiteral(" today"));
    closeWindow(*page);
    deleteClosedWindows();
    EXPECT_EQ(document(kHome), nullptr);
    EXPECT_TRUE(EditorTesting::textOf(pageFile()).contains(QStringLiteral("Fresh bread and cakes today")));
}

// In the HTML view the source box holds the page: its edits survive the editor's process and go
// into the editor and the page's file as always.
TEST_F(PageProcessEndTest, TheHtmlViewKeepsThePageWhenTheEditorsProcessEnds) {
    frmDocument* page = openByClick(kHome);
    ASSERT_NE(page, nullptr);
    clickTab(*page, 1200);
    ASSERT_EQ(page->CurrentViewState(), 2);
    QString source = page->txtHTML->Text();
    source.replace(QStringLiteral("Fresh bread"), QStringLiteral("Fresh rolls"));
    page->txtHTML->setText(source);

    killEditorProcess(*page, Platform::Ui::vbOK,
                      QStringLiteral("The HTML view still holds the page with all its changes"));
    clickTab(*page, 0);
    ASSERT_EQ(page->CurrentViewState(), 1);
    EXPECT_EQ(paragraphOnceLoaded(*page), QStringLiteral("Fresh rolls"));

    // Closing straight from the HTML view writes the source too.
    clickTab(*page, 1200);
    source = page->txtHTML->Text();
    source.replace(QStringLiteral("Fresh rolls"), QStringLiteral("Fresh buns"));
    page->txtHTML->setText(source);
    killEditorProcess(*page, Platform::Ui::vbOK,
                      QStringLiteral("The HTML view still holds the page with all its changes"));
    closeWindow(*page);
    deleteClosedWindows();
    EXPECT_EQ(document(kHome), nullptr);
    EXPECT_TRUE(EditorTesting::textOf(pageFile()).contains(QStringLiteral("Fresh buns")));
}

} // namespace
