#include "occurrences.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>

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
    for (auto* find : {&Occurrences, &OccurrencesDayByDay}) {
        EXPECT_EQ(find(m, monday, third, 0), (std::vector<Date>{nextMonday, third}));
        EXPECT_EQ(find(m, monday, third, 1), (std::vector<Date>{nextMonday}));
        // Looked at alone, the next Monday still finds the suspension: no check ran between.
        EXPECT_TRUE(find(m, nextMonday, nextMonday, 0).empty());
    }
    // The message handed in keeps its suspension.
    EXPECT_EQ(m, MondaysSuspended());
}

std::string Text(const Date& d) {
    std::ostringstream out;
    out << d.year << "-" << d.month << "-" << d.day;
    return out.str();
}

std::string Describe(const MessageRecord& m, const Date& first, const Date& last, int limit) {
    std::ostringstream out;
    out << "\"" << m.StartDate << "\" to \"" << m.EndDate << "\" single=" << int(m.Checkmarks[2])
        << " suspended=" << int(m.Checkmarks[4]) << " days=";
    for (int w = 1; w <= 8; ++w) out << int(m.DayOfWeek[w]);
    out << " from " << Text(first) << " to " << Text(last) << " limit " << limit;
    return out.str();
}

MessageRecord Frame(const std::string& start, const std::string& end, int single = 0,
                    bool suspended = false, const std::string& weekdays = "00000001") {
    MessageRecord m;
    m.StartDate = start;
    m.EndDate = end;
    m.Checkmarks[2] = static_cast<std::uint8_t>(single);
    m.Checkmarks[4] = suspended ? 1 : 0;
    for (int w = 1; w <= 8; ++w) m.DayOfWeek[w] = weekdays[w - 1] == '1' ? 1 : 0;
    return m;
}

// Frames chosen for the places where a month-at-a-time walk could go wrong.
TEST(Schedule, AgreesWithTheDailyTestOnTheHardFrames) {
    const struct {
        MessageRecord message;
        Date first, last;
    } cases[] = {
        {Frame("02/29/**", "", 1), {2095, 1, 1}, {2106, 12, 31}},       // leap days, 2100 has none
        {Frame("02/29/00", "", 1), {1999, 1, 1}, {2101, 12, 31}},       // 2000 and 2100 read alike
        {Frame("**/31/**", "", 1), {2024, 1, 1}, {2025, 12, 31}},       // months without a 31st
        {Frame("**/25/**", "**/05/**"), {2025, 1, 1}, {2025, 12, 31}},  // start after end
        {Frame("12/**/**", "01/05/**"), {2025, 11, 1}, {2027, 2, 1}},   // crossing the year end
        {Frame("1*/**/**", "**/**/**"), {2025, 1, 1}, {2026, 12, 31}},
        {Frame("*3/*5/2*", "*4/2*/2*"), {2019, 1, 1}, {2031, 12, 31}},
        {Frame("01/01/9*", "12/31/9*", 0, false, "01000000"), {2089, 6, 1}, {2101, 6, 1}},
        {Frame("**/**/**", "**/**/**", 1, true), {2025, 3, 1}, {2025, 4, 30}},   // never ends
        {Frame("03/**/**", "**/**/**", 0, true), {2025, 2, 20}, {2025, 4, 30}},  // nor this
        {Frame("**/**/**", "**/**/**", 0, true, "01111100"), {2025, 3, 1}, {2025, 3, 31}},
        {Frame("**/01/**", "**/10/**", 0, true, "01000000"), {2025, 3, 3}, {2025, 6, 30}},
        {Frame("03/01/25", "03/10/25", 0, true), {2025, 3, 5}, {2025, 3, 31}},  // ends by date
        {Frame("**/**/**", "**/**/**", 0, true), {2099, 12, 30}, {2100, 1, 5}},
        {Frame("**/**/**", "**/**/**", 2), {2025, 1, 1}, {2025, 1, 31}},  // an unknown kind
        {Frame("**-**-**", "**/**/**"), {2025, 1, 1}, {2025, 1, 31}},     // both separators
        {Frame("** ** **", "**/**/**"), {2025, 1, 1}, {2025, 1, 31}},
        {Frame("__/__/__", "**/**/**"), {2025, 1, 1}, {2025, 1, 31}},  // prompt characters
        {Frame("**/**/*", "**/**/**"), {2025, 1, 1}, {2025, 1, 31}},   // too short
        {Frame("**/**/**", "**/**/**", 0, false, "00000000"), {2025, 1, 1}, {2025, 1, 31}},
        {Frame("**/**/**", "**/**/**"), {1999, 12, 25}, {2000, 1, 5}},  // a clock before 2000
        {Frame("12/31/99", "", 1), {9989, 12, 1}, {9999, 12, 31}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Occurrences(c.message, c.first, c.last),
                  OccurrencesDayByDay(c.message, c.first, c.last))
            << Describe(c.message, c.first, c.last, 0);
    }
}

// Every wildcard position, digits that do and do not reach the days looked at, characters
// that are neither, both kinds of frame and more, suspensions and weekday rules, start days
// from before 2000 to after 2100: the month-at-a-time walk against the checker's test.
TEST(Schedule, AgreesWithTheDailyTestOnRandomFrames) {
    std::mt19937 random(20261221);
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    const auto digitOr = [&](int wildChance, const std::string& digits) {
        const int roll = pick(200);
        if (roll < 2 * wildChance) return '*';
        if (roll == 2 * wildChance) return " _?"[pick(3)];
        return digits[static_cast<std::size_t>(pick(static_cast<int>(digits.size())))];
    };
    const auto pattern = [&] {
        std::string p(8, '/');
        if (pick(40) == 0) p[2] = '-';
        p[0] = digitOr(55, "0000111123");
        p[1] = digitOr(55, "0123456789");
        p[3] = digitOr(55, "0011223334");
        p[4] = digitOr(55, "0123456789");
        p[6] = digitOr(60, "0012899");
        p[7] = digitOr(60, "0123456789");
        return p;
    };
    const Date starts[] = {{1999, 12, 1},  {2000, 2, 1},   {2024, 2, 20}, {2025, 3, 7},
                           {2028, 12, 30}, {2099, 11, 20}, {2100, 2, 1},  {2199, 12, 31}};
    int shown = 0, shownAfterSuspension = 0;
    for (int i = 0; i < 6000; ++i) {
        MessageRecord m;
        m.StartDate = pattern();
        m.EndDate = pattern();
        const int kind = pick(20);
        m.Checkmarks[2] = static_cast<std::uint8_t>(kind < 11 ? 0 : kind < 19 ? 1 : 2);
        m.Checkmarks[4] = pick(4) == 0 ? 1 : 0;
        if (pick(3) == 0) {
            m.DayOfWeek[8] = 1;
        } else {
            for (int w = 1; w <= 7; ++w) m.DayOfWeek[w] = pick(3) == 0 ? 1 : 0;
        }
        Date first = starts[pick(8)];
        for (int skip = pick(400); skip > 0; --skip) first = NextDay(first);
        Date last = first;
        for (int span = pick(5) == 0 ? pick(4000) : pick(800); span > 0; --span)
            last = NextDay(last);
        const int limit = pick(3) == 0 ? pick(6) : 0;
        const std::vector<Date> days = OccurrencesDayByDay(m, first, last, limit);
        ASSERT_EQ(Occurrences(m, first, last, limit), days) << Describe(m, first, last, limit);
        shown += days.empty() ? 0 : 1;
        shownAfterSuspension += days.empty() || m.Checkmarks[4] == 0 ? 0 : 1;
    }
    // The frames must reach the days often enough for the comparison to mean something.
    EXPECT_GT(shown, 1000);
    EXPECT_GT(shownAfterSuspension, 200);
}

}  // namespace
}  // namespace tarnwick
