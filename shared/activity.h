#pragma once
// Whether a stored message is active today and to whom it is addressed. Linked by the checker
// and the printing program alike.

#include <string>

#include "calendar.h"
#include "record_file.h"
#include "wild_dates.h"

namespace tarnwick {

// 1 when the weekday rule allows today (Any Day, or today's own box), else 0.
int WeekDayHandler(const MessageRecord& message, const Date& today);

// True when login is one of the addressees in toWhom, both taken in upper case, judged on
// the first occurrence only: a comma right after the name, one space before it unless it
// begins the list. An empty login matches nothing.
bool NameMatches(const std::string& login, const std::string& toWhom);

// Works on db.Messages(index). An ended suspension is erased in memory and written back to the
// file with db.RewriteSuspension(index, ...), which leaves a block that changed meanwhile alone.
class ActivityTest {
  public:
    ActivityTest(MessageDatabase& db, const Date& today) : db_(db), today_(today) {}
    // 1 when the message is active today, else 0.
    int IsActiveNow(int index);
    // 1 when the suspension has run out (and has been erased), else 0.
    int SuspensionOver(int index, const Date& frameDate);

  private:
    MessageDatabase& db_;
    Date today_;
    WildDates wild_;
};

}  // namespace tarnwick
