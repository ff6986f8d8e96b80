/*
 * Drives a QTreeWidget through TreeWidgetView, which addresses nodes by string keys instead of
 * item pointers. Add takes the parent's key, the node's own key and its text, and an empty parent
 * key makes a top-level node. The tests then read the widget directly to see that its items agree
 * with what went in by key.
 */
#include "Platform/Ui/TreeWidgetView.h"
#include "Platform/ComError.h"
#include "support/TestResponder.h"

#include <QTreeWidget>
#include <gtest/gtest.h>

using Platform::Ui::TreeWidgetView;

TEST(TreeWidgetView, FillsAQTreeWidgetByKey) {
    QTreeWidget widget;
    TreeWidgetView tree(&widget);
    tree.setCheckboxes(true);
    tree.Add(QString(), QStringLiteral("R0000"), QStringLiteral("Project"), 9);
    tree.Add(QStringLiteral("R0000"), QStringLiteral("W0001"), QStringLiteral("Site"), 2);
    tree.Add(QStringLiteral("W0001"), QStringLiteral("W0001P0001"), QStringLiteral("Home"), 4);
    tree.SetExpanded(QStringLiteral("R0000"), true);
    tree.SetChecked(QStringLiteral("W0001P0001"), true);
    // Keys are found without regard to case, so this reaches the node added as W0001P0001.
    tree.SetTag(QStringLiteral("w0001p0001"), QStringLiteral("index.htm"));

    ASSERT_EQ(widget.topLevelItemCount(), 1);
    // Goes down the branch built above: Project, then Site, then Home.
    QTreeWidgetItem* page = widget.topLevelItem(0)->child(0)->child(0);
    EXPECT_EQ(page->text(0), QStringLiteral("Home"));
    EXPECT_EQ(page->checkState(0), Qt::Checked);
    EXPECT_EQ(page->data(0, TreeWidgetView::TagRole).toString(), QStringLiteral("index.htm"));
    EXPECT_TRUE(widget.topLevelItem(0)->isExpanded());
    // r0000 differs from R0000 only in case, so it counts as a duplicate and is refused.
    EXPECT_THROW(tree.Add(QString(), QStringLiteral("r0000"), QString(), 0), Platform::ComError);

    tree.Clear();
    EXPECT_EQ(widget.topLevelItemCount(), 0);
    // Clear has to empty the key lookup along with the widget, or item() could return a pointer to
    // a deleted item.
    EXPECT_EQ(tree.item(QStringLiteral("R0000")), nullptr);
}

TEST(TreeWidgetView, SortedNodesKeepChildrenInTextOrder) {
    QTreeWidget widget;
    TreeWidgetView tree(&widget);
    tree.Add(QString(), QStringLiteral("K0001"), QStringLiteral("top"), 0);
    // Sorting is on before the children come, so Add has to place them by text: pear goes in
    // first, yet apple ends at index 0.
    tree.SetSorted(QStringLiteral("K0001"), true);
    tree.Add(QStringLiteral("K0001"), QStringLiteral("K0001K0001"), QStringLiteral("pear"), 0);
    tree.Add(QStringLiteral("K0001"), QStringLiteral("K0001K0002"), QStringLiteral("apple"), 0);
    EXPECT_EQ(widget.topLevelItem(0)->child(0)->text(0), QStringLiteral("apple"));
}

TEST(TreeWidgetView, RemovingANodeTakesItsBranchAndItsKeys) {
    QTreeWidget widget;
    TreeWidgetView tree(&widget);
    tree.Add(QString(), QStringLiteral("W0001"), QStringLiteral("Site"), 2);
    tree.Add(QStringLiteral("W0001"), QStringLiteral("W0001F0001"), QStringLiteral("Folder"), 7);
    tree.Add(QStringLiteral("W0001F0001"), QStringLiteral("W0001F0001P0001"), QStringLiteral("Page"), 5);
    tree.SetSelectedImage(QStringLiteral("W0001F0001"), 8);
    EXPECT_EQ(tree.item(QStringLiteral("W0001F0001"))->data(0, TreeWidgetView::SelectedImageRole).toInt(), 8);
    EXPECT_EQ(tree.ChildCount(QStringLiteral("W0001")), 1);
    // A leaf answers 0, whereas a key that is not in the tree throws, as the check after the
    // removal shows.
    EXPECT_EQ(tree.ChildCount(QStringLiteral("W0001F0001P0001")), 0);

    // Only the folder is named, but the page below it goes too, so the page's key must vanish with
    // it.
    tree.Remove(QStringLiteral("w0001f0001"));
    EXPECT_EQ(tree.ChildCount(QStringLiteral("W0001")), 0);
    EXPECT_EQ(tree.item(QStringLiteral("W0001F0001P0001")), nullptr);
    EXPECT_THROW(tree.ChildCount(QStringLiteral("W0001F0001")), Platform::ComError);
    // The keys are free again.
    tree.Add(QStringLiteral("W0001"), QStringLiteral("W0001F0001P0001"), QStringLiteral("Page"), 5);
    EXPECT_EQ(tree.ChildCount(QStringLiteral("W0001")), 1);
}
