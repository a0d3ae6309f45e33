#pragma once
// The system's boot-time clock, which goes on counting while the machine is suspended.

#include "boot_clock.h"

namespace tarnwick {

class BootTimeClock : public BootClock {
  public:
    std::int64_t Milliseconds() const override;
};

}  // namespace tarnwick
