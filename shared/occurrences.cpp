#include "occurrences.h"

#include <algorithm>
#include <bit>

#include "activity.h"

namespace tarnwick {
namespace {

using Part = Schedule::Part;
using Pattern = Schedule::Pattern;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Resolution replaces only real wildcards: any other character that is not a digit stays in
// the text, which can then never read as a date.
Part PartOf(char first, char second) {
    Part part;
    const bool d1 = IsDigit(first), d2 = IsDigit(second);
    if (d1 && d2) {
        part.kind = Part::Kind::Fixed;
        part.digits = (first - '0') * 10 + (second - '0');
    } else if (first == '*' && second == '*') {
        part.kind = Part::Kind::Wild;
    } else if (first == '*' && d2) {
        part.kind = Part::Kind::WildDigit;
        part.digits = second - '0';
    } else if (d1 && second == '*') {
        part.kind = Part::Kind::DigitWild;
        part.digits = (first - '0') * 10;
    }
    return part;
}

Pattern PatternOf(const std::string& text) {
    Pattern pattern;
    // Resolution leaves a text of another length, or with other separators, as it is, and
    // such a text is never a date.
    if (text.size() != 8) return pattern;
    for (const std::size_t i : {2u, 5u}) {
        if (text[i] != '/' && text[i] != '-') return pattern;
    }
    pattern.month = PartOf(text[0], text[1]);
    pattern.day = PartOf(text[3], text[4]);
    pattern.year = PartOf(text[6], text[7]);
    return pattern;
}

bool Impossible(const Pattern& p) {
    return p.year.kind == Part::Kind::Never || p.month.kind == Part::Kind::Never ||
           p.day.kind == Part::Kind::Never;
}

int Compare(int year1, int month1, int year2, int month2) {
    if (year1 != year2) return year1 < year2 ? -1 : 1;
    if (month1 != month2) return month1 < month2 ? -1 : 1;
    return 0;
}

std::uint32_t FirstDays(int n) {
    return n >= 32 ? 0xFFFFFFFFu : (1u << n) - 1;
}

enum : unsigned {
    kStartNotAfter = 1,  // the resolved start lies in the day's own month: its day <= the day
    kEndNotBefore = 2,   // the resolved end lies in the day's own month: the day <= its day
    kEndBefore = 4,      // the resolved end lies in the day's own month: its day < the day
};

}  // namespace

Date NextDay(const Date& date) {
    Date next = date;
    if (next.day < DaysInMonth(next.year, next.month)) {
        ++next.day;
    } else if (next.month < 12) {
        next.day = 1;
        ++next.month;
    } else {
        next = Date{next.year + 1, 1, 1};
    }
    return next;
}

Schedule::Schedule(const MessageRecord& message) {
    start_ = PatternOf(message.StartDate);
    if (message.Checkmarks[2] == 0) {
        end_ = PatternOf(message.EndDate);
    } else if (message.Checkmarks[2] == 1) {
        end_ = start_;  // a single date: the end date is not looked at
    } else {
        never_ = true;
    }
    never_ = never_ || Impossible(start_) || Impossible(end_);
    suspended_ = message.Checkmarks[4] == 1;
    unsigned weekdays = 0;
    for (int w = 1; w <= 7; ++w) {
        if (message.DayOfWeek[8] == 1 || message.DayOfWeek[w] == 1) weekdays |= 1u << (w - 1);
    }
    if (weekdays == 0) never_ = true;
    weekdayPeriod_ = weekdays;
    weekdayPeriod_ |= weekdayPeriod_ << 7;
    weekdayPeriod_ |= weekdayPeriod_ << 14;
    weekdayPeriod_ |= weekdayPeriod_ << 28;
}

void Schedule::ResolveDays() const {
    // Each day goes under the shortest month length its resolved day fits, and a month holds
    // what the shorter ones hold.
    std::array<std::uint32_t, 4> startFrom{}, endFrom{};
    const auto shortest = [](int resolved) {
        return static_cast<std::size_t>(std::max(0, resolved - 28));
    };
    for (int d = 1; d <= 31; ++d) {
        const int s = start_.day.Resolve(d);
        const int e = end_.day.Resolve(d);
        const std::uint32_t bit = 1u << (d - 1);
        if (s >= 1 && s <= 31) startFrom[shortest(s)] |= bit;
        if (e >= 1 && e <= 31) endFrom[shortest(e)] |= bit;
        if (s > d) days_.startAfter |= bit;
        if (e < d) days_.endBefore |= bit;
    }
    std::uint32_t start = 0, end = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        days_.startFits[i] = start |= startFrom[i];
        days_.endFits[i] = end |= endFrom[i];
    }
    daysResolved_ = true;
}

std::uint32_t Schedule::DayMask(unsigned flags, int dimStart, int dimEnd) const {
    if (!daysResolved_) ResolveDays();
    std::uint32_t mask = days_.startFits[static_cast<std::size_t>(dimStart - 28)] &
                         days_.endFits[static_cast<std::size_t>(dimEnd - 28)];
    if (flags & kStartNotAfter) mask &= ~days_.startAfter;
    if (flags & kEndNotBefore) mask &= ~days_.endBefore;
    if (flags & kEndBefore) mask &= days_.endBefore;
    return mask;
}

std::uint32_t Schedule::WeekdayMask(int firstWeekday) const {
    return static_cast<std::uint32_t>(weekdayPeriod_ >> firstWeekday) & 0x7FFFFFFFu;
}

// Walks the months from first to last whose year and month parts let both ends resolve to
// dates (with inFrame, only in the years the frame reaches); for each, visit gets the month,
// its two resolved ends' years and months, and the mask of the days 1..31 that lie within
// first..last. It stops when visit returns true.
template <typename Visit>
static void EachMonth(const Pattern& start, const Pattern& end, const Date& first, const Date& last,
                      bool inFrame, Visit visit) {
    for (int year = first.year; year <= last.year; ++year) {
        const int yy = year % 100;
        const int sy = start.year.Resolve(yy);
        const int ey = end.year.Resolve(yy);
        if (sy < 0 || ey < 0) continue;
        // A frame that begins after this year, or ends before it, has no day in it: most
        // frames that never come again are passed over here, a year at a time.
        if (inFrame && (sy > yy || ey < yy)) continue;
        const int fromMonth = year == first.year ? first.month : 1;
        const int toMonth = year == last.year ? last.month : 12;
        for (int month = fromMonth; month <= toMonth; ++month) {
            const int sm = start.month.Resolve(month);
            const int em = end.month.Resolve(month);
            if (sm < 1 || sm > 12 || em < 1 || em > 12) continue;
            std::uint32_t inRange = FirstDays(DaysInMonth(year, month));
            if (year == first.year && month == first.month) inRange &= ~FirstDays(first.day - 1);
            if (year == last.year && month == last.month) inRange &= FirstDays(last.day);
            if (visit(year, month, 2000 + sy, sm, 2000 + ey, em, inRange)) return;
        }
    }
}

bool Schedule::SuspensionEnd(const Date& first, const Date& last, Date& end) const {
    // Shown on every weekday, and with an end that resolves to the day itself, the message
    // is never refused and never passed: no check ends its suspension, however long it looks.
    const auto wild = [](const Part& part) { return part.kind == Part::Kind::Wild; };
    if ((weekdayPeriod_ & 0x7F) == 0x7F && wild(end_.year) && wild(end_.month) && wild(end_.day))
        return false;
    bool found = false;
    EachMonth(start_, end_, first, last, false,
              [&](int year, int month, int sy, int sm, int ey, int em, std::uint32_t inRange) {
                  const int dimStart = DaysInMonth(sy, sm), dimEnd = DaysInMonth(ey, em);
                  const int frameYear = 2000 + year % 100;
                  const int endVsDay = Compare(ey, em, frameYear, month);
                  // The frame has passed when its end lies before the day however the
                  // clock's century is read; before 2000 it never does.
                  std::uint32_t passed = 0;
                  if (year >= 2000) {
                      if (endVsDay < 0) passed = DayMask(0, dimStart, dimEnd);
                      if (endVsDay == 0) passed = DayMask(kEndBefore, dimStart, dimEnd);
                  }
                  const std::uint32_t refused =
                      DayMask(0, dimStart, dimEnd) &
                      ~WeekdayMask(WeekdayNumber(Date{year, month, 1}) - 1);
                  const std::uint32_t ends = (passed | refused) & inRange;
                  if (ends == 0) return false;
                  end = Date{year, month, std::countr_zero(ends) + 1};
                  found = true;
                  return true;
              });
    return found;
}

void Schedule::Collect(const Date& first, const Date& last, int limit,
                       std::vector<Date>& days) const {
    EachMonth(start_, end_, first, last, true,
              [&](int year, int month, int sy, int sm, int ey, int em, std::uint32_t inRange) {
                  // The day lies in the frame's years as a stored date reads them.
                  const int frameYear = 2000 + year % 100;
                  const int startVsDay = Compare(sy, sm, frameYear, month);
                  const int endVsDay = Compare(ey, em, frameYear, month);
                  if (startVsDay > 0 || endVsDay < 0) return false;
                  const unsigned flags = (startVsDay == 0 ? kStartNotAfter : 0u) |
                                         (endVsDay == 0 ? kEndNotBefore : 0u);
                  std::uint32_t shown =
                      DayMask(flags, DaysInMonth(sy, sm), DaysInMonth(ey, em)) & inRange;
                  if (shown == 0) return false;
                  shown &= WeekdayMask(WeekdayNumber(Date{year, month, 1}) - 1);
                  while (shown != 0) {
                      days.push_back(Date{year, month, std::countr_zero(shown) + 1});
                      if (limit > 0 && static_cast<int>(days.size()) >= limit) return true;
                      shown &= shown - 1;
                  }
                  return false;
              });
}

std::vector<Date> Schedule::Days(const Date& first, const Date& last, int limit) const {
    std::vector<Date> days;
    if (never_ || last < first) return days;
    Date from = first;
    if (suspended_) {
        Date ended;
        if (!SuspensionEnd(first, last, ended) || ended == last) return days;
        from = NextDay(ended);
    }
    Collect(from, last, limit, days);
    return days;
}

std::vector<Date> Occurrences(const MessageRecord& message, const Date& first, const Date& last,
                              int limit) {
    return Schedule(message).Days(first, last, limit);
}

std::vector<Date> OccurrencesDayByDay(const MessageRecord& message, const Date& first,
                                      const Date& last, int limit) {
    // A database that is never opened: when the activity test erases an ended suspension,
    // the change stays in this copy, which carries it on to the following days just as the
    // file carries it from one check to the next.
    MessageDatabase copy("");
    copy.ResizeMessages(1);
    copy.Messages(1) = message;
    std::vector<Date> days;
    for (Date day = first; day <= last; day = NextDay(day)) {
        if (ActivityTest(copy, day).IsActiveNow(1) == 1) {
            days.push_back(day);
            if (limit > 0 && static_cast<int>(days.size()) >= limit) break;
        }
    }
    return days;
}

}  // namespace tarnwick
