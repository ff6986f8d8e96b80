// A view whose page's engine process ends (killed here, as the system does to a process that has
// run out of memory): it says so, fails every call at once instead of waiting out the time limit,
// ends a running load, and loads again what it kept of its document: the file it loaded, the text
// it last read of it (with the changes the page had reported up to then) or the text it last wrote.
#include "Platform/ComError.h"
#include "Platform/Html/Bridge.h"
#include "Platform/Html/Document.h"
#include "Platform/Html/Element.h"
#include "Platform/Html/HtmlErrors.h"
#include "support/HtmlTestSupport.h"
#include "support/TestEnvironment.h"

#include <QSignalSpy>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <functional>
#include <gtest/gtest.h>
#include <signal.h>

using namespace Platform::Html;
using Platform::ComError;

namespace {

const QString kPage =
    QStringLiteral("<html><head><title>T</title></head><body><p id=\"p\">Hello</p></body></html>");

class PageProcessTest : public TamselTest::EnvironmentTest {
protected:
    // Kills the page's engine process and waits until the view has said so.
    static void killProcess(HtmlView& view) {
        QSignalSpy ended(&view, &HtmlView::pageProcessEnded);
        const qint64 pid = view.page()->renderProcessPid();
        ASSERT_GT(pid, 0);
        ASSERT_EQ(::kill(static_cast<pid_t>(pid), SIGKILL), 0);
        ASSERT_TRUE(HtmlTest::waitUntil([&] { return !ended.isEmpty(); }));
        EXPECT_EQ(ended.first().first().toString(),
                  QStringLiteral("it was stopped from outside the program"));
        EXPECT_TRUE(view.pageProcessGone());
    }

    // The error number a call raises, 0 for none.
    static qint32 errorOf(const std::function<void()>& call) {
        try {
            call();
        } catch (const ComError& e) {
            return e.number();
        }
        return 0;
    }

    // Types at the end of the paragraph with real keys, until the page holds the text and has
    // reported the change.
    static void typeAtEnd(HtmlEditor& editor, const QString& text) {
        QSignalSpy changed(&editor, &HtmlEditor::DisplayChanged);
        HtmlTest::click(editor, HtmlTest::byId(editor, QStringLiteral("p")));
        QWidget* input = editor.view()->focusProxy();
        QTest::keyClick(input, Qt::Key_End);
        QTest::keyClicks(input, text);
        ASSERT_TRUE(HtmlTest::waitUntil(
            [&] { return HtmlTest::byId(editor, QStringLiteral("p"))->innerText().endsWith(text); }));
        // The report of the last key's change reaches the view behind the page's answer.
        editor.settleEvents();
        ASSERT_TRUE(HtmlTest::waitUntil([&] { return !changed.isEmpty(); }));
        QSignalSpy settled(&editor, &HtmlView::eventsSettled);
        editor.settleEvents();
        ASSERT_TRUE(HtmlTest::waitUntil([&] { return !settled.isEmpty(); }));
    }

    static QString paragraph(HtmlEditor& editor) {
        const ElementPtr element = HtmlTest::byId(editor, QStringLiteral("p"));
        return element ? element->innerText() : QStringLiteral("(no paragraph)");
    }
};

TEST_F(PageProcessTest, CallsIntoAPageWhoseProcessEndedFailAtOnceUntilItIsLoadedAgain) {
    const QString file = env->path(QStringLiteral("page.htm"));
    TamselTest::writeFile(file, kPage.toLatin1());
    auto editor = HtmlTest::editorWithFile(file);
    const DocumentPtr document = editor->DOM();
    const ElementPtr paragraphElement = HtmlTest::byId(*editor, QStringLiteral("p"));
    // A limit no test run waits out: a call that waited for the page's answer would hang the test.
    editor->bridge()->setCallTimeout(3600000);

    killProcess(*editor);
    // The handles fail as belonging to a page without a process, not as a timeout.
    EXPECT_EQ(errorOf([&] { paragraphElement->innerText(); }), Errors::PageProcessEnded);
    EXPECT_EQ(errorOf([&] { document->title(); }), Errors::PageProcessEnded);
    EXPECT_EQ(errorOf([&] { editor->bridge()->call(QStringLiteral("ping")); }), Errors::PageProcessEnded);
    // The view holds no document: nothing to write, nothing to run.
    EXPECT_FALSE(editor->Busy());
    EXPECT_EQ(editor->DOM(), nullptr);
    EXPECT_EQ(editor->DocumentHTML(), QString());
    EXPECT_EQ(errorOf([&] { editor->SaveDocument(env->path(QStringLiteral("out.htm"))); }),
              Errors::NoDocument);
    EXPECT_EQ(editor->QueryStatus(Cmd::Bold), CmdStatus::Disabled);
    EXPECT_FALSE(QFileInfo::exists(env->path(QStringLiteral("out.htm"))));

    // A new load gives the page a process again.
    editor->setDocumentHTML(QStringLiteral("<html><body><p id=\"q\">again</p></body></html>"));
    editor->waitWhileBusy();
    EXPECT_FALSE(editor->pageProcessGone());
    EXPECT_EQ(HtmlTest::byId(*editor, QStringLiteral("q"))->innerText(), QStringLiteral("again"));
}

TEST_F(PageProcessTest, ALoadThatLosesItsProcessEndsWithoutADocument) {
    QByteArray rows;
    for (int i = 0; i < 20000; ++i)
        rows += "<tr><td>row " + QByteArray::number(i) + " of a page that takes a while to load</td></tr>\n";
    const QString file = env->path(QStringLiteral("large.htm"));
    TamselTest::writeFile(file, "<html><body><table>" + rows + "</table><p id=\"p\">end</p></body></html>");
    const QString small = env->path(QStringLiteral("small.htm"));
    TamselTest::writeFile(small, kPage.toLatin1());
    auto editor = HtmlTest::editorWithFile(small);
    editor->LoadDocument(file);
    // Killed while the page loads: in the process that shows it once it has one.
    ASSERT_TRUE(
        HtmlTest::waitUntil([&] { return editor->page()->renderProcessPid() > 0 || !editor->Busy(); }));
    if (!editor->Busy())
        GTEST_SKIP() << "the page loaded before its process could be stopped";
    QSignalSpy ended(editor.get(), &HtmlView::pageProcessEnded);
    ASSERT_EQ(::kill(static_cast<pid_t>(editor->page()->renderProcessPid()), SIGKILL), 0);
    // The wait for the load ends with the process, not with the time limit.
    EXPECT_EQ(errorOf([&] { editor->waitWhileBusy(); }), 0);
    EXPECT_FALSE(editor->Busy());
    EXPECT_EQ(editor->DOM(), nullptr);
    ASSERT_TRUE(HtmlTest::waitUntil([&] { return !ended.isEmpty(); }));
    // What is kept is the file being loaded, with nothing changed in it.
    const HtmlView::KeptDocument kept = editor->keptDocument();
    EXPECT_TRUE(kept.exists);
    EXPECT_TRUE(kept.complete);
    EXPECT_TRUE(kept.written);
    editor->restoreDocument();
    editor->waitWhileBusy();
    EXPECT_TRUE(editor->DocumentHTML().endsWith(QStringLiteral("</table><p id=\"p\">end</p></body></html>")));
    EXPECT_FALSE(editor->IsDirty());
}

// What the view keeps at each moment, and what loading it again gives.
TEST_F(PageProcessTest, TheKeptDocumentIsLoadedAgainWithWhatItHolds) {
    const QString file = env->path(QStringLiteral("page.htm"));
    TamselTest::writeFile(file, kPage.toLatin1());

    // Loaded from its file and not changed: the file, which loses nothing.
    auto editor = HtmlTest::editorWithFile(file);
    killProcess(*editor);
    HtmlView::KeptDocument kept = editor->keptDocument();
    EXPECT_TRUE(kept.exists && kept.complete && kept.written);
    editor->restoreDocument();
    editor->waitWhileBusy();
    EXPECT_EQ(paragraph(*editor), QStringLiteral("Hello"));
    EXPECT_EQ(editor->CurrentDocumentPath(), file);
    EXPECT_FALSE(editor->IsDirty());

    // Typed into and read since (the HTML view, the preview, the page's length): the text read,
    // which holds every change the page reported; loaded again as changed.
    typeAtEnd(*editor, QStringLiteral(" world"));
    EXPECT_TRUE(editor->DocumentHTML().contains(QStringLiteral("Hello world")));
    killProcess(*editor);
    kept = editor->keptDocument();
    EXPECT_TRUE(kept.exists && kept.complete);
    EXPECT_FALSE(kept.written);
    editor->restoreDocument();
    editor->waitWhileBusy();
    EXPECT_EQ(paragraph(*editor), QStringLiteral("Hello world"));
    EXPECT_TRUE(editor->IsDirty());

    // Typed into after the last read: the page reported a change the kept text does not hold.
    editor->DocumentHTML();
    typeAtEnd(*editor, QStringLiteral(" again"));
    killProcess(*editor);
    kept = editor->keptDocument();
    EXPECT_TRUE(kept.exists);
    EXPECT_FALSE(kept.complete);
    editor->restoreDocument();
    editor->waitWhileBusy();
    EXPECT_EQ(paragraph(*editor), QStringLiteral("Hello world"));

    // Written after a change: the written text, which the file holds.
    HtmlTest::byId(*editor, QStringLiteral("p"))->setInnerText(QStringLiteral("Saved"));
    editor->SaveDocument(file);
    killProcess(*editor);
    kept = editor->keptDocument();
    EXPECT_TRUE(kept.exists && kept.complete && kept.written);
    editor->restoreDocument();
    editor->waitWhileBusy();
    EXPECT_EQ(paragraph(*editor), QStringLiteral("Saved"));
    EXPECT_FALSE(editor->IsDirty());
}

// A document given as text keeps that text, server script blocks included.
TEST_F(PageProcessTest, ADocumentGivenAsTextIsLoadedAgainFromIt) {
    auto editor = HtmlTest::editorWithHtml(
        QStringLiteral("<html><body><p id=\"p\">Dear <% =name %></p></body></html>"));
    killProcess(*editor);
    EXPECT_TRUE(editor->keptDocument().complete);
    EXPECT_FALSE(editor->keptDocument().written);
    editor->restoreDocument();
    editor->waitWhileBusy();
    EXPECT_TRUE(editor->DocumentHTML().contains(QStringLiteral("<p id=\"p\">Dear <% =name %></p>")))
        << editor->DocumentHTML().toStdString();
}

// A page whose preparation after its load failed does not follow its changes: it may have changed
// without telling, so what is kept of it is never said to be complete.
TEST_F(PageProcessTest, APageWhoseChangesWereNotFollowedIsNeverKeptComplete) {
    class UnpreparedEditor : public HtmlEditor {
    protected:
        void prepareDocument() override {
            throw ComError(Errors::EngineFailure, Errors::source(), QStringLiteral("preparation failed"));
        }
    };
    const QString file = env->path(QStringLiteral("page.htm"));
    TamselTest::writeFile(file, kPage.toLatin1());
    UnpreparedEditor editor;
    editor.resize(800, 600);
    editor.show();
    editor.LoadDocument(file);
    editor.waitWhileBusy();
    ASSERT_NE(editor.DOM(), nullptr);
    killProcess(editor);
    const HtmlView::KeptDocument kept = editor.keptDocument();
    EXPECT_TRUE(kept.exists);
    EXPECT_FALSE(kept.changesKnown);
    EXPECT_FALSE(kept.complete);
}

} // namespace
