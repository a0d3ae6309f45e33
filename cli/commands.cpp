/*
 * Turns messages into tab-separated lines and a month grid, and holds the date parsing and text
 * cleaning these rest on. The four writers get their days from Occurrences and work with indexes
 * into the message list, ordered by CheckerOrder (WriteNextDates does so only when given a login).
 * A printed number is therefore the message's place in that list plus one, however the lines are
 * sorted. Addressees, body and time frame are rid of control characters before they reach the
 * stream. Each writer returns how many message lines it wrote.
 */
#include "commands.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <regex>
#include <tuple>

#include "activity.h"
#include "occurrences.h"
#include "ordered_text.h"
#include "time_frame.h"

namespace tarnwick::cli {
namespace {

// Sunday comes first because WeekdayNumber counts from 1 = Sunday; the index is that number less
// one.
constexpr const char* kWeekdays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr const char* kMonths[] = {"January",   "February", "March",    "April",
                                   "May",       "June",     "July",     "August",
                                   "September", "October",  "November", "December"};

// Where a text holds a control character a terminal would act on, or text.size(). Every
// text of every message is looked at: eight bytes at a time while none of them can start one.
std::size_t FirstControl(const std::string& text) {
    // U+0080..U+009F are C2 80..C2 9F in UTF-8; some terminals take these as the start of a
    // sequence too.
    static constexpr auto kMayStart = [] {
        std::array<bool, 256> may{};
        for (int c = 0; c < 0x20; ++c) may[c] = true;
        may[0x7F] = may[0xC2] = true;
        return may;
    }();
    constexpr std::uint64_t kOnes = 0x0101010101010101ull;
    constexpr std::uint64_t kHighs = 0x8080808080808080ull;
    // Whether some byte of word is below 0x20, or is 0x7F or 0xC2.
    const auto mayStart = [](std::uint64_t word) {
        // Subtracting sets a byte's high bit when the byte was too small, and ~word drops bytes
        // that had it set already, so other UTF-8 bytes pass. A borrow can also flag the byte
        // above a real hit, so the result tells only whether the word holds one, not where.
        const auto zero = [](std::uint64_t x) { return (x - kOnes) & ~x & kHighs; };
        return ((word - kOnes * 0x20) & ~word & kHighs) | zero(word ^ (kOnes * 0x7F)) |
               zero(word ^ (kOnes * 0xC2));
    };
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    for (std::size_t i = 0; i < size;) {
        std::uint64_t word = 0;
        // The last seven bytes or fewer go through the byte test alone, so that the copy never
        // reads past the end.
        if (i + sizeof word <= size) {
            std::memcpy(&word, bytes + i, sizeof word);
            if (!mayStart(word)) {
                i += sizeof word;
                continue;
            }
        }
        if (kMayStart[bytes[i]] && (bytes[i] != 0xC2 || (i + 1 < size && bytes[i + 1] < 0xA0)))
            return i;
        ++i;
    }
    return size;
}

// Most texts have nothing to show otherwise: they go out as they are, with no copy.
void AppendShown(std::string& out, const std::string& text) {
    if (FirstControl(text) == text.size()) {
        out += text;
    } else {
        out += ShownText(text);
    }
}

// A line's number and the message's addressees and text, each followed by a tab.
void AppendLineStart(std::string& out, std::size_t index, const MessageRecord& message) {
    // Room for the 20 digits of the largest 64-bit number, so to_chars cannot run out of space.
    char number[24];
    const auto end = std::to_chars(number, number + sizeof number, index + 1).ptr;
    out.append(number, end).append(1, '\t');
    AppendShown(out, message.ToWhom);
    out += '\t';
    AppendShown(out, message.Body);
    out += '\t';
}

// The last column goes out as given, so callers clean it with ShownText first.
void WriteLine(std::ostream& out, std::size_t index, const MessageRecord& message,
               const std::string& last) {
    std::string line;
    AppendLineStart(line, index, message);
    line.append(last).append(1, '\n');
    out.write(line.data(), static_cast<std::streamsize>(line.size()));
}

// The last day of the ten years that begin on from.
Date TenYearsOn(const Date& from) {
    // From 2025-03-15 the last day is 2035-03-14, from 2025-03-01 it is 2035-02-28, and from
    // 2025-01-01 it is 2034-12-31.
    const int year = from.year + 10;
    Date last;
    if (from.day > 1)
        last = Date{year, from.month, std::min(from.day - 1, DaysInMonth(year, from.month))};
    else if (from.month > 1)
        last = Date{year, from.month - 1, DaysInMonth(year, from.month - 1)};
    else
        last = Date{year - 1, 12, 31};
    return std::min(last, kLastCalendarDay);
}

}  // namespace

std::optional<Date> ParseIsoDate(const std::string& text) {
    // Built once, as compiling a pattern is slow. The whole text must match, so the conversions
    // below get nothing but digits.
    static const std::regex shape(R"((\d{4})-(\d{2})-(\d{2}))");
    std::smatch parts;
    if (!std::regex_match(text, parts, shape)) return std::nullopt;
    const Date date{std::stoi(parts[1]), std::stoi(parts[2]), std::stoi(parts[3])};
    if (date.day < 1 || date.day > DaysInMonth(date.year, date.month)) return std::nullopt;
    return date;
}

std::optional<Date> ParseIsoMonth(const std::string& text) {
    // The added day lets one parser check both forms: "2025-03" gives 2025-03-01, while a full
    // date gains a fourth part and no longer matches.
    return ParseIsoDate(text + "-01");
}

std::string IsoDate(const Date& date) {
    // Written for every day of every message: no formatting machinery.
    std::string text = "0000-00-00";
    // Digits are filled in from the right, so 2025 puts its 5 at index 3 first. There is room for
    // four digits only; a longer year would lose its leading ones.
    for (int i = 3, year = date.year; i >= 0; --i, year /= 10)
        text[i] = static_cast<char>('0' + year % 10);
    text[5] = static_cast<char>('0' + date.month / 10);
    text[6] = static_cast<char>('0' + date.month % 10);
    text[8] = static_cast<char>('0' + date.day / 10);
    text[9] = static_cast<char>('0' + date.day % 10);
    return text;
}

// The first day counts: 7 days from 2025-03-03 end on 2025-03-09. A count of one or less gives
// first itself, and the walk stops at kLastCalendarDay.
Date LastOfDays(const Date& first, int days) {
    Date last = first;
    for (int i = 1; i < days && last < kLastCalendarDay; ++i) last = NextDay(last);
    return last;
}

std::string OneLine(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Skips the line feed of a CR LF pair, so that the pair becomes one space instead of two.
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        out += c == '\r' || c == '\n' || c == '\t' ? ' ' : c;
    }
    return out;
}

std::string ShownText(const std::string& text) {
    if (FirstControl(text) == text.size()) return text;
    const std::string line = OneLine(text);
    std::string out;
    out.reserve(line.size());
    for (std::size_t i = 0; i < line.size(); ++i) {
        const auto c = static_cast<unsigned char>(line[i]);
        if (c < 0x20 || c == 0x7F) {
            out += '^';
            // Flipping this bit gives the usual caret form: escape, 0x1B, becomes ^[ and delete,
            // 0x7F, becomes ^?.
            out += static_cast<char>(c ^ 0x40);
        } else if (c == 0xC2 && i + 1 < line.size() &&
                   static_cast<unsigned char>(line[i + 1]) < 0xA0) {
            out += ' ';
            ++i;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

std::vector<std::size_t> CheckerOrder(const std::vector<MessageRecord>& messages,
                                      const std::string& login) {
    const std::string name = UpperCase(login);
    std::vector<std::size_t> order;
    // Two passes put the messages for everybody before the personal ones, each group in stored
    // order. With addressees "", "ANN", "" and the login ann, a match on the second gives 0, 2, 1.
    for (const bool personal : {false, true}) {
        for (std::size_t i = 0; i < messages.size(); ++i) {
            const std::string& toWhom = messages[i].ToWhom;
            if (personal ? NameMatches(name, toWhom) : toWhom.empty()) order.push_back(i);
        }
    }
    return order;
}

int WriteActiveList(const std::vector<MessageRecord>& messages, const Date& day,
                    const std::string& login, std::ostream& out) {
    int shown = 0;
    for (const std::size_t i : CheckerOrder(messages, login)) {
        // One day as the range and a limit of one: only whether the message shows on that day
        // matters here.
        if (Occurrences(messages[i], day, day, 1).empty()) continue;
        WriteLine(out, i, messages[i], ShownText(TimeHandler(messages[i])));
        ++shown;
    }
    return shown;
}

int WriteNextDates(const std::vector<MessageRecord>& messages, const Date& from, int count,
                   const std::optional<std::string>& login, std::ostream& out) {
    std::vector<std::size_t> order;
    if (login) {
        order = CheckerOrder(messages, *login);
    } else {
        for (std::size_t i = 0; i < messages.size(); ++i) order.push_back(i);
    }
    const Date last = TenYearsOn(from);
    // Fills text with the lines for places first to end - 1 of order. It only reads what it shares
    // and writes to nothing but text, so separate ranges can be made on several threads; keep it
    // that way.
    const auto make = [&](std::size_t first, std::size_t end, std::string& text) {
        for (std::size_t at = first; at < end; ++at) {
            const std::size_t i = order[at];
            const MessageRecord& message = messages[i];
            AppendLineStart(text, i, message);
            const std::vector<Date> days = Occurrences(message, from, last, count);
            for (const Date& day : days) {
                // Compares addresses to find the first day, which works only while day is a
                // reference into days.
                if (&day != days.data()) text += ", ";
                text.append(kWeekdays[WeekdayNumber(day) - 1], 3)
                    .append(1, ' ')
                    .append(IsoDate(day));
            }
            if (days.empty()) text += "never";
            // Only a check ends a suspension, so these dates hold for a user who is checked
            // every day.
            if (message.Checkmarks[4] == 1)
                text += "\t(suspended; the dates assume a check every day)";
            text += '\n';
        }
    };
    // A round's text waits in memory: some tens of megabytes at most, however many days.
    constexpr std::size_t kRoundBytes = std::size_t{32} << 20;
    // The sample is as long as one day's entry, 16 characters; sizeof also counts the closing
    // null.
    constexpr std::size_t kDayBytes = sizeof "Mon 2025-03-03, " - 1;
    constexpr std::size_t kLineBytes = 512;  // a line's other columns, at the most
    // For a count of 10 a line is reckoned at 512 + 160 = 672 bytes, which gives 49932 lines a
    // round. Raising count to at least 1 keeps a negative one from turning into a huge unsigned
    // number.
    const std::size_t perRound =
        kRoundBytes / (kLineBytes + kDayBytes * static_cast<std::size_t>(std::max(count, 1)));
    WriteInOrder(order.size(), perRound, WorkThreads(), make, out);
    return static_cast<int>(order.size());
}

int WriteAgenda(const std::vector<MessageRecord>& messages, const Date& from, int days,
                const std::string& login, std::ostream& out) {
    const Date last = LastOfDays(from, days);
    const std::vector<std::size_t> order = CheckerOrder(messages, login);
    // (day, place in the checker's order)
    std::vector<std::tuple<Date, std::size_t>> lines;
    for (std::size_t rank = 0; rank < order.size(); ++rank) {
        for (const Date& day : Occurrences(messages[order[rank]], from, last))
            lines.emplace_back(day, rank);
    }
    // Sorts by day, then by rank, so each day keeps the checker's order. A message shown on three
    // days has three lines, and the return value counts them all.
    std::sort(lines.begin(), lines.end());
    for (const auto& [day, rank] : lines) {
        const MessageRecord& message = messages[order[rank]];
        out << IsoDate(day) << '\t';
        WriteLine(out, order[rank], message, ShownText(TimeHandler(message)));
    }
    return static_cast<int>(lines.size());
}

int WriteMonth(const std::vector<MessageRecord>& messages, const Date& month,
               const std::string& login, std::ostream& out) {
    const int length = DaysInMonth(month.year, month.month);
    const Date first{month.year, month.month, 1};
    const Date last{month.year, month.month, length};
    // One slot more than the month has days, so that a day's number is its index; slot 0 stays
    // unused.
    std::vector<bool> marked(static_cast<std::size_t>(length) + 1, false);
    std::vector<std::pair<std::size_t, std::string>> shown;
    for (const std::size_t i : CheckerOrder(messages, login)) {
        std::string days;
        for (const Date& day : Occurrences(messages[i], first, last)) {
            marked[static_cast<std::size_t>(day.day)] = true;
            days += (days.empty() ? "" : ", ") + std::to_string(day.day);
        }
        if (!days.empty()) shown.emplace_back(i, days);
    }

    // A grid of the familiar width: each day two columns wide, the column after it holds
    // the mark.
    const std::string title =
        std::string(kMonths[month.month - 1]) + " " + std::to_string(month.year);
    // Centres the title over the 20 columns of the weekday line: "March 2025" has 10 characters
    // and gets 5 spaces. The cap keeps the unsigned subtraction from wrapping on a longer title.
    out << std::string((20 - std::min<std::size_t>(title.size(), 20)) / 2, ' ') << title << '\n'
        << "Su Mo Tu We Th Fr Sa\n";
    // Three columns for each weekday before the 1st. March 2025 begins on a Saturday, number 7, so
    // its first row starts with 18 spaces.
    std::string row(static_cast<std::size_t>(3 * (WeekdayNumber(first) - 1)), ' ');
    for (int day = 1; day <= length; ++day) {
        char cell[16];
        std::snprintf(cell, sizeof cell, "%2d%c", day,
                      marked[static_cast<std::size_t>(day)] ? '*' : ' ');
        row += cell;
        // A row ends on Saturday or with the month, whichever comes first; blanks left by an
        // unmarked last day are cut off.
        if (WeekdayNumber(Date{month.year, month.month, day}) == 7 || day == length) {
            row.erase(row.find_last_not_of(' ') + 1);
            out << row << '\n';
            row.clear();
        }
    }
    if (!shown.empty()) out << '\n';
    // The tab and the days are added after ShownText, which would turn the tab into a space and
    // merge the two columns.
    for (const auto& [i, days] : shown)
        WriteLine(out, i, messages[i], ShownText(TimeHandler(messages[i])) + '\t' + days);
    return static_cast<int>(shown.size());
}

}  // namespace tarnwick::cli
