#include "occurrences.h"

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

TEST(NextDay, StepsOverMonthAndYearEndsAndLeapDays) {
    const struct {
        Date day, next;
    } cases[] = {
        {{2025, 3, 9}, {2025, 3, 10}},  {{2025, 4, 30}, {2025, 5, 1}},
        {{2025, 2, 28}, {2025, 3, 1}},  {{2024, 2, 28}, {2024, 2, 29}},
        {{2024, 2, 29}, {2024, 3, 1}},  {{2025, 12, 31}, {2026, 1, 1}},
        {{2099, 12, 31}, {2100, 1, 1}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NextDay(c.day), c.next) << c.day.year << "-" << c.day.month << "-" << c.day.day;
}

MessageRecord MondaysSuspended() {
    MessageRecord m;
    m.Body = "Skip this Monday";
    m.StartDate = "**/**/**";
    m.EndDate = "**/**/**";
    m.DayOfWeek[2] = 1;  // Monday
    m.Checkmarks[4] = 1;
    m.SuspendCount = 2;
    return m;
}

// A suspension is ended by a check on a day the message is not shown; the days after it
// see the message without it, as the file carries the change from one check to the next.
TEST(Occurrences, CarryTheEndOfASuspensionOnToTheFollowingDays) {
    const MessageRecord m = MondaysSuspended();
    const Date monday{2025, 3, 10}, nextMonday{2025, 3, 17}, third{2025, 3, 24};
    EXPECT_EQ(Occurrences(m, monday, third), (std::vector<Date>{nextMonday, third}));
    EXPECT_EQ(Occurrences(m, monday, third, 1), (std::vector<Date>{nextMonday}));
    // Looked at alone, the next Monday still finds the suspension: no check ran between.
    EXPECT_TRUE(Occurrences(m, nextMonday, nextMonday).empty());
    // The message handed in keeps its suspension.
    EXPECT_EQ(m, MondaysSuspended());
}

}  // namespace
}  // namespace tarnwick
