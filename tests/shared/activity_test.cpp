#include "activity.h"

#include <gtest/gtest.h>

#include <initializer_list>

#include "message_store.h"
#include "temp_folder.h"

namespace tarnwick {
namespace {

constexpr int kAnyDay = 8;
constexpr int kMonday = 2;

// 2026-03-02 is a Monday.
constexpr Date kMonday2nd{2026, 3, 2};
constexpr Date kTuesday3rd{2026, 3, 3};
constexpr Date kMonday9th{2026, 3, 9};

MessageRecord Scheduled(const std::string& start, const std::string& end, int singleDate,
                        std::initializer_list<int> days) {
    MessageRecord m;
    m.Body = "reminder";
    m.StartDate = start;
    m.EndDate = end;
    m.Checkmarks[2] = static_cast<std::uint8_t>(singleDate);
    for (int d : days) m.DayOfWeek[d] = 1;
    return m;
}

// A message, the day of a run and what the run should find.
struct RunCase {
    const char* what;
    MessageRecord message;
    Date today;
    int expected;
};

template <std::size_t N>
void ExpectActivity(const RunCase (&cases)[N]) {
    for (const auto& c : cases) {
        MessageDatabase db("unused");
        db.ResizeMessages(1);
        db.Messages(1) = c.message;
        EXPECT_EQ(ActivityTest(db, c.today).IsActiveNow(1), c.expected) << c.what;
    }
}

TEST(WeekDayHandler, AllowsTodaysBoxOrAnyDay) {
    MessageRecord mondays = Scheduled("", "", 0, {kMonday});
    for (int offset = 0; offset < 7; ++offset) {
        const Date day{2026, 3, 2 + offset};
        EXPECT_EQ(WeekDayHandler(mondays, day), offset == 0 ? 1 : 0) << day.day;
        EXPECT_EQ(WeekDayHandler(Scheduled("", "", 0, {kAnyDay}), day), 1);
    }
    mondays.DayOfWeek[kMonday] = 2;  // only 1 ticks a box
    EXPECT_EQ(WeekDayHandler(mondays, kMonday2nd), 0);
}

TEST(NameMatches, JudgesTheFirstOccurrenceOnly) {
    const struct {
        const char* login;
        const char* toWhom;
        bool matches;
    } cases[] = {
        {"BOB", "BOB, ALICE, JOE", true},
        {"ALICE", "BOB, ALICE, JOE", true},
        {"JOE", "BOB, ALICE, JOE", true},
        {"AL", "BOB, ALICE, JOE", false},
        {"ICE", "BOB, ALICE, JOE", false},
        {"BOB", "BOBBY, BOB", false},
        {"ALICE", "BOB,ALICE", false},
        {"BOB", "BOB", true},
        {"BOB", "bob, alice", true},
        {"bob", "Bob", true},
        {"BOB", "BOBBY", false},
        {"BOB", "JIMBOB", false},
        {"BOB", "", false},
        {"", "", false},
        {"", "BOB", false},
        {"JOSÉ", "ana, josé", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NameMatches(c.login, c.toWhom), c.matches) << c.login << " in " << c.toWhom;
    }
}

TEST(IsActiveNow, FollowsTheDateFrameAndTheWeekdays) {
    const RunCase cases[] = {
        {"every day", Scheduled("**/**/**", "", 1, {kAnyDay}), {2026, 3, 7}, 1},
        {"every day, leap day", Scheduled("**/**/**", "", 1, {kAnyDay}), {2028, 2, 29}, 1},
        {"1st to 10th: first", Scheduled("**/01/**", "**/10/**", 0, {kAnyDay}), {2026, 4, 1}, 1},
        {"1st to 10th: last", Scheduled("**/01/**", "**/10/**", 0, {kAnyDay}), {2026, 4, 10}, 1},
        {"1st to 10th: after", Scheduled("**/01/**", "**/10/**", 0, {kAnyDay}), {2026, 4, 11}, 0},
        {"25th to 5th: 25th", Scheduled("**/25/**", "**/05/**", 0, {kAnyDay}), {2026, 4, 25}, 0},
        {"25th to 5th: 3rd", Scheduled("**/25/**", "**/05/**", 0, {kAnyDay}), {2026, 4, 3}, 0},
        {"25th to 5th: 30th", Scheduled("**/25/**", "**/05/**", 0, {kAnyDay}), {2026, 4, 30}, 0},
        {"Christmas", Scheduled("12/25/**", "", 1, {kAnyDay}), {2026, 12, 25}, 1},
        {"Christmas next year", Scheduled("12/25/**", "", 1, {kAnyDay}), {2027, 12, 25}, 1},
        {"Christmas Eve", Scheduled("12/25/**", "", 1, {kAnyDay}), {2026, 12, 24}, 0},
        {"plain range", Scheduled("03/01/26", "03/10/26", 0, {kAnyDay}), {2026, 3, 7}, 1},
        {"plain range ended", Scheduled("03/01/26", "03/06/26", 0, {kAnyDay}), {2026, 3, 7}, 0},
        {"start after end", Scheduled("03/10/26", "03/01/26", 0, {kAnyDay}), {2026, 3, 7}, 0},
        {"Monday on Monday", Scheduled("**/**/**", "**/**/**", 0, {kMonday}), kMonday2nd, 1},
        {"Monday on Tuesday", Scheduled("**/**/**", "**/**/**", 0, {kMonday}), kTuesday3rd, 0},
        {"Any Day beats boxes", Scheduled("**/**/**", "**/**/**", 0, {kMonday, kAnyDay}),
         kTuesday3rd, 1},
        {"single date ignores end",
         Scheduled("03/07/26", "garbage!", 1, {kAnyDay}),
         {2026, 3, 7},
         1},
        {"range needs a valid end",
         Scheduled("03/01/26", "?\?/?\?/?\?", 0, {kAnyDay}),
         {2026, 3, 7},
         0},
        {"no such date", Scheduled("02/3*/26", "", 1, {kAnyDay}), {2026, 2, 28}, 0},
        {"frame flag 2", Scheduled("**/**/**", "**/**/**", 2, {kAnyDay}), {2026, 3, 7}, 0},
        {"frame flag 255", Scheduled("**/**/**", "**/**/**", 255, {kAnyDay}), {2026, 3, 7}, 0},
    };
    ExpectActivity(cases);
}

TEST(IsActiveNow, HoldsWhateverCenturyTheClockSays) {
    // 1997-03-07 and 2100-01-01 are Fridays; 2000-01-01, which 2100-01-01 reads as, was a
    // Saturday, so the weekday must come from the real date.
    constexpr int kFriday = 6;
    constexpr int kSaturday = 7;
    constexpr Date k1997{1997, 3, 7};
    constexpr Date k2100{2100, 1, 1};
    const RunCase cases[] = {
        {"every day, 1997", Scheduled("**/**/**", "", 1, {kAnyDay}), k1997, 1},
        {"every day, 2100", Scheduled("**/**/**", "", 1, {kAnyDay}), k2100, 1},
        {"every day as a range, 2100", Scheduled("**/**/**", "**/**/**", 0, {kAnyDay}), k2100, 1},
        {"1st to 10th, 1997", Scheduled("**/01/**", "**/10/**", 0, {kAnyDay}), k1997, 1},
        {"1st to 10th, 2100", Scheduled("**/01/**", "**/10/**", 0, {kAnyDay}), k2100, 1},
        {"25th to 5th, 1997", Scheduled("**/25/**", "**/05/**", 0, {kAnyDay}), k1997, 0},
        {"25th to 5th, 2100", Scheduled("**/25/**", "**/05/**", 0, {kAnyDay}), k2100, 0},
        {"Christmas, 1997", Scheduled("12/25/**", "", 1, {kAnyDay}), {1997, 12, 25}, 1},
        {"Christmas, 2100", Scheduled("12/25/**", "", 1, {kAnyDay}), {2100, 12, 25}, 1},
        {"New Year, 2100", Scheduled("01/01/**", "", 1, {kAnyDay}), k2100, 1},
        {"this year written out, 1997", Scheduled("**/**/97", "", 1, {kAnyDay}), k1997, 1},
        {"next year written out, 1997", Scheduled("**/**/98", "", 1, {kAnyDay}), k1997, 0},
        {"the 10th this month, 1997", Scheduled("**/07/**", "**/10/**", 0, {kAnyDay}), k1997, 1},
        {"October on, 1997", Scheduled("1*/**/**", "12/31/**", 0, {kAnyDay}), k1997, 0},
        {"a plain date, 1997", Scheduled("03/07/97", "", 1, {kAnyDay}), k1997, 1},
        {"a plain date, 2100", Scheduled("01/01/00", "", 1, {kAnyDay}), k2100, 1},
        {"2025's date in 2100", Scheduled("01/01/25", "", 1, {kAnyDay}), k2100, 0},
        {"Fridays, 2100", Scheduled("**/**/**", "**/**/**", 0, {kFriday}), k2100, 1},
        {"Saturdays, 2100", Scheduled("**/**/**", "**/**/**", 0, {kSaturday}), k2100, 0},
        {"Fridays, 1997", Scheduled("**/**/**", "**/**/**", 0, {kFriday}), k1997, 1},
    };
    ExpectActivity(cases);
}

// A database file holding an ordinary message first and a suspended one second, so that a
// write-back to the wrong block shows.
class SuspensionTest : public ::testing::Test {
  protected:
    testing::TempFolder folder;
    std::string path = folder.File(kDatabaseFileName);

    void StoreSuspended(MessageRecord suspended) {
        suspended.Checkmarks[4] = 1;
        suspended.SuspendCount = 2;
        std::string error;
        ASSERT_EQ(testing::StoreMessages(path, {Scheduled("**/**/**", "", 1, {kAnyDay}), suspended},
                                         &error),
                  RecordStatus::Ok)
            << error;
    }

    // One checker run on the given day: opens, tests every message, closes without the count.
    std::vector<int> Run(const Date& today) {
        MessageDatabase db(path);
        EXPECT_EQ(db.Open(), OpenStatus::Ok);
        EXPECT_EQ(db.ReadAll(), RecordStatus::Ok);
        ActivityTest test(db, today);
        std::vector<int> active;
        for (int k = 1; k <= db.MessageCount; ++k) active.push_back(test.IsActiveNow(k));
        db.Close();
        return active;
    }

    MessageRecord Stored(int k) {
        MessageDatabase db(path);
        EXPECT_EQ(db.Open(), OpenStatus::Ok);
        EXPECT_EQ(db.ReadAll(), RecordStatus::Ok);
        return db.Messages(k);
    }

    bool StillSuspended() {
        const MessageRecord m = Stored(2);
        return m.Checkmarks[4] == 1 && m.SuspendCount == 2;
    }
};

TEST_F(SuspensionTest, EndsOnTheFirstRunOutsideItsOccurrence) {
    StoreSuspended(Scheduled("**/**/**", "**/**/**", 0, {kMonday}));
    const MessageRecord untouched = Stored(1);

    EXPECT_EQ(Run(kMonday2nd), (std::vector<int>{1, 0}));
    EXPECT_TRUE(StillSuspended());

    EXPECT_EQ(Run(kTuesday3rd), (std::vector<int>{1, 0}));
    const MessageRecord erased = Stored(2);
    EXPECT_EQ(erased.Checkmarks[4], 0);
    EXPECT_EQ(erased.SuspendCount, 0);
    EXPECT_EQ(erased.Body, "reminder");
    EXPECT_EQ(Stored(1), untouched);

    EXPECT_EQ(Run(kMonday9th), (std::vector<int>{1, 1}));
}

TEST_F(SuspensionTest, EndsOnlyWhenTheWeekdayOrTheFrameDateSaysSo) {
    // expected: 1 when the run erases the suspension.
    const RunCase cases[] = {
        {"range running", Scheduled("03/01/26", "03/10/26", 0, {kAnyDay}), {2026, 3, 7}, 0},
        {"range ended", Scheduled("03/01/26", "03/06/26", 0, {kAnyDay}), {2026, 3, 7}, 1},
        {"range ends today", Scheduled("03/01/26", "03/07/26", 0, {kAnyDay}), {2026, 3, 7}, 0},
        {"single date passed", Scheduled("03/05/26", "", 1, {kAnyDay}), {2026, 3, 7}, 1},
        // Its date is always today and every day is allowed: it stays hidden for good.
        {"every day", Scheduled("**/**/**", "", 1, {kAnyDay}), {2026, 3, 7}, 0},
        {"every day, a year on", Scheduled("**/**/**", "", 1, {kAnyDay}), {2027, 3, 8}, 0},
        {"every day, in 2100", Scheduled("**/**/**", "", 1, {kAnyDay}), {2100, 1, 1}, 0},
        {"every day, in 1997", Scheduled("**/**/**", "**/**/**", 0, {kAnyDay}), {1997, 3, 7}, 0},
        {"range of 2026, in 1997",
         Scheduled("03/01/26", "03/06/26", 0, {kAnyDay}),
         {1997, 3, 7},
         0},
        // A date that cannot be resolved never reaches the suspension.
        {"no such date", Scheduled("02/3*/26", "", 1, {kAnyDay}), {2026, 3, 7}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StoreSuspended(c.message);
        EXPECT_EQ(Run(c.today), (std::vector<int>{1, 0}));
        EXPECT_EQ(StillSuspended(), c.expected == 0);
    }
}

}  // namespace
}  // namespace tarnwick
