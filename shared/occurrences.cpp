#include "occurrences.h"

#include "activity.h"

namespace tarnwick {

Date NextDay(const Date& date) {
    Date next = date;
    if (next.day < DaysInMonth(next.year, next.month)) {
        ++next.day;
    } else if (next.month < 12) {
        next.day = 1;
        ++next.month;
    } else {
        next = Date{next.year + 1, 1, 1};
    }
    return next;
}

std::vector<Date> Occurrences(const MessageRecord& message, const Date& first, const Date& last,
                              int limit) {
    // A database that is never opened: when the activity test erases an ended suspension,
    // the change stays in this copy, which carries it on to the following days just as the
    // file carries it from one check to the next.
    MessageDatabase copy("");
    copy.ResizeMessages(1);
    copy.Messages(1) = message;
    std::vector<Date> days;
    for (Date day = first; day <= last; day = NextDay(day)) {
        if (ActivityTest(copy, day).IsActiveNow(1) == 1) {
            days.push_back(day);
            if (limit > 0 && static_cast<int>(days.size()) >= limit) break;
        }
    }
    return days;
}

}  // namespace tarnwick
