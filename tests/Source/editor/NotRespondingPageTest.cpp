// Open pages in the real main window whose engine process stops answering (stopped here, as an
// overloaded system or a debugger stops it): a command, Save Project, closing the page and Exit
// each tell the user within a moment and let them wait or stop the page. Stopping it loses that
// page only, and a key given to it meanwhile never acts. A close of the program that comes right
// after typing asks the save question with the change counted, and keeps it.
#include "Platform/Html/Element.h"
#include "Platform/Html/HtmlEditor.h"
#include "Platform/Ui/ModalDialogs.h"
#include "core/Settings.h"
#include "core/ToolIds.h"
#include "cvProj/Page.h"
#include "cvProj/Project.h"
#include "editor/frmDocument.h"
#include "mainwindow/frmMDIMain.h"
#include "project/ProjectLifeCycle.h"
#include "startup/AppServices.h"
#include "support/EditorFixture.h"
#include "support/HtmlTestSupport.h"
#include "support/NotResponding.h"
#include "support/TestEnvironment.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <functional>
#include <gtest/gtest.h>

using namespace TamselEditor;
using EditorTesting::kHome;
using HtmlTest::byId;
using HtmlTest::waitUntil;
using TamselCore::Settings;
using TamselTest::StoppedProcess;
using TamselTest::WhenNotResponding;
namespace Tool = TamselCore::Tool;

namespace {

const QString kShop = QStringLiteral("W0001P0002");

QByteArray pageHtml(const QByteArray& title, const QByteArray& text) {
    return "<html><head><title>" + title + "</title></head>\r\n<body><p id=\"p\">" + text +
           "</p></body></html>";
}

// The program's services, with an end of the program that the test only records.
class RecordedEnd : public TamselStartup::AppApplicationServices {
public:
    int ended = 0;
    void Shutdown() override { ++ended; }
};

class NotRespondingPageTest : public EditorTesting::EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        Settings::instance().ProjectFilename = env->projectsDir() + QStringLiteral("/bakery.ctp");
        addPage(QStringLiteral("W0001"), QStringLiteral("Home"), QStringLiteral("page_1.htm"),
                pageHtml("Home", "Fresh bread"));
        addPage(QStringLiteral("W0001"), QStringLiteral("Shop"), QStringLiteral("shop.htm"),
                pageHtml("Shop", "Open daily"));
        showProject();
    }

    std::unique_ptr<TamselStartup::AppServices> makeServices() override {
        TamselStartup::AppServices::Parts parts;
        auto application = std::make_unique<RecordedEnd>();
        end = application.get();
        parts.application = std::move(application);
        return std::make_unique<TamselStartup::AppServices>(std::move(parts));
    }

    QString fileOf(const QString& name) const { return preview() + QLatin1Char('/') + name; }

    // Types at the end of the page's paragraph with real keys, until the window has heard of
    // every change.
    void typeAtEnd(frmDocument& window, const QString& text) {
        ASSERT_TRUE(HtmlTest::typeAtEnd(*window.docDHTMLEditor, QStringLiteral("p"), text));
    }

    static qint64 processOf(frmDocument& window) { return window.docDHTMLEditor->page()->renderProcessPid(); }

    RecordedEnd* end = nullptr;
};

// Each way into a page that does not answer tells the user within a moment; Wait goes on, and
// once the page answers again what was asked is done.
TEST_F(NotRespondingPageTest, EachWayIntoAStoppedPageTellsTheUserAndWaitGoesOn) {
    frmDocument* home = openByClick(kHome);
    ASSERT_NE(home, nullptr);
    typeAtEnd(*home, QStringLiteral(" and cakes"));
    HtmlTest::placeCaret(*home->docDHTMLEditor, byId(*home->docDHTMLEditor, QStringLiteral("p")), true);

    const auto nothing = [] {};
    const struct {
        const char* way;
        std::function<void()> prepare;
        std::function<void()> run;
        std::function<void()> check;
    } ways[] = {
        {"Format > Bold", nothing, [&] { window->Dispatch(Tool::Bold); },
         [&] {
             EXPECT_TRUE(byId(*home->docDHTMLEditor, QStringLiteral("p"))
                             ->innerHTML()
                             .contains(QStringLiteral("<b>")));
         }},
        {"File > Save Project", nothing, [&] { window->Dispatch(Tool::SaveProject); },
         [&] {
             EXPECT_TRUE(QFileInfo::exists(Settings::instance().ProjectFilename));
             EXPECT_FALSE(project().IsDirty());
         }},
        // The page changed after the save without telling yet: Exit asks it, and then asks to save.
        {"File > Exit",
         [&] {
             typeAtEnd(*home, QStringLiteral(" today"));
             project().setIsDirty(false);
             responder.expectMessage(Platform::Ui::vbCancel,
                                     QStringLiteral("Do you want to save project 'Bakery'?"));
         },
         [&] { window->Dispatch(Tool::Exit); },
         [&] {
             responder.verifyAndReset();
             EXPECT_TRUE(window->isVisible());
             EXPECT_EQ(end->ended, 0);
         }},
        {"closing the page's window", nothing, [&] { closeWindow(*home); },
         [&] {
             EXPECT_EQ(document(kHome), nullptr);
             EXPECT_TRUE(EditorTesting::textOf(fileOf(QStringLiteral("page_1.htm")))
                             .contains(QStringLiteral("Fresh bread and cakes today")));
         }},
    };
    for (const auto& w : ways) {
        SCOPED_TRACE(w.way);
        w.prepare();
        StoppedProcess stopped(processOf(*home));
        WhenNotResponding answer([&](Platform::Ui::NotRespondingWindow& notice) {
            EXPECT_TRUE(notice.text().contains(QStringLiteral("'Home [page_1.htm]' is not responding")))
                << notice.text().toStdString();
            QTest::mouseClick(notice.waitButton(), Qt::LeftButton);
            stopped.goOn();
        });
        w.run();
        EXPECT_TRUE(answer.answered());
        EXPECT_EQ(TamselTest::shownNotResponding(), nullptr);
        w.check();
    }
    EXPECT_TRUE(errorLog().isEmpty()) << errorLog().toStdString();
}

// Stop Page during Save Project: that page is lost (its window says so and why), the other page
// keeps everything and is written; the save says why it failed without asking to try again; a
// key given to the stopped page never acts.
TEST_F(NotRespondingPageTest, StopPageLosesThatPageOnly) {
    frmDocument* shop = openByClick(kShop);
    ASSERT_NE(shop, nullptr);
    typeAtEnd(*shop, QStringLiteral(" and Sundays"));
    frmDocument* home = openByClick(kHome);
    ASSERT_NE(home, nullptr);
    typeAtEnd(*home, QStringLiteral(" and cakes"));

    StoppedProcess stopped(processOf(*home));
    // Ctrl+S typed into the page that does not answer.
    QTest::keyClick(home->docDHTMLEditor->view()->focusProxy(), Qt::Key_S, Qt::ControlModifier);
    WhenNotResponding answer([&](Platform::Ui::NotRespondingWindow& notice) {
        QTest::mouseClick(notice.stopButton(), Qt::LeftButton);
    });
    responder.expectMessage(Platform::Ui::vbOK, QStringLiteral("Project 'Bakery' can not be saved."));
    responder.expectMessage(Platform::Ui::vbNo, QStringLiteral("(it did not respond and was stopped)"));
    window->Dispatch(Tool::SaveProject);
    ASSERT_TRUE(answer.answered());
    ASSERT_TRUE(waitUntil([&] { return home->PageLost(); }));
    ASSERT_EQ(responder.asked().size(), 2);
    EXPECT_FALSE(responder.asked().first().text.contains(QStringLiteral("Please try again")))
        << responder.asked().first().text.toStdString();
    EXPECT_TRUE(responder.asked().first().detail.contains(QStringLiteral("'Home' (page_1.htm)")))
        << responder.asked().first().detail.toStdString();
    responder.verifyAndReset();
    EXPECT_FALSE(QFileInfo::exists(Settings::instance().ProjectFilename));

    // The other page answers as before and holds what was typed.
    EXPECT_EQ(byId(*shop->docDHTMLEditor, QStringLiteral("p"))->innerText(),
              QStringLiteral("Open daily and Sundays"));
    EXPECT_TRUE(EditorTesting::textOf(fileOf(QStringLiteral("shop.htm")))
                    .contains(QStringLiteral("Open daily and Sundays")));
    // The page is loaded again (its kept text) and answers; the key given while it was stopped has
    // not run Save Project (which would have asked again).
    auto* loadAgain = home->findChild<QPushButton*>(QStringLiteral("cmdLoadAgain"));
    ASSERT_NE(loadAgain, nullptr);
    QTest::mouseClick(loadAgain, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !home->docDHTMLEditor->Busy() && home->HoldsPage(); }));
    QSignalSpy settled(home->docDHTMLEditor, &Platform::Html::HtmlView::eventsSettled);
    home->docDHTMLEditor->settleEvents();
    ASSERT_TRUE(waitUntil([&] { return !settled.isEmpty(); }));
    EXPECT_TRUE(responder.asked().isEmpty());
    // The failed save is logged once, for its cause.
    EXPECT_EQ(errorLog().count(QStringLiteral("AppMain.SaveProject")), 1) << errorLog().toStdString();
    EXPECT_FALSE(errorLog().contains(QStringLiteral("AppMain.UpdateOpenPageProperties")))
        << errorLog().toStdString();
}

// The window manager's close right after a change the page has not told of yet: keys still on
// their way to the page, or a command it still works on in a large page. The save question comes,
// with the change counted, and Yes keeps it.
struct CloseCase {
    const char* name;
    int paragraphs;    // of 25 kB each, after the first
    const char* typed; // at the end of the first paragraph; nullptr: Ctrl+A, Ctrl+B (all bold)
    const char* kept;  // what the page's file holds afterwards
};

class CloseRightAfterAChangeTest : public NotRespondingPageTest,
                                   public ::testing::WithParamInterface<CloseCase> {};

TEST_P(CloseRightAfterAChangeTest, AsksAndKeepsIt) {
    const CloseCase& c = GetParam();
    QByteArray rows;
    const QByteArray text = QByteArray("rye and wheat ").repeated(1800);
    for (int i = 0; i < c.paragraphs; ++i)
        rows += "<p>Loaf number " + QByteArray::number(i) + " of the day's baking " + text + "</p>\r\n";
    addPage(QStringLiteral("W0001"), QStringLiteral("Loaves"), QStringLiteral("loaves.htm"),
            "<html><head><title>Loaves</title></head>\r\n<body><p id=\"p\">Rye</p>\r\n" + rows +
                "</body></html>");
    showProject();
    frmDocument* loaves = openByClick(QStringLiteral("W0001P0003"));
    ASSERT_NE(loaves, nullptr);
    ASSERT_TRUE(TamselProject::SaveProject(true, true));
    ASSERT_FALSE(project().IsDirty());

    HtmlTest::click(*loaves->docDHTMLEditor, byId(*loaves->docDHTMLEditor, QStringLiteral("p")));
    responder.expectMessage(Platform::Ui::vbYes, QStringLiteral("Do you want to save project 'Bakery'?"));
    QWidget* input = loaves->docDHTMLEditor->view()->focusProxy();
    if (c.typed) {
        QTest::keyClick(input, Qt::Key_End);
        QTest::keyClicks(input, QString::fromLatin1(c.typed));
    } else {
        QTest::keyClick(input, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(input, Qt::Key_B, Qt::ControlModifier);
    }
    // The window manager's close, delivered as it is: after what is already queued.
    QCoreApplication::postEvent(window.get(), new QCloseEvent);
    // The question waits until the page has done what it was given: the engine makes a large page
    // bold, and writes it, for minutes on a machine busy with other work.
    ASSERT_TRUE(waitUntil([&] { return end->ended > 0; }, 5 * TamselTest::PatienceMs));
    EXPECT_EQ(end->ended, 1);
    responder.verifyAndReset();
    EXPECT_TRUE(EditorTesting::textOf(fileOf(QStringLiteral("loaves.htm"))).contains(QLatin1String(c.kept)));
    EXPECT_FALSE(project().IsDirty());
}

INSTANTIATE_TEST_SUITE_P(NotRespondingPageTest, CloseRightAfterAChangeTest,
                         ::testing::Values(CloseCase{"Typing", 20, " bread", "Rye bread"},
                                           // The whole of a page of 5 MB made bold.
                                           CloseCase{"BoldOverALargePage", 200, nullptr, "<b>Rye"}),
                         [](const ::testing::TestParamInfo<CloseCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
