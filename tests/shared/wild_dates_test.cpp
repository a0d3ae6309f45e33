#include "wild_dates.h"

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

struct Case {
    const char* pattern;
    const char* result;
};

const WildDates wild;

TEST(PresentDate, ResolvesEachPartAgainstToday) {
    const Date today{1997, 3, 7};
    const Case cases[] = {
        {"**/**/**", "03/07/97"},
        {"12/25/**", "12/25/97"},
        {"**/01/**", "03/01/97"},
        {"**/10/**", "03/10/97"},
        {"1*/**/**", "10/07/97"},
        {"**/**/98", "03/07/98"},
        {"02/3*/97", "02/30/97"},
        // Only the pattern's own '*' take today's digits; its digits stay.
        {"*2/**/**", "02/07/97"},
        {"0*/0*/9*", "03/07/97"},
        // Without a wildcard nothing changes, valid or not.
        {"13/45/97", "13/45/97"},
        {"  /  /  ", "  /  /  "},
        // Separators are the pattern's.
        {"**-**-**", "03-07-97"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(wild.PresentDate(c.pattern, today), c.result) << c.pattern;
    }
}

TEST(PresentDate, AllWildcardsAreAlwaysToday) {
    for (const Date today : {Date{2000, 1, 1}, Date{2026, 12, 31}, Date{2099, 2, 28}}) {
        EXPECT_EQ(wild.PresentDate("**/**/**", today), FormatDate(today));
    }
}

TEST(PastDate, GivesTheLowestCandidate) {
    const Case cases[] = {
        {"**/**/**", "01/01/00"}, {"04/**/97", "04/01/97"}, {"1*/**/97", "11/01/97"},
        {"12/31/9*", "12/31/90"}, {"*3/**/97", "13/01/97"},  // no valid date: the editor refuses it
        {"02/3*/97", "02/31/97"}, {"03/07/97", "03/07/97"}, {"12-**-97", "12-01-97"},
    };
    for (const Case& c : cases) {
        const auto result = wild.PastDate(c.pattern);
        ASSERT_TRUE(result.has_value()) << c.pattern;
        EXPECT_EQ(*result, c.result) << c.pattern;
    }
}

TEST(PastDate, IsEmptyForAnIncompleteTextWithoutWildcards) {
    for (const char* text : {"  /  /  ", "?\?/?\?/?\?", "02/30/97", ""}) {
        EXPECT_FALSE(wild.PastDate(text).has_value()) << text;
    }
}

TEST(FutureDate, GivesTheLatestDateThePatternAllows) {
    const Case cases[] = {
        {"**/**/**", "12/31/99"}, {"04/**/97", "04/30/97"}, {"02/**/97", "02/28/97"},
        {"02/**/96", "02/29/96"}, {"*1/**/97", "11/30/97"}, {"04/*1/97", "04/21/97"},
        {"02/2*/97", "02/28/97"}, {"02/3*/97", "02/30/97"},  // nothing valid matches
        {"*5/01/97", "05/01/97"}, {"*2/01/97", "12/01/97"}, {"0*/15/30", "09/15/30"},
        {"1*/**/30", "12/31/30"}, {"02/**/**", "02/28/99"},  // 2099 is no leap year
        {"13/**/97", "13/31/97"},                            // no month: the day is 31
        {"12-**-**", "12/31/99"},                            // always "/" in the result
        {"02/**/0*", "02/28/09"}, {"  /**/97", "12/31/97"},  // blanks count as wildcards for the
                                                             // shape
    };
    for (const Case& c : cases) EXPECT_EQ(wild.FutureDate(c.pattern), c.result) << c.pattern;
}

TEST(FutureDate, MonthWithNoValidCompletionStaysInvalid) {
    for (const char* pattern : {"2*/01/97", "9*/**/97"}) {
        EXPECT_FALSE(IsValidDate(wild.FutureDate(pattern))) << pattern;
    }
}

// The editor deletes a Delete On Expire message once FutureDate of its last date lies
// before today; a recurring message must never get there.
TEST(FutureDate, WildcardYearNeverLiesInThePast) {
    const Date today{2026, 3, 7};
    for (const char* pattern : {"**/**/**", "12/25/**", "**/01/**", "01/01/**"}) {
        const auto future = ParseDate(wild.FutureDate(pattern));
        const auto past = ParseDate(*wild.PastDate(pattern));
        ASSERT_TRUE(future && past) << pattern;
        EXPECT_GT(*future, today) << pattern;
        EXPECT_LT(*past, *future) << pattern;
    }
}

}  // namespace
}  // namespace tarnwick
