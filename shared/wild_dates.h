#pragma once
// Turns a date pattern "mm/dd/yy" with '*' wildcards into one concrete date text.

#include <optional>
#include <string>

#include "calendar.h"

namespace tarnwick {

class WildDates {
  public:
    // The date of the pattern that belongs to the present, relative to today.
    std::string PresentDate(const std::string& curdate, const Date& today) const;
    // A low candidate: unchanged when already a valid date, empty when not a date and
    // holding no '*', else an 8-character text (valid or not).
    std::optional<std::string> PastDate(const std::string& curdate) const;
    // The latest date the pattern can stand for, "mm/dd/yy" with '/' separators.
    std::string FutureDate(const std::string& curdate) const;
};

}  // namespace tarnwick
