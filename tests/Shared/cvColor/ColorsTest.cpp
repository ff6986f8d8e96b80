// Palettes and their palette files.
#include "cvColor/Colors.h"

#include "Platform/ComError.h"
#include "Platform/Err.h"
#include "Platform/ErrorNumbers.h"
#include "support/TestEnvironment.h"

#include <QSet>
#include <QtEndian>
#include <gtest/gtest.h>

using cvColor::Color;
using cvColor::Colors;
using cvColor::cvDecimal;
using cvColor::cvHex;

namespace {

using TamselTest::readFile;
using TamselTest::writeFile;
namespace EN = Platform::ErrorNumbers;

// Load and Save return these numbers rather than raising them, so the tests compare results
// directly. The first stands for a path that cannot be used as a palette file, which includes an
// empty file; the second for data that runs out while a field is being read.
constexpr qint32 kErrorOpening = EN::objectError(513);
constexpr qint32 kErrorPastEnd = EN::objectError(514);

// Builds a stored string: a four-byte little-endian length, then the bytes with no terminator. The
// length counts bytes, so str("N") gives 01 00 00 00 4E.
QByteArray str(const QByteArray& text) {
    QByteArray bytes(4, '\0');
    qToLittleEndian(static_cast<qint32>(text.size()), bytes.data());
    return bytes + text;
}

QByteArray lng(qint32 value) {
    QByteArray bytes(4, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

// Two bytes, low byte first, so 5 becomes 05 00. The palette's entry count is stored this way,
// which limits it to 32767.
QByteArray integer(qint16 value) {
    QByteArray bytes(2, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

// The order id, value, name is the order in the file. entry("1", "000000", "Black") takes 5 + 10 +
// 9 = 24 bytes.
QByteArray entry(const QByteArray& id, const QByteArray& value, const QByteArray& name) {
    return str(id) + str(value) + str(name);
}

// The defaulted comparison covers all three strings, so two lists can be compared in one check
// that also covers their order.
struct Entry {
    QString id, value, name;
    bool operator==(const Entry&) const = default;
};

// Copies the entries in the order the palette iterates them. Keys are left out because they are
// not part of the file.
std::vector<Entry> entries(const Colors& palette) {
    std::vector<Entry> list;
    for (const auto& color : palette)
        list.push_back({color->ID(), color->Value(), color->Name()});
    return list;
}

class ColorsTest : public TamselTest::EnvironmentTest {
protected:
    // Initialised from env before the test body runs, so the base class must have set env up by
    // then.
    QString path = env->path(QStringLiteral("palettes/test.ccp"));
};

TEST_F(ColorsTest, AnEmptyPaletteIsWrittenFieldByFieldAndLoadsEmpty) {
    Colors palette;
    palette.setName(QStringLiteral("N"));
    palette.setDescription(QStringLiteral("Desc"));
    ASSERT_EQ(palette.Save(path), 0);
    // The bytes are spelled out here instead of being read back through Load, so a matching
    // mistake in Save and Load cannot hide. The sizes are 25 + 5 + 8 + 4 + 2 + 1 = 45 bytes,
    // ending in a single 0xFF.
    EXPECT_EQ(readFile(path), str("Corvana Color Palette") + str("N") + str("Desc") + lng(0) + integer(0) +
                                  QByteArray(1, '\xFF'));

    Colors loaded;
    EXPECT_EQ(loaded.Load(path), 0);
    EXPECT_EQ(loaded.Count(), 0);
    EXPECT_EQ(loaded.Name(), "N");
    EXPECT_EQ(loaded.Description(), "Desc");
}

TEST_F(ColorsTest, SaveThenLoadKeepsFieldsAndEntryOrderButNotKeys) {
    Colors palette;
    palette.setName(QStringLiteral("Warm"));
    palette.setDescription(QStringLiteral("Reds and \u00E9cru"));
    palette.setStyle(cvDecimal);
    // The empty ID and name, the lower-case value and the text that is no colour must all come
    // back unchanged: neither saving nor loading checks or normalises an entry.
    const std::vector<Entry> expected = {
        {"a", "FF0000", "Red"}, {"", "ff9900", ""}, {"id-3", "not a colour", "Odd \u00FC"}};
    for (size_t i = 0; i < expected.size(); ++i) {
        // Only the first entry gets a key. The null string passed for the others means "no key";
        // if it counted as one, the third Add would be refused as a duplicate.
        auto color = palette.Add(i == 0 ? QStringLiteral("first") : QString());
        color->setID(expected[i].id);
        color->setValue(expected[i].value);
        color->setName(expected[i].name);
    }
    ASSERT_EQ(palette.Save(path), 0);

    Colors loaded;
    loaded.Add(QStringLiteral("stale"));
    ASSERT_EQ(loaded.Load(path), 0);
    EXPECT_EQ(loaded.Name(), "Warm");
    EXPECT_EQ(loaded.Description(), palette.Description());
    EXPECT_EQ(loaded.Style(), cvDecimal);
    EXPECT_EQ(entries(loaded), expected);
    EXPECT_EQ(loaded.Item(QStringLiteral("first")), nullptr) << "keys are not stored";
    EXPECT_EQ(loaded.Item(QStringLiteral("stale")), nullptr) << "loading replaces the whole content";
}

TEST_F(ColorsTest, LoadFailuresReportTheirNumberAndKeepWhatWasRead) {
    // The head promises five entries while the cases built on it supply only two whole ones, so
    // each of them must run out of data.
    const QByteArray head = str("Corvana Color Palette") + str("Name") + str("Desc") + lng(0) + integer(5);
    const QByteArray two = entry("1", "000000", "Black") + entry("2", "FFFFFF", "White");
    // Besides the returned number, each case gives the state the palette is left in: how many
    // entries it holds and which name.
    struct Case {
        const char* what;
        QByteArray bytes;
        qint32 result;
        int count;
        QString name;
    };
    // An entry is added before its fields are read, so running out in the third one leaves a count
    // of 3, even when none of its bytes exist. In the first of these cases the value claims 6
    // bytes but only "FF" follows. The explicit array sizes are needed because the literals
    // contain zero bytes, which would otherwise end them early.
    const Case cases[] = {
        {"header in another letter case",
         str("Corvana color palette") + str("Name") + str("Desc") + lng(0) + integer(0), Colors::WrongHeader,
         0, ""},
        {"not a palette at all", str("Corvana Tamsel Project") + lng(7), Colors::WrongHeader, 0, ""},
        {"file ends inside the third entry", head + two + str("3") + QByteArray("\x06\0\0\0FF", 6),
         kErrorPastEnd, 3, "Name"},
        {"count larger than the entries present", head + two, kErrorPastEnd, 3, "Name"},
        {"string length beyond the file", head + two + lng(0x7FFFFFF0), kErrorPastEnd, 3, "Name"},
        {"file shorter than its header", QByteArray("\x15\0", 2), kErrorPastEnd, 0, ""},
        {"empty file", QByteArray(), kErrorOpening, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(path, c.bytes);
        Colors palette;
        // The name and entry set here must be gone after every failure, even when the file is
        // empty or has the wrong header: Load clears the palette before it can fail.
        palette.setName(QStringLiteral("before"));
        palette.Add();
        EXPECT_EQ(palette.Load(path), c.result);
        EXPECT_EQ(palette.Count(), c.count);
        EXPECT_EQ(palette.Name(), c.name);
        if (c.count == 3) {
            // Positions start at 1, so 2 is the last entry that was complete and 3 the one that
            // was cut off.
            EXPECT_EQ(palette.Item(2)->Name(), "White");
            EXPECT_EQ(palette.Item(3)->Value(), "") << "fields that could not be read stay empty";
        }
    }
}

TEST_F(ColorsTest, AMissingFileOrFolderReportsTheOpeningError) {
    Colors palette;
    EXPECT_EQ(palette.Load(env->path(QStringLiteral("nowhere/x.ccp"))), kErrorOpening);
    EXPECT_EQ(palette.Load(env->root()), kErrorOpening) << "a folder is no palette";
    EXPECT_EQ(palette.Save(QString()), kErrorOpening);
    // Save does not create missing folders; it reports the same number as for an empty path.
    EXPECT_EQ(palette.Save(env->root() + QStringLiteral("/no/such/folder/x.ccp")), kErrorOpening);
}

TEST_F(ColorsTest, BytesAfterTheLastEntryAreIgnored) {
    Colors palette;
    palette.Add()->setValue(QStringLiteral("123456"));
    ASSERT_EQ(palette.Save(path), 0);
    // The junk lands behind the closing byte. Load stops after the number of entries given by the
    // count, here 1, and does not require the file to end there.
    writeFile(path, readFile(path) + QByteArray("trailing junk"));
    Colors loaded;
    EXPECT_EQ(loaded.Load(path), 0);
    EXPECT_EQ(loaded.Count(), 1);
}

TEST_F(ColorsTest, AFailedSaveLeavesThePreviousFile) {
    Colors palette;
    palette.Add()->setValue(QStringLiteral("010203"));
    ASSERT_EQ(palette.Save(path), 0);
    const QByteArray before = readFile(path);

    // With the entry already present this makes 32769, beyond the 32767 that a signed 16-bit count
    // can hold.
    for (int i = 0; i < 32768; ++i)
        palette.Add();
    EXPECT_EQ(palette.Save(path), EN::Overflow) << "the count is a 16-bit field";
    // The overflow must be noticed before the target is touched, or the good file from the first
    // save would be lost.
    EXPECT_EQ(readFile(path), before);
    EXPECT_EQ(palette.Count(), 32769) << "the palette itself is unchanged";
}

TEST_F(ColorsTest, SavingOverALongerFileReplacesItWhole) {
    Colors palette;
    for (int i = 0; i < 10; ++i)
        palette.Add()->setValue(QStringLiteral("ABCDEF"));
    ASSERT_EQ(palette.Save(path), 0);
    palette.RemoveAll();
    ASSERT_EQ(palette.Save(path), 0);
    // Header, empty name, empty description, Long, count and closing byte: 42 bytes. The ten
    // values of the first save alone took 10 bytes each, so leftovers from it would show in the
    // size.
    EXPECT_EQ(readFile(path).size(), (4 + 21) + 4 + 4 + 4 + 2 + 1);
}

TEST_F(ColorsTest, CollectionMembersIgnoreUnknownPositionsAndKeys) {
    Colors palette;
    auto first = palette.Add(QStringLiteral("One"));
    auto second = palette.Add();
    // Compares the pointers, so Item must hand out the very object that Add returned, not a copy.
    EXPECT_EQ(palette.Item(1), first);
    EXPECT_EQ(palette.Item(QStringLiteral("oNE")), first) << "keys ignore letter case";
    EXPECT_EQ(palette.Item(0), nullptr);
    EXPECT_EQ(palette.Item(3), nullptr);
    EXPECT_EQ(palette.Item(QStringLiteral("two")), nullptr);

    // Removing something that is not there must neither raise an error nor change the count,
    // unlike adding a duplicate key below.
    palette.Remove(0);
    palette.Remove(3);
    palette.Remove(QStringLiteral("two"));
    EXPECT_EQ(palette.Count(), 2);

    try {
        palette.Add(QStringLiteral("ONE"));
        // Reached only if Add did not throw. ADD_FAILURE records this and lets the remaining
        // checks run.
        ADD_FAILURE() << "a duplicate key is refused";
    } catch (const Platform::ComError& e) {
        EXPECT_EQ(e.number(), EN::DuplicateKey);
    }
    EXPECT_EQ(palette.Count(), 2) << "nothing is added for a duplicate key";

    palette.Remove(QStringLiteral("one"));
    // The second entry moves up from position 2 to 1, so positions are not stable across a
    // removal.
    EXPECT_EQ(palette.Item(1), second);
    EXPECT_NE(palette.Add(QStringLiteral("One")), nullptr) << "a removed key can be used again";
}

TEST_F(ColorsTest, ClearEmptiesTheContentButKeepsTheParent) {
    // Declared before the palette so that it outlives the palette pointing to it.
    QObject owner;
    Colors palette;
    palette.setParent(&owner);
    palette.setName(QStringLiteral("x"));
    palette.setDescription(QStringLiteral("y"));
    palette.setStyle(cvDecimal);
    palette.Add();
    palette.Clear();
    EXPECT_EQ(palette.Parent(), &owner);
    EXPECT_EQ(palette.Count(), 0);
    EXPECT_EQ(palette.Name(), "");
    EXPECT_EQ(palette.Description(), "");
    // Clearing sets the style back to cvHex as well, not just the texts and entries.
    EXPECT_EQ(palette.Style(), cvHex);
}

// The text is in red, green, blue order, while the number has red in its lowest byte: "FF8000"
// gives 0x0080FF. The optional keeps black, which is 0, apart from text that is no colour. "
// FF000", "+F0000" and "#FF000" have the right length, so checking the length alone, or relying on
// a number parser that skips blanks and signs, would not be enough.
TEST(ColorTest, ColorNumberAcceptsOnlySixHexadecimalDigits) {
    const struct {
        const char* value;
        std::optional<qint32> number;
    } cases[] = {
        {"FF8000", 0x0080FF},      {"0a0B0c", 0x0C0B0A},     {"000000", 0},
        {"FFFFFF", 0xFFFFFF},      {"", std::nullopt},       {"FFF", std::nullopt},
        {"FF80000", std::nullopt}, {"GG0000", std::nullopt}, {" FF000", std::nullopt},
        {"+F0000", std::nullopt},  {"#FF000", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Color::ColorNumber(QString::fromLatin1(c.value)), c.number) << c.value;
}

// The palettes the program ships: complete, readable, and made of well-formed values.
TEST(ShippedPalettesTest, LoadWithWellFormedValues) {
    const struct {
        const char* stem;
        int count;
        bool named;
    } cases[] = {{"safety", 216, false}, {"named", 140, true}, {"custom", 32, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stem);
        Colors palette;
        ASSERT_EQ(palette.Load(TamselTest::dataDir() + QStringLiteral("/palettes/") + QLatin1String(c.stem) +
                               QStringLiteral(".ccp")),
                  0);
        EXPECT_EQ(palette.Count(), c.count);
        EXPECT_FALSE(palette.Description().isEmpty());
        QSet<QString> names;
        for (const auto& color : palette) {
            // Tests whether the optional holds a number, so black passes although its number is 0.
            EXPECT_TRUE(Color::ColorNumber(color->Value())) << color->Value().toStdString();
            EXPECT_EQ(color->Name().isEmpty(), !c.named);
            names.insert(color->Name());
        }
        // A set drops duplicates, so its size equals the count only if all names differ. The other
        // palettes have no names and would leave just one empty string in the set.
        if (c.named) {
            EXPECT_EQ(names.size(), c.count) << "every named colour has its own name";
        }
    }
    // The result of this load is not checked separately; a failed or partial load would leave
    // fewer than 216 values below. Values are compared as text, so two spellings of one colour
    // that differ in letter case would count as different.
    Colors safety;
    safety.Load(TamselTest::dataDir() + QStringLiteral("/palettes/safety.ccp"));
    QSet<QString> values;
    for (const auto& color : safety)
        values.insert(color->Value());
    EXPECT_EQ(values.size(), 216) << "the safety colours are all different";
}

} // namespace
