#include "message_file.h"

#include "file_access.h"
#include "ordered_text.h"

#include <algorithm>
#include <filesystem>

namespace tarnwick::cli {

namespace {

// The terminal gets one line for one trouble.
std::string OneLine(std::string text) {
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

}  // namespace

MessageFile ReadMessageFile(const std::string& home) {
    MessageFile result;
    MessageDatabase db((std::filesystem::path(home) / kDatabaseFileName).string());
    // The spelling the suite's programs take, "TARNWICK.REC" from an old desktop included.
    result.path = ExistingSpelling(db.Path());
    auto fail = [&](ReadStatus status, const std::string& why) {
        result.status = status;
        result.error = OneLine(why);
        result.messages.clear();
        return result;
    };
    switch (db.OpenToLook()) {
        case OpenStatus::Ok:
            break;
        case OpenStatus::Missing:
            return fail(ReadStatus::Missing, "no message file \"" + result.path + "\"");
        default:
            return fail(ReadStatus::CannotRead, db.LastError());
    }
    // Judged on the count read under the read's own lock: one moment's picture, the count
    // and the blocks it covers as one writer left them.
    if (db.ReadAllAtOnce(WorkThreads()) != RecordStatus::Ok)
        return fail(ReadStatus::CannotRead, db.LastError());
    const int count = db.StoredCount();
    if (db.Damaged() == Damage::NegativeCount) {
        return fail(ReadStatus::Damaged,
                    "the message file \"" + result.path + "\" is damaged: its message count is " +
                        std::to_string(count) + " (the editor offers to recover its messages)");
    }
    if (db.Damaged() == Damage::CountPastBlocks) {
        return fail(ReadStatus::Damaged, "the message file \"" + result.path +
                                             "\" is damaged: it counts " + std::to_string(count) +
                                             " messages but holds " +
                                             std::to_string(db.WholeBlocks()));
    }
    result.messages = db.TakeMessages();
    return result;
}

}  // namespace tarnwick::cli
