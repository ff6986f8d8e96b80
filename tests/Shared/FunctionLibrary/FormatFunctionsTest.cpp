/*
 * These tests compare the texts returned by the byte size, value and date formatters with tables
 * of expected results. The fixture makes US English the default QLocale before each test, which
 * fixes the separators, the currency sign and the names of days and months. The style numbers
 * select the named formats, and the tests also try the numbers just outside the valid range.
 */
#include "FunctionLibrary/FormatFunctions.h"
#include "Platform/OleDate.h"

#include <QDateTime>
#include <QLocale>
#include <gtest/gtest.h>

using namespace FunctionLibrary;

// Named formats follow the user's locale; these cases pin US English.
class FormatFunctionsTest : public ::testing::Test {
protected:
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    // The default locale belongs to the whole process, so without this step later tests in the
    // same program would still run with US English.
    void TearDown() override { QLocale::setDefault(QLocale::system()); }
};

TEST_F(FormatFunctionsTest, ByteSizesInDecimalUnits) {
    // The sizes sit on both sides of each change of unit. Kilobytes are rounded to whole numbers,
    // so 1499 gives 1KB and 1500 gives 2KB, and 999999 becomes 1,000KB because the unit is chosen
    // before rounding. Nothing larger than MB is used, even for 2500000000.
    const std::vector<std::pair<float, QString>> cases = {
        {0.0f, QStringLiteral("0 byte(s)")},     {512.0f, QStringLiteral("512 byte(s)")},
        {999.0f, QStringLiteral("999 byte(s)")}, {1000.0f, QStringLiteral("1KB")},
        {1499.0f, QStringLiteral("1KB")},        {1500.0f, QStringLiteral("2KB")},
        {999999.0f, QStringLiteral("1,000KB")},  {1000000.0f, QStringLiteral("1.00MB")},
        {1500000.0f, QStringLiteral("1.50MB")},  {2500000000.0f, QStringLiteral("2,500.00MB")},
    };
    for (const auto& [size, text] : cases)
        EXPECT_EQ(FormatByteSize(size), text) << size;
}

TEST_F(FormatFunctionsTest, NamedNumberFormats) {
    struct Case {
        QVariant value;
        qint32 style;
        QString expected;
    };
    // The double nearest to 2.675 lies slightly below it, so rounding the binary value would give
    // 2.67; the expected 2.68 needs decimal rounding. Text that holds a number is formatted like
    // one, and other text comes back unchanged.
    const std::vector<Case> cases = {
        {1234.5, 0, QStringLiteral("1234.5")},
        {1234.5, 1, QStringLiteral("$1,234.50")},
        {1234.5, 2, QStringLiteral("1234.50")},
        {1234.5, 3, QStringLiteral("1,234.50")},
        {2.675, 2, QStringLiteral("2.68")},
        {0.1234, 4, QStringLiteral("12.34%")},
        {1234.5, 5, QStringLiteral("1.23E+03")},
        {0.00012, 5, QStringLiteral("1.20E-04")},
        {0, 6, QStringLiteral("No")},
        {5, 6, QStringLiteral("Yes")},
        {true, 7, QStringLiteral("True")},
        {0, 8, QStringLiteral("Off")},
        {QStringLiteral("12.5"), 2, QStringLiteral("12.50")},
        {QStringLiteral("not a number"), 3, QStringLiteral("not a number")},
    };
    for (const auto& c : cases) {
        const QVariant result = FormatValue(c.value, c.style);
        // The type needs its own check, since toString() would also turn a returned double 1234.5
        // into the text expected for style 0.
        EXPECT_EQ(result.typeId(), QMetaType::QString) << c.expected.toStdString();
        EXPECT_EQ(result.toString(), c.expected) << c.style;
    }
    // Valid styles run from 0 to 8; the neighbours on either side must give an invalid QVariant.
    for (const qint32 style : {-1, 9})
        EXPECT_FALSE(FormatValue(1.0, style).isValid()) << style;
}

TEST_F(FormatFunctionsTest, DateStyles) {
    const QDateTime when(QDate(2024, 3, 5), QTime(14, 7, 9));
    // The fraction of this number holds the time of day: 14:07:09 is second 50829 of 86400, about
    // 0.5883. Both this number and the QDateTime must give the same text in each style.
    const double stored = Platform::OleDate::fromDateTime(when);
    const std::vector<std::pair<qint32, QString>> cases = {
        {0, QStringLiteral("3/5/24 2:07:09 PM")},
        {1, QStringLiteral("Tuesday, March 5, 2024")},
        {2, QStringLiteral("05-Mar-24")},
        {3, QStringLiteral("3/5/24")},
        {4, QStringLiteral("240305")},
        {5, QStringLiteral("20240305")},
        {6, QStringLiteral("2403")},
        {7, QStringLiteral("202403")},
        {8, QStringLiteral("2:07:09 PM")},
        {9, QStringLiteral("02:07 PM")},
        {10, QStringLiteral("14:07")},
        {11, QStringLiteral("14:07:09")},
        {12, QStringLiteral("Tuesday, March 5, 2024 2:07:09 PM")},
        {13, QStringLiteral("05-Mar-24 02:07 PM")},
        {14, QStringLiteral("3/5/24 14:07")},
    };
    for (const auto& [style, text] : cases) {
        EXPECT_EQ(FormatDateByName(stored, style), text) << style;
        EXPECT_EQ(FormatDateByName(when, style), text) << style;
    }
    for (const qint32 style : {-1, 15})
        EXPECT_EQ(FormatDateByName(stored, style), QString()) << style;
}

TEST_F(FormatFunctionsTest, GeneralDateShowsOnlyThePartsADateHas) {
    EXPECT_EQ(FormatDateByName(QDate(2024, 12, 31), 0), QStringLiteral("12/31/24"));
    EXPECT_EQ(FormatDateByName(QTime(9, 5, 0), 0), QStringLiteral("9:05:00 AM"));
    // Zero has neither a day nor a fraction, yet it must show as midnight and not as an empty
    // text.
    EXPECT_EQ(FormatDateByName(0.0, 0), QStringLiteral("12:00:00 AM"));
    // Seconds are rounded, as a stored time's fraction rarely falls on a whole second.
    EXPECT_EQ(FormatDateByName(QDateTime(QDate(2024, 1, 2), QTime(10, 0, 0, 600)), 11),
              QStringLiteral("10:00:01"));

    EXPECT_EQ(FormatDateByName(QStringLiteral("not a date"), 0), QString());
    EXPECT_EQ(FormatDateByName(QVariant(), 0), QString());
    // A year of five digits is outside the range of dates and gives an empty text, like input that
    // is no date.
    EXPECT_EQ(FormatDateByName(QDateTime(QDate(10000, 1, 1), QTime(0, 0)), 5), QString());
}
