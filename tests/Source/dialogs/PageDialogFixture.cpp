/*
 * Builds a small web site on disk and in the project before each test and runs the page properties
 * dialog on its pages. A test may rewrite a page's file first, then opens the dialog, changes its
 * fields, presses OK and reads the outcome from the document in the editor. One dialog exists at a
 * time, held by the fixture. Making a new one destroys the previous one, so references to the old
 * dialog must not be used after that.
 */
#include "PageDialogFixture.h"

#include "Platform/Html/Document.h"
#include "Platform/Html/Element.h"
#include "Platform/Html/HtmlEditor.h"
#include "cvProj/Page.h"
#include "dialogs/page/FramesetDesigner.h"
#include "dialogs/page/PageFileName.h"
#include "editor/frmDocument.h"
#include "project/ProjectItems.h"
#include "support/TestEnvironment.h"
#include "support/WaitUntil.h"

#include <QDir>
#include <QPushButton>
#include <QTest>

namespace PageDialogTesting {

namespace {

// Title and body are put in as they stand, without escaping, so callers pass finished HTML.
QByteArray page(const char* title, const char* body = "<P>Text</P>") {
    return QByteArray("<HTML><HEAD><TITLE>") + title + "</TITLE></HEAD><BODY>" + body + "</BODY></HTML>";
}

} // namespace

// The order of the addPage() calls matters: keys are numbered as pages are added, and constants
// such as kNews ("W0001F0001P0002", the second page of Products) rely on it.
void PageDialogTest::SetUp() {
    EditorTest::SetUp();
    picker.setFolder(TamselTest::dataDir() + QStringLiteral("/palettes"));
    picker.setUserFolder(QDir::tempPath() + QStringLiteral("/user-palettes"));
    addPage(QStringLiteral("W0001"), QStringLiteral("Home Page"), QStringLiteral("index.htm"),
            page("Home Page"))
        ->setDefault(true);
    addPage(QStringLiteral("W0001"), QStringLiteral("About"), QStringLiteral("about.htm"), page("About"));
    addPage(QStringLiteral("W0001"), QStringLiteral("Links"), QStringLiteral("links.htm"),
            page("Links",
                 "<A href=\"Products/index.htm#top\">home</A> <A href=\"Products/news.htm#top\">news</A>"));
    addFolder(QStringLiteral("W0001"), QStringLiteral("Products"));
    addPage(kProducts, QStringLiteral("Products"), QStringLiteral("Products/index.htm"), page("Products"))
        ->setDefault(true);
    addPage(kProducts, QStringLiteral("News"), QStringLiteral("Products/news.htm"), page("News"));
    // This file occupies the name page_1.htm on disk without being in the project, so a page moved
    // aside in this folder has to become page_2.htm.
    TamselTest::writeFile(path(QStringLiteral("Products/page_1.htm")), page("Stray"));
    showProject();
}

// The dialog is a child of the main window, so it must go before the base class takes the window
// down; otherwise both the window and m_dialog would delete it. The designer and rename hooks
// outlive a test unless they are cleared here.
void PageDialogTest::TearDown() {
    if (m_dialog)
        m_dialog->close();
    m_dialog.reset();
    TamselDialogs::SetFramesetDesigner({});
    TamselDialogs::SetPageFileRename({});
    EditorTest::TearDown();
}

// recording() casts the services to these two recorder types without a check, so both must be
// installed here.
std::unique_ptr<TamselStartup::AppServices> PageDialogTest::makeServices() {
    TamselStartup::AppServices::Parts parts;
    parts.application = std::make_unique<ElementDialogTesting::HelpRecorder>();
    parts.pageEditor = std::make_unique<LinkUpdateRecorder>();
    return std::make_unique<TamselStartup::AppServices>(std::move(parts));
}

void PageDialogTest::rewritePage(const QString& key, const QByteArray& html) {
    TamselTest::writeFile(TamselProject::GetPage(key)->Filename(), html);
}

TamselDialogs::frmPage& PageDialogTest::openDialog(const QString& key) {
    // A page that is already current is not clicked again.
    if (TamselProject::GetCurrentPageKey() != key)
        openByClick(key);
    EXPECT_EQ(TamselProject::GetCurrentPageKey(), key);
    return reopenDialog();
}

TamselDialogs::frmPage& PageDialogTest::reopenDialog() {
    if (m_dialog)
        m_dialog->close();
    m_dialog = std::make_unique<TamselDialogs::frmPage>(&picker, window.get());
    // A widget with a parent is a window of its own only if it has a window flag. The flag is set
    // before show() because changing it hides the widget.
    m_dialog->setWindowFlag(Qt::Dialog);
    EXPECT_TRUE(m_dialog->Form_Load());
    m_dialog->show();
    m_dialog->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(m_dialog.get(), TamselTest::PatienceMs));
    return *m_dialog;
}

bool PageDialogTest::pressOK() {
    QTest::mouseClick(m_dialog->cmdOK[0], Qt::LeftButton);
    return !m_dialog->isVisible();
}

// Gives null when the page has no editor open. Waiting first keeps a test from reading a
// half-loaded document.
Platform::Html::DocumentPtr PageDialogTest::documentOf(const QString& key) {
    TamselEditor::frmDocument* window = document(key);
    if (!window)
        return nullptr;
    window->docDHTMLEditor->waitWhileBusy();
    return window->docDHTMLEditor->DOM();
}

QString PageDialogTest::bodyAttribute(const QString& key, const QString& name) {
    const auto doc = documentOf(key);
    return doc ? doc->body()->getAttribute(name).value_or(QStringLiteral("(none)")) : QString();
}

} // namespace PageDialogTesting
