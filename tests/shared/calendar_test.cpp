/*
 * Runs the date and time helpers over tables of inputs and expected results. Stored dates are
 * eight characters with a two-digit year, which parsing places in 2000 to 2099 and formatting cuts
 * from the full year. The tests pin what a clock outside that century reads back as. Times are
 * checked both as text to validate and as output made from a 24-hour clock.
 */
#include "calendar.h"

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

// A leap day is judged after the year is placed in this century: 02/29/96 means 2096 and passes,
// 02/29/01 means 2001 and fails. Slashes and dashes both separate, but month and day need two
// digits each.
TEST(ValidDate, AcceptsOnlyRealDatesInTheStoredForm) {
    const struct {
        const char* text;
        bool valid;
    } cases[] = {
        {"02/29/96", true},  {"02/30/97", false}, {"13/01/97", false}, {"**/01/97", false},
        {"02/29/00", true},  // 2000 is a leap year
        {"02/29/01", false}, {"04/31/97", false}, {"04/30/97", true},  {"00/10/97", false},
        {"10/00/97", false}, {"12-31-99", true},  {" 2/03/97", false}, {"02/03/97 ", false},
        {"2/3/97", false},   {"02.03.97", false}, {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsValidDate(c.text), c.valid) << c.text;
}

TEST(ValidDate, TwoDigitYearsMeanThisCentury) {
    EXPECT_EQ(ParseDate("12/31/99"), (Date{2099, 12, 31}));
    EXPECT_EQ(ParseDate("01/01/00"), (Date{2000, 1, 1}));
    EXPECT_EQ(ParseDate("03-07-97"), (Date{2097, 3, 7}));
    EXPECT_FALSE(ParseDate("02/30/97"));
    EXPECT_EQ(FormatDate(Date{2026, 3, 7}), "03/07/26");
    EXPECT_EQ(FormatDate(Date{1997, 12, 25}), "12/25/97");
}

TEST(ValidDate, AClockOutsideTheCenturyReadsAsItsStoredText) {
    const struct {
        Date clock;
        Date read;
    } cases[] = {
        {{2025, 3, 7}, {2025, 3, 7}},     {{2000, 1, 1}, {2000, 1, 1}},
        {{2099, 12, 31}, {2099, 12, 31}}, {{2100, 1, 1}, {2000, 1, 1}},
        {{1997, 3, 7}, {2097, 3, 7}},     {{1996, 2, 29}, {2096, 2, 29}},
        {{2204, 2, 29}, {2004, 2, 29}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(InTwoDigitYears(c.clock), c.read) << FormatDate(c.clock);
        // The shortcut must agree with formatting and parsing again: 2100-01-01 becomes 01/01/00,
        // which reads as 2000-01-01.
        EXPECT_EQ(ParseDate(FormatDate(c.clock)), c.read) << FormatDate(c.clock);
    }
}

// Sunday is 1 and Saturday 7. The full year counts: 7 March 1997 is a Friday, 6, while the same
// day in 2097 is a Thursday, 5.
TEST(Weekday, CountsFromSunday) {
    const struct {
        Date date;
        int number;
    } cases[] = {
        {{1997, 3, 7}, 6}, {{2000, 1, 1}, 7},  {{2026, 3, 1}, 1},
        {{2026, 3, 2}, 2}, {{2024, 2, 29}, 5}, {{2099, 12, 31}, 5},
    };
    for (const auto& c : cases) EXPECT_EQ(WeekdayNumber(c.date), c.number) << FormatDate(c.date);
}

TEST(TimeOfDay, AcceptsTwelveHourTimesWithAMarker) {
    const struct {
        const char* text;
        bool valid;
    } cases[] = {
        {"12:15 PM", true},  {"08:00 am", true},  {"01:59 pM", true},   {"11:00 Am", true},
        {"00:30 AM", false}, {"13:00 PM", false}, {"10:60 AM", false},  {"??:?? ??", false},
        {"10:3? AM", false}, {"10:30 ??", false}, {"10:30 XM", false},  {"10:30 A ", false},
        {"1:30 AM ", false}, {"10:30AM ", false}, {"10:30 AM ", false}, {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsValidTimeOfDay(c.text), c.valid) << c.text;
}

TEST(TimeOfDay, FormatsOnTheTwelveHourClock) {
    const struct {
        int hour, minute;
        const char* medium;
        const char* lower;
    } cases[] = {
        {0, 5, "12:05 AM", "12:05 am"},   {9, 30, "09:30 AM", "09:30 am"},
        {12, 0, "12:00 PM", "12:00 pm"},  {13, 7, "01:07 PM", "01:07 pm"},
        {23, 59, "11:59 PM", "11:59 pm"},
    };
    for (const auto& c : cases) {
        const DateTime when{{2026, 3, 7}, c.hour, c.minute, 0};
        EXPECT_EQ(MediumTime(when), c.medium);
        EXPECT_EQ(LowerCaseTime(when), c.lower);
        // Ties the formatter to the validator, which refuses hours 00 and 13: hour 0 must come out
        // as 12 AM and 13 as 01 PM.
        EXPECT_TRUE(IsValidTimeOfDay(MediumTime(when)));
    }
}

}  // namespace
}  // namespace tarnwick
