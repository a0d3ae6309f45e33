/*
 * Brings an export of the messages back into the message file in two steps that the caller runs in
 * order. ReadJsonExport turns the document into records through FromJson and its helpers, which
 * throw a Refusal at the first field that does not fit; one refusal empties the whole result.
 * ImportMessages then shuts out the editor, reads the old file, writes all records into a separate
 * new file and puts that in place only after the database has been committed. An early return
 * leaves ok false.
 */
#include "json_import.h"

#include <filesystem>
#include <nlohmann/json.hpp>
#include <utility>

#include "editor_lock.h"
#include "file_access.h"
#include "message_file.h"
#include "output_file.h"

namespace tarnwick::cli {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// In bytes of the code page: Text measures the converted text, so "é" counts as one although UTF-8
// takes two.
constexpr std::size_t kMaxTextBytes = RecordLength - 2;
// The largest value of the 16-bit MessageCount that ImportMessages fills in.
constexpr int kMaxMessages = 32767;

// Thrown with the reason a field cannot be taken; caught per message to name it.
struct Refusal {
    std::string field;
    std::string why;
};

const Json& Field(const Json& message, const std::string& name) {
    const auto found = message.find(name);
    if (found == message.end()) throw Refusal{name, "is missing"};
    return *found;
}

// The text as the record will hold it: it must come back the same from the file.
std::string Text(const Json& message, const std::string& name, std::size_t maxBytes, bool fixed) {
    const Json& value = Field(message, name);
    if (!value.is_string()) throw Refusal{name, "is not a text"};
    const std::string text = value.get<std::string>();
    const std::string stored = Utf8ToCp1252(text);
    // A character outside the code page does not survive the way there and back, so the comparison
    // finds it without a table of what is allowed.
    if (Cp1252ToUtf8(stored) != text)
        throw Refusal{name, "holds characters the message file cannot store"};
    if (stored.size() > maxBytes) {
        throw Refusal{name, "is " + std::to_string(stored.size()) + " characters long; the " +
                                "record holds " + std::to_string(maxBytes)};
    }
    // The fixed fields are stored as eight characters, filled with spaces.
    return fixed ? Fixed8(text) : text;
}

long long Number(const Json& value, const std::string& name, long long low, long long high) {
    // The type is asked first, as get would throw the JSON library's own exception on a text, and
    // the caller catches only Refusal. A number written as 3.0 is no integer here and is refused.
    if (!value.is_number_integer() || value.get<long long>() < low ||
        value.get<long long>() > high) {
        throw Refusal{name, "must be a whole number from " + std::to_string(low) + " to " +
                                std::to_string(high)};
    }
    return value.get<long long>();
}

template <typename T, std::size_t N>
void Numbers(const Json& message, const std::string& name, OneBased<T, N>& into, long long low,
             long long high) {
    const Json& list = Field(message, name);
    if (!list.is_array() || list.size() != N) {
        throw Refusal{name, "must be a list of " + std::to_string(N) + " whole numbers from " +
                                std::to_string(low) + " to " + std::to_string(high)};
    }
    // The record counts from 1 and the JSON list from 0: into[1] takes list[0].
    for (std::size_t i = 1; i <= N; ++i)
        into[i] = static_cast<T>(Number(list[i - 1], name, low, high));
}

MessageRecord FromJson(const Json& message) {
    if (!message.is_object()) throw Refusal{"", "is not an object"};
    MessageRecord m;
    m.Body = Text(message, "Body", kMaxTextBytes, false);
    m.ToWhom = Text(message, "ToWhom", kMaxTextBytes, false);
    m.StartTime = Text(message, "StartTime", 8, true);
    m.EndTime = Text(message, "EndTime", 8, true);
    m.StartDate = Text(message, "StartDate", 8, true);
    m.EndDate = Text(message, "EndDate", 8, true);
    m.SuspendCount =
        static_cast<std::uint8_t>(Number(Field(message, "SuspendCount"), "SuspendCount", 0, 255));
    Numbers(message, "Checkmarks", m.Checkmarks, 0, 255);
    Numbers(message, "TimeOfDay", m.TimeOfDay, -32768, 32767);
    Numbers(message, "DayOfWeek", m.DayOfWeek, 0, 255);
    return m;
}

}  // namespace

ImportedMessages ReadJsonExport(std::istream& in) {
    ImportedMessages result;
    Json document;
    try {
        document = Json::parse(in);
    } catch (const Json::parse_error& e) {
        result.error = std::string("not a JSON document: ") + e.what();
        return result;
    }
    // Anything but an object gives end() as well, so a bare list or number ends in the same error
    // and is not dereferenced.
    const auto list = document.is_object() ? document.find("messages") : document.end();
    if (list == document.end() || !list->is_array()) {
        result.error = "not an export of the messages: no \"messages\" list";
        return result;
    }
    // A count that differs from the list is an export cut short.
    if (const auto count = document.find("count");
        count != document.end() &&
        (!count->is_number_integer() ||
         count->get<long long>() != static_cast<long long>(list->size()))) {
        result.error = "the export counts " + count->dump() + " messages but holds " +
                       std::to_string(list->size());
        return result;
    }
    for (std::size_t i = 0; i < list->size(); ++i) {
        try {
            result.messages.push_back(FromJson((*list)[i]));
        } catch (const Refusal& refusal) {
            result.error = "message " + std::to_string(i + 1) +
                           (refusal.field.empty() ? "" : ": field \"" + refusal.field + "\"") +
                           " " + refusal.why;
            // The messages already read are dropped, so a refused export never yields a part of
            // itself.
            result.messages.clear();
            return result;
        }
    }
    return result;
}

ImportResult ImportMessages(const std::string& home, const std::vector<MessageRecord>& messages,
                            bool append) {
    ImportResult result;
    std::error_code failed;
    if (!fs::is_directory(home, failed)) {
        result.message = "no home directory \"" + home + "\"";
        return result;
    }
    const std::string path = ExistingSpelling((fs::path(home) / kDatabaseFileName).string());
    // Asked before the editor is shut out, because Take makes an empty file when there is none.
    // Asked later, a first import would seem to replace a file and would leave a backup of that
    // empty one.
    const bool existed = fs::exists(path, failed);
    if (existed && !fs::is_regular_file(path, failed)) {
        result.message = "\"" + path + "\" is not a regular file; nothing was imported";
        return result;
    }
    // Held until the new file is in place: an editor started meanwhile would keep the old
    // one open and write into it.
    const auto noEditor = EditorExclusion::Take(home, path, result.message);
    // Take fills in the message before it tries, so the missing object, not the text, is the sign
    // of an editor.
    if (!noEditor) return result;
    MessageFile old = ReadMessageFile(home);
    // Only append needs the old messages, so without it a file that cannot be read can still be
    // replaced.
    if (append && old.status != ReadStatus::Ok && old.status != ReadStatus::Missing) {
        result.message = old.error;
        return result;
    }
    std::vector<MessageRecord> all =
        append ? std::move(old.messages) : std::vector<MessageRecord>{};
    all.insert(all.end(), messages.begin(), messages.end());
    // Checked before the new file is begun, so the casts to int and to 16 bits below cannot
    // overflow.
    if (all.size() > static_cast<std::size_t>(kMaxMessages)) {
        result.message = "the message file holds at most " + std::to_string(kMaxMessages) +
                         " messages; this would make " + std::to_string(all.size());
        return result;
    }

    auto replacing = ReplacingFile::Begin(old.path, result.message);
    if (!replacing) return result;
    {
        // In a block of its own, so that the database object is gone before the file it wrote is
        // put in place.
        MessageDatabase db(replacing->Path());
        if (db.Open() != OpenStatus::Ok) {
            result.message = db.LastError();
            return result;
        }
        db.ResizeMessages(static_cast<int>(all.size()));
        // WriteMessage is given only the number, so the record must stand in Messages(k) first; k
        // = 1 takes all[0].
        for (int k = 1; k <= static_cast<int>(all.size()); ++k) {
            db.Messages(k) = all[static_cast<std::size_t>(k - 1)];
            if (db.WriteMessage(k) != RecordStatus::Ok) {
                result.message = db.LastError();
                return result;
            }
        }
        db.MessageCount = static_cast<std::int16_t>(all.size());
        if (db.Commit() != RecordStatus::Ok) {
            result.message = db.LastError();
            return result;
        }
    }
    const std::string backup = existed ? replacing->Target() + ".bak" : "";
    if (!replacing->Commit(result.message, backup)) return result;
    result.ok = true;
    result.message = "imported " + std::to_string(messages.size()) +
                     (messages.size() == 1 ? " message" : " messages") + " into \"" +
                     replacing->Target() + "\" (" + std::to_string(all.size()) + " in all)";
    if (existed) result.message += "; the old file is \"" + backup + "\"";
    return result;
}

}  // namespace tarnwick::cli
