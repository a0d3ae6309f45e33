#pragma once
// The message file read for looking only: opened read-only, never created, never written,
// so that a terminal, a cron job or a backup can read it while the suite runs.

#include <string>
#include <vector>

#include "record_file.h"

namespace tarnwick::cli {

enum class ReadStatus { Ok, Missing, CannotRead, Damaged };

struct MessageFile {
    ReadStatus status = ReadStatus::Ok;
    std::string path;                     // the file read, or the one looked for
    std::string error;                    // one line for the user when status is not Ok
    std::vector<MessageRecord> messages;  // messages[k - 1] is message k
};

// Reads "Tarnwick.Rec" from the home folder, whatever the letter case of its name. A count
// below zero, or a count that reaches past the blocks the file holds, makes it damaged.
MessageFile ReadMessageFile(const std::string& home);

}  // namespace tarnwick::cli
