#pragma once
// The one-line text of a message's time frame, the same in the checker, editor and printout.

#include <string>

#include "record_file.h"

namespace tarnwick {

// "At 12:15 PM", "From 08:00 AM to 10:30 AM", "Before the morning", or empty.
std::string TimeHandler(const MessageRecord& message);

}  // namespace tarnwick
