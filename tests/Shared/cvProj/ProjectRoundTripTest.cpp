// Saving a full project, clearing it and loading it back.
#include "FixtureWriter.h"
#include "FunctionLibrary/SystemFunctions.h"
#include "Platform/Err.h"
#include "Platform/PathConfinement.h"
#include "ProjectTestHelpers.h"
#include "cvProj/Attachments.h"
#include "cvProj/Page.h"
#include "cvProj/PageIDs.h"
#include "cvProj/Pages.h"
#include "cvProj/Project.h"
#include "cvProj/Sections.h"
#include "cvProj/Tasks.h"
#include "cvProj/Variables.h"
#include "cvProj/WHPEvents.h"
#include "cvProj/WebSites.h"
#include "support/RecordingTreeView.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace cvProj;
using namespace ProjectTest;

namespace {

// Saves a project, loads it back and compares the two through describe(), a list of strings; a
// second test loads a file into a project that already has content. Source files and extracted
// files get folders of their own, so what is found below the working folder must come from the
// load. IDs are compared separately, because a load numbers the items anew while the described
// values stay equal.
class ProjectRoundTrip : public TamselTest::EnvironmentTest {
protected:
    QString folder(const QString& name) {
        const QString path = env->root() + QLatin1Char('/') + name;
        QDir().mkpath(path);
        return path;
    }
};

// The list runs depth first: a site's own pages, then the pages of its folders, then the next
// site. An ID spells out the path, so W0001F0002P0001 is page 1 in folder 2 of site 1.
QStringList pageIds(Project& project) {
    QStringList ids;
    for (const auto& entry : *project.PageIDs())
        ids << entry->ID();
    return ids;
}

TEST_F(ProjectRoundTrip, EveryValueComesBackWithIdsRenumberedInFileOrder) {
    const QString work = folder(QStringLiteral("work"));
    const QString path = env->root() + QStringLiteral("/bakery.ctp");
    Project project;
    buildSampleProject(project, folder(QStringLiteral("src")));
    // The sample has gaps on purpose-built IDs: there is no W0001P0002, and the folder used is
    // F0002. Without gaps, stored and renumbered IDs would look the same after the load.
    ASSERT_EQ(pageIds(project), (QStringList{"W0001P0001", "W0001P0003", "W0001F0002P0001",
                                             "W0001F0002F0001P0001", "W0002P0001"}));

    ASSERT_EQ(project.Save(path), 0);
    EXPECT_FALSE(project.Busy());
    EXPECT_FALSE(project.SaveInProgress());
    EXPECT_EQ(project.VersionRevision(), 42) << "VersionAuto counts the revision up at each save";
    // Taken after the save, because saving changes the project itself, for one by counting up the
    // revision.
    const QStringList saved = describe(project);

    // Without Clear the load would add its items behind the ones still in memory. Clear keeps the
    // working folder, so the new one is set explicitly.
    project.Clear();
    project.setWorkingFolder(work);
    ASSERT_EQ(project.Load(path), 0) << Platform::Err::Description().toStdString();
    EXPECT_EQ(project.ErrorCode(), 0);
    EXPECT_FALSE(project.Busy());

    const QStringList loaded = describe(project);
    EXPECT_EQ(loaded, saved);
    EXPECT_EQ(project.UserName(), FunctionLibrary::GetUserNameText());
    EXPECT_EQ(project.ComputerName(), FunctionLibrary::GetComputerNameText());
    EXPECT_EQ(project.FilePageCount(), 5);

    // Numbering closes the gaps in file order: P0003 becomes P0002, and folder F0002 becomes F0001
    // along with the IDs of everything inside it.
    EXPECT_EQ(pageIds(project), (QStringList{"W0001P0001", "W0001P0002", "W0001F0001P0001",
                                             "W0001F0001F0001P0001", "W0002P0001"}));
    const auto main = project.WebSites()->Item(QStringLiteral("W0001"));
    ASSERT_TRUE(main);
    const auto docs = main->Sections()->Item(1);
    EXPECT_EQ(docs->ID(), QStringLiteral("W0001F0001"));
    EXPECT_EQ(docs->Sections()->Item(1)->ID(), QStringLiteral("W0001F0001F0001"));
    EXPECT_FALSE(docs->Expanded()) << "expanded states live in memory only";
    // These lists get fresh keys from the load, a letter and a running number, so items can be
    // looked up by key again. Tasks are the exception checked below.
    EXPECT_TRUE(project.Attachments()->Item(QStringLiteral("A0001")));
    EXPECT_TRUE(project.Variables()->Item(QStringLiteral("V0002")));
    EXPECT_TRUE(project.WHPEvents()->Item(QStringLiteral("T0002")));
    EXPECT_FALSE(project.Tasks()->Item(QStringLiteral("first"))) << "tasks come back without keys";
    for (const auto& attachment : *main->Pages()->Item(1)->Attachments())
        EXPECT_EQ(attachment->Save(), AttachmentSaveConstants::cvSave);

    // Every file went into the working folder: pages into their folder, attachments into its
    // media folder, the user attachment with its bytes.
    EXPECT_EQ(filesBelow(work),
              (QStringList{"Docs/Deep/deep.htm", "Docs/Deep/media/diagram.png", "Docs/guide.asp", "email.xml",
                           "frames.htm", "index.htm", "media/logo.gif", "media/photo.jpg", "template.htm",
                           "thumb.png", "welcome.htm"}));
    EXPECT_EQ(main->Pages()->Item(1)->Filename(), work + QStringLiteral("/index.htm"));
    EXPECT_EQ(project.ThumbnailFilename(), work + QStringLiteral("/thumb.png"));

    TamselTest::RecordingTreeView tree(true);
    // The tree shows a changed page as a checked node. This one page is marked, so W0001P0002 must
    // be the one checked node in the comparison below.
    main->Pages()->Item(2)->setIsDirty(true);
    project.Display(tree, true);
    struct Expected {
        const char* key;
        const char* parent;
        QString text;
        int image;
        bool expanded;
        QString tag;
    };
    const QString bakery = QStringLiteral("Bakery \u00e9t\u00e9");
    // Nodes come parent first and depth first, with a site's pages ahead of its folders, and the
    // key is the item's ID. An attachment's key is its page's ID plus its own number. Pages carry
    // their file path as tag; the other nodes have none. Folders are closed because their expanded
    // state is not stored. The project's own attachments get no node.
    const std::vector<Expected> expected = {
        {"R0000", "", bakery, 9, true, {}},
        {"W0001", "R0000", "Main", 2, true, {}},
        {"W0001P0001", "W0001", "Home", 4, true, work + "/index.htm"},
        {"W0001P0001A0001", "W0001P0001", "logo.gif", 14, false, {}},
        {"W0001P0001A0002", "W0001P0001", "photo.jpg", 14, false, {}},
        {"W0001P0002", "W0001", "Frames", 5, true, work + "/frames.htm"},
        {"W0001F0001", "W0001", "Docs", 7, false, {}},
        {"W0001F0001P0001", "W0001F0001", "Guide", 4, true, work + "/Docs/guide.asp"},
        {"W0001F0001F0001", "W0001F0001", "Deep", 7, false, {}},
        {"W0001F0001F0001P0001", "W0001F0001F0001", "Deep page", 4, true, work + "/Docs/Deep/deep.htm"},
        {"W0001F0001F0001P0001A0001", "W0001F0001F0001P0001", "diagram.png", 14, false, {}},
        {"W0002", "R0000", "Second", 2, true, {}},
        {"W0002P0001", "W0002", "Welcome", 4, true, work + "/welcome.htm"},
    };
    // Must hold before the loop, which reads the recorded nodes by the index of the expected
    // table.
    ASSERT_EQ(tree.nodes().size(), qsizetype(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i) {
        const auto& node = tree.nodes().at(qsizetype(i));
        SCOPED_TRACE(expected[i].key);
        EXPECT_EQ(node.key, QLatin1String(expected[i].key));
        EXPECT_EQ(node.parentKey, QLatin1String(expected[i].parent));
        EXPECT_EQ(node.text, expected[i].text);
        EXPECT_EQ(node.image, expected[i].image);
        EXPECT_EQ(node.expanded, expected[i].expanded);
        EXPECT_EQ(node.tag.toString(), expected[i].tag);
        // Folder nodes, image 7, have a second image for the open state; the others leave it at 0.
        EXPECT_EQ(node.expandedImage, node.image == 7 ? 8 : 0);
        EXPECT_EQ(node.checked, node.key == QLatin1String("W0001P0002"));
    }
}

// Loaded items continue the numbering already in use. The existing site and variable hold W0001
// and V0001, so the loaded ones become W0002 and V0002.
TEST_F(ProjectRoundTrip, LoadWithoutClearAppendsAfterWhatIsThere) {
    const QString path = env->root() + QStringLiteral("/fixture.ctp");
    writeFixture(path, FixtureOptions{});
    Project project;
    project.setWorkingFolder(folder(QStringLiteral("work")));
    project.WebSites()->Add()->setName(QStringLiteral("Existing"));
    project.Variables()->Add();

    ASSERT_EQ(project.Load(path), 0) << Platform::Err::Description().toStdString();
    ASSERT_EQ(project.WebSites()->Count(), 2);
    const auto loaded = project.WebSites()->Item(2);
    EXPECT_EQ(loaded->ID(), QStringLiteral("W0002"));
    // The new site number must run through the whole branch, down to W0002F0001P0001 for the page
    // in the folder. IDs that kept W0001 would clash with the existing site.
    EXPECT_EQ(loaded->Pages()->Item(1)->ID(), QStringLiteral("W0002P0001"));
    EXPECT_EQ(loaded->Sections()->Item(1)->Pages()->Item(1)->ID(), QStringLiteral("W0002F0001P0001"));
    EXPECT_EQ(project.Variables()->Item(QStringLiteral("V0002"))->Name(), QStringLiteral("Greeting"));
}

} // namespace
