#include "HtmlTestSupport.h"

#include "Platform/Html/Document.h"
#include "Platform/Html/ElementCollection.h"
#include "Platform/Html/TextRange.h"
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QStyleHints>
#include <QTest>
#include <QThread>
#include <QWebEngineView>
#include <gtest/gtest.h>

using namespace Platform::Html;

namespace HtmlTest {

QString fixture(const QString& name) {
    return TamselTest::fixturesDir() + QStringLiteral("/html/") + name;
}

namespace {
std::unique_ptr<HtmlEditor> shownEditor() {
    auto editor = std::make_unique<HtmlEditor>();
    editor->resize(800, 600);
    editor->show();
    return editor;
}
} // namespace

std::unique_ptr<HtmlEditor> editorWithFile(const QString& path) {
    auto editor = shownEditor();
    editor->LoadDocument(path);
    editor->waitWhileBusy();
    return editor;
}

std::unique_ptr<HtmlEditor> editorWithHtml(const QString& html, const QString& baseUrl) {
    auto editor = shownEditor();
    editor->setBaseURL(baseUrl);
    editor->setDocumentHTML(html);
    editor->waitWhileBusy();
    return editor;
}

void click(HtmlView& view, const ElementPtr& element, Qt::MouseButton button) {
    ASSERT_TRUE(element) << "no element to click";
    const QVariantMap rect = element->invoke(QStringLiteral("getBoundingClientRect")).toMap();
    const QPointF centre(
        rect.value(QStringLiteral("x")).toDouble() + rect.value(QStringLiteral("width")).toDouble() / 2,
        rect.value(QStringLiteral("y")).toDouble() + rect.value(QStringLiteral("height")).toDouble() / 2);
    QWidget* target = view.view()->focusProxy();
    ASSERT_NE(target, nullptr);
    const QPointF global = target->mapToGlobal(centre);
    QMouseEvent press(QEvent::MouseButtonPress, centre, global, button, button, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, centre, global, button, Qt::NoButton, Qt::NoModifier);
    // Each click its own: the engine counts presses close in time and place as one double click,
    // which selects a word.
    static ulong timestamp = 0;
    timestamp += static_cast<ulong>(QGuiApplication::styleHints()->mouseDoubleClickInterval()) + 1000;
    press.setTimestamp(timestamp);
    release.setTimestamp(timestamp + 1);
    // The engine takes mouse events apart from calls into the page: what the caller asks of the
    // page next comes after the click once the page has reported the release.
    QSignalSpy released(&view, &HtmlView::onmouseup);
    QCoreApplication::sendEvent(target, &press);
    QCoreApplication::sendEvent(target, &release);
    ASSERT_TRUE(waitUntil([&] { return !released.isEmpty(); })) << "the page did not report the click";
}

ElementPtr byId(HtmlView& view, const QString& id) {
    const DocumentPtr document = view.DOM();
    if (!document)
        return nullptr;
    const ElementCollection all = document->all();
    for (int i = 0; i < all.length(); ++i) {
        const ElementPtr element = all.item(i);
        if (all.tagNameAt(i) != QLatin1String("!") && element->id() == id)
            return element;
    }
    return nullptr;
}

void placeCaret(HtmlView& view, const ElementPtr& element, bool selectAll) {
    const TextRangePtr range = view.DOM()->body()->createTextRange();
    range->moveToElementText(element);
    if (!selectAll)
        range->collapse(true);
    range->select();
}

bool typeAtEnd(HtmlView& view, const QString& id, const QString& text, bool settle) {
    click(view, byId(view, id));
    QWidget* input = view.view()->focusProxy();
    QTest::keyClick(input, Qt::Key_End);
    QTest::keyClicks(input, text);
    if (!waitUntil([&] { return byId(view, id)->innerText().endsWith(text); }))
        return false;
    if (!settle)
        return true;
    QSignalSpy settled(&view, &HtmlView::eventsSettled);
    view.settleEvents();
    return waitUntil([&] { return !settled.isEmpty(); });
}

} // namespace HtmlTest
