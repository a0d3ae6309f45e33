#pragma once
// The machine's local time and the desktop's own long date form.

#include <string>

#include "clock.h"

namespace tarnwick {

class SystemClock : public Clock {
  public:
    DateTime Now() const override;
    // In the language of the user's locale; empty for a date that does not exist.
    std::string LongDate(const Date& date) const override;
};

}  // namespace tarnwick
