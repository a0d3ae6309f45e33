#pragma once
// Messages brought back from a JSON export into the message file. Everything is checked
// before anything is written: a field the record cannot hold as it stands (a text too long
// for its slot or with characters its code page lacks, a date or time longer than its eight
// characters, a number out of its stored range) refuses the whole import.

#include <istream>
#include <optional>
#include <string>
#include <vector>

#include "record_file.h"

namespace tarnwick::cli {

struct ImportedMessages {
    std::vector<MessageRecord> messages;
    std::string error;  // "message 3: ..." when the export cannot be taken
};

// Reads an export of WriteJson's shape: {"count": n, "messages": [{every stored field}]}.
// Fields the record does not store ("number", "timeFrame") are not read.
ImportedMessages ReadJsonExport(std::istream& in);

struct ImportResult {
    bool ok = false;
    std::string message;  // what was done, or why nothing was
};

// Writes messages (after the file's own with append) into a new message file in home and
// renames it over the old one, which stays as "Tarnwick.Rec.bak". Refused while an editor
// holds the file.
ImportResult ImportMessages(const std::string& home, const std::vector<MessageRecord>& messages,
                            bool append);

}  // namespace tarnwick::cli
