#include "calendar.h"

#include <cctype>
#include <chrono>
#include <cstdio>

namespace tarnwick {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

int TwoDigits(const std::string& text, std::size_t at) {
    return (text[at] - '0') * 10 + (text[at + 1] - '0');
}

char Upper(char c) {
    return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

// Both clock texts share one shape and differ only in the case of the marker.
std::string TwelveHourTime(const DateTime& when, bool upperMarker) {
    int hour = when.hour % 12;
    if (hour == 0) hour = 12;
    const char* marker = when.hour < 12 ? (upperMarker ? "AM" : "am") : (upperMarker ? "PM" : "pm");
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d %s", hour, when.minute, marker);
    return text;
}

}  // namespace

int YearFromTwoDigits(int yy) {
    return 2000 + yy;
}

Date InTwoDigitYears(const Date& date) {
    // Leap years keep their place in a century's cycle of four, so a real February 29 stays
    // a valid date here.
    const int yy = ((date.year % 100) + 100) % 100;
    return {YearFromTwoDigits(yy), date.month, date.day};
}

std::optional<Date> ParseDate(const std::string& text) {
    // Only the stored form counts: blanks, wildcards or prompt characters anywhere make the
    // text something other than a date. "-" is accepted beside "/" because wildcard resolution
    // keeps whatever separators the pattern had.
    if (text.size() != 8) return std::nullopt;
    for (std::size_t i : {0u, 1u, 3u, 4u, 6u, 7u}) {
        if (!IsDigit(text[i])) return std::nullopt;
    }
    for (std::size_t i : {2u, 5u}) {
        if (text[i] != '/' && text[i] != '-') return std::nullopt;
    }
    Date date{YearFromTwoDigits(TwoDigits(text, 6)), TwoDigits(text, 0), TwoDigits(text, 3)};
    if (date.day < 1 || date.day > DaysInMonth(date.year, date.month)) return std::nullopt;
    return date;
}

bool IsValidDate(const std::string& text) {
    return ParseDate(text).has_value();
}

std::string FormatDate(const Date& date) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d/%02d/%02d", date.month % 100, date.day % 100,
                  date.year % 100);
    return text;
}

int WeekdayNumber(const Date& date) {
    using namespace std::chrono;
    const year_month_day ymd{year{date.year}, month{static_cast<unsigned>(date.month)},
                             day{static_cast<unsigned>(date.day)}};
    return static_cast<int>(weekday{sys_days{ymd}}.c_encoding()) + 1;
}

bool IsValidTimeOfDay(const std::string& text) {
    if (text.size() != 8 || text[2] != ':' || text[5] != ' ') return false;
    for (std::size_t i : {0u, 1u, 3u, 4u}) {
        if (!IsDigit(text[i])) return false;
    }
    const int hour = TwoDigits(text, 0);
    const int minute = TwoDigits(text, 3);
    if (hour < 1 || hour > 12 || minute > 59) return false;
    const char first = Upper(text[6]);
    return (first == 'A' || first == 'P') && Upper(text[7]) == 'M';
}

std::string MediumTime(const DateTime& when) {
    return TwelveHourTime(when, true);
}

std::string LowerCaseTime(const DateTime& when) {
    return TwelveHourTime(when, false);
}

}  // namespace tarnwick
