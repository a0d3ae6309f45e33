/*
 * Works out in milliseconds how long a countdown lasts, how much a tick adds and what text shows
 * the rest; Begin sets the length, and Advance is then called once per tick.
 */
#include "clock_countdown.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "settings.h"

namespace tarnwick::tray {

double CountdownHours(const std::optional<std::string>& stored) {
    const std::optional<double> hours = stored ? ParseDecimal(*stored) : std::optional<double>(1.0);
    if (!hours || *hours < 1) return 1;
    if (*hours > 24) return 24;
    return *hours;
}

std::int64_t TickStep(std::int64_t millisecondsSinceLastTick) {
    // Adding half a minute before dividing rounds to the nearest: 89999 gives 1 minute, 90000
    // gives 2, and 10000 gives 0, which the next line raises to 1.
    const std::int64_t minutes = (millisecondsSinceLastTick + kMinute / 2) / kMinute;
    return std::max<std::int64_t>(minutes, 1) * kMinute;
}

std::string TimeLeftText(std::int32_t clockTotal, std::int32_t clockElapsed) {
    const double left = clockTotal / 60000.0 - clockElapsed / 60000.0;
    // Fifteen significant digits: 59.6, where the exact binary value would print as
    // 59.599999999999994.
    char text[32];
    std::snprintf(text, sizeof text, "%.15g", left == 0 ? 0.0 : left);
    return std::string(text) + " minutes left";
}

void ClockCountdown::Begin(double hours) {
    ClockElapsed = 0;
    ClockTotal = static_cast<std::int32_t>(std::llround(hours * 3600000.0));
}

bool ClockCountdown::Advance(std::int64_t step) {
    const std::int64_t left = std::int64_t{ClockTotal} - ClockElapsed;
    // Clamped in 64 bits before narrowing, so the step of a long sleep cannot overflow
    // ClockElapsed.
    ClockElapsed = static_cast<std::int32_t>(
        ClockElapsed + std::clamp<std::int64_t>(step, 0, std::max<std::int64_t>(left, 0)));
    return ClockElapsed >= ClockTotal;
}

}  // namespace tarnwick::tray
