// Insert > AutoText > Copyright Notice as the user reaches it: the menu bar clicked open in the
// real main window over a page in the Normal view, the line edited with real keys in the dialog,
// Return or OK; the page then holds the line where the caret was, and File > Save Project writes
// it into the page's file, at every skill level.
#include "EditorPaneTest.h"
#include "MenuClicks.h"
#include "Platform/Html/Document.h"
#include "Platform/Html/Element.h"
#include "Platform/Html/HtmlEditor.h"
#include "Platform/Ui/CommandBand.h"
#include "Platform/Ui/CommandBar.h"
#include "core/Settings.h"
#include "cvProj/Project.h"
#include "dialogs/element/frmText.h"
#include "editor/frmDocument.h"
#include "mainwindow/frmMDIMain.h"
#include "support/ActiveWindow.h"
#include "support/EditorFixture.h"
#include "support/HtmlTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWebEngineView>
#include <functional>

using HtmlTest::byId;
using HtmlTest::waitUntil;
using TamselCore::Settings;
using TamselEditor::frmDocument;

using MainWindowTesting::kHome;
using MainWindowTesting::kSite;

namespace {

class AutoTextTest : public MainWindowTesting::EditorPaneTest {
protected:
    void SetUp() override {
        EditorPaneTest::SetUp();
        Settings::instance().ProjectFilename = env->projectsDir() + QStringLiteral("/bakery.ctp");
        addPage(
            kSite, QStringLiteral("Home"), QStringLiteral("index.htm"),
            "<html><head><title>Home</title></head><body><p id=\"p1\">Rye</p>\r\n<p id=\"p2\">Spelt</p>\r\n"
            "<p id=\"p3\">Wheat</p>\r\n<p id=\"p4\">Oat</p>\r\n<p id=\"p5\">Barley</p></body></html>");
        showProject();
    }
    void TearDown() override {
        Settings::instance().SkillLevel = 1;
        EditorTest::TearDown();
    }

    // Insert > AutoText > Copyright Notice... through the menu bar, with the mouse or with the
    // menus' access keys typed where the caret is.
    void chooseCopyrightNotice(bool byKeys) {
        if (byKeys) {
            QWidget* focus = QApplication::focusWidget();
            ASSERT_NE(focus, nullptr);
            QTest::keyClick(focus, Qt::Key_I, Qt::AltModifier);
            QMenu* menu = nullptr;
            ASSERT_TRUE(
                waitUntil([&] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())); }));
            QTest::keyClick(menu, Qt::Key_T);
            QMenu* sub = nullptr;
            ASSERT_TRUE(waitUntil([&] {
                sub = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                return sub && sub != menu;
            }));
            QTest::keyClick(sub, Qt::Key_P);
            return;
        }
        ASSERT_TRUE(
            MenuClicks::choose(window->menuBar(), {QStringLiteral("&Insert"), QStringLiteral("Auto&Text"),
                                                   QStringLiteral("Co&pyright Notice...")}));
    }

    // File > Save Project with its shortcut where the focus is; waits for the project file.
    void pressSave() {
        const QString projectFile = Settings::instance().ProjectFilename;
        QFile::remove(projectFile);
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : window.get(), Qt::Key_S, Qt::ControlModifier);
        EXPECT_TRUE(waitUntil([&] { return QFileInfo::exists(projectFile); }));
    }
};

TEST_F(AutoTextTest, TheEditedCopyrightLineGoesInAtTheCaretAndIsSaved) {
    const struct {
        qint32 level;
        bool byReturn;
        bool byKeys;
    } cases[] = {{0, false, false}, {1, false, true}, {2, false, false}, {0, true, true}, {2, true, false}};
    int n = 0;
    for (const auto& c : cases) {
        // Each case types into a paragraph of its own.
        const QString id = QStringLiteral("p%1").arg(++n);
        const QString line = QStringLiteral("Copyright 2026 Bakery %1. All rights reserved.").arg(n);
        SCOPED_TRACE(line.toStdString());
        Settings::instance().SkillLevel = c.level;
        window->SetupToolbars();
        frmDocument* page = document(kHome) ? document(kHome) : openByClick(kHome);
        ASSERT_NE(page, nullptr);
        ASSERT_EQ(page->CurrentViewState(), 1);
        // The caret at the end of the case's paragraph, placed with a click (which brings the
        // main window to the front) and End.
        ASSERT_TRUE(TamselTest::makeActiveWindow(window.get()));
        HtmlTest::click(*page->docDHTMLEditor, byId(*page->docDHTMLEditor, id));
        QWidget* input = page->docDHTMLEditor->view()->focusProxy();
        QTest::keyClick(input, Qt::Key_End);
        QTest::keyClicks(input, QStringLiteral("!"));
        ASSERT_TRUE(waitUntil(
            [&] { return byId(*page->docDHTMLEditor, id)->innerText().endsWith(QStringLiteral("!")); }));

        MenuClicks::WhenModal<TamselDialogs::frmText> when([&](TamselDialogs::frmText& shown) {
            EXPECT_EQ(shown.windowTitle(), QStringLiteral("Copyright Properties"));
            // The user replaces the preset line with one of their own.
            shown.txtText->setFocus();
            EXPECT_TRUE(waitUntil([&] { return QApplication::focusWidget() == shown.txtText; }));
            QTest::keyClick(shown.txtText, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(shown.txtText, line);
            if (c.byReturn)
                QTest::keyClick(shown.txtText, Qt::Key_Return);
            else
                QTest::mouseClick(shown.cmdOK[0], Qt::LeftButton);
        });
        chooseCopyrightNotice(c.byKeys);
        EXPECT_TRUE(waitUntil([&] { return when.acted(); }));
        ASSERT_TRUE(waitUntil([&] { return byId(*page->docDHTMLEditor, id)->innerText().contains(line); }))
            << page->docDHTMLEditor->DOM()->body()->innerHTML().toStdString();
        EXPECT_TRUE(byId(*page->docDHTMLEditor, id)->innerText().endsWith(QStringLiteral("!") + line));
        // The page tells of its change once the program's calls to it have returned.
        EXPECT_TRUE(waitUntil([&] { return project().IsDirty(); }));

        pressSave();
        const QByteArray saved = TamselTest::readFile(preview() + QStringLiteral("/index.htm"));
        EXPECT_TRUE(saved.contains(line.toLatin1())) << saved.toStdString();
        EXPECT_FALSE(project().IsDirty());
    }
}

} // namespace
