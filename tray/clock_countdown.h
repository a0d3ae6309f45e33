#pragma once
// The auto-clock's countdown, without any window: how long one countdown is, what each tick
// adds to it and the text that tells the user how much is left.

#include <cstdint>
#include <optional>
#include <string>

namespace tarnwick::tray {

// The tick of the tray's timer.
inline constexpr std::int32_t kTimerInterval = 60000;
inline constexpr std::int64_t kMinute = 60000;

// The hours of one countdown from the stored interval. A text that is no number, or a number
// below 1, would start the checker at every tick and reads as 1; a number above 24 reads as
// 24, as the window's own field keeps it, whether or not it would fit the countdown's 32 bits.
double CountdownHours(const std::optional<std::string>& stored);

// What one tick adds, from the time that really passed since the previous tick: whole
// minutes (to the nearest), at least one, so a tick after the machine slept counts the sleep.
std::int64_t TickStep(std::int64_t millisecondsSinceLastTick);

// "149 minutes left": the minutes as the shortest decimal text a reader would write.
std::string TimeLeftText(std::int32_t clockTotal, std::int32_t clockElapsed);

struct ClockCountdown {
    std::int32_t ClockTotal = 0;
    std::int32_t ClockElapsed = 0;
    bool FirstRunFlag = false;

    // A new countdown of the given length.
    void Begin(double hours);
    // Adds step, never past the end; true when the countdown has reached its end. The caller
    // then sets ClockElapsed to 0, and the next tick begins a countdown of the same length.
    bool Advance(std::int64_t step);
};

}  // namespace tarnwick::tray
