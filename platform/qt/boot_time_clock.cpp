/*
 * Turns a kernel clock reading into whole milliseconds.
 */
#include "boot_time_clock.h"

#include <time.h>

namespace tarnwick {

std::int64_t BootTimeClock::Milliseconds() const {
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    // Fractions are dropped: 1 s and 2999999 ns give 1002.
    return std::int64_t{now.tv_sec} * 1000 + now.tv_nsec / 1000000;
}

}  // namespace tarnwick
