/*
 * Checks US-style times and dates: hour 0 reads as 12 AM and hour 15 as 3 PM, minutes and seconds
 * keep two digits, and hour, month and day have no leading zero.
 */
#include "core/DateTimeText.h"

#include <gtest/gtest.h>

using namespace korvane;

TEST(DateTimeTextTest, TwelveHourTimeAndMonthFirstDates) {
    const std::pair<QTime, const char*> times[] = {
        {QTime(0, 0, 5), "12:00:05 AM"},    {QTime(9, 5, 0), "9:05:00 AM"},
        {QTime(12, 0, 0), "12:00:00 PM"},   {QTime(15, 7, 9), "3:07:09 PM"},
        {QTime(23, 59, 59), "11:59:59 PM"},
    };
    for (const auto& [time, text] : times)
        EXPECT_EQ(DateTimeText::time(time), text) << text;
    EXPECT_EQ(DateTimeText::shortDate(QDate(2024, 4, 5)), "4/5/2024");
    EXPECT_EQ(DateTimeText::shortDate(QDate(1999, 12, 31)), "12/31/1999");
}
