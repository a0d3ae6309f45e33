// The countdown's arithmetic: its length from the stored interval, what each tick adds, and
// the text the user reads.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "clock_countdown.h"

namespace tarnwick::tray {
namespace {

// Missing, unreadable or too small values give one hour, and values above 24 give 24, so 24.5 is
// cut too. In between, fractions are kept.
TEST(ClockCountdown, StoredIntervalsGiveTheHoursOfOneCountdown) {
    struct Case {
        std::optional<std::string> stored;
        double hours;
    };
    const Case cases[] = {
        {std::nullopt, 1}, {"1", 1},    {"2.5", 2.5}, {"24", 24},     {"24.5", 24},
        {"30", 24},        {"596", 24}, {"597", 24},  {"100000", 24}, {"0", 1},
        {"-3", 1},         {"0.5", 1},  {"abc", 1},   {"", 1},        {" 3 ", 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CountdownHours(c.stored), c.hours) << c.stored.value_or("(missing)");
    // 596 hours would be 2,145,600,000 ms, just within a signed 32-bit number. Held at 24 hours,
    // the total is 24 * 3,600,000 = 86,400,000.
    ClockCountdown longest;
    longest.Begin(CountdownHours("596"));
    EXPECT_EQ(longest.ClockTotal, 86400000);
}

TEST(ClockCountdown, TicksCountWholeMinutesOfRealTimeAndAtLeastOne) {
    struct Case {
        std::int64_t since;
        std::int64_t step;
    };
    // Elapsed time is rounded to the nearest minute, so 89 seconds count as one and 91 as two, but
    // a gap near zero still gives a full minute.
    for (const Case& c :
         {Case{60000, 60000}, Case{59990, 60000}, Case{100, 60000}, Case{0, 60000},
          Case{89000, 60000}, Case{91000, 120000}, Case{5 * 3600000LL + 20000, 5 * 3600000LL}})
        EXPECT_EQ(TickStep(c.since), c.step) << c.since;
}

TEST(ClockCountdown, TextIsTheShortestDecimalOfTheMinutesLeft) {
    struct Case {
        std::int32_t total, elapsed;
        std::string text;
    };
    // 3,636,000 - 60,000 leaves 3,576,000 ms, which is 59.6 minutes. Whole results show no decimal
    // point.
    const Case cases[] = {
        {3600000, 60000, "59 minutes left"},   {9000000, 60000, "149 minutes left"},
        {3600000, 3540000, "1 minutes left"},  {3600000, 3600000, "0 minutes left"},
        {3636000, 60000, "59.6 minutes left"}, {3636000, 3636000, "0 minutes left"},
    };
    for (const Case& c : cases) EXPECT_EQ(TimeLeftText(c.total, c.elapsed), c.text);
}

TEST(ClockCountdown, AStepNeverGoesPastTheEnd) {
    ClockCountdown countdown;
    countdown.Begin(1);
    EXPECT_EQ(countdown.ClockTotal, 3600000);
    // Advance returns true once the end is reached. One minute plus five hours is held at the
    // one-hour total, and the next Begin starts again from 0.
    EXPECT_FALSE(countdown.Advance(60000));
    EXPECT_EQ(countdown.ClockElapsed, 60000);
    EXPECT_TRUE(countdown.Advance(5 * 3600000LL));
    EXPECT_EQ(countdown.ClockElapsed, 3600000);
    countdown.Begin(2.5);
    EXPECT_EQ(countdown.ClockTotal, 9000000);
    EXPECT_EQ(countdown.ClockElapsed, 0);
}

}  // namespace
}  // namespace tarnwick::tray
