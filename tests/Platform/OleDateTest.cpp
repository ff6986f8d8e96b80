/*
 * Converts day counts from 30 December 1899 to QDateTime and back, on fixed pairs and on the last
 * millisecond of a day.
 */
#include "Platform/OleDate.h"

#include <gtest/gtest.h>

using namespace Platform;

TEST(OleDate, ConvertsDaysSince1899BothWays) {
    struct Case {
        double days;
        QDateTime when;
    };
    // The fraction runs forward from midnight even for negative counts: -1.25 is day -1 plus 0.25,
    // 29 December 06:00, not 28 December 18:00.
    const Case cases[] = {
        {0.0, QDateTime(QDate(1899, 12, 30), QTime(0, 0))},
        {1.5, QDateTime(QDate(1899, 12, 31), QTime(12, 0))},
        {36526.0, QDateTime(QDate(2000, 1, 1), QTime(0, 0))},
        {45000.25, QDateTime(QDate(2023, 3, 15), QTime(6, 0))},
        {-1.25, QDateTime(QDate(1899, 12, 29), QTime(6, 0))},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(OleDate::toDateTime(c.days), c.when) << c.days;
        EXPECT_DOUBLE_EQ(OleDate::fromDateTime(c.when), c.days) << c.days;
    }
}

TEST(OleDate, RoundsToTheMillisecondWithoutLosingADay) {
    const QDateTime late(QDate(2024, 2, 29), QTime(23, 59, 59, 999));
    EXPECT_EQ(OleDate::toDateTime(OleDate::fromDateTime(late)), late);
}
