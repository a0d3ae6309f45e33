// The messages as an iCalendar file: one all-day event for every day on which a check shows
// a message, so that a calendar program can show the reminders beside the suite.

#include <cstdint>
#include <cstdio>
#include <map>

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
        out << line.substr(start, cut - start) << "\r\n ";
        start = cut;
        room = 74;
    }
    out << line.substr(start) << "\r\n";
}

std::string CompactDate(const Date& date) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d%02d%02d", date.year, date.month, date.day);
    return text;
}

// A name for a message that stays while the message does: its stored fields, hashed
// (64-bit FNV-1a over the block as the file holds it). Delete moves the last message into
// the deleted one's place, so its number is no name. The suspension is left out: a check
// that ends it rewrites those two fields, and the events must not change names for that.
std::string MessageKey(const MessageRecord& message) {
    MessageRecord stable = message;
    stable.SuspendCount = 0;
    stable.Checkmarks[4] = 0;
    for (std::string* field :
         {&stable.StartTime, &stable.EndTime, &stable.StartDate, &stable.EndDate})
        *field = Fixed8(*field);
    std::uint64_t hash = 14695981039346656037ull;
    for (const std::uint8_t byte : EncodeBlock(stable)) {
        hash ^= byte;
        hash *= 1099511628211ull;
    }
    char text[20];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

}  // namespace

void WriteCalendar(const std::vector<MessageRecord>& messages, const Date& from, int days,
                   const std::tm& stamp, std::ostream& out) {
    Date last = from;
    for (int i = 1; i < days; ++i) last = NextDay(last);
    char dtstamp[32];
    std::strftime(dtstamp, sizeof dtstamp, "%Y%m%dT%H%M%SZ", &stamp);

    WriteFolded(out, "BEGIN:VCALENDAR");
    WriteFolded(out, "VERSION:2.0");
    WriteFolded(out, "PRODID:-//Tarnwick//Tarnwick " TARNWICK_VERSION "//EN");
    WriteFolded(out, "CALSCALE:GREGORIAN");
    // Two messages alike in every stored field would share their names; the second and
    // later ones are told apart by their place among their twins.
    std::map<std::string, int> twins;
    for (const MessageRecord& message : messages) {
        std::string key = MessageKey(message);
        if (const int seen = twins[key]++; seen > 0) key += "-" + std::to_string(seen + 1);
        const std::string addressees = message.ToWhom.empty() ? "everybody" : message.ToWhom;
        std::string description = "For: " + addressees;
        if (const std::string frame = TimeHandler(message); !frame.empty())
            description += "\n" + frame;
        for (const Date& day : Occurrences(message, from, last)) {
            WriteFolded(out, "BEGIN:VEVENT");
            WriteFolded(out, "UID:" + key + "-" + CompactDate(day) + "@tarnwick");
            WriteFolded(out, std::string("DTSTAMP:") + dtstamp);
            WriteFolded(out, "DTSTART;VALUE=DATE:" + CompactDate(day));
            WriteFolded(out, "DTEND;VALUE=DATE:" + CompactDate(NextDay(day)));
            WriteFolded(out, "SUMMARY:" + CalendarText(OneLine(message.Body)));
            WriteFolded(out, "DESCRIPTION:" + CalendarText(description));
            WriteFolded(out, "TRANSP:TRANSPARENT");
            WriteFolded(out, "END:VEVENT");
        }
    }
    WriteFolded(out, "END:VCALENDAR");
}

}  // namespace tarnwick::cli
