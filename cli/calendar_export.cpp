// The messages as an iCalendar file, so that a calendar program shows the reminders beside
// the suite: one event per message, whose days are those a daily check shows it.

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <optional>
#include <unordered_map>

#include "commands.h"
#include "occurrences.h"
#include "tarnwick/version.h"
#include "time_frame.h"

namespace tarnwick::cli {
namespace {

// Text values escape their backslashes, semicolons and commas, and break lines as "\n".
// Other control characters have no place in a calendar's text and are dropped.
std::string CalendarText(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case ';':
                out += "\\;";
                break;
            case ',':
                out += "\\,";
                break;
            case '\r':
                if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
                out += "\\n";
                break;
            case '\n':
                out += "\\n";
                break;
            default:
                if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F)
                    out += c;
                else if (c == '\t')
                    out += ' ';
        }
    }
    return out;
}

// Lines longer than 75 octets go on in continuation lines that begin with a space, never
// inside a UTF-8 sequence.
void WriteFolded(std::ostream& out, const std::string& line) {
    std::size_t start = 0;
    std::size_t room = 75;
    while (line.size() - start > room) {
        std::size_t cut = start + room;
        while (cut > start && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) --cut;
        out.write(line.data() + start, static_cast<std::streamsize>(cut - start)) << "\r\n ";
        start = cut;
        room = 74;
    }
    out.write(line.data() + start, static_cast<std::streamsize>(line.size() - start)) << "\r\n";
}

std::string CompactDate(const Date& date) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d%02d%02d", date.year, date.month, date.day);
    return text;
}

// A precise time frame as minutes after midnight: the start, and the end when it has one.
struct Timing {
    int start = 0;
    std::optional<int> end;
};

int Minutes(const std::string& time) {
    const int hour = std::stoi(time.substr(0, 2)) % 12;
    const bool pm = time[6] == 'P' || time[6] == 'p';
    return (hour + (pm ? 12 : 0)) * 60 + std::stoi(time.substr(3, 2));
}

// Only a time the editor could have stored gives a timed event; any other stays all-day,
// its time frame still in the description.
std::optional<Timing> TimingOf(const MessageRecord& message) {
    if (message.Checkmarks[5] != 1 || !IsValidTimeOfDay(message.StartTime)) return std::nullopt;
    Timing timing{Minutes(message.StartTime), std::nullopt};
    if (message.Checkmarks[3] == 0 && IsValidTimeOfDay(message.EndTime))
        timing.end = Minutes(message.EndTime);
    return timing;
}

// The value of a day in the event's own type: a date, or a local time of that day. Local
// times carry no zone: the suite shows a message by the clock of the desktop it runs on, and
// a calendar on that desktop shows them at the same hour, summer time or not.
std::string Moment(const Date& day, const std::optional<Timing>& timing) {
    if (!timing) return CompactDate(day);
    char text[16];
    std::snprintf(text, sizeof text, "T%02d%02d00", timing->start / 60, timing->start % 60);
    return CompactDate(day) + text;
}

// The sets of months, days of the month and weekdays that a rule names, and the days
// first..last it gives: all of them, or those that are not in days.
struct RuleSets {
    std::uint32_t months = 0;     // bit m - 1
    std::uint32_t monthDays = 0;  // bit d - 1
    unsigned weekdays = 0;        // bit w - 1, 1 = Sunday
};

// Calls visit(year, month, days) for each month from first to last with the mask of its
// days (bit d - 1) that the rule gives.
template <typename Visit>
void EachRuleMonth(const RuleSets& sets, const Date& first, const Date& last, Visit visit) {
    std::uint64_t period = sets.weekdays;  // bit i: weekday i % 7, 0 = Sunday
    period |= period << 7;
    period |= period << 14;
    period |= period << 28;
    for (int year = first.year, month = first.month;
         year < last.year || (year == last.year && month <= last.month);) {
        if (sets.months >> (month - 1) & 1) {
            const int length = DaysInMonth(year, month);
            const auto weekdays =
                static_cast<std::uint32_t>(period >> (WeekdayNumber(Date{year, month, 1}) - 1));
            std::uint32_t days = sets.monthDays & ((1u << length) - 1) & weekdays;
            if (year == first.year && month == first.month) days &= ~((1u << (first.day - 1)) - 1);
            if (year == last.year && month == last.month) days &= (1u << last.day) - 1;
            visit(year, month, days);
        }
        if (++month > 12) month = 1, ++year;
    }
}

std::size_t CountRuleDays(const RuleSets& sets, const Date& first, const Date& last) {
    std::size_t count = 0;
    EachRuleMonth(sets, first, last, [&](int, int, std::uint32_t days) {
        count += static_cast<std::size_t>(std::popcount(days));
    });
    return count;
}

std::vector<Date> RuleDays(const RuleSets& sets, const Date& first, const Date& last) {
    std::vector<Date> given;
    EachRuleMonth(sets, first, last, [&](int year, int month, std::uint32_t days) {
        for (; days != 0; days &= days - 1)
            given.push_back(Date{year, month, std::countr_zero(days) + 1});
    });
    return given;
}

std::string Names(std::uint32_t bits, int from, int to) {
    std::string text;
    for (int i = from; i <= to; ++i) {
        if (bits >> (i - 1) & 1) text += (text.empty() ? "" : ",") + std::to_string(i);
    }
    return text;
}

std::string WeekdayNames(unsigned weekdays) {
    static constexpr const char* kNames[] = {"SU", "MO", "TU", "WE", "TH", "FR", "SA"};
    std::string text;
    for (int w = 0; w < 7; ++w) {
        if (weekdays >> w & 1) text += (text.empty() ? "" : ",") + std::string(kNames[w]);
    }
    return text;
}

// How the event gives its days: a rule (with the days it gives that must be taken out), or,
// when no rule comes close, the list of the days after the first.
struct Recurrence {
    std::string rule;
    std::vector<Date> excluded;
    std::vector<Date> listed;
};

// Candidate rules, the plainest first: every day; the message's weekdays; the days of the
// month seen on those weekdays; the same in the months seen. Each names every day shown, so
// a rule is exact when it gives no more days than they are.
Recurrence RecurrenceOf(const std::vector<Date>& days, unsigned weekdays,
                        const std::string& until) {
    if (days.size() == 1) return {};
    RuleSets seen;
    seen.weekdays = weekdays;
    for (const Date& day : days) {
        seen.months |= 1u << (day.month - 1);
        seen.monthDays |= 1u << (day.day - 1);
    }
    const std::uint32_t allMonths = 0xFFF, allDays = 0x7FFFFFFF;
    const unsigned allWeekdays = 0x7F;
    const std::string byDay =
        seen.weekdays == allWeekdays ? "" : ";BYDAY=" + WeekdayNames(seen.weekdays);
    const struct {
        RuleSets sets;
        std::string rule;
        bool differs;  // from the candidate before it
    } candidates[] = {
        {{allMonths, allDays, allWeekdays}, "FREQ=DAILY", true},
        {{allMonths, allDays, seen.weekdays}, "FREQ=WEEKLY" + byDay, seen.weekdays != allWeekdays},
        {{allMonths, seen.monthDays, seen.weekdays},
         "FREQ=MONTHLY;BYMONTHDAY=" + Names(seen.monthDays, 1, 31) + byDay,
         seen.monthDays != allDays},
        {seen,
         "FREQ=YEARLY;BYMONTH=" + Names(seen.months, 1, 12) +
             ";BYMONTHDAY=" + Names(seen.monthDays, 1, 31) + byDay,
         seen.months != allMonths},
    };
    const RuleSets* closest = nullptr;
    std::string rule;
    std::size_t fewestExtra = SIZE_MAX;
    for (const auto& candidate : candidates) {
        if (!candidate.differs) continue;
        const std::size_t extra =
            CountRuleDays(candidate.sets, days.front(), days.back()) - days.size();
        if (extra >= fewestExtra) continue;
        fewestExtra = extra;
        closest = &candidate.sets;
        rule = candidate.rule + ";UNTIL=" + until;
        if (extra == 0) return Recurrence{rule, {}, {}};
    }
    // A rule with a few exceptions reads better than a long list; past that, the list.
    if (fewestExtra * 4 <= days.size()) {
        Recurrence withExceptions{rule, {}, {}};
        const std::vector<Date> given = RuleDays(*closest, days.front(), days.back());
        std::set_difference(given.begin(), given.end(), days.begin(), days.end(),
                            std::back_inserter(withExceptions.excluded));
        return withExceptions;
    }
    return Recurrence{"", {}, std::vector<Date>(days.begin() + 1, days.end())};
}

void WriteDateList(std::ostream& out, const std::string& name, const std::vector<Date>& days,
                   const std::optional<Timing>& timing) {
    if (days.empty()) return;
    std::string line = name + (timing ? ":" : ";VALUE=DATE:");
    for (std::size_t i = 0; i < days.size(); ++i)
        line += (i == 0 ? "" : ",") + Moment(days[i], timing);
    WriteFolded(out, line);
}

// A name for a message that stays while the message does: its stored fields, hashed
// (64-bit FNV-1a over each field as the file stores it). Delete moves the last message into
// the deleted one's place, so its number is no name. The suspension is left out: a check
// that ends it rewrites those two fields, and the events must not change names for that.
std::uint64_t MessageKey(const MessageRecord& message) {
    std::uint64_t hash = 14695981039346656037ull;
    const auto add = [&](std::uint8_t byte) {
        hash ^= byte;
        hash *= 1099511628211ull;
    };
    const auto addText = [&](const std::string& text) {
        const std::string stored = Utf8ToCp1252(text);
        add(static_cast<std::uint8_t>(stored.size()));
        add(static_cast<std::uint8_t>(stored.size() >> 8));
        for (const char c : stored) add(static_cast<std::uint8_t>(c));
    };
    addText(message.Body);
    addText(message.ToWhom);
    for (const std::string* fixed :
         {&message.StartTime, &message.EndTime, &message.StartDate, &message.EndDate})
        addText(Fixed8(*fixed));
    for (int i = 1; i <= 5; ++i) add(i == 4 ? 0 : message.Checkmarks[i]);
    for (int i = 1; i <= 8; ++i) {
        add(static_cast<std::uint8_t>(message.TimeOfDay[i]));
        add(static_cast<std::uint8_t>(message.TimeOfDay[i] >> 8));
    }
    for (int i = 1; i <= 8; ++i) add(message.DayOfWeek[i]);
    return hash;
}

}  // namespace

void WriteCalendar(const std::vector<MessageRecord>& messages, const Date& from, int days,
                   const std::tm& stamp, std::ostream& out) {
    const Date last = LastOfDays(from, days);
    char dtstamp[32];
    std::strftime(dtstamp, sizeof dtstamp, "%Y%m%dT%H%M%SZ", &stamp);

    WriteFolded(out, "BEGIN:VCALENDAR");
    WriteFolded(out, "VERSION:2.0");
    WriteFolded(out, "PRODID:-//Tarnwick//Tarnwick " TARNWICK_VERSION "//EN");
    WriteFolded(out, "CALSCALE:GREGORIAN");
    WriteFolded(out, "X-WR-CALNAME:Tarnwick");
    // Two messages alike in every stored field would share their names; the second and
    // later ones are told apart by their place among their twins.
    std::unordered_map<std::uint64_t, int> twins;
    for (const MessageRecord& message : messages) {
        const std::uint64_t hash = MessageKey(message);
        char key[40];
        std::snprintf(key, sizeof key, "%016llx", static_cast<unsigned long long>(hash));
        if (const int seen = twins[hash]++; seen > 0)
            std::snprintf(key + 16, sizeof key - 16, "-%d", seen + 1);
        const std::vector<Date> shown = Occurrences(message, from, last);
        if (shown.empty()) continue;
        const std::optional<Timing> timing = TimingOf(message);
        const std::string addressees = message.ToWhom.empty() ? "everybody" : message.ToWhom;
        std::string description = "For: " + addressees;
        if (const std::string frame = TimeHandler(message); !frame.empty())
            description += "\n" + frame;
        const std::string summary = CalendarText(OneLine(message.Body));
        unsigned weekdays = 0;
        for (int w = 1; w <= 7; ++w) {
            if (message.DayOfWeek[8] == 1 || message.DayOfWeek[w] == 1) weekdays |= 1u << (w - 1);
        }
        const Recurrence recurrence = RecurrenceOf(shown, weekdays, Moment(shown.back(), timing));

        WriteFolded(out, "BEGIN:VEVENT");
        WriteFolded(out, std::string("UID:") + key + "@tarnwick");
        WriteFolded(out, std::string("DTSTAMP:") + dtstamp);
        if (timing) {
            WriteFolded(out, "DTSTART:" + Moment(shown.front(), timing));
            // A range that ends at or before its start goes on past midnight.
            if (timing->end) {
                const int minutes = (*timing->end - timing->start + 24 * 60) % (24 * 60);
                if (minutes > 0) WriteFolded(out, "DURATION:PT" + std::to_string(minutes) + "M");
            }
        } else {
            WriteFolded(out, "DTSTART;VALUE=DATE:" + CompactDate(shown.front()));
            // The day after the last four-digit year has no date to end on.
            if (shown.front() < kLastCalendarDay)
                WriteFolded(out, "DTEND;VALUE=DATE:" + CompactDate(NextDay(shown.front())));
            else
                WriteFolded(out, "DURATION:P1D");
        }
        if (!recurrence.rule.empty()) WriteFolded(out, "RRULE:" + recurrence.rule);
        WriteDateList(out, "EXDATE", recurrence.excluded, timing);
        WriteDateList(out, "RDATE", recurrence.listed, timing);
        WriteFolded(out, "SUMMARY:" + summary);
        WriteFolded(out, "DESCRIPTION:" + CalendarText(description));
        WriteFolded(out, timing ? "TRANSP:OPAQUE" : "TRANSP:TRANSPARENT");
        if (timing) {
            WriteFolded(out, "BEGIN:VALARM");
            WriteFolded(out, "ACTION:DISPLAY");
            WriteFolded(out, "DESCRIPTION:" + summary);
            WriteFolded(out, "TRIGGER:PT0S");
            WriteFolded(out, "END:VALARM");
        }
        WriteFolded(out, "END:VEVENT");
    }
    WriteFolded(out, "END:VCALENDAR");
}

}  // namespace tarnwick::cli
