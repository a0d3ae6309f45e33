#pragma once
// Calendar arithmetic on the suite's "mm/dd/yy" texts. Two-digit years always mean 2000 to
// 2099, in every program, so that a wildcard year resolved to "00" lies before one resolved
// to "99" and a recurring message never looks expired.

#include <compare>
#include <optional>
#include <string>

namespace tarnwick {

struct Date {
    int year = 2000;  // four digits
    int month = 1;    // 1..12
    int day = 1;      // 1..31
    auto operator<=>(const Date&) const = default;
};

struct DateTime {
    Date date;
    int hour = 0;  // 0..23
    int minute = 0;
    int second = 0;
};

// Inline: the schedule's search asks for them in every month of every message.
inline bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}
// 0 when month is outside 1..12.
inline int DaysInMonth(int year, int month) {
    constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    if (month == 2 && IsLeapYear(year)) return 29;
    return kDays[month - 1];
}
int YearFromTwoDigits(int yy);  // 0..99 -> 2000..2099

// The date as a stored "mm/dd/yy" text of it reads back: the same month and day in
// 2000..2099. Every stored and resolved date lies in those years, so a clock outside them
// (after 2099, or reset to 1997) must be read the same way before the two are compared, or
// every message would look long past or not yet begun. Weekdays come from the real date.
Date InTwoDigitYears(const Date& date);

// True when the text reads as a real calendar date in month/day/two-digit-year order:
// "02/29/96" yes, "02/30/97" and "13/01/97" no, "**/01/97" no.
bool IsValidDate(const std::string& text);
std::optional<Date> ParseDate(const std::string& text);
std::string FormatDate(const Date& date);  // "mm/dd/yy"

// 1 = Sunday .. 7 = Saturday.
int WeekdayNumber(const Date& date);

// A time of day as the editor stores it: "hh:mm AM" / "hh:mm pm" (12-hour clock, either case).
// Prompt characters ('?') or an hour or minute out of range make it invalid.
bool IsValidTimeOfDay(const std::string& text);

// "hh:mm AM" with upper-case marker, for the checker's "It is currently" line.
std::string MediumTime(const DateTime& when);
// "hh:mm am" with lower-case marker, the editor's default for a new message's time fields.
std::string LowerCaseTime(const DateTime& when);

}  // namespace tarnwick
