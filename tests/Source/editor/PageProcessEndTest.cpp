// An open, edited page in the real main window whose browser engine process ends (killed here, as
// the system ends a process that ran out of memory): the user is told at once and what is lost is
// named; nothing is written from the dead view, not by closing the window, saving the project or
// leaving the program; every view says so and the page can be loaded again, in its window or from
// its file; the menus ask nothing of the dead view, the auto-save tells its refusal once, and a
// page renamed meanwhile has its links updated in the lost page's file.
#include "Platform/Html/Bridge.h"
#include "Platform/Html/Browser.h"
#include "Platform/Html/Document.h"
#include "Platform/Html/Element.h"
#include "Platform/Html/HtmlEditor.h"
#include "Platform/Html/RichTextBox.h"
#include "Platform/Ui/ModalDialogs.h"
#include "core/Settings.h"
#include "core/ToolIds.h"
#include "cvProj/Page.h"
#include "cvProj/Project.h"
#include "editor/CommandState.h"
#include "editor/MenuAvailability.h"
#include "editor/frmDocument.h"
#include "mainwindow/frmMDIMain.h"
#include "project/PageEditorHost.h"
#include "project/ProjectLifeCycle.h"
#include "support/EditorFixture.h"
#include "support/HtmlTestSupport.h"
#include "support/TestEnvironment.h"
#include "support/ToolPrinting.h"

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>
#include <gtest/gtest.h>
#include <signal.h>

using namespace TamselEditor;
using EditorTesting::kHome;
using HtmlTest::byId;
using HtmlTest::waitUntil;
namespace Tool = TamselCore::Tool;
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
        home = addPage(QStringLiteral("W0001"), QStringLiteral("Home"), QStringLiteral("page_1.htm"),
                       kBakeryPage);
        showProject();
    }

    std::shared_ptr<cvProj::Page> home;

    QString pageFile() const { return preview() + QStringLiteral("/page_1.htm"); }

    // Types at the end of the paragraph with real keys.
    void typeAtEnd(frmDocument& window, const QString& text) {
        ASSERT_TRUE(HtmlTest::typeAtEnd(*window.docDHTMLEditor, QStringLiteral("p"), text));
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

    // Kills the page's engine process and answers the question with No: the page is lost.
    void losePage(frmDocument& window, const QString& told) {
        killEditorProcess(window, Platform::Ui::vbNo, told);
        ASSERT_TRUE(window.PageLost());
    }

    // The notice the window shows in place of a view while its page is lost; nullptr when it
    // shows none.
    static QWidget* shownNotice(frmDocument& window) {
        auto* notice = window.findChild<QWidget*>(QStringLiteral("LostPageNotice"));
        return notice && notice->isVisible() ? notice : nullptr;
    }

    // Types into and reads the page (the HTML view and back), so that what the window keeps of
    // it holds every change.
    void typeAndRead(frmDocument& window, const QString& text) {
        typeAtEnd(window, text);
        clickTab(window, 1200);
        clickTab(window, 0);
        ASSERT_EQ(window.CurrentViewState(), 1);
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

// After No to loading it again, each view says that the page can not be shown and offers to load
// it again; a click on that loads the page into the view shown. The menus judge the commands
// without asking the dead editor: nothing is logged, and the page's commands are off.
TEST_F(PageProcessEndTest, EachViewOfALostPageSaysItCanNotBeShownAndLoadsItAgain) {
    frmDocument* page = openByClick(kHome);
    ASSERT_NE(page, nullptr);
    typeAndRead(*page, QStringLiteral(" and cakes"));
    losePage(*page, QStringLiteral("Nothing was lost"));
    EXPECT_FALSE(errorLog().contains(QStringLiteral("AppMain.IsEditPossible"))) << errorLog().toStdString();
    for (const TamselCore::ToolId command : {Tool::Cut, Tool::Copy, Tool::Paste, Tool::Delete})
        EXPECT_FALSE(IsEditPossible(command, 0)) << command;
    EXPECT_TRUE(errorLog().isEmpty()) << errorLog().toStdString();

    const struct {
        const char* view;
        int twips;
        qint32 state;
    } views[] = {{"HTML", 1200, 2}, {"Preview", 2000, 3}, {"Normal", 0, 1}};
    for (const auto& v : views) {
        SCOPED_TRACE(v.view);
        clickTab(*page, v.twips);
        ASSERT_EQ(page->CurrentViewState(), v.state);
        QWidget* notice = shownNotice(*page);
        ASSERT_NE(notice, nullptr);
        const auto* text = notice->findChild<QLabel*>();
        ASSERT_NE(text, nullptr);
        EXPECT_TRUE(text->text().contains(QStringLiteral("The page 'Home' can not be shown")))
            << text->text().toStdString();
        EXPECT_FALSE(page->docDHTMLEditor->isVisible());
        EXPECT_FALSE(page->docBrowser->isVisible());
        EXPECT_FALSE(page->txtHTML->isVisible());
    }

    // Loaded again from the Preview, the Preview shows the page as it was.
    clickTab(*page, 2000);
    auto* loadAgain = page->findChild<QPushButton*>(QStringLiteral("cmdLoadAgain"));
    ASSERT_NE(loadAgain, nullptr);
    QTest::mouseClick(loadAgain, Qt::LeftButton);
    EXPECT_FALSE(page->PageLost());
    EXPECT_EQ(shownNotice(*page), nullptr);
    EXPECT_TRUE(page->docBrowser->isVisible());
    EXPECT_TRUE(waitUntil([&] {
        return !page->docBrowser->Busy() &&
               page->docBrowser->DocumentHTML().contains(QStringLiteral("Fresh bread and cakes"));
    }));
    clickTab(*page, 0);
    EXPECT_EQ(paragraphOnceLoaded(*page), QStringLiteral("Fresh bread and cakes"));
    EXPECT_TRUE(page->docDHTMLEditor->isVisible());
    EXPECT_TRUE(errorLog().isEmpty()) << errorLog().toStdString();
}

// Keys the page was sent but had not told of when its process ended may have changed it: nothing
// is said to be safe. Here the page's process is kept from handling the keys typed last.
TEST_F(PageProcessEndTest, KeysThePageHadNotReportedMayBeLost) {
    frmDocument* page = openByClick(kHome);
    ASSERT_NE(page, nullptr);
    typeAndRead(*page, QStringLiteral(" and cakes"));
    // The page's process is kept busy from the moment it says so (its title), before the keys.
    QWebEnginePage* engine = page->docDHTMLEditor->page();
    QSignalSpy busy(engine, &QWebEnginePage::titleChanged);
    engine->runJavaScript(QStringLiteral("document.title = 'Busy'; for (;;) {}"),
                          QWebEngineScript::ApplicationWorld);
    ASSERT_TRUE(waitUntil([&] { return !busy.isEmpty(); }));
    QTest::keyClicks(page->docDHTMLEditor->view()->focusProxy(), QStringLiteral(" today"));
    killEditorProcess(*page, Platform::Ui::vbNo, QStringLiteral("the keys typed last may be lost"));
}

// A page whose preparation after its load failed (here: its editor answers nothing in time while
// it is loaded again) does not follow its changes: when its process ends, nothing is said to be
// safe; the message names the time of the state it holds.
TEST_F(PageProcessEndTest, APageWhosePreparationFailedIsNeverSaidToHaveLostNothing) {
    frmDocument* page = openByClick(kHome);
    ASSERT_NE(page, nullptr);
    losePage(*page, QStringLiteral("Nothing was lost"));
    auto* loadAgain = page->findChild<QPushButton*>(QStringLiteral("cmdLoadAgain"));
    ASSERT_NE(loadAgain, nullptr);
    page->docDHTMLEditor->bridge()->setCallTimeout(0);
    QTest::mouseClick(loadAgain, Qt::LeftButton);
    EXPECT_TRUE(waitUntil([&] { return !page->docDHTMLEditor->Busy() && page->HoldsPage(); }));
    page->docDHTMLEditor->bridge()->setCallTimeout(Platform::Html::Bridge::DefaultCallTimeoutMs);
    ASSERT_FALSE(page->docDHTMLEditor->keptDocument().changesKnown);

    killEditorProcess(
        *page, Platform::Ui::vbNo,
        QStringLiteral("The page can be loaded again as it was at %1; any changes made to it "
                       "after that are lost.")
            .arg(QLocale().toString(page->docDHTMLEditor->keptDocument().taken.time(), QLocale::LongFormat)));
}

// The auto-save tells once that a lost page keeps the project from being saved, not at every
// tick; once the page is loaded again, the auto-save saves.
TEST_F(PageProcessEndTest, TheAutoSaveTellsALostPageOnce) {
    frmDocument* page = openByClick(kHome);
    ASSERT_NE(page, nullptr);
    typeAtEnd(*page, QStringLiteral(" and cakes"));
    losePage(*page, QStringLiteral("as it was last saved"));
    ASSERT_TRUE(project().IsDirty());

    Settings::instance().AutoSave = true;
    Settings::instance().AutoSaveFrequency = 1;
    auto* timer = window->findChild<QTimer*>(QStringLiteral("tmrAutoSave"));
    ASSERT_NE(timer, nullptr);
    QSignalSpy ticks(timer, &QTimer::timeout);
    responder.expectMessage(Platform::Ui::vbOK, QStringLiteral("Project 'Bakery' can not be saved."));
    timer->start(10);
    ASSERT_TRUE(waitUntil([&] { return ticks.count() >= 4; }));
    timer->stop();
    EXPECT_EQ(responder.asked().size(), 1);
    // It does not ask to try again, which cannot help, and the error log has the refusal once.
    EXPECT_FALSE(responder.asked().first().text.contains(QStringLiteral("Please try again")))
        << responder.asked().first().text.toStdString();
    responder.verifyAndReset();
    EXPECT_FALSE(QFileInfo::exists(Settings::instance().ProjectFilename));
    EXPECT_EQ(errorLog().count(QStringLiteral("AppMain.SaveProject")), 1) << errorLog().toStdString();
    EXPECT_FALSE(errorLog().contains(QStringLiteral("AppMain.UpdateOpenPageProperties")))
        << errorLog().toStdString();

    auto* loadAgain = page->findChild<QPushButton*>(QStringLiteral("cmdLoadAgain"));
    ASSERT_NE(loadAgain, nullptr);
    QTest::mouseClick(loadAgain, Qt::LeftButton);
    ASSERT_FALSE(page->PageLost());
    timer->start(10);
    EXPECT_TRUE(waitUntil([&] { return QFileInfo::exists(Settings::instance().ProjectFilename); }));
    timer->stop();
    EXPECT_TRUE(responder.asked().isEmpty());
}

// The tools' refresh asks the page when its process has just ended, before the window knows: the
// refresh stops there and logs nothing; the window tells of the lost page as always.
TEST_F(PageProcessEndTest, ARefreshAskingAPageWhoseProcessJustEndedLogsNothing) {
    frmDocument* page = openByClick(kHome);
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->CurrentViewState(), 1);
    responder.expectMessage(Platform::Ui::vbNo, kProcessEndedText);
    const qint64 pid = page->docDHTMLEditor->page()->renderProcessPid();
    ASSERT_GT(pid, 0);
    ASSERT_EQ(::kill(static_cast<pid_t>(pid), SIGKILL), 0);
    TamselEditor::UpdateDocumentUI(kHome);
    ASSERT_TRUE(waitUntil([&] { return page->PageLost(); }));
    responder.verifyAndReset();
    EXPECT_TRUE(errorLog().isEmpty()) << errorLog().toStdString();
}

// A page renamed while the window of a page that links to it is lost: the lost page's file gets
// the new link as a closed page's would, and so does what the window loads again.
TEST_F(PageProcessEndTest, APageRenamedWhileAWindowIsLostUpdatesItsFile) {
    const QByteArray linking = "<html><head><title>Home</title></head>\r\n<body><p id=\"p\">Fresh bread</p>"
                               "<p><a href=\"menu.htm\">Menu</a></p></body></html>";
    addPage(QStringLiteral("W0001"), QStringLiteral("Shop"), QStringLiteral("shop.htm"), linking);
    const QString shopFile = preview() + QStringLiteral("/shop.htm");
    const auto menu = addPage(QStringLiteral("W0001"), QStringLiteral("Menu"), QStringLiteral("menu.htm"),
                              "<html><body>Menu</body></html>");
    showProject();
    frmDocument* page = openByClick(QStringLiteral("W0001P0002"));
    ASSERT_NE(page, nullptr);
    typeAndRead(*page, QStringLiteral(" and cakes"));
    responder.expectMessage(Platform::Ui::vbNo, QStringLiteral("Nothing was lost"));
    const qint64 pid = page->docDHTMLEditor->page()->renderProcessPid();
    ASSERT_GT(pid, 0);
    ASSERT_EQ(::kill(static_cast<pid_t>(pid), SIGKILL), 0);
    ASSERT_TRUE(waitUntil([&] { return page->PageLost(); }));
    responder.verifyAndReset();

    const QString renamed = preview() + QStringLiteral("/page_9.htm");
    ASSERT_TRUE(QFile::rename(menu->Filename(), renamed));
    TamselProject::pageEditorHost().UpdateLinksInProject(menu->Filename(), renamed);
    menu->setFilename(renamed);
    EXPECT_TRUE(TamselTest::readFile(shopFile).contains("<a href=\"page_9.htm\">Menu</a>"))
        << TamselTest::readFile(shopFile).constData();
    EXPECT_TRUE(errorLog().isEmpty()) << errorLog().toStdString();

    // Loaded again, the page holds what was typed and the new link, and is written so.
    auto* loadAgain = page->findChild<QPushButton*>(QStringLiteral("cmdLoadAgain"));
    ASSERT_NE(loadAgain, nullptr);
    QTest::mouseClick(loadAgain, Qt::LeftButton);
    EXPECT_EQ(paragraphOnceLoaded(*page), QStringLiteral("Fresh bread and cakes"));
    closeWindow(*page);
    deleteClosedWindows();
    const QString written = EditorTesting::textOf(shopFile);
    EXPECT_TRUE(written.contains(QStringLiteral("Fresh bread and cakes"))) << written.toStdString();
    EXPECT_TRUE(written.contains(QStringLiteral("href=\"page_9.htm\""))) << written.toStdString();
    EXPECT_FALSE(written.contains(QStringLiteral("menu.htm"))) << written.toStdString();
}

// A page lost as it came from its file, then renamed: loading it again reads its file under the
// new name.
TEST_F(PageProcessEndTest, ALostPageRenamedIsLoadedAgainFromItsNewName) {
    frmDocument* page = openByClick(kHome);
    ASSERT_NE(page, nullptr);
    losePage(*page, QStringLiteral("Nothing was lost"));

    const QString renamed = preview() + QStringLiteral("/bakery.htm");
    ASSERT_TRUE(QFile::rename(pageFile(), renamed));
    TamselProject::pageEditorHost().UpdateLinksInProject(pageFile(), renamed);
    home->setFilename(renamed);

    auto* loadAgain = page->findChild<QPushButton*>(QStringLiteral("cmdLoadAgain"));
    ASSERT_NE(loadAgain, nullptr);
    QTest::mouseClick(loadAgain, Qt::LeftButton);
    EXPECT_EQ(paragraphOnceLoaded(*page), QStringLiteral("Fresh bread"));
    EXPECT_FALSE(page->PageLost());
    EXPECT_TRUE(errorLog().isEmpty()) << errorLog().toStdString();
}

} // namespace
