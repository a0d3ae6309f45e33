#include "commands.h"

#include <algorithm>
#include <cstdio>
#include <regex>

#include "activity.h"
#include "occurrences.h"
#include "time_frame.h"

namespace tarnwick::cli {
namespace {

constexpr const char* kWeekdays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

bool ActiveOn(const MessageRecord& message, const Date& day) {
    return !Occurrences(message, day, day, 1).empty();
}

void WriteLine(std::ostream& out, int number, const MessageRecord& message,
               const std::string& last) {
    out << number << '\t' << OneLine(message.ToWhom) << '\t' << OneLine(message.Body) << '\t'
        << last << '\n';
}

// The last day of the ten years that begin on from.
Date TenYearsOn(const Date& from) {
    const int year = from.year + 10;
    if (from.day > 1)
        return Date{year, from.month, std::min(from.day - 1, DaysInMonth(year, from.month))};
    if (from.month > 1) return Date{year, from.month - 1, DaysInMonth(year, from.month - 1)};
    return Date{year - 1, 12, 31};
}

}  // namespace

std::optional<Date> ParseIsoDate(const std::string& text) {
    static const std::regex shape(R"((\d{4})-(\d{2})-(\d{2}))");
    std::smatch parts;
    if (!std::regex_match(text, parts, shape)) return std::nullopt;
    const Date date{std::stoi(parts[1]), std::stoi(parts[2]), std::stoi(parts[3])};
    if (date.day < 1 || date.day > DaysInMonth(date.year, date.month)) return std::nullopt;
    return date;
}

std::string IsoDate(const Date& date) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
    return text;
}

std::string OneLine(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        out += c == '\r' || c == '\n' || c == '\t' ? ' ' : c;
    }
    return out;
}

int WriteActiveList(const std::vector<MessageRecord>& messages, const Date& day,
                    const std::string& login, std::ostream& out) {
    const std::string name = UpperCase(login);
    int shown = 0;
    for (const bool personal : {false, true}) {
        for (std::size_t i = 0; i < messages.size(); ++i) {
            const MessageRecord& message = messages[i];
            const bool addressed =
                personal ? NameMatches(name, message.ToWhom) : message.ToWhom.empty();
            if (!addressed || !ActiveOn(message, day)) continue;
            WriteLine(out, static_cast<int>(i + 1), message, TimeHandler(message));
            ++shown;
        }
    }
    return shown;
}

void WriteNextDates(const std::vector<MessageRecord>& messages, const Date& from, int count,
                    std::ostream& out) {
    const Date last = TenYearsOn(from);
    for (std::size_t i = 0; i < messages.size(); ++i) {
        const MessageRecord& message = messages[i];
        std::string dates;
        for (const Date& day : Occurrences(message, from, last, count)) {
            if (!dates.empty()) dates += ", ";
            dates += std::string(kWeekdays[WeekdayNumber(day) - 1]) + " " + IsoDate(day);
        }
        if (dates.empty()) dates = "never";
        // Only a check ends a suspension, so these dates hold for a user who is checked
        // every day.
        if (message.Checkmarks[4] == 1)
            dates += "\t(suspended; the dates assume a check every day)";
        WriteLine(out, static_cast<int>(i + 1), message, dates);
    }
}

}  // namespace tarnwick::cli
