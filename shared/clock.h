#pragma once
// The engine never reads the system clock: "today" comes from a Clock handed in by main().

#include <string>

#include "calendar.h"

namespace tarnwick {

class Clock {
  public:
    virtual ~Clock() = default;
    virtual DateTime Now() const = 0;
    Date Today() const { return Now().date; }
    // The desktop's own long date form ("Friday, March 7, 1997" in an English locale).
    virtual std::string LongDate(const Date& date) const = 0;
};

}  // namespace tarnwick
