#include "wild_dates.h"

#include <cstdio>

namespace tarnwick {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The shape of a two-character part: which of its characters are digits. Anything that is
// not a digit counts as a wildcard here, blanks and prompt characters included.
enum class Shape { Wild, WildDigit, DigitWild, Digits };

Shape ShapeOf(char first, char second) {
    if (IsDigit(first)) return IsDigit(second) ? Shape::Digits : Shape::DigitWild;
    return IsDigit(second) ? Shape::WildDigit : Shape::Wild;
}

// The number a part reads as: blanks skipped, digits taken until anything else.
int PartNumber(const std::string& text, std::size_t at) {
    int value = 0;
    for (std::size_t i = at; i < at + 2; ++i) {
        if (text[i] == ' ') continue;
        if (!IsDigit(text[i])) break;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

std::string TwoDigitText(int value) {
    value %= 100;
    return {static_cast<char>('0' + value / 10), static_cast<char>('0' + value % 10)};
}

// Zero-fill then lift to today: each part is decided by itself.
void ResolvePart(std::string& s, const std::string& pattern, std::size_t at, int today) {
    for (std::size_t i = at; i < at + 2; ++i) {
        if (pattern[i] == '*') s[i] = '0';
    }
    if (PartNumber(s, at) >= today) return;
    const std::string digits = TwoDigitText(today);
    for (std::size_t i = 0; i < 2; ++i) {
        if (pattern[at + i] == '*') s[at + i] = digits[i];
    }
}

// The earliest value of a part: "**" -> "01", "*#" -> "1#", "#*" -> "#1".
void LowestPart(std::string& s, const std::string& pattern, std::size_t at) {
    switch (ShapeOf(pattern[at], pattern[at + 1])) {
        case Shape::Wild:
            s[at] = '0', s[at + 1] = '1';
            break;
        case Shape::WildDigit:
            s[at] = '1';
            break;
        case Shape::DigitWild:
            s[at + 1] = '1';
            break;
        case Shape::Digits:
            break;
    }
}

// The last valid day of "mm/dd/yy" text's month, 31 when the month part is no month.
int LastDay(const std::string& month, const std::string& year) {
    if (!IsDigit(month[0]) || !IsDigit(month[1])) return 31;
    const int m = (month[0] - '0') * 10 + (month[1] - '0');
    if (m < 1 || m > 12) return 31;
    // A year that is not two digits leaves the text invalid anyway; February then just
    // takes its common length.
    const bool yearKnown = IsDigit(year[0]) && IsDigit(year[1]);
    const int y = yearKnown ? YearFromTwoDigits((year[0] - '0') * 10 + (year[1] - '0')) : 2001;
    return DaysInMonth(y, m);
}

}  // namespace

std::string WildDates::PresentDate(const std::string& curdate, const Date& today) const {
    // Only the stored 8-character form has parts to resolve.
    if (curdate.size() != 8) return curdate;
    std::string s = curdate;
    ResolvePart(s, curdate, 6, today.year % 100);
    ResolvePart(s, curdate, 0, today.month);
    ResolvePart(s, curdate, 3, today.day);
    return s;
}

std::optional<std::string> WildDates::PastDate(const std::string& curdate) const {
    if (IsValidDate(curdate)) return curdate;
    if (curdate.find('*') == std::string::npos) return std::nullopt;
    std::string s = curdate;
    for (char& c : s) {
        if (c == '*') c = '0';
    }
    if (IsValidDate(s) || s.size() != 8) return s;
    LowestPart(s, curdate, 0);
    LowestPart(s, curdate, 3);
    return s;
}

std::string WildDates::FutureDate(const std::string& curdate) const {
    // A short text is read as if blanks filled it; its result is then no valid date.
    std::string padded = curdate;
    if (padded.size() < 8) padded.resize(8, ' ');
    std::string month = padded.substr(0, 2);
    std::string day = padded.substr(3, 2);
    std::string year = padded.substr(6, 2);

    for (char& c : year) {
        if (c == '*') c = '9';
    }

    switch (ShapeOf(month[0], month[1])) {
        case Shape::Wild:
            month = "12";
            break;
        case Shape::WildDigit:
            month[0] = month[1] > '2' ? '0' : '1';
            break;
        case Shape::DigitWild:
            // The latest month that starts with this digit. From 2 upwards no month does:
            // the part stays as it is, so the caller sees an invalid date rather than a
            // made-up expiry.
            if (month[0] == '0') month[1] = '9';
            if (month[0] == '1') month[1] = '2';
            break;
        case Shape::Digits:
            break;
    }

    const auto text = [&] { return month + "/" + day + "/" + year; };
    switch (ShapeOf(day[0], day[1])) {
        case Shape::Wild:
            day = TwoDigitText(LastDay(month, year));
            break;
        case Shape::WildDigit:
            day[0] = day[1] > '1' ? '2' : '3';
            while (!IsValidDate(text()) && day[0] != '0') --day[0];
            break;
        case Shape::DigitWild:
            day[1] = day[0] == '3' ? '1' : '9';
            while (!IsValidDate(text()) && day[1] != '0') --day[1];
            break;
        case Shape::Digits:
            break;
    }
    return text();
}

}  // namespace tarnwick
