/*
 * Exercises a keyed list of shared items: adding in order, lookup by a position counted from 1 or
 * by a key without regard to case, and removal by either. Each test fills a collection of its own,
 * and names() flattens the contents to a string list so that order and membership are compared in
 * one step.
 */
#include "Platform/Collection.h"

#include <gtest/gtest.h>

using namespace Platform;

namespace {

struct Item {
    QString name;
};

std::shared_ptr<Item> make(const char* name) {
    return std::make_shared<Item>(Item{QString::fromLatin1(name)});
}

QStringList names(const Collection<Item>& collection) {
    QStringList result;
    for (const auto& item : collection)
        result.append(item->name);
    return result;
}

} // namespace

TEST(Collection, AddsInOrderAndFindsByOneBasedPositionOrCaselessKey) {
    Collection<Item> c;
    c.Add(make("a"), QStringLiteral("P0001"));
    c.Add(make("b"));
    c.Add(make("c"), QStringLiteral("Key"));
    EXPECT_EQ(c.Count(), 3);
    EXPECT_EQ(names(c), (QStringList{"a", "b", "c"}));
    EXPECT_EQ(c.Item(1)->name, "a");
    EXPECT_EQ(c.Item(3)->name, "c");
    EXPECT_EQ(c.Item(QStringLiteral("p0001"))->name, "a");
    EXPECT_EQ(c.Item(QStringLiteral("KEY"))->name, "c");
    EXPECT_EQ(c.IndexOf(QStringLiteral("key")), 3);
    EXPECT_EQ(c.KeyAt(3), QStringLiteral("Key"));
}

TEST(Collection, MissingPositionOrKeyGivesNoItem) {
    Collection<Item> c;
    c.Add(make("a"), QStringLiteral("k"));
    // With one item stored only position 1 is valid, so 0 and 2 are the nearest misses on either
    // side; the answer is null, not an error.
    for (int position : {0, -1, 2, 1000})
        EXPECT_EQ(c.Item(position), nullptr) << position;
    EXPECT_EQ(c.Item(QStringLiteral("nope")), nullptr);
    EXPECT_EQ(c.Item(QString()), nullptr);
}

TEST(Collection, DuplicateKeyRaises457AndAddsNothing) {
    Collection<Item> c;
    c.Add(make("a"), QStringLiteral("Same"));
    try {
        c.Add(make("b"), QStringLiteral("SAME"));
        // FAIL returns from the test, so the count below is reached only after the error has been
        // caught.
        FAIL() << "no error";
    } catch (const ComError& e) {
        EXPECT_EQ(e.number(), ErrorNumbers::DuplicateKey);
    }
    EXPECT_EQ(c.Count(), 1);
}

TEST(Collection, RemoveByPositionOrKeyAndRemoveAll) {
    Collection<Item> c;
    c.Add(make("a"), QStringLiteral("ka"));
    c.Add(make("b"), QStringLiteral("kb"));
    c.Add(make("c"), QStringLiteral("kc"));
    c.Remove(QStringLiteral("KB"));
    EXPECT_EQ(names(c), (QStringList{"a", "c"}));
    EXPECT_EQ(c.Item(QStringLiteral("kb")), nullptr);
    // Removing a position or key that is not there changes nothing, and the count stays 2.
    c.Remove(7);
    c.Remove(QStringLiteral("missing"));
    EXPECT_EQ(c.Count(), 2);
    c.Remove(1);
    EXPECT_EQ(names(c), (QStringList{"c"}));
    // A removed key can be used again.
    c.Add(make("a2"), QStringLiteral("ka"));
    EXPECT_EQ(c.Item(QStringLiteral("ka"))->name, "a2");
    c.RemoveAll();
    EXPECT_EQ(c.Count(), 0);
    EXPECT_EQ(c.Item(QStringLiteral("kc")), nullptr);
}

TEST(Collection, ItemsOutliveTheirRemovalForHoldersOfAReference) {
    Collection<Item> c;
    // The returned pointer shares ownership, so the item lives on when the collection drops its
    // own reference.
    auto held = c.Add(make("kept"), QStringLiteral("k"));
    c.RemoveAll();
    EXPECT_EQ(held->name, "kept");
}
