// Folders whose pages are open in editor windows: renamed, saved and opened again, or deleted.
#include "Platform/Html/Element.h"
#include "Platform/Html/HtmlEditor.h"
#include "core/Settings.h"
#include "cvProj/Page.h"
#include "cvProj/Pages.h"
#include "cvProj/Project.h"
#include "cvProj/Section.h"
#include "cvProj/Sections.h"
#include "cvProj/WebSite.h"
#include "cvProj/WebSites.h"
#include "editor/PageDocuments.h"
#include "editor/frmDocument.h"
#include "project/ProgramObjects.h"
#include "project/ProjectFolders.h"
#include "project/ProjectItems.h"
#include "project/ProjectLifeCycle.h"
#include "support/EditorFixture.h"
#include "support/HtmlTestSupport.h"

#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QWebEngineView>
#include <gtest/gtest.h>

using EditorTesting::textOf;
using HtmlTest::byId;
using HtmlTest::waitUntil;
using TamselCore::Settings;
using TamselEditor::frmDocument;
using TamselProject::ProgramObjects;

namespace {

// A key is its parent's key plus a part of its own, and numbers start again in each parent: the
// page in the inner folder is P0001 as well. One and Two depend on the order in which
// openFolderOfPages() adds them.
const QString kFolder = QStringLiteral("W0001F0001");
const QString kOne = QStringLiteral("W0001F0001P0001");
const QString kTwo = QStringLiteral("W0001F0001P0002");
const QString kInner = QStringLiteral("W0001F0001F0001P0001");

// A file that cannot be opened gives an empty array, so a page missing after the rename shows up
// as a difference from its earlier bytes.
QByteArray bytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class OpenPagesInFoldersTest : public EditorTesting::EditorTest {
protected:
    // The folder "news" with two pages and a folder "old" holding one, each page open.
    void openFolderOfPages() {
        // The keys above fit only this order of adding.
        addFolder(QStringLiteral("W0001"), QStringLiteral("news"));
        const auto news = TamselProject::GetFolder(kFolder);
        const auto old = news->Sections()->Add();
        // The new section's own ID is put behind its parent's key, which makes the full key that
        // kInner starts with. This has to come before addPage() below, which uses old->ID().
        old->setID(kFolder + old->ID());
        old->setName(QStringLiteral("old"));
        // The project's path has backslashes and starts at the site; the directory made below is
        // the same place on disk.
        old->setWorkingFolder(QStringLiteral("\\news\\old"));
        QDir().mkpath(preview() + QStringLiteral("/news/old/media"));
        addPage(kFolder, QStringLiteral("One"), QStringLiteral("news/one.htm"),
                "<html><head><title>One</title></head><body><p id=\"p\">First story</p></body></html>");
        // The \xc3\xb6 is one letter in UTF-8 in a page that names no charset, so a change of
        // encoding would alter the bytes compared later.
        addPage(
            kFolder, QStringLiteral("Two"), QStringLiteral("news/two.htm"),
            "<html><head><title>Two</title></head><body><p id=\"p\">Second st\xc3\xb6ry</p></body></html>");
        addPage(old->ID(), QStringLiteral("Three"), QStringLiteral("news/old/three.htm"),
                "<html><head><title>Three</title></head><body><p id=\"p\">Old story</p></body></html>");
        showProject();
        for (const QString& key : {kOne, kTwo, kInner}) {
            clickNode(key);
            ASSERT_NE(document(key), nullptr) << key.toStdString();
        }
    }

    // Types at the end of the paragraph, with real keys.
    void typeInto(const QString& key, const QString& text) {
        // Without settling, the write-back that follows may begin before the window has heard of
        // every key, and must still include them.
        ASSERT_TRUE(HtmlTest::typeAtEnd(*document(key)->docDHTMLEditor, QStringLiteral("p"), text,
                                        /*settle=*/false));
    }

    // Looks the pages up by key on each call, so the paths follow a rename or a project opened
    // again. The order is always One, Two, Three, which the tests use as an index.
    QStringList pageFiles() {
        QStringList files;
        for (const QString& key : {kOne, kTwo, kInner})
            files << TamselProject::GetPage(key)->Filename();
        return files;
    }
};

TEST_F(OpenPagesInFoldersTest, ARenamedFolderKeepsEveryPageThroughSaveAndOpen) {
    openFolderOfPages();
    typeInto(kTwo, QStringLiteral(" edited"));
    // The typed text goes into the files first, so that the bytes noted below already contain it.
    ASSERT_TRUE(TamselEditor::UpdateOpenPageProperties().isEmpty());
    QList<QByteArray> before;
    for (const QString& file : pageFiles())
        before << bytesOf(file);

    ASSERT_TRUE(TamselProject::RenameProjectFolder(TamselProject::GetFolder(kFolder),
                                                   QStringLiteral("stories"), QStringLiteral("Our stories")));
    // The inner folder's page moves along with its parent, and all three are still found under
    // their old keys.
    EXPECT_EQ(pageFiles(), (QStringList{preview() + QStringLiteral("/stories/one.htm"),
                                        preview() + QStringLiteral("/stories/two.htm"),
                                        preview() + QStringLiteral("/stories/old/three.htm")}));
    const QString projectFile = env->projectsDir() + QStringLiteral("/bakery.ctp");
    Settings::instance().ProjectFilename = projectFile;
    ASSERT_TRUE(TamselProject::SaveProject(true, true)) << errorLog().toStdString();
    // Saving with the editors still open must write the same bytes as before, now under the new
    // paths.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(bytesOf(pageFiles().at(i)), before.at(i)) << i;

    // The project is opened while the windows of its earlier state still exist;
    // deleteClosedWindows() then clears away those that were closed.
    TamselProject::OpenProject(projectFile, true);
    deleteClosedWindows();
    ASSERT_EQ(project().ErrorCode(), 0) << errorLog().toStdString();
    // Fetched again, since opening builds the project from its file; the key is unchanged by the
    // rename.
    const auto stories = TamselProject::GetFolder(kFolder);
    ASSERT_NE(stories, nullptr);
    EXPECT_EQ(stories->Name(), QStringLiteral("stories"));
    EXPECT_EQ(stories->Description(), QStringLiteral("Our stories"));
    // One more write-back after opening: it must neither change a page's bytes nor lead back to
    // the old folder.
    TamselEditor::UpdateOpenPageProperties();
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(pageFiles().at(i).contains(QStringLiteral("/stories/")))
            << pageFiles().at(i).toStdString();
        EXPECT_EQ(bytesOf(pageFiles().at(i)), before.at(i)) << i;
    }
}

TEST_F(OpenPagesInFoldersTest, DeletingAFolderClosesEachEditorAfterItsWriteBack) {
    openFolderOfPages();
    // Typed but not written, so the deletion has to save the text itself. Two stays untouched.
    typeInto(kOne, QStringLiteral(" one"));
    typeInto(kInner, QStringLiteral(" three"));
    // Noted before the deletion, since the keys lead to no page afterwards.
    const QStringList files = pageFiles();
    TamselProject::RemoveChildItems(kFolder);
    deleteClosedWindows();
    EXPECT_EQ(ProgramObjects::instance().Documents().Count(), 0);
    EXPECT_EQ(project().WebSites()->Item(1)->Sections()->Count(), 0);
    // The pages have left the project, yet their files are still on disk and hold what was typed
    // just before.
    EXPECT_TRUE(textOf(files.at(0)).contains(QStringLiteral("First story one")));
    EXPECT_TRUE(textOf(files.at(2)).contains(QStringLiteral("Old story three")));
    EXPECT_TRUE(project().IsDirty());
}

} // namespace
