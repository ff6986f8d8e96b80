/*
 * Exercises the profile model in memory: start values, fallback names, range checks, keyed lists
 * and the keyword tree. Tests fill a WHP or its parts through setters and lists and read the
 * result back; errorOf turns a refused call into its error number, with 0 for success. Clear gives
 * the profile new lists and leaves the old ones to whoever holds them. DisplayKeywords is checked
 * through a recording tree, whose node keys come from the keywords' positions.
 */
#include "ProfileFixture.h"

#include "Platform/ComError.h"
#include "Platform/ErrorNumbers.h"
#include "cvWHP/WHP.h"
#include "support/ErrorOf.h"
#include "support/RecordingTreeView.h"

#include <functional>
#include <gtest/gtest.h>

using namespace cvWHP;
using Platform::ComError;

namespace {

using TamselTest::errorOf;

TEST(ProfileModel, NewAndClearedStartValues) {
    // A new profile and a cleared one aren't equal: the new one has major version 0 and
    // VersionAuto off, the cleared one has 1 and on.
    WHP fresh;
    EXPECT_EQ(fresh.VersionMajor(), 0);
    EXPECT_FALSE(fresh.VersionAuto());
    EXPECT_EQ(fresh.ReadHeader(), WHPReadConstants::cvAll);

    WHP filled;
    WHPTest::fillProfile(filled);
    // This differs from the start value cvAll, so a Clear that reset the reader settings would be
    // noticed.
    filled.setReadHeader(WHPReadConstants::cvWHPInfo);
    filled.setLogoFilename(QStringLiteral("/somewhere/logo.gif"));
    filled.Clear();
    // A new profile with just these three changes is what Clear must produce, so any other
    // property that describe covers has to return to its start value.
    WHP expected;
    expected.setVersionMajor(1);
    expected.setVersionAuto(true);
    expected.setReadHeader(WHPReadConstants::cvWHPInfo);
    EXPECT_EQ(WHPTest::describe(filled), WHPTest::describe(expected));
    EXPECT_TRUE(filled.LogoFilename().isEmpty());
    EXPECT_EQ(filled.ReadHeader(), WHPReadConstants::cvWHPInfo) << "the reader settings survive Clear";
}

TEST(ProfileModel, BlankNamesReportTheirDefaults) {
    struct Case {
        std::function<void(WHP&, const QString&)> set;
        std::function<QString(const WHP&)> get;
        QString fallback;
    };
    const Case cases[] = {
        {&WHP::setPageName, &WHP::PageName, QStringLiteral("default")},
        {&WHP::setHTMLFileExt, &WHP::HTMLFileExt, QStringLiteral("htm")},
        {&WHP::setMediaFolder, &WHP::MediaFolder, QStringLiteral("media")},
    };
    for (const Case& c : cases) {
        WHP p;
        EXPECT_EQ(c.get(p), c.fallback);
        // A null string and one of blanks alone both count as blank. Setting either brings back
        // the fallback instead of storing an empty name.
        for (const QString& blank : {QString(), QStringLiteral("   ")}) {
            c.set(p, blank);
            EXPECT_EQ(c.get(p), c.fallback);
        }
        // Trimming decides only whether the name is blank. A name with content comes back with its
        // outer blanks, here two before and one after.
        c.set(p, QStringLiteral("  x "));
        EXPECT_EQ(c.get(p), QStringLiteral("  x "));
    }
}

TEST(ProfileModel, NarrowFieldsRefuseValuesOutOfRange) {
    // The fields get known values first, so that the checks at the end can tell a refused value
    // from one that was cut down and stored.
    Plan plan;
    Feature feature;
    plan.setScriptApply(PlanScriptApplyConstants::cvDefaultRootPage);
    plan.setScriptLocation(PlanScriptLocationConstants::cvBottomOfPage);
    feature.setStandardQuantityUnits(FeatureUnitConstants::cvHours);
    feature.setOptionalQuantityUnits(FeatureUnitConstants::cvHours);
    feature.setStandardSizeUnits(FeatureUnitConstants::cvHours);
    feature.setOptionalSizeUnits(7);

    // These make enum values from plain numbers, including numbers that have no enumerator.
    const auto apply = [](qint32 v) { return PlanScriptApplyConstants(v); };
    const auto location = [](qint32 v) { return PlanScriptLocationConstants(v); };
    const auto unit = [](qint32 v) { return FeatureUnitConstants(v); };
    struct Case {
        const char* what;
        std::function<void()> set;
        qint32 error;
    };
    // The two script fields take a byte: 255 passes, 256 and -1 are refused. The unit fields take
    // a signed 16-bit number: -32768 passes, 32768 and -32769 are refused. The order counts for
    // the final checks: ScriptApply keeps the 255 set before the refused 256, and
    // OptionalSizeUnits ends at the -32768 set last.
    const Case cases[] = {
        {"ScriptApply 255", [&] { plan.setScriptApply(apply(255)); }, 0},
        {"ScriptApply 256", [&] { plan.setScriptApply(apply(256)); }, Platform::ErrorNumbers::Overflow},
        {"ScriptLocation -1", [&] { plan.setScriptLocation(location(-1)); },
         Platform::ErrorNumbers::Overflow},
        {"StandardQuantityUnits 32768", [&] { feature.setStandardQuantityUnits(unit(32768)); }, 6},
        {"OptionalQuantityUnits -32769", [&] { feature.setOptionalQuantityUnits(unit(-32769)); }, 6},
        {"StandardSizeUnits 40000", [&] { feature.setStandardSizeUnits(unit(40000)); }, 6},
        {"OptionalSizeUnits 32768", [&] { feature.setOptionalSizeUnits(32768); }, 6},
        {"OptionalSizeUnits -32768", [&] { feature.setOptionalSizeUnits(-32768); }, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(errorOf(c.set), c.error) << c.what;
    EXPECT_EQ(plan.ScriptApply(), apply(255));
    EXPECT_EQ(plan.ScriptLocation(), PlanScriptLocationConstants::cvBottomOfPage);
    EXPECT_EQ(feature.StandardQuantityUnits(), FeatureUnitConstants::cvHours);
    EXPECT_EQ(feature.OptionalQuantityUnits(), FeatureUnitConstants::cvHours);
    EXPECT_EQ(feature.StandardSizeUnits(), FeatureUnitConstants::cvHours);
    EXPECT_EQ(feature.OptionalSizeUnits(), -32768);
}

TEST(ProfileModel, ListsKeyPositionAndRemoveLikeEveryCollection) {
    Plans plans;
    auto first = plans.Add(QStringLiteral("Basic"));
    // Keys ignore case, so "BASIC" collides with "Basic". The refused Add leaves no item behind,
    // which is why the count below is 3 and not 4.
    EXPECT_EQ(errorOf([&] { plans.Add(QStringLiteral("BASIC")); }), Platform::ErrorNumbers::DuplicateKey);
    auto unkeyed1 = plans.Add();
    auto unkeyed2 = plans.Add();
    EXPECT_EQ(plans.Count(), 3);
    EXPECT_NE(unkeyed1, unkeyed2);
    EXPECT_EQ(plans.Item(QStringLiteral("basic")), first);
    // Positions start at 1, so with three items 0, 4 and -1 are all outside and give null.
    EXPECT_EQ(plans.Item(3), unkeyed2);
    for (const int missing : {0, 4, -1})
        EXPECT_EQ(plans.Item(missing), nullptr) << missing;
    EXPECT_EQ(plans.Item(QStringLiteral("Gold")), nullptr);
    // Removing a position or key that isn't there does nothing and raises no error.
    plans.Remove(0);
    plans.Remove(4);
    plans.Remove(QStringLiteral("Gold"));
    EXPECT_EQ(plans.Count(), 3);
    plans.Remove(QStringLiteral("BASIC"));
    // The later items move up when one goes, so the first unkeyed item, formerly at 2, is now at
    // 1.
    EXPECT_EQ(plans.Item(1), unkeyed1);

    unkeyed2->setName(QStringLiteral("kept"));
    plans.RemoveAll();
    EXPECT_EQ(plans.Count(), 0);
    EXPECT_EQ(plans.begin(), plans.end());
    EXPECT_EQ(unkeyed2->Name(), QStringLiteral("kept")) << "items a caller holds stay valid";
    // The key given to Add isn't the plan's name; the new plan's Name stays empty.
    EXPECT_EQ(plans.Add(QStringLiteral("Basic"))->Name(), QString()) << "keys are free again";
}

TEST(ProfileModel, ListsHeldBeforeClearKeepTheirItems) {
    WHP p;
    WHPTest::fillProfile(p);
    // The lists are fetched before Clear, because afterwards the profile answers with new, empty
    // ones.
    auto plans = p.Plans();
    auto keywords = p.Keywords();
    p.Clear();
    EXPECT_EQ(plans->Count(), 2);
    EXPECT_EQ(keywords->Count(), 3);
    EXPECT_NE(p.Plans(), plans);
    EXPECT_EQ(p.Plans()->Count(), 0);
    EXPECT_EQ(p.Plans(), p.Plans()) << "one list object until the next Clear";
}

TEST(ProfileModel, GetPlanMatchesTrimmedNamesInAnyCase) {
    WHP p;
    auto basic = p.Plans()->Add();
    basic->setName(QStringLiteral("  Basic Plan"));
    auto gold = p.Plans()->Add();
    gold->setName(QStringLiteral("Gold"));
    // Trimmed and compared without case, this equals "Gold", so the lookup of " GOLD" has two
    // candidates and takes the one added first.
    p.Plans()->Add()->setName(QStringLiteral("gold "));

    EXPECT_EQ(p.GetPlan(QStringLiteral("basic plan ")), basic);
    EXPECT_EQ(p.GetPlan(QStringLiteral(" GOLD")), gold) << "the first of two equal names";
    EXPECT_EQ(p.GetPlan(QStringLiteral("Silver")), nullptr);
    EXPECT_EQ(p.GetPlan(QStringLiteral("Basic  Plan")), nullptr) << "inner blanks count";
    // This profile has no plans, so there is nothing to match the null name.
    EXPECT_EQ(WHP().GetPlan(QString()), nullptr);
}

TEST(ProfileModel, DisplayKeywordsKeepsTheTopLevelAndSortsEveryLowerLevel) {
    WHP p;
    for (const char* top : {"Zebra", "Mango", "Apple"}) {
        auto keyword = p.Keywords()->Add();
        keyword->setName(QLatin1String(top));
        // The mixed case shows how names are compared: ignoring case the order is apricot, Fig,
        // pear, while by character code "Fig" would come first.
        for (const char* child : {"pear", "Fig", "apricot"}) {
            auto sub = keyword->Keywords()->Add();
            sub->setName(QLatin1String(child));
            for (const char* leaf : {"b", "a"})
                sub->Keywords()->Add()->setName(QLatin1String(leaf));
        }
    }
    TamselTest::RecordingTreeView tree;
    // A node from an earlier display must vanish. If it stayed, the top-level keys and the total
    // would both be wrong.
    tree.Add(QString(), QStringLiteral("old"), QStringLiteral("left over"), 0);
    p.DisplayKeywords(tree);

    // A key is the parent's key plus K and the four-digit position in the keyword list, not the
    // place after sorting. Zebra stays first as K0001; its children pear, Fig and apricot are 1, 2
    // and 3, so in sorted order their keys end in K0003, K0002 and K0001.
    EXPECT_EQ(tree.childKeys(QString()), (QStringList{"K0001", "K0002", "K0003"}));
    EXPECT_EQ(tree.node(QStringLiteral("K0001"))->text, QStringLiteral("Zebra"));
    EXPECT_EQ(tree.childKeys(QStringLiteral("K0001")),
              (QStringList{"K0001K0003", "K0001K0002", "K0001K0001"}));
    EXPECT_EQ(tree.node(QStringLiteral("K0001K0003"))->text, QStringLiteral("apricot"));
    EXPECT_EQ(tree.childKeys(QStringLiteral("K0002K0001")),
              (QStringList{"K0002K0001K0002", "K0002K0001K0001"}));
    // Three top keywords, three children each, and two leaves for each of those nine make 30
    // nodes.
    EXPECT_EQ(tree.nodes().size(), 3 + 9 + 18);
    for (const auto& node : tree.nodes())
        EXPECT_TRUE(node.sorted) << node.key.toStdString();

    WHP twelve;
    for (int i = 1; i <= 12; ++i)
        twelve.Keywords()->Add();
    // The first child stays unnamed but still takes position 1, so "second" gets K0012K0002.
    // Twelve keywords also show that positions of two digits are padded to four.
    twelve.Keywords()->Item(12)->Keywords()->Add();
    twelve.Keywords()->Item(12)->Keywords()->Add()->setName(QStringLiteral("second"));
    twelve.DisplayKeywords(tree);
    EXPECT_EQ(tree.node(QStringLiteral("K0012K0002"))->text, QStringLiteral("second"));
    EXPECT_EQ(tree.node(QStringLiteral("K0012K0002"))->parentKey, QStringLiteral("K0012"));

    // A profile without keywords still empties the tree of what the display before put there.
    WHP().DisplayKeywords(tree);
    EXPECT_TRUE(tree.nodes().isEmpty());
}

} // namespace
