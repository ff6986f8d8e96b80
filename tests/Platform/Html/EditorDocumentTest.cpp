// The editing control's document life against the real engine: loading from files and text,
// the dirty flag, writing page files, the base address, large pages, and the events the user's
// typing and clicking raise.
#include "Platform/AnsiCodec.h"
#include "Platform/ComError.h"
#include "Platform/ErrorNumbers.h"
#include "Platform/Html/Bridge.h"
#include "Platform/Html/Document.h"
#include "Platform/Html/Element.h"
#include "Platform/Html/ElementCollection.h"
#include "Platform/Html/HtmlErrors.h"
#include "support/HtmlTestSupport.h"
#include "support/TestEnvironment.h"
#include "support/WaitUntil.h"

#include <functional>

#include <QAbstractEventDispatcher>
#include <QFile>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>
#include <gtest/gtest.h>
#include <optional>

using namespace Platform::Html;
using Platform::ComError;

namespace {

class EditorDocumentTest : public TamselTest::EnvironmentTest {};

TEST_F(EditorDocumentTest, DirtyFromTheFirstChangeUntilSaved) {
    auto editor = HtmlTest::editorWithHtml(QStringLiteral("<html><body><p id=\"p\">x</p></body></html>"));
    EXPECT_FALSE(editor->IsDirty());
    // Display options are not changes of the document.
    editor->setShowBorders(true);
    editor->setShowDetails(true);
    EXPECT_FALSE(editor->IsDirty());
    HtmlTest::byId(*editor, QStringLiteral("p"))
        ->setAttribute(QStringLiteral("align"), QStringLiteral("center"));
    EXPECT_TRUE(editor->IsDirty());
    const QString file = env->path(QStringLiteral("pages/saved.htm"));
    editor->SaveDocument(file);
    EXPECT_FALSE(editor->IsDirty());
    EXPECT_EQ(editor->CurrentDocumentPath(), file);
}

TEST_F(EditorDocumentTest, DisplayOptionsLeaveTheHtmlAlone) {
    auto editor = HtmlTest::editorWithHtml(
        QStringLiteral("<html><body><table border=\"0\"><tr><td>x</td></tr></table><p>y</p></body></html>"));
    const QString before = editor->DocumentHTML();
    editor->setShowBorders(true);
    editor->setShowDetails(true);
    editor->setSnapToGrid(true);
    EXPECT_EQ(editor->DocumentHTML(), before);
    EXPECT_TRUE(editor->ShowBorders());
}

TEST_F(EditorDocumentTest, SavedFilesKeepEveryCharacter) {
    struct Case {
        const char* name;
        QString html;
        QByteArray expectedInFile;
    };
    const QString text = QStringLiteral("caf\u00e9 \u2192 \u20ac");
    const Case cases[] = {
        {"no declared character set: Windows-1252 with references",
         QStringLiteral("<html><head><title>t</title></head>\n<body><p>") + text +
             QStringLiteral("</p></body></html>"),
         QByteArray("<p>caf\xe9 &#8594; \x80</p>")},
        {"declared UTF-8",
         QStringLiteral("<html><head><meta charset=\"utf-8\"><title>t</title></head>\n<body><p>") + text +
             QStringLiteral("</p></body></html>"),
         (QStringLiteral("<p>") + text + QStringLiteral("</p>")).toUtf8()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto editor = HtmlTest::editorWithHtml(c.html);
        const QString file = env->path(QStringLiteral("out.htm"));
        editor->SaveDocument(file);
        const QByteArray bytes = TamselTest::readFile(file);
        EXPECT_TRUE(bytes.contains(c.expectedInFile)) << bytes.toStdString();
        EXPECT_TRUE(bytes.contains("</head>\r\n")); // CR LF line ends
        EXPECT_FALSE(bytes.contains("\r\r"));

        // The file reads back as the same text.
        auto again = HtmlTest::editorWithFile(file);
        EXPECT_TRUE(again->DocumentHTML().contains(QStringLiteral("<p>") + text + QStringLiteral("</p>")));
    }
}

TEST_F(EditorDocumentTest, SavingToAnUnwritablePlaceFailsAndKeepsTheDocumentDirty) {
    auto editor = HtmlTest::editorWithHtml(QStringLiteral("<html><body><p id=\"p\">x</p></body></html>"));
    HtmlTest::byId(*editor, QStringLiteral("p"))->setInnerText(QStringLiteral("changed"));
    const QString folder = env->path(QStringLiteral("a-folder"));
    QDir().mkpath(folder);
    try {
        editor->SaveDocument(folder);
        FAIL() << "no error";
    } catch (const ComError& e) {
        EXPECT_EQ(e.number(), Platform::ErrorNumbers::PathFileAccessError);
    }
    EXPECT_TRUE(editor->IsDirty());
}

TEST_F(EditorDocumentTest, LoadingAMissingFileFailsAtOnce) {
    HtmlEditor editor;
    try {
        editor.LoadDocument(env->path(QStringLiteral("missing.htm")));
        FAIL() << "no error";
    } catch (const ComError& e) {
        EXPECT_EQ(e.number(), Platform::ErrorNumbers::FileNotFound);
    }
    EXPECT_FALSE(editor.Busy());
}

TEST_F(EditorDocumentTest, BaseAddressOfTextAndFiles) {
    const QString folder = env->path(QStringLiteral("site/sub"));
    QDir().mkpath(folder);
    auto editor = HtmlTest::editorWithHtml(
        QStringLiteral("<html><body><a id=\"l\" href=\"page.htm\">x</a></body></html>"), folder);
    const QString base = QUrl::fromLocalFile(folder + QLatin1Char('/')).toString();
    EXPECT_EQ(editor->BaseURL(), base);
    EXPECT_EQ(editor->DOM()->property(QStringLiteral("URL")).toString(), base);
    const QString resolved =
        HtmlTest::byId(*editor, QStringLiteral("l"))->invoke(QStringLiteral("toString")).toString();
    EXPECT_EQ(resolved, base + QStringLiteral("page.htm"));

    // A new base address for the document on show keeps its changes and its dirty flag.
    HtmlTest::byId(*editor, QStringLiteral("l"))->setInnerText(QStringLiteral("changed"));
    editor->setBaseURL(env->path(QStringLiteral("site")));
    editor->waitWhileBusy();
    EXPECT_TRUE(editor->IsDirty());
    EXPECT_EQ(
        HtmlTest::byId(*editor, QStringLiteral("l"))->invoke(QStringLiteral("toString")).toString(),
        QUrl::fromLocalFile(env->path(QStringLiteral("site")) + QStringLiteral("/page.htm")).toString());
    EXPECT_EQ(HtmlTest::byId(*editor, QStringLiteral("l"))->innerText(), QStringLiteral("changed"));

    // A file's own folder is the base of a loaded file.
    const QString file = env->path(QStringLiteral("site/sub/p.htm"));
    TamselTest::writeFile(file, "<html><body>p</body></html>");
    editor->LoadDocument(file);
    editor->waitWhileBusy();
    EXPECT_EQ(editor->BaseURL(), QUrl::fromLocalFile(file).toString());
    EXPECT_EQ(editor->CurrentDocumentPath(), file);
}

TEST_F(EditorDocumentTest, LargeTextAndLargeFiles) {
    QString rows;
    for (int i = 0; i < 25000; ++i)
        rows += QStringLiteral("<tr><td>row %1 with some text to make it long enough</td></tr>\n").arg(i);
    const QString prolog = QStringLiteral("<!-- $Id: big.htm 7 $ -->\n<!DOCTYPE html>\n");
    const QString html = prolog +
                         QStringLiteral("<html><head><title>Big</title></head><body><table id=\"t\">") +
                         rows + QStringLiteral("</table><p id=\"end\">end</p></body></html>");
    ASSERT_GT(html.toUtf8().size(), 1500000);

    auto editor = HtmlTest::editorWithHtml(html, env->root());
    EXPECT_EQ(editor->DocumentTitle(), QStringLiteral("Big"));
    EXPECT_TRUE(editor->DocumentHTML().startsWith(prolog + QStringLiteral("<html>")));
    EXPECT_EQ(editor->DOM()->all().tags(QStringLiteral("TR")).length(), 25000);
    EXPECT_EQ(editor->BaseURL(), QUrl::fromLocalFile(env->root() + QLatin1Char('/')).toString());
    EXPECT_FALSE(editor->IsDirty());
    // Calls into a large page wait longer before they give up: 15 seconds more per megabyte.
    EXPECT_EQ(editor->bridge()->largePageAllowance(), 15000);

    // A 5 MB page file.
    QString bigRows;
    for (int i = 0; i < 70000; ++i)
        bigRows +=
            QStringLiteral("<tr><td>row %1 of a page file that is larger than five megabytes</td></tr>\n")
                .arg(i);
    const QByteArray page = (QStringLiteral("<html><head><title>Five</title></head><body><table>") + bigRows +
                             QStringLiteral("</table></body></html>"))
                                .toLatin1();
    ASSERT_GT(page.size(), 5 * 1024 * 1024);
    const QString file = env->path(QStringLiteral("five.htm"));
    TamselTest::writeFile(file, page);
    editor->LoadDocument(file);
    editor->waitWhileBusy();
    EXPECT_EQ(editor->DocumentTitle(), QStringLiteral("Five"));
    const ElementCollection all = editor->DOM()->all();
    ASSERT_EQ(all.tags(QStringLiteral("TD")).length(), 70000);
    ASSERT_GT(all.length(), 0);
    EXPECT_EQ(all.item(all.length() - 1)->innerText(),
              QStringLiteral("row 69999 of a page file that is larger than five megabytes"));
    EXPECT_EQ(editor->bridge()->largePageAllowance(), 5 * 15000);
    // A small page again: the default limit.
    editor->setDocumentHTML(QStringLiteral("<html><body><p>small</p></body></html>"));
    editor->waitWhileBusy();
    EXPECT_EQ(editor->bridge()->largePageAllowance(), 0);
}

TEST_F(EditorDocumentTest, TypingRaisesDisplayChangedAndMarksTheDocumentDirty) {
    auto editor = HtmlTest::editorWithHtml(QStringLiteral("<html><body><p id=\"p\">ab</p></body></html>"));
    QSignalSpy displayChanged(editor.get(), &HtmlEditor::DisplayChanged);
    QSignalSpy keyUp(editor.get(), &HtmlView::onkeyup);
    HtmlTest::click(*editor, HtmlTest::byId(*editor, QStringLiteral("p")));
    QWidget* input = editor->view()->focusProxy();
    QTest::keyClick(input, Qt::Key_End);
    QTest::keyClicks(input, QStringLiteral("cd"));
    ASSERT_TRUE(HtmlTest::waitUntil([&] { return keyUp.count() >= 3; }));
    EXPECT_TRUE(HtmlTest::waitUntil([&] { return displayChanged.count() > 0; }));
    EXPECT_EQ(HtmlTest::byId(*editor, QStringLiteral("p"))->innerText(), QStringLiteral("abcd"));
    EXPECT_TRUE(editor->IsDirty());
    const DomEvent last = keyUp.last().at(0).value<DomEvent>();
    EXPECT_EQ(last.keyCode, 68); // D
    ASSERT_TRUE(last.srcElement);
}

// A paragraph holding nothing but a non-breaking space is an empty line kept open: what is typed
// into it takes the space's place instead of following it. One with other text keeps its space
// (the engine turns it into a plain one once text follows).
TEST_F(EditorDocumentTest, TypingIntoAnEmptyLineReplacesItsPlaceholderSpace) {
    const struct {
        const char* name;
        const char* html;
        Qt::Key key;
        const char* typed;
        const char* expected;
    } cases[] = {
        {"placeholder, caret after it", "&nbsp;", Qt::Key_End, "Hi", "Hi"},
        {"placeholder, caret before it", "&nbsp;", Qt::Key_Home, "Hi", "Hi"},
        {"text with a space", "a&nbsp;", Qt::Key_End, "b", "a b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto editor =
            HtmlTest::editorWithHtml(QStringLiteral("<html><body><p id=\"p\">%1</p><p>next</p></body></html>")
                                         .arg(QLatin1String(c.html)));
        QSignalSpy keyUp(editor.get(), &HtmlView::onkeyup);
        HtmlTest::click(*editor, HtmlTest::byId(*editor, QStringLiteral("p")));
        QWidget* input = editor->view()->focusProxy();
        QTest::keyClick(input, c.key);
        QTest::keyClicks(input, QLatin1String(c.typed));
        const qsizetype keys = 1 + static_cast<qsizetype>(qstrlen(c.typed));
        ASSERT_TRUE(HtmlTest::waitUntil([&] { return keyUp.count() >= keys; }));
        EXPECT_EQ(HtmlTest::byId(*editor, QStringLiteral("p"))->innerHTML(), QLatin1String(c.expected));
    }
}

// A key the page does not use goes to the editor's owner after the engine is done with it, so that
// the command it starts may ask the page (inside the engine's own handling no call is answered).
TEST_F(EditorDocumentTest, KeysThePageLeavesAloneReachTheOwnerWhoMayAskThePage) {
    class Owner : public QWidget {
    public:
        HtmlEditor* editor = new HtmlEditor(this);
        QStringList answers;

    protected:
        void keyPressEvent(QKeyEvent* event) override {
            if (event->key() != Qt::Key_S || !(event->modifiers() & Qt::ControlModifier))
                return;
            try {
                answers << editor->DocumentTitle();
            } catch (const ComError& error) {
                answers << QStringLiteral("error %1").arg(error.number());
            }
        }
    } owner;
    owner.editor->resize(800, 600);
    owner.resize(800, 600);
    owner.show();
    owner.editor->setDocumentHTML(
        QStringLiteral("<html><head><title>Keys</title></head><body><p id=\"p\">x</p>"
                       "</body></html>"));
    owner.editor->waitWhileBusy();
    HtmlTest::click(*owner.editor, HtmlTest::byId(*owner.editor, QStringLiteral("p")));
    QTest::keyClick(owner.editor->view()->focusProxy(), Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(HtmlTest::waitUntil([&] { return !owner.answers.isEmpty(); }));
    EXPECT_EQ(owner.answers, QStringList{QStringLiteral("Keys")});
}

TEST_F(EditorDocumentTest, MouseEventsNameTheirElement) {
    auto editor =
        HtmlTest::editorWithHtml(QStringLiteral("<html><body><p id=\"p\">paragraph</p><table><tr><td "
                                                "id=\"cell\">cell</td></tr></table></body></html>"));
    QSignalSpy mouseDown(editor.get(), &HtmlView::onmousedown);
    QSignalSpy mouseUp(editor.get(), &HtmlView::onmouseup);
    HtmlTest::click(*editor, HtmlTest::byId(*editor, QStringLiteral("cell")));
    ASSERT_TRUE(HtmlTest::waitUntil([&] { return mouseDown.count() == 1 && mouseUp.count() == 1; }));
    const DomEvent down = mouseDown.first().at(0).value<DomEvent>();
    ASSERT_TRUE(down.srcElement);
    EXPECT_EQ(down.srcElement->id(), QStringLiteral("cell"));
    EXPECT_EQ(down.srcElement->sourceIndex(), HtmlTest::byId(*editor, QStringLiteral("cell"))->sourceIndex());
}

// The page's events and the editor's display change come only when no call to a page is running:
// their handlers call the page, and a load completing beneath them would wait for them.
TEST_F(EditorDocumentTest, EventsWaitUntilNoCallIsRunning) {
    auto editor =
        HtmlTest::editorWithHtml(QStringLiteral("<html><body><p id=\"p\">paragraph</p></body></html>"));
    QList<int> clicks;
    QList<int> displayChanges;
    QObject::connect(editor.get(), &HtmlView::onclick, editor.get(),
                     [&](const DomEvent&) { clicks.append(Bridge::depth()); });
    QObject::connect(editor.get(), &HtmlEditor::DisplayChanged, editor.get(),
                     [&] { displayChanges.append(Bridge::depth()); });
    // The click happens inside a call; the page reports it while the call still waits.
    HtmlTest::byId(*editor, QStringLiteral("p"))->invoke(QStringLiteral("click"));
    ASSERT_TRUE(HtmlTest::waitUntil([&] { return clicks.size() == 1; }));
    EXPECT_EQ(clicks, QList<int>({0}));
    // A command queues the display change; the calls after it wait for their answers.
    displayChanges.clear();
    editor->ExecCommand(Cmd::SelectAll);
    for (int i = 0; i < 5; ++i)
        editor->bridge()->call(QStringLiteral("ping"));
    ASSERT_TRUE(HtmlTest::waitUntil([&] { return !displayChanges.isEmpty(); }));
    EXPECT_EQ(displayChanges, QList<int>(displayChanges.size(), 0));
}

// A call sleeps until the page answers: while the page is busy for a second before it can answer,
// the program's thread is woken only by what it has to do, not over and over to look.
TEST_F(EditorDocumentTest, AWaitingCallSleepsUntilThePageAnswers) {
    auto editor = HtmlTest::editorWithHtml(QStringLiteral("<html><body><p id=\"p\">x</p></body></html>"));
    ASSERT_FALSE(editor->bridge()->call(QStringLiteral("ping")).toString().isEmpty());
    editor->page()->runJavaScript(
        QStringLiteral("{ const end = Date.now() + 1000; while (Date.now() < end) {} }"),
        QWebEngineScript::ApplicationWorld);
    int wakings = 0;
    const QMetaObject::Connection counting = QObject::connect(
        QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::awake, [&wakings] { ++wakings; });
    const QString token = editor->bridge()->call(QStringLiteral("ping")).toString();
    QObject::disconnect(counting);
    EXPECT_FALSE(token.isEmpty());
    EXPECT_LT(wakings, 100) << wakings;
}

TEST_F(EditorDocumentTest, ARightClickAsksTheProgramForItsMenu) {
    auto editor =
        HtmlTest::editorWithHtml(QStringLiteral("<html><body><p id=\"p\">paragraph</p></body></html>"));
    QSignalSpy menu(editor.get(), &HtmlEditor::ShowContextMenu);
    HtmlTest::click(*editor, HtmlTest::byId(*editor, QStringLiteral("p")), Qt::RightButton);
    EXPECT_TRUE(HtmlTest::waitUntil([&] { return menu.count() == 1; }));
}

// After a right press on a selection (a picture or text) the engine's answer comes as work the
// engine posted to itself; a call made while a queued call is being handled (as the program's
// handlers of page events are) is answered at once, not after the call's time limit.
TEST_F(EditorDocumentTest, ACallInsideAQueuedCallIsAnsweredAfterARightPressOnASelection) {
    const struct {
        const char* id;
        bool selectText;
    } cases[] = {{"i", false}, {"p", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        auto editor = HtmlTest::editorWithHtml(
            QStringLiteral("<html><body><p id=\"p\">some text</p>"
                           "<p><img id=\"i\" src=\"x.gif\" width=\"40\" height=\"40\"></p></body></html>"));
        // Well below the default limit, and still far above what an answer takes on a busy machine.
        editor->bridge()->setCallTimeout(8000);
        const ElementPtr element = HtmlTest::byId(*editor, QString::fromLatin1(c.id));
        ASSERT_TRUE(element);
        QSignalSpy released(editor.get(), &HtmlView::onmouseup);
        HtmlTest::click(*editor, element);
        ASSERT_TRUE(HtmlTest::waitUntil([&] { return released.count() == 1; }));
        if (c.selectText)
            HtmlTest::placeCaret(*editor, element, true);
        QSignalSpy settled(editor.get(), &HtmlView::eventsSettled);
        editor->settleEvents();
        ASSERT_TRUE(settled.wait(TamselTest::PatienceMs));
        std::optional<bool> answered;
        QObject::connect(editor.get(), &HtmlView::onmousedown, editor.get(), [&](const DomEvent&) {
            QMetaObject::invokeMethod(
                editor.get(),
                [&] {
                    try {
                        editor->IsDirty();
                        answered = true;
                    } catch (const ComError& e) {
                        answered = false;
                        ADD_FAILURE() << e.description().toStdString();
                    }
                },
                Qt::QueuedConnection);
        });
        const QVariantMap rect = element->invoke(QStringLiteral("getBoundingClientRect")).toMap();
        const QPoint centre(qRound(rect.value(QStringLiteral("x")).toDouble()) + 5,
                            qRound(rect.value(QStringLiteral("y")).toDouble()) + 5);
        QWidget* target = editor->view()->focusProxy();
        ASSERT_NE(target, nullptr);
        // The button is still held while the program asks the page.
        QTest::mousePress(target, Qt::RightButton, {}, centre);
        ASSERT_TRUE(HtmlTest::waitUntil([&] { return answered.has_value(); }));
        EXPECT_TRUE(*answered);
        QTest::mouseRelease(target, Qt::RightButton, {}, centre);
    }
}

// An editor that notes the addresses its page asked to go to by itself.
class WatchedEditor : public HtmlEditor {
public:
    QList<QUrl> asked;

protected:
    bool acceptForeignNavigation(const QUrl& url, int type, bool isMainFrame) override {
        asked.append(url);
        return HtmlEditor::acceptForeignNavigation(url, type, isMainFrame);
    }
};

TEST_F(EditorDocumentTest, LinksAreNotFollowedWhileEditing) {
    const QString target = env->path(QStringLiteral("target.htm"));
    TamselTest::writeFile(target, "<html><head><title>Target</title></head><body>t</body></html>");
    WatchedEditor editor;
    editor.resize(800, 600);
    editor.show();
    editor.setBaseURL(env->root());
    editor.setDocumentHTML(QStringLiteral(
        "<html><head><title>Start</title><meta http-equiv=\"refresh\" content=\"0; url=target.htm\">"
        "</head><body><a id=\"l\" href=\"target.htm\">go</a></body></html>"));
    editor.waitWhileBusy();
    // The page's refresh asks to go to the target, and is refused.
    ASSERT_TRUE(HtmlTest::waitUntil([&] { return !editor.asked.isEmpty(); }));
    EXPECT_EQ(editor.asked.first(), QUrl::fromLocalFile(target));
    // A click on the link reaches the page; a round trip through the page after it finds the
    // document where it was.
    QSignalSpy clicked(&editor, &HtmlView::onclick);
    HtmlTest::click(editor, HtmlTest::byId(editor, QStringLiteral("l")));
    ASSERT_TRUE(HtmlTest::waitUntil([&] { return clicked.count() == 1; }));
    EXPECT_EQ(editor.DocumentTitle(), QStringLiteral("Start"));
    EXPECT_FALSE(editor.Busy());
    EXPECT_EQ(editor.asked.size(), 1);
}

// The length of the page's HTML, which the page works out from typed text alone while only text
// changed, is the length of the HTML itself after every kind of edit: text the writer escapes,
// text where the writer treats its element specially, elements and attributes. Asked
// after each edit (its HTML asked too), or only after the last one.
TEST_F(EditorDocumentTest, DocumentLengthIsTheLengthOfTheHtmlAfterEveryEdit) {
    using Edit = std::function<void(HtmlEditor&)>;
    const auto typeInto = [](const char* id, const char* keys) {
        return Edit([=](HtmlEditor& editor) {
            QSignalSpy keyUp(&editor, &HtmlView::onkeyup);
            const ElementPtr element = HtmlTest::byId(editor, QLatin1String(id));
            HtmlTest::click(editor, element);
            HtmlTest::placeCaret(editor, element);
            QWidget* input = editor.view()->focusProxy();
            QTest::keyClick(input, Qt::Key_End);
            QTest::keyClicks(input, QLatin1String(keys));
            const qsizetype count = 1 + static_cast<qsizetype>(qstrlen(keys));
            ASSERT_TRUE(HtmlTest::waitUntil([&] { return keyUp.count() >= count; }));
        });
    };
    const struct {
        const char* name;
        Edit edit;
    } edits[] = {
        {"plain text", typeInto("p", "cd")},
        {"text written with references", typeInto("p", "&<>  x")},
        {"text of a pre that begins with a newline", typeInto("pre", "z")},
        {"text beside a server block", typeInto("blocks", "y")},
        {"an attribute",
         [](HtmlEditor& editor) {
             HtmlTest::byId(editor, QStringLiteral("p"))
                 ->setAttribute(QStringLiteral("align"), QStringLiteral("center"));
         }},
        {"an element",
         [](HtmlEditor& editor) {
             HtmlTest::byId(editor, QStringLiteral("div"))
                 ->insertAdjacentHTML(QStringLiteral("beforeEnd"), QStringLiteral("<b>new &amp; bold</b>"));
         }},
        // The writer walks the element itself: it holds a comment.
        {"text of an element holding a comment, after an element came", typeInto("div", "e&")},
    };
    const QString page = QStringLiteral(
        "<html><head><title>t</title></head><body><p id=\"p\">ab</p><pre id=\"pre\">\n\nline</pre>"
        "<p id=\"blocks\" title=\"<% =a %>\">x</p><div id=\"div\">d<!-- note --></div></body></html>");
    for (const bool htmlAfterEach : {true, false}) {
        SCOPED_TRACE(htmlAfterEach ? "HTML asked after each edit" : "HTML asked after the last edit");
        auto editor = HtmlTest::editorWithHtml(page);
        ASSERT_EQ(editor->DocumentLength(), editor->DocumentHTML().size());
        for (const auto& e : edits) {
            SCOPED_TRACE(e.name);
            e.edit(*editor);
            const qsizetype length = editor->DocumentLength();
            if (htmlAfterEach) {
                EXPECT_EQ(length, editor->DocumentHTML().size());
            }
        }
        EXPECT_EQ(editor->DocumentLength(), editor->DocumentHTML().size());
        EXPECT_TRUE(editor->DocumentHTML().contains(QStringLiteral("abcd&amp;&lt;&gt;&nbsp;")))
            << editor->DocumentHTML().toStdString();
        EXPECT_TRUE(editor->DocumentHTML().contains(QStringLiteral("<pre id=\"pre\">\n\n")))
            << editor->DocumentHTML().toStdString();
    }
}

TEST_F(EditorDocumentTest, NewDocumentIsEmpty) {
    auto editor = HtmlTest::editorWithHtml(QStringLiteral("<html><body><p>x</p></body></html>"));
    editor->NewDocument();
    editor->waitWhileBusy();
    EXPECT_EQ(editor->DocumentTitle(), QString());
    EXPECT_EQ(editor->DOM()->body()->innerHTML(), QString());
    EXPECT_EQ(editor->CurrentDocumentPath(), QString());
    EXPECT_EQ(editor->QueryStatus(Cmd::Bold), CmdStatus::Enabled);
}

} // namespace
