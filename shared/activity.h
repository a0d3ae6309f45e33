#pragma once
// Whether a stored message is active today and to whom it is addressed. Linked by the checker
// and the printing program alike.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "calendar.h"
#include "record_file.h"
#include "wild_dates.h"

namespace tarnwick {

// A frame date as stored, or its wildcard pattern resolved against today; empty when even
// the resolved text is no calendar date.
std::optional<Date> FrameDate(const WildDates& wild, const std::string& text, const Date& today);

// 1 when the weekday rule allows today (Any Day, or today's own box), else 0.
int WeekDayHandler(const MessageRecord& message, const Date& today);

// True when login is one of the addressees in toWhom, both taken in upper case, judged on
// the first occurrence only: a comma right after the name, one space before it unless it
// begins the list. An empty login matches nothing.
bool NameMatches(const std::string& login, const std::string& toWhom);

// The same judgement for one login over many lists, its upper case worked out once.
class NameMatcher {
  public:
    explicit NameMatcher(const std::string& login);
    bool Matches(std::string_view toWhom);
    // The addressees of a scanned message, stored bytes or not.
    bool Matches(const MessageScan& message);

  private:
    std::string name_;
    // name_ in Windows-1252, when that is exactly what it is: a list of stored bytes is then
    // judged in them, one byte a character, the same judgement with no text decoded.
    std::optional<std::string> storedName_;
    std::string list_;     // the list in upper case; its room serves the next one
    std::string decoded_;  // a stored list in UTF-8, likewise
};

// Works on db.Messages(index). An ended suspension is erased in memory and written back to the
// file with db.RewriteSuspension(index, ...), which leaves a block that changed meanwhile alone.
class ActivityTest {
  public:
    // today is the real date: its weekday counts, and its dates are compared as the suite's
    // two-digit years read them.
    ActivityTest(MessageDatabase& db, const Date& today)
        : db_(db),
          today_(today),
          frameToday_(InTwoDigitYears(today)),
          weekday_(WeekdayNumber(today)) {}
    // 1 when the message is active today, else 0.
    int IsActiveNow(int index) { return IsActiveNow(index, db_.Scan(index)); }
    // The same, given db.Scan(index) as the caller has just taken it.
    int IsActiveNow(int index, const MessageScan& message);
    // 1 when the suspension has run out (and has been erased), else 0.
    int SuspensionOver(int index, const Date& frameDate);

  private:
    MessageDatabase& db_;
    Date today_;
    Date frameToday_;  // today among the dates a stored text can name
    int weekday_;
    bool weekdayAllows(const MessageScan& message) const {
        return message.DayOfWeek[7] == 1 || message.DayOfWeek[weekday_ - 1] == 1;
    }
    WildDates wild_;
    // FrameDate of a text today. A scan meets the same few patterns in message after
    // message, so what an eight-character text gives is kept, by the text, for the next one.
    std::optional<Date> frameDate(std::string_view text);
    struct Resolved {
        std::uint64_t text = 0;
        bool known = false;
        std::optional<Date> date;
    };
    std::array<Resolved, 64> resolved_{};
};

}  // namespace tarnwick
