// Keys, IDs and counters of the project model's lists.
#include "Platform/ComError.h"
#include "Platform/ErrorNumbers.h"
#include "cvProj/Attachments.h"
#include "cvProj/PageIDs.h"
#include "cvProj/Pages.h"
#include "cvProj/Sections.h"
#include "cvProj/Tasks.h"
#include "cvProj/Variables.h"
#include "cvProj/WebSites.h"
#include "support/ErrorOf.h"

#include <gtest/gtest.h>

using namespace cvProj;
using Platform::ComError;
namespace EN = Platform::ErrorNumbers;

namespace {

// Collects the IDs in list order, so that one comparison checks both which items are left and
// their order.
template <typename List> QStringList ids(List& list) {
    QStringList out;
    for (const auto& item : list)
        out << item->ID();
    return out;
}

using TamselTest::errorOf;

TEST(ProjectCollections, GeneratedKeysCountAdditionsNotPositions) {
    Variables variables;
    for (int i = 0; i < 3; ++i)
        variables.Add()->setName(QStringLiteral("v%1").arg(i + 1));
    // The three additions took V0001 to V0003. The number freed here is not used again: the next
    // addition becomes V0004, although the list then holds three items.
    variables.Remove(QStringLiteral("V0002"));
    variables.Add()->setName(QStringLiteral("v4"));
    EXPECT_FALSE(variables.Item(QStringLiteral("V0002")));
    EXPECT_EQ(variables.Item(QStringLiteral("V0004"))->Name(), QStringLiteral("v4"));
    EXPECT_EQ(variables.Item(QStringLiteral("v0001"))->Name(), QStringLiteral("v1")) << "keys ignore case";
    // Positions start at 1. Position 0 and the one past the end give an empty result instead of an
    // error.
    EXPECT_FALSE(variables.Item(0));
    EXPECT_FALSE(variables.Item(variables.Count() + 1));
    // Removing a position or key that the list does not hold is no error and leaves the count at
    // 3.
    variables.Remove(99);
    variables.Remove(QStringLiteral("nothing"));
    EXPECT_EQ(variables.Count(), 3);

    Attachments attachments;
    for (int i = 0; i < 3; ++i)
        attachments.Add();
    attachments.RemoveAll();
    attachments.Add()->setMode(7);
    EXPECT_EQ(attachments.Item(QStringLiteral("A0004"))->Mode(), 7) << "RemoveAll keeps the counter";

    Tasks tasks;
    // Add accepts an empty key as well as no key at all, and two such items do not collide.
    // Looking up an empty key still finds neither of them.
    tasks.Add();
    tasks.Add(QString());
    EXPECT_EQ(tasks.Count(), 2);
    EXPECT_FALSE(tasks.Item(QString()));
    tasks.Add(QStringLiteral("mine"))->setName(QStringLiteral("keyed"));
    EXPECT_EQ(tasks.Item(QStringLiteral("MINE"))->Name(), QStringLiteral("keyed"));
}

TEST(ProjectCollections, PagesTakeIdsFromTheCounterAndTheFirstBecomesDefault) {
    Pages pages;
    const auto x = pages.Add(QStringLiteral("X"));
    EXPECT_EQ(x->ID(), QStringLiteral("P0001")) << "a caller's key does not change the ID segment";
    EXPECT_TRUE(x->Default());
    const auto second = pages.Add();
    EXPECT_EQ(second->ID(), QStringLiteral("P0002"));
    EXPECT_FALSE(second->Default());
    EXPECT_EQ(pages.Item(QStringLiteral("P0002")), second);

    // A duplicate key fails and the counter has moved on all the same.
    Pages fresh;
    // This first addition moves the counter to 1 but stores the page under the caller's key P0002.
    // The next Add generates P0002 from counter 2 and collides; the one after it gets P0003.
    fresh.Add(QStringLiteral("P0002"));
    EXPECT_EQ(errorOf([&] { fresh.Add(); }), EN::DuplicateKey);
    EXPECT_EQ(fresh.Count(), 1);
    EXPECT_EQ(fresh.Add()->ID(), QStringLiteral("P0003"));

    // Removing the default page makes no other page the default; the next page added to an
    // empty list does become it.
    pages.Remove(1);
    EXPECT_FALSE(pages.Item(1)->Default());
    pages.Remove(1);
    EXPECT_TRUE(pages.Add()->Default());
}

TEST(ProjectCollections, KeysFromTenThousandOnSplitAtLetters) {
    // Four digits are the least width of a number, not a limit, so the ten thousandth page gets a
    // segment of six characters.
    Pages pages;
    std::shared_ptr<Page> last;
    for (int i = 0; i < 10000; ++i)
        last = pages.Add();
    EXPECT_EQ(last->ID(), QStringLiteral("P10000"));
    EXPECT_EQ(pages.Item(QStringLiteral("P10000")), last);

    // Moving such a page replaces its whole last segment, not its last five characters.
    last->setID(QStringLiteral("W0001F0002") + last->ID());
    // The page arrives as W0001F0002P10000 and the empty target's counter gives P0001. Cutting off
    // five characters would leave the old P behind and produce W0001F0002PP0001.
    Pages target;
    EXPECT_EQ(target.AddPage(last), QStringLiteral("W0001F0002P0001"));

    Sections sections;
    const auto folder = std::make_shared<Section>();
    folder->setID(QStringLiteral("W0003F12345"));
    // The new ID segment comes from the counter, while the caller's key serves for lookup alone,
    // as with pages.
    EXPECT_EQ(sections.AddSection(folder, QStringLiteral("mine")), QStringLiteral("W0003F0001"));
    EXPECT_EQ(sections.Item(QStringLiteral("mine")), folder);
}

TEST(ProjectCollections, AddPageRefusesAnIdWithoutASegment) {
    Pages pages;
    // A segment needs a letter and four digits: the empty ID has none and P001 is a digit short.
    // W0001 qualifies, and its segment is replaced whatever its letter, giving P0001.
    for (const char* id : {"", "P001", "W0001"}) {
        SCOPED_TRACE(id);
        const auto page = std::make_shared<Page>();
        page->setID(QLatin1String(id));
        const qint32 expected = QLatin1String(id) == QLatin1String("W0001") ? 0 : EN::InvalidProcedureCall;
        EXPECT_EQ(errorOf([&] { pages.AddPage(page); }), expected);
    }
    // The refused calls did not move the counter: the one accepted took P0001.
    EXPECT_EQ(pages.Item(1)->ID(), QStringLiteral("P0001"));
    EXPECT_TRUE(pages.Item(1)->Default());
}

TEST(ProjectCollections, RemoveByIdComparesWholeIdsExactly) {
    Pages pages;
    for (int i = 1; i <= 3; ++i) {
        const auto page = pages.Add();
        // Add gives a page just its own segment, so the parent's part is put in front by hand, as
        // in W0001F0001P0002.
        page->setID(QStringLiteral("W0001F0001") + page->ID());
    }
    // RemoveByID returns the position the removed item had, counted from 1, or 0 when no ID
    // matches. Unlike key lookup it respects case.
    EXPECT_EQ(pages.RemoveByID(QStringLiteral("w0001f0001p0002")), 0);
    EXPECT_EQ(pages.RemoveByID(QStringLiteral("W0001F0001P0002")), 2);
    EXPECT_EQ(ids(pages), (QStringList{"W0001F0001P0001", "W0001F0001P0003"}));

    WebSites sites;
    sites.Add();
    sites.Add();
    EXPECT_EQ(sites.RemoveByID(QStringLiteral("W0002")), 2);
    EXPECT_EQ(sites.RemoveByID(QStringLiteral("W0002")), 0);
}

TEST(ProjectCollections, PageIdListsAreFilledInTreeOrder) {
    WebSites sites;
    const auto site = sites.Add();
    const auto folder = site->Sections()->Add();
    folder->setID(site->ID() + folder->ID());
    const auto inFolder = folder->Pages()->Add();
    inFolder->setID(folder->ID() + inFolder->ID());
    const auto top = site->Pages()->Add();
    top->setID(site->ID() + top->ID());

    PageIDs list;
    // An entry put in beforehand shows that PageIDs appends to the list it is given and does not
    // clear it.
    list.Add()->setID(QStringLiteral("kept"));
    site->PageIDs(list);
    EXPECT_EQ(ids(list), (QStringList{"kept", "W0001P0001", "W0001F0001P0001"}))
        << "pages first, then folders";
}

} // namespace
