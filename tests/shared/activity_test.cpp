/*
 * Checks on which days a message counts as active, whom it is addressed to, and when a suspension
 * ends. Rules of date and weekday are tried on a single record in memory, while the tests of
 * suspensions and stored bytes write a database file, run over it and read it back. Testing a
 * message can change it: a run that finds a suspension over erases it in the file, so later runs
 * depend on earlier ones and the order of days matters. Files are read both with their texts
 * decoded and with them left in stored bytes, and both ways have to agree.
 */
#include "activity.h"

#include <gtest/gtest.h>

#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include "message_store.h"
#include "temp_folder.h"

namespace tarnwick {
namespace {

// Index of the box in DayOfWeek that allows every day. The seven weekdays come before it, counted
// from Sunday as 1, so Monday is 2 and Saturday 7.
constexpr int kAnyDay = 8;
constexpr int kMonday = 2;

// 2026-03-02 is a Monday.
constexpr Date kMonday2nd{2026, 3, 2};
constexpr Date kTuesday3rd{2026, 3, 3};
constexpr Date kMonday9th{2026, 3, 9};

// Builds an unsuspended message from its dates and ticked boxes. singleDate is a number rather
// than a bool so that tests can store values other than 0 and 1, such as 2 or 255. With 1 only the
// start date counts, with 0 the frame runs from start to end.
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
    // The meaning depends on the test: ExpectActivity compares it with the result of IsActiveNow,
    // while the suspension cases use 1 for a suspension that the run erases.
    int expected;
};

// Gives each case a database of its own, so nothing carries over from one to the next. The file
// name is never opened. The array is taken by reference so that its length is known and the loop
// covers every case.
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
    // Goes through the week from Monday, March 2 to Sunday, March 8. Only offset 0 falls on the
    // ticked Monday, while the box for any day lets all seven through.
    for (int offset = 0; offset < 7; ++offset) {
        const Date day{2026, 3, 2 + offset};
        EXPECT_EQ(WeekDayHandler(mondays, day), offset == 0 ? 1 : 0) << day.day;
        EXPECT_EQ(WeekDayHandler(Scheduled("", "", 0, {kAnyDay}), day), 1);
    }
    mondays.DayOfWeek[kMonday] = 2;  // only 1 ticks a box
    EXPECT_EQ(WeekDayHandler(mondays, kMonday2nd), 0);
}

// The first place where the login is found decides, whatever the case of the letters. "AL" is
// found in ALICE and refused because the name goes on. "BOB" in "BOBBY, BOB" is refused at BOBBY,
// and the whole name behind it is not looked at. Names are parted by a comma and a space, so ALICE
// in "BOB,ALICE" does not match. An empty login matches nothing, not even an empty list.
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

TEST(NameMatches, IsTheSameOverAListInItsStoredBytes) {
    // Logins with and without an exact stored form (U+0080 has none, nor does a stray byte),
    // against lists read back from a file, judged without decoding them and decoded.
    const char* const logins[] = {"BOB",       "alice",       "jos\u00e9",  "ZO\u00cb",
                                  "\u00ffves", "stra\u00dfe", "\u0153uvre", "\u0080",
                                  "a\xff",     "?",           "",           "\u20acURO"};
    const char* const lists[] = {
        "BOB, ALICE",        "ana, Jos\u00e9", "zo\u00eb",  "\u0178VES, bob",    "STRA\u00dfE",
        "\u0152UVRE, alice", "BOBBY, BOB",     "bob,alice", "\u20acuro, \u2713", "",
        "a\u00ff, \u0080",   "ana, a"};
    std::vector<MessageRecord> messages;
    for (const char* list : lists) {
        // Dates and weekday play no part here; they only make a complete message to store. Each
        // list gets a message of its own, so message k holds lists[k - 1].
        messages.push_back(Scheduled("**/**/**", "", 1, {kAnyDay}));
        messages.back().ToWhom = list;
    }
    testing::TempFolder folder;
    const std::string path = folder.File(kDatabaseFileName);
    ASSERT_EQ(testing::StoreMessages(path, messages), RecordStatus::Ok);
    MessageDatabase db(path);
    ASSERT_EQ(db.Open(), OpenStatus::Ok);
    // OnDemand leaves the texts in their stored bytes, which the assertion on StoredBytes below
    // confirms. If the records were decoded here, both sides of the comparison would take the same
    // way.
    ASSERT_EQ(db.ReadAll(MessageDatabase::Blocks::AsCounted, MessageDatabase::Bodies::OnDemand),
              RecordStatus::Ok);
    for (const char* login : logins) {
        // One matcher serves all the lists for a login, so this also shows that no result of one
        // list affects the next.
        NameMatcher matcher(login);
        for (int k = 1; k <= db.MessageCount; ++k) {
            const MessageScan scan = db.Scan(k);
            ASSERT_TRUE(scan.StoredBytes);
            std::string buffer;
            // The expected answer comes from the list as read back, not from the literal above. A
            // character that changes when stored therefore changes for both sides alike.
            EXPECT_EQ(matcher.Matches(scan),
                      NameMatches(login, std::string(scan.ToWhomUtf8(buffer))))
                << login << " in " << lists[k - 1];
        }
    }
    // Two matches that must hold, since the comparison above would also pass if both sides refused
    // everything. The second needs a small y with diaeresis to match its capital, which lies
    // outside Latin-1.
    EXPECT_TRUE(NameMatcher("jos\u00e9").Matches(db.Scan(2)));
    EXPECT_TRUE(NameMatcher("\u00ffves").Matches(db.Scan(4)));
}

// Stars take their part from today, and both ends of a frame belong to it: on April 10 the 1st to
// the 10th still holds, on April 11 it no longer does. Both ends fall in the same month, so the
// 25th to the 5th starts after it ends and holds on no day, not even the 30th. Frame flags other
// than 0 and 1 make a message inactive. The backslashes in the date of question marks keep the
// compiler from reading trigraphs.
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

// Dates are stored with two digits for the year, so 01/01/00 holds on the first day of 2100 and
// 01/01/25 does not. The two cases with the year written out in 1997 show that 97 is this year and
// 98 is not.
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

// One checker run on the given day: opens, tests every message, closes without the count.
std::vector<int> CheckRun(const std::string& path, const Date& today,
                          MessageDatabase::Bodies bodies) {
    // A database of its own for each call makes the run start from what is on disk, as a new start
    // of the program would. The bodies argument decides whether texts are decoded while reading or
    // left as stored.
    MessageDatabase db(path);
    // EXPECT rather than ASSERT, because a fatal assertion returns without a value and cannot be
    // used in a function that returns one.
    EXPECT_EQ(db.Open(), OpenStatus::Ok);
    EXPECT_EQ(db.ReadAll(MessageDatabase::Blocks::AsCounted, bodies), RecordStatus::Ok);
    ActivityTest test(db, today);
    std::vector<int> active;
    // Each message is tested even when the caller needs only one answer, since the test itself is
    // what ends a suspension. The result of message k lands at k - 1.
    for (int k = 1; k <= db.MessageCount; ++k) active.push_back(test.IsActiveNow(k));
    db.Close();
    return active;
}

TEST(IsActiveNow, JudgesAMessageInItsStoredBytesAsDecoded) {
    // Two copies of one file, one read decoded and one kept in its stored bytes, run day after
    // day: the same messages active, the same suspensions ended, the same bytes on disk.
    std::vector<MessageRecord> messages = {
        Scheduled("**/**/**", "**/**/**", 0, {kMonday}),
        Scheduled("**/01/**", "**/10/**", 0, {kAnyDay}),
        Scheduled("03/0*/26", "", 1, {kAnyDay}),
        Scheduled("**/**/*\u00e9", "**/**/**", 0, {kAnyDay}),  // no date in either form
        Scheduled("**/**/**", "\u00a0\u00a0/10/**", 0, {kAnyDay}),
        Scheduled("03/02/26", "03/02/26", 1, {kMonday}),
        Scheduled("**/**/**", "", 3, {kAnyDay}),
    };
    // Adds suspended copies of messages 0, 2, 4 and 6. The list grows by one each time, so the
    // remainder is taken by 7, 8, 9 and 10 and never wraps. The copy is made before the list is
    // extended, which may move its elements.
    for (std::size_t i = 0; i < 4; ++i) {
        MessageRecord suspended = messages[i * 2 % messages.size()];
        suspended.Body = "Caf\u00e9 " + std::to_string(i);
        suspended.Checkmarks[4] = 1;
        suspended.SuspendCount = 2;
        messages.push_back(suspended);
    }
    testing::TempFolder folder;
    const std::string decodedPath = folder.File("decoded.rec");
    const std::string storedPath = folder.File("stored.rec");
    ASSERT_EQ(testing::StoreMessages(decodedPath, messages), RecordStatus::Ok);
    ASSERT_EQ(testing::StoreMessages(storedPath, messages), RecordStatus::Ok);
    const auto bytes = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string before = bytes(storedPath);
    int seen = 0;
    // Each run works on the file the last one left. The second run on the same Monday should
    // change nothing, Tuesday ends the suspension of the Monday message, and on the 9th that
    // message can be active again.
    for (const Date& day : {kMonday2nd, kMonday2nd, kTuesday3rd, kMonday9th, Date{2026, 3, 11}}) {
        const std::vector<int> decoded =
            CheckRun(decodedPath, day, MessageDatabase::Bodies::Decoded);
        EXPECT_EQ(CheckRun(storedPath, day, MessageDatabase::Bodies::OnDemand), decoded);
        // Compared after every day, so a difference in what is written back shows on the day it
        // arises and not only at the end.
        EXPECT_EQ(bytes(storedPath), bytes(decodedPath));
        for (int active : decoded) seen += active;
    }
    // Guards against an empty success: two lists of zeros would agree as well.
    EXPECT_GT(seen, 0);
    EXPECT_NE(bytes(storedPath), before);  // suspensions have ended
}

// A database file holding an ordinary message first and a suspended one second, so that a
// write-back to the wrong block shows.
class SuspensionTest : public ::testing::Test {
  protected:
    testing::TempFolder folder;
    // Needs folder to be declared above it, as members are initialised in the order of their
    // declaration.
    std::string path = folder.File(kDatabaseFileName);

    // Puts the message at number 2 with both the mark and a count set, so a test can tell whether
    // both are erased. A failed assertion here leaves only this helper, not the test that called
    // it.
    void StoreSuspended(MessageRecord suspended) {
        suspended.Checkmarks[4] = 1;
        suspended.SuspendCount = 2;
        std::string error;
        ASSERT_EQ(testing::StoreMessages(path, {Scheduled("**/**/**", "", 1, {kAnyDay}), suspended},
                                         &error),
                  RecordStatus::Ok)
            << error;
    }

    std::vector<int> Run(const Date& today,
                         MessageDatabase::Bodies bodies = MessageDatabase::Bodies::Decoded) {
        return CheckRun(path, today, bodies);
    }

    // Opens the file again instead of looking at a run's database, so it shows what was written to
    // disk. The record is returned by value and outlives the database it came from.
    MessageRecord Stored(int k) {
        MessageDatabase db(path);
        EXPECT_EQ(db.Open(), OpenStatus::Ok);
        EXPECT_EQ(db.ReadAll(), RecordStatus::Ok);
        return db.Messages(k);
    }

    // Both fields have to be as stored. A suspension with only one of them erased counts as ended
    // here, which is why tests of an ended one look at each field by itself.
    bool StillSuspended() {
        const MessageRecord m = Stored(2);
        return m.Checkmarks[4] == 1 && m.SuspendCount == 2;
    }
};

TEST_F(SuspensionTest, EndsOnTheFirstRunOutsideItsOccurrence) {
    StoreSuspended(Scheduled("**/**/**", "**/**/**", 0, {kMonday}));
    const MessageRecord untouched = Stored(1);

    // On its own Monday the message is hidden and stays suspended. On Tuesday the weekday no
    // longer allows it, so the suspension is erased, though the message is still inactive that
    // day. The next Monday it is shown again.
    EXPECT_EQ(Run(kMonday2nd), (std::vector<int>{1, 0}));
    EXPECT_TRUE(StillSuspended());

    EXPECT_EQ(Run(kTuesday3rd), (std::vector<int>{1, 0}));
    const MessageRecord erased = Stored(2);
    EXPECT_EQ(erased.Checkmarks[4], 0);
    EXPECT_EQ(erased.SuspendCount, 0);
    EXPECT_EQ(erased.Body, "reminder");
    // A record written back to the wrong block would change the ordinary message, so it is
    // compared whole.
    EXPECT_EQ(Stored(1), untouched);

    EXPECT_EQ(Run(kMonday9th), (std::vector<int>{1, 1}));
}

TEST_F(SuspensionTest, EndsInAFileReadWithItsBodiesLeftForLater) {
    // The block on disk is compared with the whole message, its accented body decoded.
    MessageRecord suspended = Scheduled("**/**/**", "**/**/**", 0, {kMonday});
    suspended.Body = "Caf\u00e9 \u2013 5 \u20ac";
    StoreSuspended(suspended);

    // Bodies::OnDemand has to be passed, as Run decodes by default. Stored decodes in either case,
    // so the body compared at the end is the text as a reader gets it.
    EXPECT_EQ(Run(kMonday2nd, MessageDatabase::Bodies::OnDemand), (std::vector<int>{1, 0}));
    EXPECT_TRUE(StillSuspended());
    EXPECT_EQ(Run(kTuesday3rd, MessageDatabase::Bodies::OnDemand), (std::vector<int>{1, 0}));
    const MessageRecord erased = Stored(2);
    EXPECT_EQ(erased.Checkmarks[4], 0);
    EXPECT_EQ(erased.SuspendCount, 0);
    EXPECT_EQ(erased.Body, suspended.Body);
}

// Two things end a suspension: a weekday that is not allowed, or a day past the end of the frame.
// The last day still belongs to the frame, so a range to 03/07/26 keeps its suspension on March 7
// and one to 03/06/26 loses it. A day before the frame does not end it either, as the range of
// 2026 seen from 1997 shows.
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
        // The file is written anew for each case, as the run before may have erased the
        // suspension.
        StoreSuspended(c.message);
        // The second message is inactive in all cases. Where the suspension stays it hides the
        // message, and where it is erased the day lies outside the dates, so only the file tells
        // the two apart.
        EXPECT_EQ(Run(c.today), (std::vector<int>{1, 0}));
        EXPECT_EQ(StillSuspended(), c.expected == 0);
    }
}

}  // namespace
}  // namespace tarnwick
