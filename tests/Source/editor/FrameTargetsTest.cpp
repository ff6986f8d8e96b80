// The frame targets of the link dialog: the frame names of a frames page, and the tree of web
// sites, folders and frames pages that lead to them.
#include "editor/FrameTargets.h"
#include "cvProj/Page.h"
#include "cvProj/Project.h"
#include "cvProj/ProjectConstants.h"
#include "cvProj/WebSite.h"
#include "cvProj/WebSites.h"
#include "editor/FrameBlock.h"
#include "support/EditorFixture.h"
#include "support/RecordingTreeView.h"

#include <gtest/gtest.h>

using TamselEditor::FrameBlockEnd;
using TamselEditor::FrameBlockStart;
using TamselTest::RecordingTreeView;

namespace {

// Runs two checks on frame pages: which names FrameTargetNames reads from a page's text, and which
// tree BuildTargetsList makes from a project's pages. The pages that should yield names are built
// by framesPage, which puts a frameset between the frame block markers and lets WriteFrameBlock
// place that block in a small page. The same two-frame text serves both tests, so the names and
// their order in the tree can be compared with what the reader returns for it. The frameset's own
// name, "Top Style", must not turn up in either result.
const QString kFrameset = QStringLiteral("<frameset name=\"Top Style\" rows=\"30%,*\">\r\n"
                                         "<frame name=\"top\" src=\"top.htm\">\r\n"
                                         "<frame name=\"main area\" src=\"main.htm\">\r\n"
                                         "</frameset>\r\n");

// A page in live form with the frameset in its frame block.
QString framesPage(const QString& frameset, const QString& title = QStringLiteral("Frames")) {
    // The markers come from the editor's own constants, so the page follows whatever marker text
    // the reader looks for, and the row without an end marker can remove exactly that text.
    const QString block =
        FrameBlockStart + QStringLiteral("\r\n") + frameset + FrameBlockEnd + QStringLiteral("\r\n");
    // The title is a parameter so that a case can put the word frameset and a name attribute into
    // the head, outside the frame block.
    return TamselEditor::WriteFrameBlock(block, QStringLiteral("<html><head><title>") + title +
                                                    QStringLiteral("</title></head>\r\n<body><p>No frames</p>"
                                                                   "</body>\r\n</html>"));
}

// Drops the positions and keeps the order, so that a table row only has to list names.
QStringList namesOf(const QString& html) {
    QStringList names;
    for (const TamselEditor::FrameTarget& target : TamselEditor::FrameTargetNames(html))
        names << target.name;
    return names;
}

TEST(FrameTargetNamesTest, NamesOfTheFrameTagsInsideTheFrameBlock) {
    const QString live = framesPage(kFrameset);
    // The rows vary the tag's case, its quoting and the white space after "<frame". A frame
    // without a name is skipped and not returned as an empty entry. A missing end marker, or a
    // frameset with no block around it, yields an empty list even though frame tags are present.
    const struct {
        const char* what;
        QString html;
        QStringList names;
    } cases[] = {
        {"live", live, {"top", "main area"}},
        {"editing form", TamselEditor::CommentFrameset(live), {"top", "main area"}},
        {"unquoted and single-quoted",
         framesPage(QStringLiteral("<FRAMESET cols=\"*,*\">\r\n<FRAME NAME=left src=l.htm>\r\n"
                                   "<frame src=r.htm name='right side'>\r\n</FRAMESET>\r\n")),
         {"left", "right side"}},
        {"tab and line break after <frame",
         framesPage(QStringLiteral(
             "<frameset cols=\"*,*\">\r\n<frame\tname=\"tabbed\">\r\n<frame\r\nname=\"broken\">"
             "\r\n</frameset>\r\n")),
         {"tabbed", "broken"}},
        {"frameset in the title",
         framesPage(kFrameset, QStringLiteral("My frameset name=\"x\"")),
         {"top", "main area"}},
        {"nameless frame",
         framesPage(
             QStringLiteral("<frameset cols=\"*,*\">\r\n<frame src=\"a.htm\">\r\n<frame name=\"b\">\r\n"
                            "</frameset>\r\n")),
         {"b"}},
        {"no end marker", QString(live).remove(FrameBlockEnd), {}},
        {"no frame block", QStringLiteral("<html><frameset><frame name=\"x\"></frameset></html>"), {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(namesOf(c.html), c.names) << c.what;
    // Positions grow along the text.
    const auto targets = TamselEditor::FrameTargetNames(live);
    // Stops the test here on a wrong count, because the next lines index both entries.
    ASSERT_EQ(targets.size(), 2);
    EXPECT_LT(targets[0].position, targets[1].position);
    // Positions are one-based and point at the first character of the name's value, not at the
    // tag, hence the subtraction before the zero-based mid().
    EXPECT_EQ(live.mid(targets[0].position - 1, 3), QStringLiteral("top"));
}

class FrameTargetsTest : public EditorTesting::ProjectTest {};

TEST_F(FrameTargetsTest, TheTreeLeadsToTheFrameNamesOfEveryFramesPage) {
    // Adds a page and marks it with the frames style. The style is set separately from the HTML,
    // so a page can hold a frameset without counting as a frames page.
    const auto framed = [&](const QString& parent, const QString& name, const QString& file,
                            const QString& html) {
        const auto page = addPage(parent, name, file, html.toUtf8());
        page->setStyle(cvProj::PageStyleConstants::cvFrame);
        return page;
    };
    // Web site 1: a folder without frames, an ordinary page, a closed frames page (its stored HTML
    // empty), a folder whose sub-folder holds a frames page, and one with a frames page of its own.
    addFolder(QStringLiteral("W0001"), QStringLiteral("plain"));
    // The order of the folder calls fixes the keys written out below: "plain" becomes W0001F0001,
    // "outer" W0001F0002, and "inner" inside it W0001F0002F0001. Swapping the calls would break
    // those keys.
    addFolder(QStringLiteral("W0001"), QStringLiteral("outer"));
    addFolder(QStringLiteral("W0001F0002"), QStringLiteral("inner"));
    addPage(QStringLiteral("W0001F0001"), QStringLiteral("Plain"), QStringLiteral("plain/index.htm"),
            "<html><body>x</body></html>");
    addPage(QStringLiteral("W0001"), QStringLiteral("Home"), QStringLiteral("index.htm"),
            "<html><body>home</body></html>");
    const auto top = framed(QStringLiteral("W0001"), QStringLiteral("Frames"), QStringLiteral("page_1.htm"),
                            framesPage(kFrameset));
    // Its style is not frames: it gives nothing.
    addPage(QStringLiteral("W0001"), QStringLiteral("Not frames"), QStringLiteral("page_2.htm"),
            framesPage(kFrameset).toUtf8());
    // A frames page without names gives nothing and is not listed.
    framed(QStringLiteral("W0001"), QStringLiteral("Nameless"), QStringLiteral("page_3.htm"),
           framesPage(QStringLiteral("<frameset><frame src=\"a.htm\"></frameset>\r\n")));
    // This page is the only reason for "inner" to appear in the tree, two folder levels down.
    const auto deep = framed(QStringLiteral("W0001F0002F0001"), QStringLiteral("Deep"),
                             QStringLiteral("outer/inner/index.htm"),
                             framesPage(QStringLiteral("<frameset><frame name=\"deep\"></frameset>\r\n")));
    // Added after the folder "inner" and its page, yet expected in front of that folder, so the
    // tree's order cannot simply be the order of creation.
    const auto outerPage =
        framed(QStringLiteral("W0001F0002"), QStringLiteral("Outer"), QStringLiteral("outer/index.htm"),
               framesPage(QStringLiteral("<frameset><frame name=\"o\"></frameset>\r\n")));
    // Web site 2: empty.
    const auto second = project().WebSites()->Add();
    second->setName(QStringLiteral("Second"));
    // Makes sure the frames page really is in the closed state. Its names must then be obtained by
    // some other way than this empty value.
    ASSERT_TRUE(top->HTML().isEmpty());

    RecordingTreeView tree;
    // A node from an earlier fill, which shows that building the list replaces the old contents
    // and does not add to them.
    tree.Add(QString(), QStringLiteral("stale"), QStringLiteral("left from before"), 0);
    TamselEditor::BuildTargetsList(project().WebSites(), tree);

    const QString site = QStringLiteral("W0001");
    // A web site is listed even with nothing in it, unlike a folder, which needs a frames page
    // with names somewhere below it.
    EXPECT_EQ(tree.childKeys(QString()), (QStringList{site, second->ID()}));
    for (const QString& key : {site, second->ID()}) {
        const auto* node = tree.node(key);
        EXPECT_TRUE(node->expanded);
        EXPECT_EQ(node->image, 2);
        EXPECT_EQ(node->selectedImage, 2);
        // QVariant(0) is a valid value holding zero and differs from an unset tag, which is
        // checked for a page further down.
        EXPECT_EQ(node->tag, QVariant(0));
    }
    EXPECT_EQ(tree.childKeys(second->ID()), QStringList());
    // Pages before folders; the plain folder, the ordinary and the nameless page are gone.
    EXPECT_EQ(tree.childKeys(site), (QStringList{top->ID(), QStringLiteral("W0001F0002")}));
    EXPECT_EQ(tree.childKeys(QStringLiteral("W0001F0002")),
              (QStringList{outerPage->ID(), "W0001F0002F0001"}));
    EXPECT_EQ(tree.childKeys(QStringLiteral("W0001F0002F0001")), QStringList{deep->ID()});

    const auto* folder = tree.node(QStringLiteral("W0001F0002"));
    EXPECT_EQ(folder->text, QStringLiteral("outer"));
    // A folder changes its image when selected, whereas sites, pages and frame names are expected
    // to use the same number for both states.
    EXPECT_EQ(folder->image, 7);
    EXPECT_EQ(folder->selectedImage, 8);
    EXPECT_EQ(folder->tag, QVariant(0));
    const auto* page = tree.node(top->ID());
    EXPECT_EQ(page->text, QStringLiteral("Frames"));
    EXPECT_EQ(page->image, 5);
    EXPECT_EQ(page->selectedImage, 5);
    // The frames page directly under the site has no tag at all, while the one inside a folder
    // carries 0. Only the frame names carry 1, which sets them apart from the nodes that lead to
    // them.
    EXPECT_FALSE(page->tag.isValid());
    EXPECT_EQ(tree.node(deep->ID())->tag, QVariant(0));

    QStringList targets;
    for (const QString& key : tree.childKeys(top->ID())) {
        const auto* target = tree.node(key);
        EXPECT_TRUE(key.startsWith(top->ID())) << key.toStdString();
        // A frame name's key is its page's ID followed by a positive number. toInt() returns 0 for
        // text that is not a number, so this one check rejects both a missing and a malformed
        // suffix.
        EXPECT_GT(key.mid(top->ID().size()).toInt(), 0) << key.toStdString();
        EXPECT_EQ(target->image, 45);
        EXPECT_EQ(target->selectedImage, 45);
        EXPECT_EQ(target->tag, QVariant(1));
        targets << target->text;
    }
    // The names keep the order of their tags in the page, not an alphabetical one.
    EXPECT_EQ(targets, (QStringList{"top", "main area"}));
    EXPECT_EQ(tree.node(tree.childKeys(deep->ID()).value(0))->text, QStringLiteral("deep"));
    EXPECT_EQ(tree.node(QStringLiteral("stale")), nullptr);
    // Pages that give nothing, such as the nameless one, are passed over without an error being
    // logged.
    EXPECT_TRUE(errorLog().isEmpty()) << errorLog().toStdString();
}

} // namespace
