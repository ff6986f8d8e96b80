// Insert > AutoText > Copyright Notice as the user reaches it: the menu bar clicked open in the
// real main window over a page in the Normal view, the line edited with real keys in the dialog,
// Return or OK; the page then holds the line where the caret was, and File > Save Project writes
// it into the page's file, at every skill level.
#include "Platform/Html/Document.h"
#include "Platform/Html/Element.h"
#include "Platform/Html/HtmlEditor.h"
#include "Platform/Ui/CommandBand.h"
#include "Platform/Ui/CommandBar.h"
#include "core/Settings.h"
#include "cvProj/Project.h"
#include "dialogs/element/frmText.h"
#include "editor/frmDocument.h"
#include "mainwindow/PaneState.h"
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
namespace PaneState = TamselMainWindow::PaneState;

namespace {

const QString kSite = QStringLiteral("W0001");
const QString kHome = QStringLiteral("W0001P0001");

class AutoTextTest : public EditorTesting::EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        PaneState::SetFocusPane(0);
        PaneState::SetEditCommandPane(0);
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

    // Clicks the action of the menu (or of the menu bar) as the user does; a click on an entry
    // that opens a sub-menu shows that sub-menu, which is returned.
    QMenu* clickEntry(QWidget* menu, QAction* action) {
        QRect place;
        if (auto* bar = qobject_cast<QMenuBar*>(menu))
            place = bar->actionGeometry(action);
        else
            place = qobject_cast<QMenu*>(menu)->actionGeometry(action);
        EXPECT_TRUE(place.isValid()) << action->text().toStdString();
        QTest::mouseMove(menu, place.center());
        QTest::mouseClick(menu, Qt::LeftButton, {}, place.center());
        if (QMenu* sub = action->menu()) {
            EXPECT_TRUE(waitUntil([&] { return sub->isVisible(); })) << action->text().toStdString();
            return sub;
        }
        return nullptr;
    }
    // The visible action of the menu whose text is the caption.
    static QAction* entry(QWidget* menu, const QString& caption) {
        for (QAction* action : menu->actions())
            if (action->isVisible() && action->text() == caption)
                return action;
        return nullptr;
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
        QMenuBar* bar = window->menuBar();
        ASSERT_NE(bar, nullptr);
        QAction* insert = entry(bar, QStringLiteral("&Insert"));
        ASSERT_NE(insert, nullptr);
        QMenu* menu = clickEntry(bar, insert);
        ASSERT_NE(menu, nullptr);
        QAction* autoText = entry(menu, QStringLiteral("Auto&Text"));
        ASSERT_NE(autoText, nullptr);
        ASSERT_TRUE(autoText->isEnabled());
        QMenu* sub = clickEntry(menu, autoText);
        ASSERT_NE(sub, nullptr);
        QAction* copyright = entry(sub, QStringLiteral("Co&pyright Notice..."));
        ASSERT_NE(copyright, nullptr);
        ASSERT_TRUE(copyright->isEnabled());
        clickEntry(sub, copyright);
    }

    // File > Save Project with its shortcut where the focus is; waits for the project file.
    void pressSave() {
        const QString projectFile = Settings::instance().ProjectFilename;
        QFile::remove(projectFile);
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : window.get(), Qt::Key_S, Qt::ControlModifier);
        EXPECT_TRUE(waitUntil([&] { return QFileInfo::exists(projectFile); }, 30000));
    }
};

// Runs act on the text dialog once it is the active modal window.
class OnTextDialog {
public:
    explicit OnTextDialog(std::function<void(TamselDialogs::frmText&)> act) : m_act(std::move(act)) {
        QObject::connect(&m_poll, &QTimer::timeout, &m_poll, [this] {
            auto* dialog = qobject_cast<TamselDialogs::frmText*>(QApplication::activeModalWidget());
            if (m_acted || !dialog || !dialog->isVisible())
                return;
            m_acted = true;
            m_poll.stop();
            EXPECT_TRUE(TamselTest::makeActiveWindow(dialog));
            m_act(*dialog);
            if (dialog->isVisible()) {
                ADD_FAILURE() << "the dialog stayed open";
                dialog->reject();
            }
        });
        m_poll.start(10);
    }
    bool acted() const { return m_acted; }

private:
    std::function<void(TamselDialogs::frmText&)> m_act;
    QTimer m_poll;
    bool m_acted = false;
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

        OnTextDialog when([&](TamselDialogs::frmText& shown) {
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
        EXPECT_TRUE(project().IsDirty());

        pressSave();
        const QByteArray saved = TamselTest::readFile(preview() + QStringLiteral("/index.htm"));
        EXPECT_TRUE(saved.contains(line.toLatin1())) << saved.toStdString();
        EXPECT_FALSE(project().IsDirty());
    }
}

} // namespace
