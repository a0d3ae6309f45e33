#include "activity.h"

#include <cstring>

namespace tarnwick {

std::optional<Date> FrameDate(const WildDates& wild, const std::string& text, const Date& today) {
    if (std::optional<Date> date = ParseDate(text)) return date;
    return ParseDate(wild.PresentDate(text, today));
}

int WeekDayHandler(const MessageRecord& message, const Date& today) {
    if (message.DayOfWeek[8] == 1) return 1;
    return message.DayOfWeek[WeekdayNumber(today)] == 1 ? 1 : 0;
}

bool NameMatches(const std::string& login, const std::string& toWhom) {
    return NameMatcher(login).Matches(toWhom);
}

namespace {

// Whether name is on the upper-case list u. Positions count from 1. Only the first occurrence
// is judged, so "BOBBY, BOB" does not reach BOB: lists are expected in the editor's "A, B, C"
// form. The neighbours looked at are a space and a comma, one byte in either code, so the
// judgement is the same over UTF-8 and over stored bytes.
bool OnList(std::string_view u, std::string_view name) {
    if (name.empty()) return false;
    if (u == name) return true;
    const std::size_t found = u.find(name);
    if (found == std::string_view::npos) return false;
    const std::size_t p = found + 1;
    const std::size_t L = name.size();
    const std::size_t N = u.size();
    const auto at = [&](std::size_t position) { return u[position - 1]; };
    if (p == 1) return at(L + 1) == ',';
    if (p < N - L + 1) return at(p - 1) == ' ' && at(p + L) == ',';
    return at(p - 1) == ' ';
}

}  // namespace

NameMatcher::NameMatcher(const std::string& login) : name_(UpperCase(login)) {
    std::string stored = Utf8ToCp1252(name_);
    if (Cp1252ToUtf8(stored) == name_) storedName_ = std::move(stored);
}

bool NameMatcher::Matches(std::string_view toWhom) {
    AssignUpperCase(list_, toWhom);
    return OnList(list_, name_);
}

bool NameMatcher::Matches(const MessageScan& message) {
    if (message.StoredBytes && storedName_) {
        AssignUpperCaseCp1252(list_, message.ToWhom);
        return OnList(list_, *storedName_);
    }
    return Matches(message.ToWhomUtf8(decoded_));
}

int ActivityTest::IsActiveNow(int index, const MessageScan& message) {
    // Looked at without decoding it, which only a suspension's end needs. A stored date that
    // is not plain ASCII is no date either way: its UTF-8 form is longer than a date's eight
    // characters, and its stored bytes hold one that is neither a digit nor a separator.
    const bool suspended = message.Suspend == 1;
    // A message with no suspension to end changes nothing here, so the cheapest of its
    // tests, the weekday, may come first; a suspended one keeps the order that ends it.
    if (!suspended && !weekdayAllows(message)) return 0;
    std::optional<Date> start = frameDate(message.StartDate);
    // Likewise a start that is no date, or one still to come, decides without the end.
    if (!suspended && (!start || frameToday_ < *start)) return 0;
    std::optional<Date> end;
    if (message.SingleDate == 0) {
        end = frameDate(message.EndDate);
    } else if (message.SingleDate == 1) {
        end = start;  // a single date: the end date is not looked at
    } else {
        return 0;
    }
    if (!start || !end) return 0;
    if (suspended && SuspensionOver(index, *end) != 1) return 0;
    // A suspension that has just ended always fails this test too; the message is shown at
    // its next active run.
    return weekdayAllows(message) && *start <= frameToday_ && frameToday_ <= *end ? 1 : 0;
}

std::optional<Date> ActivityTest::frameDate(std::string_view text) {
    std::uint64_t key = 0;
    if (text.size() != sizeof key) return FrameDate(wild_, std::string(text), today_);
    std::memcpy(&key, text.data(), sizeof key);
    // The top bits of a multiplicative hash pick the place.
    Resolved& place = resolved_[(key * 0x9E3779B97F4A7C15ull) >> 58];
    if (!place.known || place.text != key) {
        place = {key, true, FrameDate(wild_, std::string(text), today_)};
    }
    return place.date;
}

int ActivityTest::SuspensionOver(int index, const Date& frameDate) {
    // The frame has passed only when it lies before today however the clock's century is
    // read: a clock reset to before 2000 would otherwise end the suspension of every message
    // written since.
    const bool passed = frameDate < frameToday_ && frameDate < today_;
    if (weekdayAllows(db_.Scan(index)) && !passed) return 0;
    // The whole message, body and all: it is compared whole with the block on disk.
    MessageRecord& message = db_.Messages(index);
    const MessageRecord asRead = message;
    message.SuspendCount = 0;
    message.Checkmarks[4] = 0;
    // Only the two suspension fields go back, and only while the block still holds this
    // message: the editor may have moved another one into it since the file was read. A
    // write that cannot be made (a read-only file, a changed block) leaves the suspension
    // in the file, to be judged again at the next run.
    db_.RewriteSuspension(index, asRead);
    return 1;
}

}  // namespace tarnwick
