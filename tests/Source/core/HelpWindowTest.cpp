#include "core/HelpWindow.h"
#include "Platform/Html/Browser.h"
#include "Platform/Ui/ModalDialogs.h"
#include "core/Help.h"
#include "core/HelpContents.h"
#include "core/HelpIndex.h"
#include "core/Settings.h"
#include "support/ActiveWindow.h"
#include "support/HtmlTestSupport.h"
#include "support/TestResponder.h"
#include "support/UrlRecorder.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <functional>
#include <gtest/gtest.h>

using TamselCore::HelpContentsEntry;
using TamselCore::HelpIndex;
using TamselCore::HelpWindow;
using TamselCore::ReadHelpContents;
using namespace Platform::Ui;

namespace {

QByteArray page(const char* title, const char* body) {
    return QByteArray("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>") + title +
           "</title><style>p{color:red}</style></head><body><h1>" + title + "</h1>" + body + "</body></html>";
}

// A small help folder: contents, four pages that link to each other, to the web and to a page
// that is not there.
class HelpFolderTest : public TamselTest::GuiTest {
protected:
    QString folder = env->path(QStringLiteral("help"));

    void SetUp() override {
        write("index.htm",
              page("Welcome", "<p>Start with <a id=\"first\" href=\"first.htm\">your first site</a>."
                              " <a id=\"web\" href=\"http://example.test/more\">More on the web</a>."
                              " <a id=\"gone\" href=\"gone.htm\">An old page</a>.</p>"));
        write("first.htm", page("Your first site", "<p>Make a project, add pages, publish by FTP.</p>"
                                                   "<p id=\"save\">Save often.</p>"));
        write("publish.htm", page("Publishing", "<p>Publishing copies the pages to your provider by FTP. "
                                                "FTP publishing needs a server address.</p>"));
        write("themes.htm", page("Themes &amp; colours", "<p>A theme sets fonts and colours of a page.</p>"));
        write("contents.txt", "# the help's contents\n"
                              "Welcome|index.htm\n"
                              "Getting started|first.htm\n"
                              "  Publishing|publish.htm\n"
                              "\n"
                              "Themes|themes.htm\r\n");
    }
    void write(const char* name, const QByteArray& bytes) {
        TamselTest::writeFile(folder + QLatin1Char('/') + QLatin1String(name), bytes);
    }
    QString pagePath(const char* name) const {
        return QFileInfo(folder + QLatin1Char('/') + QLatin1String(name)).canonicalFilePath();
    }
};

TEST_F(HelpFolderTest, ContentsAreReadLineByLineAndBadLinesLeftOut) {
    write("contents.txt", "Welcome|index.htm\n"
                          "      Too deep|first.htm\n" // taken one level below the line before
                          "No bar here\n"
                          "Missing|missing.htm\n"
                          "Outside|../secret.htm\n"
                          "In a folder|sub/first.htm\n"
                          "Hidden|.hidden.htm\n"
                          "|publish.htm\n"
                          "  Themes | themes.htm \n"
                          "A|b|publish.htm\n");
    write("../secret.htm", page("Secret", ""));
    write(".hidden.htm", page("Hidden", ""));
    EXPECT_EQ(ReadHelpContents(folder), (QList<HelpContentsEntry>{{"Welcome", "index.htm", 0},
                                                                  {"Too deep", "first.htm", 1},
                                                                  {"Themes", "themes.htm", 1},
                                                                  {"A|b", "publish.htm", 0}}));
    EXPECT_TRUE(ReadHelpContents(env->path("nowhere")).isEmpty());
}

TEST_F(HelpFolderTest, SearchFindsPagesHoldingEveryWordBestFirst) {
    const HelpIndex index(folder);
    EXPECT_EQ(index.Count(), 4);
    EXPECT_EQ(index.Title("themes.htm"), "Themes & colours");
    const auto pages = [&](const QString& words) {
        QStringList names;
        for (const HelpIndex::Hit& hit : index.Search(words))
            names << hit.page;
        return names;
    };
    struct Case {
        const char* words;
        QStringList found;
    };
    const Case cases[] = {
        {"ftp", {"publish.htm", "first.htm"}},     // three times in one, once in the other
        {"publish", {"publish.htm", "first.htm"}}, // the title counts most; "publishing" begins with it
        {"FTP project", {"first.htm"}},            // every word must be there
        {"  Colours!  ", {"themes.htm"}},          // case and punctuation do not matter
        {"ublish", {}},                            // a word is found from its start only
        {"red", {}},                               // the style sheet is no text
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pages(QString::fromUtf8(c.words)), c.found) << c.words;
}

// Help asked for from a window in the middle or at an edge of a screen smaller than the help
// window likes to be: the whole help window, its frame included, is on the screen.
TEST_F(HelpFolderTest, TheHelpWindowComesUpWhollyOnTheScreen) {
    const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
    const struct {
        const char* where;
        QPoint at;
    } cases[] = {
        {"middle", room.center() - QPoint(150, 100)},
        {"bottom right", room.bottomRight() - QPoint(300, 200)},
        {"top left", room.topLeft()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        QDialog asking;
        asking.resize(300, 200);
        asking.move(c.at);
        asking.show();
        HelpWindow help(folder);
        help.Present(&asking);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&help));
        const QRect outer = help.frameGeometry();
        EXPECT_TRUE(room.contains(outer)) << outer.x() << "," << outer.y() << " " << outer.width() << "x"
                                          << outer.height() << " on " << room.width() << "x" << room.height();
        help.close();
    }
}

// The window's parts: the contents from the folder, pages by a click, Back and Forward, search.
class HelpWindowTest : public HelpFolderTest {
protected:
    std::unique_ptr<HelpWindow> window;

    void SetUp() override {
        HelpFolderTest::SetUp();
        window = std::make_unique<HelpWindow>(folder);
        window->show();
        ASSERT_TRUE(TamselTest::makeActiveWindow(window.get()));
    }
    // Waits until the engine shows the page; its title as the engine has it.
    QString shown(const char* name) {
        const QString path = pagePath(name);
        const bool loaded = HtmlTest::waitUntil(
            [&] { return !window->brwTopic->Busy() && window->brwTopic->CurrentDocumentPath() == path; });
        return loaded ? window->brwTopic->DocumentTitle() : QStringLiteral("(not shown)");
    }
    void clickContents(const QString& title) {
        const auto items = window->tvwContents->findItems(title, Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(items.size(), 1) << title.toStdString();
        QTreeWidget* tree = window->tvwContents;
        tree->scrollToItem(items.first());
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(items.first()).center());
    }
};

TEST_F(HelpWindowTest, ContentsShowPagesAndBackAndForwardWalkTheHistory) {
    QTreeWidget* tree = window->tvwContents;
    ASSERT_EQ(tree->topLevelItemCount(), 3);
    EXPECT_EQ(tree->topLevelItem(1)->child(0)->text(0), "Publishing");
    EXPECT_FALSE(window->cmdBack->isEnabled());

    window->Home();
    EXPECT_EQ(shown("index.htm"), "Welcome");
    clickContents("Publishing");
    EXPECT_EQ(shown("publish.htm"), "Publishing");
    clickContents("Themes");
    EXPECT_EQ(shown("themes.htm"), "Themes & colours");
    EXPECT_EQ(window->windowTitle().left(17), "Themes & colours ");

    QTest::mouseClick(window->cmdBack, Qt::LeftButton);
    EXPECT_EQ(shown("publish.htm"), "Publishing");
    EXPECT_EQ(tree->currentItem()->text(0), "Publishing") << "the contents follow the page shown";
    QTest::keyClick(window->tvwContents, Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(shown("index.htm"), "Welcome");
    EXPECT_FALSE(window->cmdBack->isEnabled());
    QTest::mouseClick(window->cmdForward, Qt::LeftButton);
    EXPECT_EQ(shown("publish.htm"), "Publishing");
    QTest::keyClick(window->tvwContents, Qt::Key_Right, Qt::AltModifier);
    EXPECT_EQ(shown("themes.htm"), "Themes & colours");
    EXPECT_FALSE(window->cmdForward->isEnabled());

    // A new page after going back drops the steps ahead.
    QTest::mouseClick(window->cmdBack, Qt::LeftButton);
    clickContents("Getting started");
    EXPECT_EQ(shown("first.htm"), "Your first site");
    EXPECT_FALSE(window->cmdForward->isEnabled());
    QTest::mouseClick(window->cmdBack, Qt::LeftButton);
    EXPECT_EQ(shown("publish.htm"), "Publishing");
}

TEST_F(HelpWindowTest, SearchListsMatchingPagesAndAClickShowsOne) {
    window->tabNavigation->setCurrentIndex(1);
    window->txtSearch->setFocus();
    QTest::keyClicks(window->txtSearch, "ftp");
    QTest::keyClick(window->txtSearch, Qt::Key_Return);
    QListWidget* results = window->lstResults;
    ASSERT_EQ(results->count(), 2);
    EXPECT_EQ(results->item(0)->text(), "Publishing");
    EXPECT_EQ(results->item(1)->text(), "Your first site");
    QTest::mouseClick(results->viewport(), Qt::LeftButton, {},
                      results->visualItemRect(results->item(1)).center());
    EXPECT_EQ(shown("first.htm"), "Your first site");

    window->txtSearch->clear();
    QTest::keyClicks(window->txtSearch, "nothing here");
    QTest::mouseClick(window->cmdSearch, Qt::LeftButton);
    ASSERT_EQ(results->count(), 1);
    EXPECT_EQ(results->item(0)->text(), "No page holds all of these words.");
    EXPECT_EQ(results->item(0)->flags(), Qt::NoItemFlags);
}

// Choosing the Search tab, with a click or its key, puts the caret into the search box, so the
// words typed next are searched for; Contents gives the keys back to the contents.
TEST_F(HelpWindowTest, TheSearchTabTakesTheWordsTypedNext) {
    QTabBar* tabs = window->tabNavigation->tabBar();
    const struct {
        const char* how;
        std::function<void()> choose;
    } ways[] = {
        {"click", [&] { QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center()); }},
        {"Alt+R", [&] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_R, Qt::AltModifier); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        ASSERT_EQ(window->tabNavigation->currentIndex(), 0);
        window->lstResults->clear();
        way.choose();
        ASSERT_EQ(window->tabNavigation->currentIndex(), 1);
        ASSERT_EQ(QApplication::focusWidget(), window->txtSearch);
        QTest::keyClicks(QApplication::focusWidget(), "ftp");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(window->txtSearch->text(), "ftp") << "the words typed before are replaced";
        EXPECT_EQ(window->lstResults->count(), 2);
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
        ASSERT_EQ(window->tabNavigation->currentIndex(), 0);
        EXPECT_EQ(QApplication::focusWidget(), window->tvwContents);
    }
}

// Links to help pages show them in the window; a web address goes to the desktop's browser and a
// failure to hand it over is said; a page that is not there is named.
TEST_F(HelpWindowTest, LinksShowHelpPagesHereAndWebAddressesInTheBrowser) {
    window->Home();
    ASSERT_EQ(shown("index.htm"), "Welcome");
    HtmlTest::click(*window->brwTopic, HtmlTest::byId(*window->brwTopic, "first"));
    EXPECT_EQ(shown("first.htm"), "Your first site");
    EXPECT_TRUE(window->cmdBack->isEnabled());
    QTest::mouseClick(window->cmdBack, Qt::LeftButton);
    ASSERT_EQ(shown("index.htm"), "Welcome");

    {
        TamselTest::UrlRecorder recorder;
        HtmlTest::click(*window->brwTopic, HtmlTest::byId(*window->brwTopic, "web"));
        ASSERT_TRUE(HtmlTest::waitUntil([&] { return !recorder.opened.isEmpty(); }));
        EXPECT_EQ(recorder.opened, (QList<QUrl>{QUrl("http://example.test/more")}));
    }
    // Without a browser (the offscreen desktop has none) the address is named.
    responder.expectMessage(vbOK, "The address 'http://example.test/more' could not be opened.");
    HtmlTest::click(*window->brwTopic, HtmlTest::byId(*window->brwTopic, "web"));
    ASSERT_TRUE(HtmlTest::waitUntil([&] { return responder.asked().size() == 1; }));

    responder.expectMessage(vbOK, "The help page '" + folder + "/gone.htm' could not be opened.");
    HtmlTest::click(*window->brwTopic, HtmlTest::byId(*window->brwTopic, "gone"));
    ASSERT_TRUE(HtmlTest::waitUntil([&] { return responder.asked().size() == 2; }));
    EXPECT_EQ(responder.asked().back().detail, "The file does not exist.");
    EXPECT_EQ(shown("index.htm"), "Welcome") << "the page stays";
    EXPECT_EQ(window->CurrentPage(), pagePath("index.htm"));
}

TEST_F(HelpWindowTest, OnlyPagesOfTheHelpFolderAreShown) {
    write("../outside.htm", page("Outside", ""));
    for (const QString& name : {QStringLiteral("../outside.htm"), folder + QStringLiteral("/../outside.htm"),
                                QStringLiteral("missing.htm"), QString()}) {
        responder.expectMessage(vbOK, "could not be opened.");
        window->ShowPage(name);
    }
    EXPECT_EQ(responder.asked().size(), 4);
    EXPECT_EQ(window->CurrentPage(), QString());

    window->ShowPage("first.htm#save");
    EXPECT_EQ(window->CurrentPage(), pagePath("first.htm") + "#save");
    EXPECT_EQ(shown("first.htm"), "Your first site");
}

// Help asked for from a modal dialog comes up in front of it and takes clicks while the dialog
// stays open, also when the help window was open before the dialog.
TEST_F(HelpFolderTest, HelpOpenedFromAModalDialogCanBeUsed) {
    TamselCore::Settings::instance().HelpFile = folder + QStringLiteral("/index.htm");
    TamselCore::ShowHelp(0);
    QDialog dialog;
    auto* help = new QPushButton(QStringLiteral("Help"), &dialog);
    QObject::connect(help, &QPushButton::clicked, &dialog, [&] { TamselCore::ShowHelp(0, &dialog); });
    QTimer::singleShot(0, &dialog, [&] {
        ASSERT_TRUE(TamselTest::makeActiveWindow(&dialog));
        QTest::mouseClick(help, Qt::LeftButton);
        HelpWindow* window = TamselCore::ProgramHelpWindow();
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(window->CurrentPage(), QFileInfo(folder + "/index.htm").canonicalFilePath());
        // A click on the contents, given to the window as the window system gives it (so that a
        // modal window could block it), reaches the window although the dialog is modal.
        QTreeWidget* tree = window->tvwContents;
        const QPoint item = tree->visualItemRect(tree->topLevelItem(2)).center();
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, tree->viewport()->mapTo(window, item));
        EXPECT_EQ(QFileInfo(window->CurrentPage()).fileName(), "themes.htm");
        dialog.accept();
    });
    dialog.setModal(true);
    dialog.exec();
    TamselCore::DeleteProgramHelpWindow();
    EXPECT_EQ(TamselCore::ProgramHelpWindow(), nullptr);
}

} // namespace
