#pragma once
// A record file holding given messages, written through the real record file the way the
// editor writes it (every block, then the count), for tests and the fixture writers.

#include <cstdint>
#include <string>
#include <vector>

#include "record_file.h"

namespace tarnwick::testing {

// Ok, or the first failure; then error (when given) says why.
inline RecordStatus StoreMessages(const std::string& path,
                                  const std::vector<MessageRecord>& messages,
                                  std::string* error = nullptr) {
    MessageDatabase db(path);
    auto failed = [&](RecordStatus status) {
        if (error) *error = db.LastError();
        return status;
    };
    if (db.Open() != OpenStatus::Ok) return failed(RecordStatus::CannotOpen);
    const int count = static_cast<int>(messages.size());
    db.ResizeMessages(count);
    for (int k = 1; k <= count; ++k) {
        db.Messages(k) = messages[static_cast<std::size_t>(k - 1)];
        if (RecordStatus s = db.WriteMessage(k); s != RecordStatus::Ok) return failed(s);
    }
    db.MessageCount = static_cast<std::int16_t>(count);
    if (RecordStatus s = db.Commit(); s != RecordStatus::Ok) return failed(s);
    return RecordStatus::Ok;
}

}  // namespace tarnwick::testing
