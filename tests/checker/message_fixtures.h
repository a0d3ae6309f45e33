#pragma once
// Small message records for the checker's tests and for the fixture writer the end-to-end
// scripts use, written through the real record file so both read back what users' files hold.

#include <string>
#include <vector>

#include "message_store.h"
#include "record_file.h"

namespace tarnwick::fixtures {

// Shown on every run: a single date of wildcards only, on any day, at 09:30 AM.
inline MessageRecord Active(const std::string& body, const std::string& toWhom = "") {
    MessageRecord m;
    m.Body = body;
    m.ToWhom = toWhom;
    m.StartDate = "**/**/**";
    m.EndDate = "**/**/**";
    m.StartTime = "09:30 AM";
    m.EndTime = "10:00 AM";
    m.Checkmarks[2] = 1;  // single date
    m.Checkmarks[3] = 1;  // single time
    m.Checkmarks[5] = 1;  // specific time
    m.DayOfWeek[8] = 1;   // any day
    return m;
}

// Never shown in this century's runs: its only date is in 2090.
inline MessageRecord Inactive(const std::string& body, const std::string& toWhom = "") {
    MessageRecord m = Active(body, toWhom);
    m.StartDate = "01/01/90";
    return m;
}

// Suspended for one revolution of a range that ended in January 2000: the next run erases
// the suspension and, the range being over, still does not show it.
inline MessageRecord SuspendedPast(const std::string& body, const std::string& toWhom = "") {
    MessageRecord m = Active(body, toWhom);
    m.Checkmarks[2] = 0;
    m.StartDate = "01/01/00";
    m.EndDate = "01/02/00";
    m.Checkmarks[4] = 1;
    m.SuspendCount = 1;
    return m;
}

// Writes the messages as the editor would: every block, then the count.
inline RecordStatus WriteDatabase(const std::string& path, const std::vector<MessageRecord>& all) {
    return testing::StoreMessages(path, all);
}

inline std::vector<MessageRecord> ReadDatabase(const std::string& path) {
    MessageDatabase db(path);
    std::vector<MessageRecord> all;
    if (db.Open() != OpenStatus::Ok) return all;
    db.ResizeMessages(db.MessageCount);
    for (int i = 1; i <= db.MessageCount; ++i) {
        db.ReadMessage(i);
        all.push_back(db.Messages(i));
    }
    db.Close();
    return all;
}

}  // namespace tarnwick::fixtures
