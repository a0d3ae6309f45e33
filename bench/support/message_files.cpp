/*
 * Makes sample message files whose records depend only on the message's number, the mix and
 * today's date, so the same inputs give the same messages. WriteMessageFile fills a fresh database
 * record by record from SampleMessage and commits at the end. SampleMessage first draws the fields
 * at random, then alters them to fit the mix and checks the result with IsActive or HasExpired,
 * throwing when it does not fit.
 */
#include "message_files.h"

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <vector>

#include "activity.h"
#include "wild_dates.h"

namespace tarnwick::bench {

namespace {

const char* const kWords[] = {
    "Call",    "Zoë",       "about",  "the",      "café",   "budget", "Müller",  "rendez-vous",
    "before",  "Sørensen",  "naïve",  "€20",      "for",    "lunch",  "meeting", "Gruß",
    "dentist", "Françoise", "school", "pick",     "up",     "Ærø",    "tickets", "œuvre",
    "bring",   "keys",      "«soon»", "Peñalver", "report", "due",    "and",     "flowers",
};
const char* const kAddressees[] = {
    "BOB", "Alice", "Zoë", "JOSÉ", "bob, alice", "Ana, Björn, Chloé", "MARY ANN", "joe, bob"};

struct Frame {
    const char* start;
    const char* end;  // null for a single date
};
// Every wildcard shape, in ranges and single dates.
const Frame kFrames[] = {
    {"**/01/**", "**/10/**"}, {"**/25/**", "**/05/**"}, {"01/01/24", "06/30/24"},
    {"1*/**/**", "12/31/**"}, {"*1/**/**", "*2/**/**"}, {"04/*1/**", "04/2*/**"},
    {"02/**/**", "02/**/**"}, {"12/**/98", "12/**/99"}, {"**/**/**", "**/**/**"},
    {"0*/15/**", "0*/20/**"}, {"12/25/**", nullptr},    {"**/**/**", nullptr},
    {"07/04/**", nullptr},    {"**/15/**", nullptr},    {"02/29/**", nullptr},
    {"10/3*/**", nullptr},    {"03/07/2*", nullptr},    {"11/30/23", nullptr},
};
// Last dates that have passed by 2025.
const char* const kPast[] = {"01/15/24", "02/**/24", "1*/**/23", "**/**/20", "12/31/1*"};

// Counts bytes in code page 1252, not UTF-8: "Zoë" is 4 bytes in UTF-8 but 3 here.
std::size_t StoredLength(const std::string& utf8) {
    return Utf8ToCp1252(utf8).size();
}

std::string Body(std::mt19937& random) {
    // 10 to 200 bytes; the body stops before the first word that would pass this.
    const std::size_t target = 10 + random() % 191;
    const bool breaks = random() % 8 == 0;
    std::string body;
    while (true) {
        std::string word = kWords[random() % std::size(kWords)];
        const std::string gap = body.empty() ? "" : (breaks && random() % 5 == 0 ? "\r\n" : " ");
        if (StoredLength(body + gap + word) > target) break;
        body += gap + word;
    }
    // Empty when the first word alone is too long: "rendez-vous" takes 11 bytes, so a target of 10
    // leaves no room for it.
    return body.empty() ? "Note" : body;
}

bool IsActive(const MessageRecord& message, const Date& today) {
    // A database never opened: an ended suspension would stay in this copy.
    MessageDatabase copy("");
    copy.ResizeMessages(1);
    copy.Messages(1) = message;
    // The comparison must come after the test, which may change the record; a changed record
    // counts as active too.
    return ActivityTest(copy, today).IsActiveNow(1) == 1 || copy.Messages(1) != message;
}

}  // namespace

// Needs the flag in Checkmarks[1]. A last date that is today has not expired, nor has one that
// cannot be parsed even after FutureDate.
bool HasExpired(const MessageRecord& message, const Date& today) {
    if (message.Checkmarks[1] == 0) return false;
    const std::string expiry = message.Checkmarks[2] == 1 ? message.StartDate : message.EndDate;
    std::optional<Date> date = ParseDate(expiry);
    if (!date) date = ParseDate(WildDates().FutureDate(expiry));
    return date && *date < InTwoDigitYears(today);
}

MessageRecord SampleMessage(int i, Mix mix, const Date& today) {
    // Each message has its own generator, so it does not depend on the ones made before it. The
    // unsigned product wraps, and as the multiplier is odd, no two numbers share a seed.
    std::mt19937 random(static_cast<std::uint32_t>(i) * 2654435761u + 17u);
    MessageRecord m;
    m.Body = Body(random);
    if (i % 2 == 1) m.ToWhom = kAddressees[random() % std::size(kAddressees)];
    const Frame& frame = kFrames[random() % std::size(kFrames)];
    m.StartDate = frame.start;
    m.EndDate = frame.end ? frame.end : frame.start;
    m.Checkmarks[2] = frame.end ? 0 : 1;
    if (i % 3 == 0) {
        m.StartTime = "09:30 AM";
        m.EndTime = "10:00 am";
        m.Checkmarks[5] = 1;
        m.Checkmarks[3] = i % 6 == 0 ? 1 : 0;
    } else {
        m.StartTime = m.EndTime = "??:?? ??";
    }
    const int word = 1 + static_cast<int>(random() % 4);
    m.TimeOfDay[word] = -1;
    // Slots 5 to 8 add a second mark, except when the first fell on slot 4.
    if (word != 4) m.TimeOfDay[5 + static_cast<int>(random() % 4)] = -1;
    if (random() % 10 < 6) {
        m.DayOfWeek[8] = 1;
    } else {
        // One to three draws; the same day may come up twice, leaving fewer days marked.
        for (int d = 0, n = 1 + static_cast<int>(random() % 3); d < n; ++d) {
            m.DayOfWeek[1 + static_cast<int>(random() % 7)] = 1;
        }
    }
    if (random() % 5 == 0) m.Checkmarks[1] = 1;
    if (random() % 10 == 0) {
        m.Checkmarks[4] = 1;
        m.SuspendCount = 2;
    }

    if (mix == Mix::AllInactive) {
        if (m.Checkmarks[4] == 1) {
            // Hidden on every day and never ended: its date is always today.
            m.StartDate = m.EndDate = "**/**/**";
            m.Checkmarks[2] = 1;
            m.DayOfWeek = {};
            m.DayOfWeek[8] = 1;
        } else if (IsActive(m, today)) {
            m.DayOfWeek = {};
            // Wraps at the week's end: 3 gives 4, 7 gives 1.
            m.DayOfWeek[WeekdayNumber(today) % 7 + 1] = 1;  // tomorrow's weekday only
        }
        if (HasExpired(m, today)) m.Checkmarks[1] = 0;
        // Checked last, after every change above.
        if (IsActive(m, today)) throw std::logic_error("sample message is active today");
    } else {
        // Even numbers expire and odd ones lose the flag if they would, so of five messages
        // exactly 2 and 4 have expired.
        if (i % 2 == 0) {
            m.Checkmarks[1] = 1;
            m.Checkmarks[2] = 0;
            m.StartDate = "01/01/20";
            m.EndDate = kPast[random() % std::size(kPast)];
            if (!HasExpired(m, today)) throw std::logic_error("sample message has not expired");
        } else if (HasExpired(m, today)) {
            m.Checkmarks[1] = 0;
        }
    }
    return m;
}

void WriteMessageFile(const std::string& path, int n, Mix mix, const Date& today) {
    std::filesystem::remove(path);
    MessageDatabase db(path);
    if (db.Open() != OpenStatus::Ok) throw std::runtime_error(db.LastError());
    db.ResizeMessages(n);
    for (int k = 1; k <= n; ++k) {
        db.Messages(k) = SampleMessage(k, mix, today);
        if (db.WriteMessage(k) != RecordStatus::Ok) throw std::runtime_error(db.LastError());
    }
    // The count must be set before Commit, and n may not pass 32767, the most an int16_t holds.
    db.MessageCount = static_cast<std::int16_t>(n);
    if (db.Commit() != RecordStatus::Ok) throw std::runtime_error(db.LastError());
}

ScratchFolder::ScratchFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "tarnwick-bench-XXXXXX").string();
    // mkdtemp writes the final name into the pattern itself, so the path is taken only afterwards.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("no scratch folder");
    path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    // The error code keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(path_, ignored);
}

Date TodayOnThisMachine() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

}  // namespace tarnwick::bench
