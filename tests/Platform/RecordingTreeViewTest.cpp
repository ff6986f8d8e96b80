/*
 * Checks a tree view that keeps its nodes in memory, so that keys, tags, expansion and child order
 * can be read back after a series of Add and Set calls. A parent has to be added before its
 * children.
 */
#include "support/RecordingTreeView.h"

#include "Platform/ComError.h"
#include "Platform/ErrorNumbers.h"

#include <gtest/gtest.h>

using namespace Platform;
using TamselTest::RecordingTreeView;

TEST(RecordingTreeView, RecordsNodesAndRefusesDuplicateKeysAndMissingParents) {
    RecordingTreeView tree;
    tree.Add(QString(), QStringLiteral("R0000"), QStringLiteral("Project"), 9);
    tree.SetExpanded(QStringLiteral("R0000"), true);
    tree.Add(QStringLiteral("R0000"), QStringLiteral("W0001"), QStringLiteral("Site"), 2);
    tree.SetTag(QStringLiteral("W0001"), QStringLiteral("tag"));
    EXPECT_EQ(tree.keys(), (QStringList{"R0000", "W0001"}));
    EXPECT_TRUE(tree.node(QStringLiteral("R0000"))->expanded);
    EXPECT_EQ(tree.node(QStringLiteral("W0001"))->tag.toString(), QStringLiteral("tag"));

    try {
        // w0001 differs from W0001 only in case, so keys are compared without case. ADD_FAILURE is
        // reached only if Add did not throw.
        tree.Add(QStringLiteral("R0000"), QStringLiteral("w0001"), QStringLiteral("again"), 2);
        ADD_FAILURE() << "duplicate accepted";
    } catch (const ComError& e) {
        EXPECT_EQ(e.number(), ErrorNumbers::TreeKeyNotUnique);
    }
    EXPECT_THROW(tree.Add(QStringLiteral("X"), QStringLiteral("Y"), QString(), 0), ComError);
    // Neither refused Add leaves a node behind.
    EXPECT_EQ(tree.nodes().size(), 2);
}

TEST(RecordingTreeView, SortedNodesListChildrenByText) {
    RecordingTreeView tree;
    tree.Add(QString(), QStringLiteral("K0001"), QStringLiteral("top"), 0);
    tree.SetSorted(QStringLiteral("K0001"), true);
    // pear goes in first, so Apple leading the result shows order by text rather than by
    // insertion.
    tree.Add(QStringLiteral("K0001"), QStringLiteral("K0001K0001"), QStringLiteral("pear"), 0);
    tree.Add(QStringLiteral("K0001"), QStringLiteral("K0001K0002"), QStringLiteral("Apple"), 0);
    EXPECT_EQ(tree.childKeys(QStringLiteral("K0001")), (QStringList{"K0001K0002", "K0001K0001"}));
}
