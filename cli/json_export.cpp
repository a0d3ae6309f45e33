// The whole message file as JSON, for backups and scripts: every stored field under its own
// name, the numbered check boxes and options as arrays in their stored order.

#include <nlohmann/json.hpp>

#include "commands.h"
#include "occurrences.h"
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

// Texts come from the file's code page and are always whole UTF-8; a stray byte would still
// be replaced rather than end the output.
std::string Dump(const Json& value) {
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::vector<std::size_t> ActiveOn(const std::vector<MessageRecord>& messages, const Date& day,
                                  const std::string& login) {
    std::vector<std::size_t> active;
    for (const std::size_t i : CheckerOrder(messages, login)) {
        if (!Occurrences(messages[i], day, day, 1).empty()) active.push_back(i);
    }
    return active;
}

// Status bars read the tooltip as markup.
std::string Markup(const std::string& text) {
    std::string out;
    for (const char c : text) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else
            out += c;
    }
    return out;
}

}  // namespace

int WriteActiveJson(const std::vector<MessageRecord>& messages, const Date& day,
                    const std::string& login, std::ostream& out) {
    Json list = Json::array();
    const std::vector<std::size_t> active = ActiveOn(messages, day, login);
    for (const std::size_t i : active) {
        list.push_back({{"number", i + 1},
                        {"addressees", messages[i].ToWhom},
                        {"text", messages[i].Body},
                        {"timeFrame", TimeHandler(messages[i])}});
    }
    const Json document = {{"date", IsoDate(day)}, {"login", UpperCase(login)}, {"messages", list}};
    out << Dump(document) << '\n';
    return static_cast<int>(active.size());
}

int WriteStatusBarLine(const std::vector<MessageRecord>& messages, const Date& day,
                       const std::string& login, std::ostream& out) {
    const std::vector<std::size_t> active = ActiveOn(messages, day, login);
    std::string tooltip;
    for (const std::size_t i : active) {
        std::string line = ShownText(messages[i].Body);
        if (const std::string frame = ShownText(TimeHandler(messages[i])); !frame.empty())
            line += " (" + frame + ")";
        if (!messages[i].ToWhom.empty()) line = ShownText(messages[i].ToWhom) + ": " + line;
        tooltip += (tooltip.empty() ? "" : "\n") + Markup(line);
    }
    const Json line = {{"text", std::to_string(active.size())},
                       {"tooltip", tooltip},
                       {"class", active.empty() ? "none" : "active"}};
    out << Dump(line) << '\n';
    return static_cast<int>(active.size());
}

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
        out << (i == 0 ? "\n    " : ",\n    ") << Dump(message);
    }
    out << (messages.empty() ? "]\n}\n" : "\n  ]\n}\n");
}

}  // namespace tarnwick::cli
