// Appending HTML at the end of a page's body: in the open editor of an ordinary project's page,
// and in the page file of a project the quick-start wizard builds, written back whole.
#include "Platform/Html/Document.h"
#include "Platform/Html/Element.h"
#include "Platform/Html/HtmlEditor.h"
#include "cvProj/Page.h"
#include "cvProj/Pages.h"
#include "cvProj/Project.h"
#include "cvProj/WebSite.h"
#include "cvProj/WebSites.h"
#include "editor/ElementInsertion.h"
#include "editor/frmDocument.h"
#include "support/EditorFixture.h"

#include <QDir>
#include <gtest/gtest.h>

using TamselEditor::InsertHTMLAtBottom;

namespace {

class InsertAtBottomTest : public EditorTesting::EditorTest {};

TEST_F(InsertAtBottomTest, OrdinaryProjectAppendsInTheOpenEditorAndFailsForAClosedPage) {
    const QByteArray html = "<html><body><p id=p>one</p></body></html>";
    addPage(QStringLiteral("W0001"), QStringLiteral("Home"), QStringLiteral("index.htm"), html);
    addPage(QStringLiteral("W0001"), QStringLiteral("News"), QStringLiteral("news.htm"), html);
    showProject();
    clickNode(QStringLiteral("W0001P0001"));
    TamselEditor::frmDocument* page = document(QStringLiteral("W0001P0001"));
    ASSERT_NE(page, nullptr);
    page->docDHTMLEditor->waitWhileBusy();

    EXPECT_EQ(InsertHTMLAtBottom(QStringLiteral("W0001P0001"), QStringLiteral("<b id=b>two</b>"), &project()),
              0);
    const Platform::Html::ElementPtr body = page->docDHTMLEditor->DOM()->body();
    EXPECT_EQ(body->innerHTML(), QStringLiteral("<p id=\"p\">one</p><b id=\"b\">two</b>"));
    // The change lives in the editor: the file is written with the page.
    EXPECT_EQ(EditorTesting::textOf(preview() + QStringLiteral("/index.htm")), QString::fromLatin1(html));
    EXPECT_TRUE(errorLog().isEmpty()) << errorLog().toStdString();

    // A page without an open editor of an ordinary project: an error, logged, nothing written.
    EXPECT_NE(InsertHTMLAtBottom(QStringLiteral("W0001P0002"), QStringLiteral("<b>x</b>"), &project()), 0);
    EXPECT_TRUE(errorLog().contains(QStringLiteral("AppMain.InsertHTMLAtBottom")))
        << errorLog().toStdString();
    EXPECT_EQ(EditorTesting::textOf(preview() + QStringLiteral("/news.htm")), QString::fromLatin1(html));

    // No project or no key: nothing to do.
    EXPECT_EQ(InsertHTMLAtBottom(QStringLiteral("W0001P0002"), QStringLiteral("<b>x</b>"), nullptr), 0);
    EXPECT_EQ(InsertHTMLAtBottom(QString(), QStringLiteral("<b>x</b>"), &project()), 0);
}

TEST_F(InsertAtBottomTest, WizardProjectRewritesThePageFileKeepingItsDoctype) {
    cvProj::Project wizardProject;
    wizardProject.setIsCreatedByStartwell(true);
    const auto site = wizardProject.WebSites()->Add();
    const QString folder = env->path(QStringLiteral("wizard"));
    QDir().mkpath(folder);
    const auto addWizardPage = [&](const QString& file) {
        const auto page = site->Pages()->Add();
        page->setID(QStringLiteral("W0001") + page->ID());
        page->setFilename(file);
    };
    const QString file = folder + QStringLiteral("/index.htm");
    addWizardPage(file);
    addWizardPage(folder + QStringLiteral("/missing.htm"));
    TamselTest::writeFile(file, "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\r\n"
                                "<html><head><title>Caf\xe9</title></head><body><p>one</p></body></html>");

    EXPECT_EQ(
        InsertHTMLAtBottom(QStringLiteral("W0001P0001"), QStringLiteral("<p>two \u00e9</p>"), &wizardProject),
        0);
    const QByteArray written = TamselTest::readFile(file);
    EXPECT_TRUE(written.startsWith("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">"))
        << written.constData();
    EXPECT_TRUE(written.contains("<p>one</p><p>two \xe9</p></body>")) << written.constData();
    EXPECT_TRUE(written.contains("<title>Caf\xe9</title>")) << written.constData();
    // Nothing else is left in the folder (the write went through a temporary file).
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("index.htm")});

    EXPECT_TRUE(errorLog().isEmpty()) << errorLog().toStdString();

    // A script the page's character set cannot hold is refused whole: the file stays as it was.
    EXPECT_NE(InsertHTMLAtBottom(QStringLiteral("W0001P0001"),
                                 QStringLiteral("<script>var city = '\u6771\u4eac';</script>"),
                                 &wizardProject),
              0);
    EXPECT_EQ(TamselTest::readFile(file), written);
    EXPECT_TRUE(errorLog().contains(QStringLiteral("AppMain.InsertHTMLAtBottom")))
        << errorLog().toStdString();

    // A page whose file is missing gets nothing and nothing is made.
    EXPECT_EQ(InsertHTMLAtBottom(QStringLiteral("W0001P0002"), QStringLiteral("<p>x</p>"), &wizardProject),
              0);
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/missing.htm")));
}

} // namespace
