#pragma once
// The days on which the checker would show a message, as if a check ran once every day.
//
// The checker decides one day at a time: it resolves both ends of the frame against that day
// and compares. Each part of a resolved date (year, month, day) depends on the same part of
// the day alone, so a month can be judged at once: its year and month parts fix whether the
// frame can reach it at all, and which of its days can match is one small mask per shape of
// the month. Schedule reads a message's frame once and walks the calendar a year and a month
// at a time, looking at single days only inside months that can match. It gives exactly the
// days of the day-by-day test, which stays here as OccurrencesDayByDay to be compared with.

#include <array>
#include <cstdint>
#include <vector>

#include "calendar.h"
#include "record_file.h"

namespace tarnwick {

// The calendar day after date.
Date NextDay(const Date& date);

// The last day the suite reads or writes as a date: four-digit years only.
inline constexpr Date kLastCalendarDay{9999, 12, 31};

class Schedule {
  public:
    explicit Schedule(const MessageRecord& message);

    // The days from first up to and including last on which a daily check shows the message,
    // at most limit of them (0 or less means no limit). A suspension ends the way a daily
    // check ends it: on the first day that the weekday rule refuses or that lies after the
    // frame's end; that day is not shown either.
    std::vector<Date> Days(const Date& first, const Date& last, int limit = 0) const;

    // One part of a stored date pattern ("mm", "dd" or "yy") as wildcard resolution reads it.
    struct Part {
        enum class Kind : std::uint8_t { Fixed, Wild, WildDigit, DigitWild, Never };
        Kind kind = Kind::Never;
        int digits = 0;  // Fixed: the value; WildDigit: the ones digit; DigitWild: the tens
        // The part's value resolved against today's value t of the same part, or -1 when the
        // resolved text is not two digits.
        int Resolve(int t) const {
            switch (kind) {
                case Kind::Fixed:
                    return digits;
                case Kind::Wild:
                    return t;
                case Kind::WildDigit:
                    // "*5": 05 while today's part is not past it, else today's tens before
                    // the 5.
                    return digits >= t ? digits : (t / 10) * 10 + digits;
                case Kind::DigitWild:
                    return digits >= t ? digits : digits + t % 10;
                case Kind::Never:
                    break;
            }
            return -1;
        }
    };
    struct Pattern {
        Part year, month, day;
    };

  private:
    // Which days 1..31 (bit d - 1) pass the day-part test in a month whose resolved ends
    // have dimStart and dimEnd days; flags say which comparisons the day must make.
    std::uint32_t DayMask(unsigned flags, int dimStart, int dimEnd) const;
    std::uint32_t WeekdayMask(int firstWeekday) const;  // 0 = Sunday
    // The first day from first to last on which a daily check ends the suspension.
    bool SuspensionEnd(const Date& first, const Date& last, Date& end) const;
    void Collect(const Date& first, const Date& last, int limit, std::vector<Date>& days) const;

    bool never_ = false;
    bool suspended_ = false;
    Pattern start_, end_;
    std::uint64_t weekdayPeriod_ = 0;  // bit i: weekday i % 7 allowed
    // What DayMask puts together, worked out for every day 1..31 when it is first asked (bit
    // d - 1 for day d): which days resolve the start to a day 1..dim, and the end, for each
    // month length dim 28..31; on which the start resolves after the day; on which the end
    // resolves before it.
    struct DayParts {
        std::array<std::uint32_t, 4> startFits{}, endFits{};
        std::uint32_t startAfter = 0, endBefore = 0;
    };
    void ResolveDays() const;
    mutable DayParts days_;
    mutable bool daysResolved_ = false;
};

// The same as Schedule(message).Days(first, last, limit).
std::vector<Date> Occurrences(const MessageRecord& message, const Date& first, const Date& last,
                              int limit = 0);

// The checker's own activity test asked about each day in turn, with an ended suspension
// carried on to the following days as the file carries it from one check to the next. Slow;
// the measure of Schedule's answers.
std::vector<Date> OccurrencesDayByDay(const MessageRecord& message, const Date& first,
                                      const Date& last, int limit = 0);

}  // namespace tarnwick
