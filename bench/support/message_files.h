#pragma once
// Message files of N messages as users write them: texts of every length with accented
// letters and line breaks, general and addressed messages, every wildcard shape, single
// dates and ranges, precise and general time frames, Delete On Expire and suspensions.
// The same i always gives the same message, so every run measures the same files.

#include <string>

#include "calendar.h"
#include "record_file.h"

namespace tarnwick::bench {

enum class Mix {
    // Not one message is active on the given day, and no run on that day changes the file:
    // no suspension ends and nothing has expired.
    AllInactive,
    // Every other message (the even ones) is a Delete On Expire message whose last date has
    // passed; the others stay.
    HalfExpired,
};

MessageRecord SampleMessage(int i, Mix mix, const Date& today);

// Writes n messages, then the count, into a new file at path.
void WriteMessageFile(const std::string& path, int n, Mix mix, const Date& today);

// True when the editor's exit sweep would remove the message on that day.
bool HasExpired(const MessageRecord& message, const Date& today);

// A private folder under the temporary directory, removed with its files.
class ScratchFolder {
  public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    std::string File(const std::string& name) const { return path_ + "/" + name; }
    const std::string& Path() const { return path_; }

  private:
    std::string path_;
};

// Today by the machine's clock, as the programs see it.
Date TodayOnThisMachine();

}  // namespace tarnwick::bench
