// The project tree that Display builds.
#include "cvProj/Attachments.h"
#include "cvProj/Page.h"
#include "cvProj/Pages.h"
#include "cvProj/Project.h"
#include "cvProj/Sections.h"
#include "cvProj/WebSites.h"
#include "support/RecordingTreeView.h"

#include <gtest/gtest.h>

using namespace cvProj;
using TamselTest::RecordingTreeView;

namespace {

// Turns each node into one line, in tree order: key, parent key, text, image, expanded flag with
// expanded image, and check mark. R0000< Empty img9 exp1/0 chk0 is a node without a parent,
// expanded, with no separate expanded image.
QStringList describeNodes(const RecordingTreeView& tree) {
    QStringList out;
    for (const auto& node : tree.nodes())
        out << QStringLiteral("%1<%2 %3 img%4 exp%5/%6 chk%7")
                   .arg(node.key, node.parentKey, node.text)
                   .arg(node.image)
                   .arg(node.expanded)
                   .arg(node.expandedImage)
                   .arg(node.checked);
    return out;
}

// Pages::Add sets just the page's own segment, but the tree uses the whole ID as key. The parent's
// ID is therefore put in front: W0001F0001 and P0001 give W0001F0001P0001.
std::shared_ptr<Page> addPage(Pages& pages, const QString& parentId, const QString& name) {
    const auto page = pages.Add();
    page->setID(parentId + page->ID());
    page->setName(name);
    return page;
}

TEST(ProjectDisplay, AnEmptyProjectIsOneExpandedNode) {
    Project project;
    project.setName(QStringLiteral("Empty"));
    RecordingTreeView tree;
    project.Display(tree);
    EXPECT_EQ(describeNodes(tree), QStringList{"R0000< Empty img9 exp1/0 chk0"});
}

TEST(ProjectDisplay, PagesComeBeforeFoldersWithImagesByStyleAndDefault) {
    Project project;
    project.setName(QStringLiteral("P"));
    const auto site = project.WebSites()->Add();
    site->setName(QStringLiteral("Site"));
    // As the first page of its list this one is the default, yet the expected image is 6, the one
    // for its style.
    addPage(*site->Pages(), site->ID(), QStringLiteral("Frames"))->setStyle(PageStyleConstants::cvFrame);
    const auto folder = site->Sections()->Add();
    folder->setID(site->ID() + folder->ID());
    folder->setName(QStringLiteral("Folder"));
    folder->setExpanded(true);
    const auto asp = addPage(*folder->Pages(), folder->ID(), QStringLiteral("Script"));
    asp->setStyle(PageStyleConstants::cvASP);
    // The first page of the folder became the default on being added; clearing that leaves the
    // style to choose the image, here 3.
    asp->setDefault(false);
    // The changed flag shows as a check mark, and just in the tree with check boxes: chk0 in the
    // plain list, chk1 in the other.
    asp->setIsDirty(true);
    // One path has backslashes and one has slashes; both must be shown as the bare file name.
    asp->Attachments()->Add()->setFilename(QStringLiteral("C:\\pics\\a.gif"));
    asp->Attachments()->Add()->setFilename(QStringLiteral("/pics/b.png"));

    RecordingTreeView tree;
    project.Display(tree);
    const QStringList plain = {
        "R0000< P img9 exp1/0 chk0",
        "W0001<R0000 Site img2 exp1/0 chk0",
        "W0001P0001<W0001 Frames img6 exp1/0 chk0",
        "W0001F0001<W0001 Folder img7 exp1/8 chk0",
        "W0001F0001P0001<W0001F0001 Script img3 exp1/0 chk0",
    };
    EXPECT_EQ(describeNodes(tree), plain) << "without check boxes nothing is checked";

    RecordingTreeView checked(true);
    project.Display(checked, true);
    project.Display(checked, true);
    QStringList withAttachments = plain;
    // Entry 4 is the changed page. Its attachments follow as children, keyed by the page's ID plus
    // their own segment.
    withAttachments[4] = QStringLiteral("W0001F0001P0001<W0001F0001 Script img3 exp1/0 chk1");
    withAttachments << QStringLiteral("W0001F0001P0001A0001<W0001F0001P0001 a.gif img14 exp0/0 chk0")
                    << QStringLiteral("W0001F0001P0001A0002<W0001F0001P0001 b.png img14 exp0/0 chk0");
    EXPECT_EQ(describeNodes(checked), withAttachments) << "a second Display rebuilds the same tree";
}

TEST(ProjectDisplay, KeysFollowTheLastSegmentOfLongIds) {
    Project project;
    const auto site = project.WebSites()->Add();
    const auto page = std::make_shared<Page>();
    page->setID(QStringLiteral("W0001P12345"));
    page->setName(QStringLiteral("Far"));
    site->Pages()->AddPage(page);
    // AddPage has just renumbered the page to W0001P0001, so the long ID is set again to reach
    // Display.
    page->setID(QStringLiteral("W0001P12345"));
    RecordingTreeView tree;
    // The site has no folders, so displaying its sections adds no node, not even one for the site.
    site->Sections()->Display(tree, QStringLiteral("W0001"), false);
    EXPECT_TRUE(tree.nodes().isEmpty());
    project.Display(tree);
    // Project, site and page make three nodes, and the page's key keeps all five digits.
    ASSERT_EQ(tree.nodes().size(), 3);
    EXPECT_EQ(tree.nodes().at(2).key, QStringLiteral("W0001P12345"));
}

} // namespace
