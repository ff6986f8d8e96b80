// Lists and conversions shared by the dialogs.
#include "dialogs/common/DialogLists.h"

#include "FunctionLibrary/TextFunctions.h"
#include "Platform/ErrorNumbers.h"
#include "support/ErrorOf.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QListWidget>
#include <QSet>
#include <gtest/gtest.h>

using TamselDialogs::FillFontList;
using TamselDialogs::FillFontSizeList;
using TamselDialogs::HTMLColorToVBColor;

TEST(DialogListsTest, ChoiceListsGiveTheirTextsByIndex) {
    // Each row holds the texts in index order, so a text's position is the index a caller passes:
    // "center" is horizontal 2, while "middle" is vertical 2.
    const struct {
        QString (*list)(qint16);
        const char* name;
        QStringList texts;
    } lists[] = {
        {TamselDialogs::GetHorizontalAlignName, "horizontal", {"Default", "left", "center", "right"}},
        {TamselDialogs::GetVerticalAlignName, "vertical", {"Default", "top", "middle", "baseline", "bottom"}},
        {TamselDialogs::GetSizeUnitName, "size unit", {"pixels", "% of window"}},
    };
    for (const auto& l : lists) {
        QStringList texts;
        for (qint16 i = 0; i < l.texts.size(); ++i)
            texts << l.list(i);
        // The loop reads only as many texts as the row expects, so a list that gained an entry
        // would still match here; the call just past the end is what catches it.
        EXPECT_EQ(texts, l.texts) << l.name;
        // Past either end: invalid use of null, for the caller's handler.
        for (const qint16 outside : {qint16(-1), static_cast<qint16>(l.texts.size())})
            EXPECT_EQ(TamselTest::errorOf([&] { l.list(outside); }), Platform::ErrorNumbers::InvalidUseOfNull)
                << l.name << " " << outside;
    }
}

TEST(DialogListsTest, HTMLColorToVBColorSwapsRedAndBlue) {
    // The result puts the last pair first, so red ends up in the low byte: #FF8000 gives &H0080FF.
    // The digits keep their case. Length decides what is converted, not content: "abcdefg" has
    // seven characters, loses its first and has its pairs bc, de, fg reversed, whereas "#FFF" and
    // the eight characters of "#FF80000" give black.
    const struct {
        const char* html;
        const char* vb;
        qint32 number;
    } cases[] = {
        {"#FF8000", "&H0080FF", 0x0080FF},
        {"#0a0b0c", "&H0c0b0a", 0x0C0B0A},
        {"red", "&H000000", 0},
        {"", "&H000000", 0},
        {"#FFF", "&H000000", 0},
        {"abcdefg", "&Hfgdebc", -1},
        {"#FF80000", "&H000000", 0},
    };
    for (const auto& c : cases) {
        const QString vb = HTMLColorToVBColor(QLatin1String(c.html));
        EXPECT_EQ(vb.toStdString(), c.vb) << c.html;
        // A number of -1 marks a row whose result is not valid hex, so only its text is compared.
        if (c.number >= 0) {
            EXPECT_EQ(static_cast<qint32>(FunctionLibrary::NumberValue(vb)), c.number) << c.html;
        }
    }
}

TEST(DialogListsTest, FontListsFillAnyListWithAddItem) {
    QComboBox sizes;
    FillFontSizeList(&sizes);
    QStringList texts;
    for (int i = 0; i < sizes.count(); ++i)
        texts << sizes.itemText(i);
    EXPECT_EQ(texts, QStringList({"8", "10", "12", "14", "18", "24", "36"}));

    QListWidget fonts;
    FillFontList(&fonts);
    // The second call shows that filling appends and does not clear the list first.
    FillFontList(&fonts);
    const QStringList families = Platform::Ui::ScreenFontFamilies();
    // This must stop the test on failure, because item(i) is null past the end of a list that came
    // out too short.
    ASSERT_EQ(fonts.count(), 2 * families.size()) << "each call adds the whole list";
    for (int i = 0; i < families.size(); ++i)
        EXPECT_EQ(fonts.item(i)->text(), families.at(i));
    // The system's names may carry a foundry suffix, so each is stripped before it is looked up
    // among the plain names.
    for (const QString& family : QFontDatabase::families())
        EXPECT_TRUE(families.contains(Platform::Ui::familyWithoutFoundry(family))) << family.toStdString();
    EXPECT_EQ(QSet<QString>(families.begin(), families.end()).size(), families.size()) << "each family once";
}

// A family several foundries supply is listed by the system once per foundry; a page knows it
// only by its plain name.
TEST(DialogListsTest, FontFamiliesGoByThePlainName) {
    // Only a bracketed part at the very end goes, together with the blank before it. Brackets in
    // the middle stay, and so does a name that is nothing but brackets.
    const struct {
        const char* listed;
        const char* plain;
    } cases[] = {
        {"Nimbus Sans [urw]", "Nimbus Sans"},
        {"D050000L [URW ]", "D050000L"},
        {"DejaVu Sans", "DejaVu Sans"},
        {"A [b] C", "A [b] C"},
        {"[x]", "[x]"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Platform::Ui::familyWithoutFoundry(QLatin1String(c.listed)).toStdString(), c.plain)
            << c.listed;
}
