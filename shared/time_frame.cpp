#include "time_frame.h"

namespace tarnwick {

std::string TimeHandler(const MessageRecord& message) {
    if (message.Checkmarks[5] == 1) {
        // The stored fields go out as they are, prompt characters and all.
        if (message.Checkmarks[3] != 0) return "At " + message.StartTime;
        return "From " + message.StartTime + " to " + message.EndTime;
    }
    // Each of the first four options overrides the one before it; the editor never sets two,
    // but a hand-made record must still read the same in every program.
    std::string text;
    if (message.TimeOfDay[1] == -1) text = "Before the ";
    if (message.TimeOfDay[2] == -1) text = "During the ";
    if (message.TimeOfDay[3] == -1) text = "After the ";
    if (message.TimeOfDay[4] == -1) text.clear();
    static constexpr const char* kParts[] = {"morning", "afternoon", "evening", "night"};
    for (int i = 0; i < 4; ++i) {
        if (message.TimeOfDay[5 + i] == -1) text += kParts[i];
    }
    return text;
}

}  // namespace tarnwick
