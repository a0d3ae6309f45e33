#pragma once
// The days on which the checker would show a message, found by asking the checker's own
// activity test about each day in turn, as if a check ran once every day. Nothing here
// knows the date rules itself, so a schedule reads here exactly as the checker reads it.

#include <vector>

#include "calendar.h"
#include "record_file.h"

namespace tarnwick {

// The calendar day after date.
Date NextDay(const Date& date);

// The days from first up to and including last on which a daily check shows message, at
// most limit of them (0 or less means no limit). A suspension ends the way a daily check ends
// it: on the first day that the weekday rule refuses or that lies after the frame's end.
// Only the copy of message held here changes; no file is written.
std::vector<Date> Occurrences(const MessageRecord& message, const Date& first, const Date& last,
                              int limit = 0);

}  // namespace tarnwick
