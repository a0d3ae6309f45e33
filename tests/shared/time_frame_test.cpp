#include "time_frame.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace tarnwick {
namespace {

struct Case {
    int specific;                         // Checkmarks(5)
    int single;                           // Checkmarks(3)
    std::initializer_list<int> selected;  // TimeOfDay options at -1
    const char* text;
};

TEST(TimeHandler, DescribesTheTimeFrame) {
    const Case cases[] = {
        {1, 1, {}, "At 12:15 PM"},
        {1, 2, {}, "At 12:15 PM"},  // any value but 0 is a single time
        {1, 0, {}, "From 12:15 PM to 10:30 AM"},
        {1, 0, {1, 5}, "From 12:15 PM to 10:30 AM"},  // the options do not count then
        {0, 0, {1, 5}, "Before the morning"},
        {0, 0, {2, 8}, "During the night"},
        {0, 0, {3, 6}, "After the afternoon"},
        {0, 0, {4}, ""},
        {0, 0, {}, ""},
        {0, 0, {3, 5, 7}, "After the morningevening"},
        {0, 0, {1, 3, 7}, "After the evening"},  // a later test replaces an earlier one
        {0, 0, {1, 4, 5}, "morning"},
        {2, 1, {2, 7}, "During the evening"},  // only 1 marks a specific range
    };
    for (const Case& c : cases) {
        MessageRecord m;
        m.StartTime = "12:15 PM";
        m.EndTime = "10:30 AM";
        m.Checkmarks[5] = static_cast<std::uint8_t>(c.specific);
        m.Checkmarks[3] = static_cast<std::uint8_t>(c.single);
        for (int i : c.selected) m.TimeOfDay[i] = -1;
        EXPECT_EQ(TimeHandler(m), c.text) << c.text;
    }
}

TEST(TimeHandler, ShowsTheStoredTimesAsTheyAre) {
    MessageRecord m;
    m.Checkmarks[5] = 1;
    m.StartTime = "??:?? ??";
    m.EndTime = "09:3? AM";
    EXPECT_EQ(TimeHandler(m), "From ??:?? ?? to 09:3? AM");
    m.TimeOfDay[1] = 1;  // only -1 selects an option
    m.Checkmarks[5] = 0;
    EXPECT_EQ(TimeHandler(m), "");
}

}  // namespace
}  // namespace tarnwick
