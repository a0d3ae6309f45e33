#pragma once
// A clock for measuring intervals that keeps running while the machine sleeps, so that a
// countdown knows how much time really passed between two of its ticks.

#include <cstdint>

namespace tarnwick {

class BootClock {
  public:
    virtual ~BootClock() = default;
    // Milliseconds since some fixed moment; never goes back.
    virtual std::int64_t Milliseconds() const = 0;
};

}  // namespace tarnwick
