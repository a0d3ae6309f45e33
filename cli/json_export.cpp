// The whole message file as JSON, for backups and scripts: every stored field under its own
// name, the numbered check boxes and options as arrays in their stored order.

#include <nlohmann/json.hpp>

#include "commands.h"
#include "time_frame.h"

namespace tarnwick::cli {
namespace {

// Fields keep their stored order.
using Json = nlohmann::ordered_json;

template <typename T, std::size_t N>
Json Numbers(const OneBased<T, N>& values) {
    Json list = Json::array();
    for (std::size_t i = 1; i <= N; ++i) list.push_back(static_cast<int>(values[i]));
    return list;
}

}  // namespace

void WriteJson(const std::vector<MessageRecord>& messages, std::ostream& out) {
    // One message a line: a backup diffs and greps line by line, and it is still one JSON
    // document for a script.
    out << "{\n  \"count\": " << messages.size() << ",\n  \"messages\": [";
    for (std::size_t i = 0; i < messages.size(); ++i) {
        const MessageRecord& m = messages[i];
        const Json message = {
            {"number", i + 1},
            {"Body", m.Body},
            {"ToWhom", m.ToWhom},
            {"StartTime", m.StartTime},
            {"EndTime", m.EndTime},
            {"StartDate", m.StartDate},
            {"EndDate", m.EndDate},
            {"SuspendCount", m.SuspendCount},
            {"Checkmarks", Numbers(m.Checkmarks)},
            {"TimeOfDay", Numbers(m.TimeOfDay)},
            {"DayOfWeek", Numbers(m.DayOfWeek)},
            // Not stored: the line the checker shows under the text, for readers of the
            // export that do not know the rule.
            {"timeFrame", TimeHandler(m)},
        };
        // Texts come from the file's code page and are always whole UTF-8; a stray byte
        // would still be replaced rather than end the export.
        out << (i == 0 ? "\n    " : ",\n    ")
            << message.dump(-1, ' ', false, Json::error_handler_t::replace);
    }
    out << (messages.empty() ? "]\n}\n" : "\n  ]\n}\n");
}

}  // namespace tarnwick::cli
