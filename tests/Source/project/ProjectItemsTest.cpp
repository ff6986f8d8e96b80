/*
 * Exercises the lookups that turn a project key such as W0001F0001P0002 into sites, folders,
 * pages, attachments, paths and open windows. The fixture builds one project whose keys follow
 * from the order in which items are added, and most tests compare a key with the item, name or
 * path it must lead to. Lookups that find nothing are checked as closely as those that succeed,
 * partly through the error log. The later tests cover document windows, which are kept in the
 * shared ProgramObjects collection, and the rule for when a dialog counts as open.
 */
#include "ProjectFixture.h"

#include "core/Settings.h"
#include "cvProj/Attachment.h"
#include "cvProj/Attachments.h"
#include "cvProj/Page.h"
#include "cvProj/Pages.h"
#include "cvProj/Project.h"
#include "cvProj/Section.h"
#include "cvProj/WebSite.h"
#include "cvProj/WebSites.h"
#include "project/DocumentWindow.h"
#include "project/ProgramObjects.h"
#include "project/ProjectItems.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <gtest/gtest.h>

using TamselCore::Settings;
using TamselProject::CloseDocumentWindow;
using TamselProject::FindDocumentWindow;
using TamselProject::GetAttachment;
using TamselProject::GetCurrentPageKey;
using TamselProject::GetDefaultPage;
using TamselProject::GetFolder;
using TamselProject::GetFolderPath;
using TamselProject::GetMediaFolder;
using TamselProject::GetPage;
using TamselProject::GetProjectItem;
using TamselProject::GetTypeFromKey;
using TamselProject::GetUniqueFileName;
using TamselProject::GetWebSite;
using TamselProject::IsDialogOpen;
using TamselProject::KeySegments;
using TamselProject::ProgramObjects;
using TamselProject::ProjectItem;
using TamselProject::SetCurrentPageKey;
using namespace ProjectFixture;

namespace {

// The project of these tests:
//   W0001  P0001 (home), P0002 (with attachment A0001), P10000,
//          F0001 "\news": P0001 (home), P0002, F0001 "\news\old": P0001
//   W0002  no pages
//   W0003 ... W0012
class ProjectItemsTest : public ProjectTest {
protected:
    // Keys depend on the order of these calls, because each item takes its number from its place
    // among its siblings. The page "second" becomes W0001P0002 only because "home" was added
    // before it, so inserting a page between them would shift the keys the tests use.
    void SetUp() override {
        ProjectTest::SetUp();
        const QString preview = Settings::instance().PreviewFolder;
        auto site = project().WebSites()->Add();
        site->setName(QStringLiteral("Web Site"));
        addPage(project(), QStringLiteral("W0001"), QStringLiteral("home"), preview);
        const auto second = addPage(project(), QStringLiteral("W0001"), QStringLiteral("second"), preview);
        // The first attachment of the second page, so its key is W0001P0002A0001.
        attachment = second->Attachments()->Add();
        attachment->setFilename(preview + QStringLiteral("/media/a.gif"));
        // Added with an explicit key to get a number of five digits. Code that takes each segment
        // as one letter and four digits would fail on it.
        const auto big = site->Pages()->Add(QStringLiteral("P10000"));
        big->setName(QStringLiteral("big"));
        addFolder(project(), QStringLiteral("W0001"), QStringLiteral("news"), QStringLiteral("\\news"));
        addPage(project(), QStringLiteral("W0001F0001"), QStringLiteral("index"),
                preview + QStringLiteral("/news"));
        addPage(project(), QStringLiteral("W0001F0001"), QStringLiteral("story"),
                preview + QStringLiteral("/news"));
        addFolder(project(), QStringLiteral("W0001F0001"), QStringLiteral("old"),
                  QStringLiteral("\\news\\old"));
        addPage(project(), QStringLiteral("W0001F0001F0001"), QStringLiteral("archive"),
                preview + QStringLiteral("/news/old"));
        // Site 1 exists already, so i = 2 to 12 gives W0002 to W0012. The names carry the same
        // numbers, which lets a test see from "Site 12" that the right site was found.
        for (int i = 2; i <= 12; ++i)
            project().WebSites()->Add()->setName(QStringLiteral("Site %1").arg(i));
    }

    // Kept so that a lookup can be compared with this very object and not just with its file name.
    std::shared_ptr<cvProj::Attachment> attachment;
};

// Turns a lookup result into short text, so that a table can hold the expected kind and name
// together. The pointer inside must not be null, since the name or file name is read through it.
QString describe(const ProjectItem& item) {
    return std::visit(
        [](const auto& value) -> QString {
            using T = std::decay_t<decltype(value)>;
            // The branches are chosen at compile time because the alternatives have no common
            // interface: an attachment is told by its file name, the other items by Name().
            if constexpr (std::is_same_v<T, std::monostate>)
                return QStringLiteral("nothing");
            else if constexpr (std::is_same_v<T, cvProj::Project*>)
                return QStringLiteral("project");
            else if constexpr (std::is_same_v<T, std::shared_ptr<cvProj::Attachment>>)
                return QStringLiteral("attachment ") + value->Filename().section(QLatin1Char('/'), -1);
            else
                return QStringLiteral("item ") + value->Name();
        },
        item);
}

TEST(KeySegmentsTest, SplitsAtLetters) {
    EXPECT_EQ(KeySegments(QStringLiteral("W0001F0002P0003")),
              (QStringList{QStringLiteral("W0001"), QStringLiteral("F0002"), QStringLiteral("P0003")}));
    // Pieces of a fixed five characters would give W0001, P1000 and 0A000 here. Only a cut at each
    // letter keeps P10000 whole.
    EXPECT_EQ(KeySegments(QStringLiteral("W0001P10000A0002")),
              (QStringList{QStringLiteral("W0001"), QStringLiteral("P10000"), QStringLiteral("A0002")}));
    // An empty key gives an empty list, not a list with one empty segment.
    EXPECT_TRUE(KeySegments(QString()).isEmpty());
}

// Covers the empty key, the root key, lower case, nested folders and segments that match no item.
// A missing page or an unknown letter quietly gives nothing, while a folder sought below the
// missing site W0099 also leaves a log entry.
TEST_F(ProjectItemsTest, KeysResolveSegmentBySegment) {
    const struct {
        const char* key;
        const char* expected;
        bool logged;
    } cases[] = {
        {"", "nothing", false},
        {"R0000", "nothing", false},
        {"W0001", "item Web Site", false},
        {"W0001P0002", "item second", false},
        {"w0001p0002", "item second", false},
        {"W0001P10000", "item big", false},
        {"W0001F0001", "item news", false},
        {"W0001F0001F0001P0001", "item archive", false},
        {"W0001P0002A0001", "attachment a.gif", false},
        {"W0001F0001P0009", "nothing", false},
        {"W0099P0001", "nothing", false},
        {"W0099F0001P0001", "nothing", true},
        {"W0001X0001", "nothing", false},
    };
    for (const auto& c : cases) {
        // The log is removed before each case, or the entry of the one logged case would still be
        // found in the case after it.
        QFile::remove(env->projectsDir() + QStringLiteral("/error.log"));
        EXPECT_EQ(describe(GetProjectItem(QLatin1String(c.key), &project())), QLatin1String(c.expected))
            << c.key;
        EXPECT_EQ(errorLog().contains(QLatin1String("AppMain.GetProjectItem")), c.logged) << c.key;
    }
}

TEST_F(ProjectItemsTest, TypedLookups) {
    EXPECT_EQ(GetPage(QStringLiteral("W0001F0001P0002"))->Name(), QStringLiteral("story"));
    EXPECT_EQ(GetAttachment(QStringLiteral("W0001P0002A0001")), attachment);

    // A folder key is no page: nothing, and one log entry.
    EXPECT_EQ(GetPage(QStringLiteral("W0001F0001")), nullptr);
    EXPECT_EQ(errorLog().count(QStringLiteral("Procedure=AppMain.GetPage")), 1);

    // Only the site segment matters here: site 12 has no folder, yet the key still leads to the
    // site.
    EXPECT_EQ(GetWebSite(QStringLiteral("W0012F0001"))->Name(), QStringLiteral("Site 12"));
    // Site numbers run from 1 to 12 in this project, so 0 and 13 lie just outside both ends. A key
    // that does not start with a site finds none either.
    EXPECT_EQ(GetWebSite(QStringLiteral("W0000")), nullptr);
    EXPECT_EQ(GetWebSite(QStringLiteral("W0013")), nullptr);
    EXPECT_EQ(GetWebSite(QStringLiteral("F0001")), nullptr);

    const struct {
        const char* key;
        const char* folder;
    } folders[] = {
        {"", ""},
        {"W0001", ""},
        {"W0001P0002", ""},
        {"W0001F0001", "news"},
        {"W0001F0001P0002", "news"},
        {"W0001F0001F0001P0001", "old"},
    };
    // The innermost folder of the key wins: W0001F0001F0001P0001 gives "old", not "news". A key
    // without a folder segment gives no folder, which is compared here as an empty name.
    for (const auto& c : folders) {
        const auto folder = GetFolder(QLatin1String(c.key));
        EXPECT_EQ(folder ? folder->Name() : QString(), QLatin1String(c.folder)) << c.key;
    }

    // The default page is looked for in the folder that holds the page, so "story" leads to the
    // index of "news" and not to the home page of the site.
    EXPECT_EQ(GetDefaultPage(QStringLiteral("W0001F0001P0002"))->Name(), QStringLiteral("index"));
    EXPECT_EQ(GetDefaultPage(QStringLiteral("W0001P10000"))->Name(), QStringLiteral("home"));
    EXPECT_EQ(GetDefaultPage(QStringLiteral("W0002")), nullptr);
}

TEST(GetTypeFromKeyTest, LetterOfTheLastSegment) {
    EXPECT_EQ(GetTypeFromKey(QStringLiteral("W0001P0003")), QStringLiteral("P"));
    EXPECT_EQ(GetTypeFromKey(QStringLiteral("W0001")), QStringLiteral("W"));
    // The letter has to be searched for: five characters back from the end of this key stands the
    // digit 1, not P.
    EXPECT_EQ(GetTypeFromKey(QStringLiteral("W0001F0001P10000")), QStringLiteral("P"));
    EXPECT_EQ(GetTypeFromKey(QStringLiteral("W0001P0002A0001")), QStringLiteral("A"));
    EXPECT_EQ(GetTypeFromKey(QString()), QString());
}

TEST_F(ProjectItemsTest, FolderPathsStayInThePreviewFolder) {
    const QString preview = Settings::instance().PreviewFolder;
    EXPECT_EQ(GetFolderPath(QStringLiteral("W0001P0002")), preview);
    EXPECT_EQ(GetMediaFolder(QStringLiteral("W0001P0002")), preview + QStringLiteral("/media"));
    EXPECT_EQ(GetFolderPath(QStringLiteral("W0001F0001F0001P0001")), preview + QStringLiteral("/news/old"));
    EXPECT_EQ(GetMediaFolder(QStringLiteral("W0001F0001P0001")), preview + QStringLiteral("/news/media"));

    // A folder whose stored path was set to lead outside (by a crafted file or an add-in).
    GetFolder(QStringLiteral("W0001F0001"))->setWorkingFolder(QStringLiteral("\\..\\..\\victim"));
    EXPECT_EQ(GetFolderPath(QStringLiteral("W0001F0001P0001")), QString());
    EXPECT_EQ(GetMediaFolder(QStringLiteral("W0001F0001P0001")), QString());
    EXPECT_TRUE(errorLog().contains(QStringLiteral("AppMain.GetFolderPath")));
}

TEST_F(ProjectItemsTest, UniqueFileNameTakesTheFirstGap) {
    const QString folder = env->path(QStringLiteral("pages/"));
    EXPECT_EQ(GetUniqueFileName(QStringLiteral("page_"), QStringLiteral("htm"), folder), 1);
    for (const char* name : {"page_1.htm", "page_3.htm"})
        TamselTest::writeFile(folder + QLatin1String(name), "x");
    // Numbers 1 and 3 are taken, so the answer is 2 and not 4, the number after the highest.
    EXPECT_EQ(GetUniqueFileName(QStringLiteral("page_"), QStringLiteral("htm"), folder), 2);
    // Real numbers start at 1, so 0 can stand for a folder that does not exist.
    EXPECT_EQ(
        GetUniqueFileName(QStringLiteral("page_"), QStringLiteral("htm"), folder + QStringLiteral("none")),
        0);
}

// A document window without a real window behind it. It is never busy and counts its unloads, so a
// test can tell which window was closed and how often.
class FakeDocument : public TamselProject::DocumentWindow {
public:
    explicit FakeDocument(QString key) : m_key(std::move(key)) {}
    QString Tag() const override { return m_key; }
    void Hide() override {}
    void NewDocument() override {}
    bool Busy() const override { return false; }
    void Unload() override {
        ++unloads;
        // The window takes itself out of the shared collection, which is why the count drops after
        // a close.
        ProgramObjects::instance().Documents().Remove(this);
    }
    int unloads = 0;

private:
    QString m_key;
};

TEST_F(ProjectItemsTest, DocumentWindowsByPageKey) {
    FakeDocument first(QStringLiteral("W0001P0001"));
    FakeDocument second(QStringLiteral("W0001F0001P0002"));
    auto& documents = ProgramObjects::instance().Documents();
    documents.Add(&first, first.Tag());
    documents.Add(&second, second.Tag());

    EXPECT_TRUE(FindDocumentWindow(QStringLiteral("W0001F0001P0002")));
    EXPECT_FALSE(FindDocumentWindow(QStringLiteral("W0001P0002")));
    // No window has this key, so the call must leave both windows alone. The second call then
    // closes just the one whose key matches in full.
    CloseDocumentWindow(QStringLiteral("W0001P0002"));
    CloseDocumentWindow(QStringLiteral("W0001P0001"));
    EXPECT_EQ(first.unloads, 1);
    EXPECT_EQ(second.unloads, 0);
    EXPECT_EQ(documents.Count(), 1);
    EXPECT_FALSE(FindDocumentWindow(QStringLiteral("W0001P0001")));

    SetCurrentPageKey(QStringLiteral("W0001F0001P0002"));
    EXPECT_EQ(GetCurrentPageKey(), QStringLiteral("W0001F0001P0002"));
}

// A dialog counts only when it is both modal and visible. Each step before the last leaves out one
// of the two, and the hidden modal helper stays alive to the end, so it must not disturb the later
// checks either.
TEST_F(ProjectItemsTest, OnlyVisibleModalDialogsCount) {
    QMainWindow main;
    main.setObjectName(QStringLiteral("frmMDIMain"));
    main.show();
    EXPECT_FALSE(IsDialogOpen());

    QDialog helper; // loaded but hidden, like a form kept for later
    helper.setModal(true);
    EXPECT_FALSE(IsDialogOpen());

    QDialog modeless;
    modeless.show();
    EXPECT_FALSE(IsDialogOpen());
    modeless.hide();

    QDialog dialog(&main);
    // Unlike exec(), open() returns at once, so the check can run while the dialog is still
    // showing.
    dialog.open(); // modal, shown
    EXPECT_TRUE(IsDialogOpen());
    dialog.reject();
    EXPECT_FALSE(IsDialogOpen());
}

} // namespace
