// A page that does not answer (its engine process stopped, as an overloaded system or a debugger
// stops it): after a moment the user is told, in a window of its own, and chooses. Wait goes on
// waiting; Stop Page ends the page's process and the call with it. Keys and clicks given to the
// program while it waits, and keys given to the page while it did not answer, never act later.
#include "Platform/Html/PageWait.h"
#include "Platform/ComError.h"
#include "Platform/Html/Bridge.h"
#include "Platform/Html/HtmlEditor.h"
#include "Platform/Html/HtmlErrors.h"
#include "support/HtmlTestSupport.h"
#include "support/NotResponding.h"
#include "support/TestEnvironment.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <functional>
#include <gtest/gtest.h>

using namespace Platform::Html;
using TamselTest::StoppedProcess;
using TamselTest::WhenNotResponding;

namespace {

const QString kWaitPage =
    QStringLiteral("<html><head><title>Menu</title></head><body><p id=\"p\">Soup</p></body></html>");

// The window that holds the editor: it gets the keys the page hands back.
class KeyOwner : public QWidget {
public:
    QStringList keys;

protected:
    bool event(QEvent* event) override {
        if (event->type() == QEvent::KeyPress)
            keys << QKeySequence(static_cast<QKeyEvent*>(event)->keyCombination()).toString();
        return QWidget::event(event);
    }
};

class PageWaitTest : public TamselTest::EnvironmentTest {
protected:
    void SetUp() override {
        EnvironmentTest::SetUp();
        owner.resize(800, 600);
        editor = new HtmlEditor(&owner);
        editor->resize(800, 600);
        owner.show();
        editor->setDocumentHTML(kWaitPage);
        editor->waitWhileBusy();
        ASSERT_NE(editor->DOM(), nullptr);
    }

    qint64 pid() const { return editor->page()->renderProcessPid(); }

    // The error number a call raises, 0 for none.
    static qint32 errorOf(const std::function<void()>& call) {
        try {
            call();
        } catch (const Platform::ComError& e) {
            return e.number();
        }
        return 0;
    }

    KeyOwner owner;
    HtmlEditor* editor = nullptr;
};

// Wait: the call goes on and gets its answer once the page goes on. What the user typed into
// another window meanwhile is not typed there, then or later.
TEST_F(PageWaitTest, WaitGoesOnUntilThePageAnswers) {
    QLineEdit other;
    other.show();
    StoppedProcess stopped(pid());
    WhenNotResponding answer([&](Platform::Ui::NotRespondingWindow& notice) {
        EXPECT_TRUE(notice.text().contains(QStringLiteral("is not responding")))
            << notice.text().toStdString();
        QTest::keyClicks(&other, QStringLiteral("typed meanwhile"));
        QTest::mouseClick(notice.waitButton(), Qt::LeftButton);
        EXPECT_FALSE(notice.isVisible());
        stopped.goOn();
    });
    EXPECT_EQ(editor->DocumentTitle(), QStringLiteral("Menu"));
    EXPECT_TRUE(answer.answered());
    EXPECT_EQ(TamselTest::shownNotResponding(), nullptr);
    EXPECT_EQ(other.text(), QString());
    QTest::keyClicks(&other, QStringLiteral("after"));
    EXPECT_EQ(other.text(), QStringLiteral("after"));
}

// Stop Page: the call fails as for a page whose process ended, and the view says why it ended. A
// key the page was given while stopped never comes back to act.
TEST_F(PageWaitTest, StopPageEndsThePageAndTheCall) {
    QSignalSpy ended(editor, &HtmlView::pageProcessEnded);
    StoppedProcess stopped(pid());
    QTest::keyClick(editor->view()->focusProxy(), Qt::Key_S, Qt::ControlModifier);
    WhenNotResponding answer([&](Platform::Ui::NotRespondingWindow& notice) {
        QTest::mouseClick(notice.stopButton(), Qt::LeftButton);
    });
    EXPECT_EQ(errorOf([&] { editor->bridge()->call(QStringLiteral("ping")); }), Errors::PageProcessEnded);
    EXPECT_TRUE(answer.answered());
    ASSERT_TRUE(HtmlTest::waitUntil([&] { return !ended.isEmpty(); }));
    EXPECT_EQ(ended.first().first().toString(), QStringLiteral("it did not respond and was stopped"));
    EXPECT_TRUE(editor->pageProcessGone());
    EXPECT_TRUE(owner.keys.isEmpty()) << owner.keys.join(QLatin1Char(' ')).toStdString();

    // Loaded again, the page answers and its keys reach the window as before.
    editor->setDocumentHTML(kWaitPage);
    editor->waitWhileBusy();
    QTest::keyClick(editor->view()->focusProxy(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(HtmlTest::waitUntil([&] { return owner.keys.contains(QStringLiteral("Ctrl+S")); }));
}

// A key given to the page while it did not answer is handled by the page once it goes on; the
// page hands it back unused (a shortcut of the program), long after it was pressed: it is dropped.
// Keys given once the page has caught up come back as always.
TEST_F(PageWaitTest, KeysGivenToAPageThatDidNotAnswerDoNotActWhenItAnswersAgain) {
    StoppedProcess stopped(pid());
    QTest::keyClick(editor->view()->focusProxy(), Qt::Key_S, Qt::ControlModifier);
    WhenNotResponding answer([&](Platform::Ui::NotRespondingWindow& notice) {
        QTest::mouseClick(notice.waitButton(), Qt::LeftButton);
        stopped.goOn();
    });
    EXPECT_EQ(editor->DocumentTitle(), QStringLiteral("Menu"));
    ASSERT_TRUE(answer.answered());
    // The page has caught up with everything it was given before it answered.
    ASSERT_TRUE(HtmlTest::waitUntil([&] { return !editor->bridge()->holdsInput(); }));
    QSignalSpy settled(editor, &HtmlView::eventsSettled);
    editor->settleEvents();
    ASSERT_TRUE(HtmlTest::waitUntil([&] { return !settled.isEmpty(); }));
    EXPECT_TRUE(owner.keys.isEmpty()) << owner.keys.join(QLatin1Char(' ')).toStdString();

    QTest::keyClick(editor->view()->focusProxy(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(HtmlTest::waitUntil([&] { return owner.keys.contains(QStringLiteral("Ctrl+S")); }));
}

// A page view deleted while the program waits for its page (the code that waits further down the
// stack still uses its window) ends the run at once, saying why, instead of failing later where
// the fault no longer shows.
TEST(PageWaitDeathTest, AViewDeletedWhileItsPageIsWaitedForEndsTheRun) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            auto* view = new HtmlEditor;
            PageWait wait(view->page(), 60000);
            QTimer::singleShot(0, [view] { delete view; });
            wait.run();
        },
        "A page view was deleted while the program waited for its page");
}

} // namespace
