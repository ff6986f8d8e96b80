// The property bag's string, unit by unit, and what it does with defaults, order, objects and
// malformed strings.
#include "ThemeTestSupport.h"

#include "cvTheme/CColorObject.h"
#include "cvTheme/CTheme.h"
#include "cvTheme/IPropertyBagX.h"
#include "cvTheme/PropertyBagX.h"
#include "support/ErrorOf.h"

#include <functional>
#include <gtest/gtest.h>

using cvTheme::BagValue;
using cvTheme::CColorObject;
using cvTheme::PropertyBagX;
using cvTheme::StdFont;
using TamselTest::errorOf;
using ThemeTesting::units;

namespace {

// Writes typed values into a property bag, takes the bag's contents as one string of 16-bit units,
// and loads that string into a new bag to compare names, types and values. bagOf does the loading
// and lets a raised error pass through, so errorOf can turn it into a number to compare with
// InvalidContents. Short edge cases are rows of a table, each with its own lambda, run by one
// parameterized test. Layout, cut strings, objects, fonts and the default rule have tests of their
// own.
constexpr qint32 InvalidContents = 999;

// Entry counts from 1, so the loop includes Count itself. Names keep the spelling they were
// written with, which lets the order test tell A from a.
QStringList namesOf(const PropertyBagX& bag) {
    QStringList names;
    for (qint32 i = 1; i <= bag.Count(); ++i)
        names << bag.Entry(i).Name;
    return names;
}

// The string goes into a new bag, so nothing held by the writing bag can make a round trip pass.
// If setContents raises an error no bag is returned; a test that needs the part read before the
// fault must call setContents itself.
PropertyBagX bagOf(const QString& contents) {
    PropertyBagX bag;
    bag.setContents(contents);
    return bag;
}

TEST(PropertyBagTest, TheWorkedExampleUnitByUnit) {
    PropertyBagX text;
    text.WriteProperty(QStringLiteral("A"), BagValue::String(QStringLiteral("xy")));
    // Unit by unit: 1 opens the name, 1 and 0 are its length with the low unit first, 0x41 is A.
    // Then 2 opens the class name, which has length 0, 0 for a plain value. 3 opens a string, 2
    // and 0 are its length, and x and y follow.
    EXPECT_EQ(text.Contents(), units({1, 1, 0, 0x41, 2, 0, 0, 3, 2, 0, 0x78, 0x79}));

    PropertyBagX flag;
    flag.WriteProperty(QStringLiteral("A"), BagValue::Boolean(true));
    const QString contents = flag.Contents();
    // Eight header units and eight variant units make 16. This is an ASSERT because at(8) and
    // at(12) below would be out of range in a shorter string.
    ASSERT_EQ(contents.size(), 16);
    EXPECT_EQ(contents.left(8), units({1, 1, 0, 0x41, 2, 0, 0, 4}));
    EXPECT_EQ(contents.at(8).unicode(), 0x000B) << "a variant of type 11";
    EXPECT_EQ(contents.at(12).unicode(), 0xFFFF) << "the first data word of True";
    EXPECT_EQ(bagOf(contents).ReadProperty(QStringLiteral("a")), BagValue::Boolean(true));
}

TEST(PropertyBagTest, EveryPlainValueComesBackWithItsType) {
    // -70000 does not fit in 16 bits, so a Long cut to that width would show up. The fractions
    // 1.5, -2.25 and 36526.5 are exact in binary and can be compared with plain equality.
    const QList<BagValue> values = {BagValue(),
                                    BagValue::Null(),
                                    BagValue::Integer(-2),
                                    BagValue::Long(-70000),
                                    BagValue::Single(1.5f),
                                    BagValue::Double(-2.25),
                                    BagValue::Currency(123456),
                                    BagValue::Date(36526.5),
                                    BagValue::String(QStringLiteral("text")),
                                    BagValue::Boolean(false),
                                    BagValue::Byte(200)};
    PropertyBagX bag;
    for (int i = 0; i < values.size(); ++i)
        bag.WriteProperty(QStringLiteral("v%1").arg(i), values.at(i));
    const PropertyBagX copy = bagOf(bag.Contents());
    // This is operator==, under which Null equals Null; equalsDefault, tested further down,
    // answers false for the same pair.
    for (int i = 0; i < values.size(); ++i)
        EXPECT_EQ(copy.ReadProperty(QStringLiteral("v%1").arg(i)), values.at(i)) << "value " << i;
}

// The edge cases of the bag, one row each.
struct EdgeCase {
    const char* name;
    std::function<void()> check;
};

const EdgeCase kEdgeCases[] = {
    {"an empty bag is the one unit 0, and that unit or nothing reads as an empty bag",
     [] {
         EXPECT_EQ(PropertyBagX().Contents(), units({0}));
         EXPECT_EQ(bagOf(units({0})).Count(), 0);
         EXPECT_EQ(bagOf(QString()).Count(), 0);
     }},
    {"a value equal to its default removes the entry and stores nothing",
     [] {
         PropertyBagX bag;
         bag.WriteProperty(QStringLiteral("X"), BagValue::Integer(1));
         // Long 5 equals the default Integer 5 although the types differ, so the entry holding 1
         // is removed and Count falls from 1 to 0.
         bag.WriteProperty(QStringLiteral("X"), BagValue::Long(5), BagValue::Integer(5));
         EXPECT_EQ(bag.Count(), 0);
         EXPECT_EQ(bag.ReadProperty(QStringLiteral("X"), BagValue::Integer(7)), BagValue::Integer(7));
     }},
    {"False equals an Integer 0 default; the text 0 does not",
     [] {
         PropertyBagX bag;
         bag.WriteProperty(QStringLiteral("F"), BagValue::Boolean(false), BagValue::Integer(0));
         bag.WriteProperty(QStringLiteral("S"), BagValue::String(QStringLiteral("0")), BagValue::Integer(0));
         bag.WriteProperty(QStringLiteral("E"), BagValue::String(QString()), BagValue());
         EXPECT_EQ(namesOf(bag), QStringList{QStringLiteral("S")});
     }},
    {"writing a, b, c and then A gives c, b, A, and A replaces a",
     [] {
         PropertyBagX bag;
         for (const char* name : {"a", "b", "c"})
             bag.WriteProperty(QLatin1String(name), BagValue::String(QLatin1String(name)));
         // The order expected below is what results when the matching entry is removed by moving
         // the last one into its place and the new entry is appended: a, b, c becomes c, b and
         // then c, b, A.
         bag.WriteProperty(QStringLiteral("A"), BagValue::Integer(9));
         const PropertyBagX copy = bagOf(bag.Contents());
         EXPECT_EQ(namesOf(copy),
                   (QStringList{QStringLiteral("c"), QStringLiteral("b"), QStringLiteral("A")}));
         EXPECT_EQ(copy.ReadProperty(QStringLiteral("a")), BagValue::Integer(9));
     }},
    {"Nothing is stored with the class name blank and an Empty variant, and reads back as Nothing",
     [] {
         PropertyBagX bag;
         bag.WriteProperty(QStringLiteral("N"), BagValue::Nothing());
         const QString contents = bag.Contents();
         // The class name has length 1 and is a single blank, 0x20, where a plain value has length
         // 0. The blank tells Nothing from Empty, because the variant after it is of type Empty.
         EXPECT_EQ(contents.left(9), units({1, 1, 0, 0x4E, 2, 1, 0, 0x20, 4}));
         EXPECT_EQ(contents.at(9).unicode(), 0) << "a variant of type Empty";
         EXPECT_EQ(bagOf(contents).ReadProperty(QStringLiteral("N")).type(), BagValue::Type::Nothing);
     }},
    {"a class name that names no class reads back as Nothing",
     [] {
         PropertyBagX bag;
         bag.WriteProperty(QStringLiteral("O"), BagValue::Object(std::make_shared<CColorObject>()));
         // The three substitutes have 20 units, like cvTheme.CColorObject, so the length stored in
         // front of the name still fits and the load gets as far as the class lookup. The second
         // differs from the real name only in case: class names, unlike property names, must match
         // exactly.
         for (const char* other : {"cvTheme.CColorObjekt", "cvTheme.ccolorobject", "Other.CTheme.Missing"}) {
             QString renamed = bag.Contents();
             renamed.replace(QStringLiteral("cvTheme.CColorObject"), QLatin1String(other));
             EXPECT_EQ(bagOf(renamed).ReadProperty(QStringLiteral("O")).type(), BagValue::Type::Nothing)
                 << other;
         }
     }},
    {"a first unit 5, a second field of kind 1 and a variant of an unknown type raise 999",
     [] {
         EXPECT_EQ(errorOf([] { bagOf(units({5, 0, 0})); }), InvalidContents);
         EXPECT_EQ(errorOf([] { bagOf(units({1, 1, 0, 0x41, 1, 0, 0, 3, 0, 0})); }), InvalidContents);
         EXPECT_EQ(errorOf([] {
                       bagOf(units({1, 1, 0, 0x41, 2, 0, 0, 4, 8, 0, 0, 0, 0, 0, 0, 0}));
                   }),
                   InvalidContents);
         EXPECT_EQ(errorOf([] {
                       // Two length units of 0xFFFF make -1 as a signed 32-bit number, which is
                       // refused. A length that is merely too large is cut to what is left, as a
                       // later test shows.
                       bagOf(units({1, 0xFFFF, 0xFFFF, 0x41}));
                   }),
                   InvalidContents)
             << "a negative length";
     }},
    {"texts with embedded 0 units and more than 65535 units come back unchanged",
     [] {
         // Four units and then 70000 more make 70004, too many for one 16-bit length unit. The 0
         // units would expose a reader that stops at the first one.
         QString text = QStringLiteral("a") + QChar(0) + QStringLiteral("b") + QChar(0);
         text += QString(70000, QChar(0x263A));
         PropertyBagX bag;
         bag.WriteProperty(QString(QChar(0)) + QStringLiteral("name"), BagValue::String(text));
         const QString contents = bag.Contents();
         // The name has 5 units, so its field takes units 0 to 7, the empty class name 8 to 10 and
         // the string marker 11. The length starts at 12: for 70004 the low unit is 70004 - 65536
         // = 4468 and the high unit is 1.
         EXPECT_EQ(contents.at(12).unicode(), (text.size() & 0xFFFF));
         EXPECT_EQ(contents.at(13).unicode(), (text.size() >> 16));
         EXPECT_EQ(bagOf(contents).ReadProperty(QString(QChar(0)) + QStringLiteral("NAME")),
                   BagValue::String(text));
     }},
};

// GoogleTest finds this function by argument-dependent lookup, so it must stay in the namespace of
// EdgeCase.
void PrintTo(const EdgeCase& edgeCase, std::ostream* os) {
    *os << edgeCase.name;
}

class BagEdgeCaseTest : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(BagEdgeCaseTest, Holds) {
    SCOPED_TRACE(GetParam().name);
    GetParam().check();
}

INSTANTIATE_TEST_SUITE_P(PropertyBag, BagEdgeCaseTest, ::testing::ValuesIn(kEdgeCases),
                         [](const ::testing::TestParamInfo<EdgeCase>& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // row's text cannot be used. A row inserted in the middle renames the
                             // ones after it.
                             return "Case" + std::to_string(info.index);
                         });

TEST(PropertyBagTest, ACutShortStringIsReadUpToTheFaultAndNeverPastItsEnd) {
    PropertyBagX bag;
    bag.WriteProperty(QStringLiteral("Name"), BagValue::String(QStringLiteral("Harbour")));
    bag.WriteProperty(QStringLiteral("On"), BagValue::Boolean(true));
    auto color = std::make_shared<CColorObject>();
    color->setColor(QStringLiteral("#102030"));
    bag.WriteProperty(QStringLiteral("Link"), BagValue::Object(color));
    const QString whole = bag.Contents();
    const QStringList names = namesOf(bagOf(whole));
    for (qsizetype cut = 0; cut < whole.size(); ++cut) {
        // The text is copied so that nothing but its own units can be read.
        const QString part(whole.constData(), cut);
        // The bag is declared outside the lambda so that the entries read before an error can
        // still be inspected afterwards.
        PropertyBagX read;
        const qint32 error = errorOf([&] { read.setContents(part); });
        EXPECT_TRUE(error == 0 || error == InvalidContents) << "cut at " << cut << " raised " << error;
        // With n entries in the bag, their names must be the first n of the whole string. An entry
        // whose name was shortened by the cut must therefore not have been added.
        EXPECT_EQ(namesOf(read), names.mid(0, read.Count())) << "cut at " << cut;
        for (qint32 i = 1; i <= read.Count(); ++i)
            (void)read.ReadProperty(read.Entry(i).Name);
    }
}

TEST(PropertyBagTest, ALengthBeyondTheStringTakesWhatIsThere) {
    const QString contents = units({1, 1, 0, 0x41, 2, 0, 0, 3, 100, 0, 0x78});
    EXPECT_EQ(bagOf(contents).ReadProperty(QStringLiteral("A")), BagValue::String(QStringLiteral("x")));
}

TEST(PropertyBagTest, AnObjectComesBackAsANewObjectOrIntoTheDefaultObject) {
    auto color = std::make_shared<CColorObject>();
    color->setUseCustomSettings(true);
    color->setBackgroundColor(QStringLiteral("#ABCDEF"));
    PropertyBagX bag;
    bag.WriteProperty(QStringLiteral("Body"), BagValue::Object(color));
    EXPECT_EQ(bag.Entry(1).ClassName, QStringLiteral("cvTheme.CColorObject"));

    // The bag holds the object's state and not the object itself: even a read from the same bag
    // makes another instance.
    const BagValue made = bag.ReadProperty(QStringLiteral("Body"));
    const auto copy = std::dynamic_pointer_cast<CColorObject>(made.object());
    ASSERT_TRUE(copy);
    EXPECT_NE(copy, color);
    EXPECT_EQ(copy->BackgroundColor(), QStringLiteral("#ABCDEF"));

    auto target = std::make_shared<CColorObject>();
    // With an object as the default, the state is read into that object and the same pointer comes
    // back, so the caller's object is changed.
    const BagValue into = bag.ReadProperty(QStringLiteral("Body"), BagValue::Object(target));
    EXPECT_EQ(into.object(), target);
    EXPECT_EQ(target->BackgroundColor(), QStringLiteral("#ABCDEF"));
}

TEST(PropertyBagTest, AFontKeepsItsEightProperties) {
    StdFont font;
    font.Bold = true;
    font.Charset = 2;
    font.Italic = true;
    font.Name = QStringLiteral("Verdana");
    font.Size = 10.5;
    font.Strikethrough = true;
    font.Underline = true;
    font.Weight = 700;
    PropertyBagX bag;
    bag.WriteProperty(QStringLiteral("Font"), BagValue::Font(font));
    EXPECT_EQ(bag.Entry(1).ClassName, QStringLiteral("Font"));
    const BagValue read = bagOf(bag.Contents()).ReadProperty(QStringLiteral("font"));
    ASSERT_EQ(read.type(), BagValue::Type::Font);
    EXPECT_EQ(read.font(), font);
    EXPECT_EQ(bagOf(bag.Contents()).ReadProperty(QStringLiteral("Font")).font(), font);

    PropertyBagX plain;
    plain.WriteProperty(QStringLiteral("F"), BagValue::Font(StdFont{}));
    EXPECT_EQ(bagOf(plain.Contents()).ReadProperty(QStringLiteral("F")).font(), StdFont{});
}

TEST(PropertyBagTest, DefaultsFollowTheVariantRule) {
    struct Row {
        BagValue value;
        BagValue defaultValue;
        bool equal;
    };
    // Numbers compare by value across types: True is -1, and Currency counts ten-thousandths, so
    // 25000 equals 2.5. Empty equals both 0 and the empty text. Text compares with regard to case,
    // and the text 5 is not the number 5. Null does not even equal Null.
    const Row rows[] = {
        {BagValue::Boolean(true), BagValue::Integer(-1), true},
        {BagValue::Double(2.0), BagValue::Byte(2), true},
        {BagValue::Currency(25000), BagValue::Single(2.5f), true},
        {BagValue(), BagValue::Integer(0), true},
        {BagValue(), BagValue::String(QString()), true},
        {BagValue::String(QStringLiteral("a")), BagValue::String(QStringLiteral("A")), false},
        {BagValue::String(QStringLiteral("5")), BagValue::Integer(5), false},
        {BagValue::Null(), BagValue::Null(), false},
        {BagValue::Integer(1), BagValue::Integer(2), false},
    };
    for (const Row& row : rows)
        EXPECT_EQ(row.value.equalsDefault(row.defaultValue), row.equal)
            << int(row.value.type()) << " against " << int(row.defaultValue.type());
}

} // namespace
