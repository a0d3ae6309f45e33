// Writes a message file for the companion's tests through the real record file, from JSON
// on standard input in the shape the export gives ({"messages": [{"Body": ..., ...}]});
// fields left out take the values of an empty record.
//   cli_fixture_writer <file>

#include <cstdio>
#include <iostream>
#include <nlohmann/json.hpp>

#include "message_store.h"
#include "record_file.h"

using namespace tarnwick;

namespace {

template <typename T, std::size_t N>
void Fill(OneBased<T, N>& values, const nlohmann::json& list) {
    for (std::size_t i = 1; i <= N && i <= list.size(); ++i) values[i] = list.at(i - 1).get<T>();
}

MessageRecord FromJson(const nlohmann::json& j) {
    MessageRecord m;
    m.Body = j.value("Body", "");
    m.ToWhom = j.value("ToWhom", "");
    m.StartTime = j.value("StartTime", "");
    m.EndTime = j.value("EndTime", "");
    m.StartDate = j.value("StartDate", "");
    m.EndDate = j.value("EndDate", "");
    m.SuspendCount = j.value("SuspendCount", std::uint8_t{0});
    if (j.contains("Checkmarks")) Fill(m.Checkmarks, j["Checkmarks"]);
    if (j.contains("TimeOfDay")) Fill(m.TimeOfDay, j["TimeOfDay"]);
    if (j.contains("DayOfWeek")) Fill(m.DayOfWeek, j["DayOfWeek"]);
    return m;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <file>  (JSON on standard input)\n", argv[0]);
        return 2;
    }
    const nlohmann::json input = nlohmann::json::parse(std::cin);
    const nlohmann::json& list = input.at("messages");
    std::vector<MessageRecord> messages;
    for (const nlohmann::json& message : list) messages.push_back(FromJson(message));
    std::string error;
    if (tarnwick::testing::StoreMessages(argv[1], messages, &error) != RecordStatus::Ok) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    return 0;
}
