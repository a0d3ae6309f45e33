// Writes a message file for the companion's tests through the real record file, from JSON
// on standard input in the shape the export gives ({"messages": [{"Body": ..., ...}]});
// fields left out take the values of an empty record.
//   cli_fixture_writer <file>

#include <cstdio>
#include <iostream>
#include <nlohmann/json.hpp>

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
    MessageDatabase db(argv[1]);
    if (db.Open() != OpenStatus::Ok) {
        std::fprintf(stderr, "%s\n", db.LastError().c_str());
        return 1;
    }
    db.ResizeMessages(static_cast<int>(list.size()));
    for (int k = 1; k <= static_cast<int>(list.size()); ++k) {
        db.Messages(k) = FromJson(list.at(static_cast<std::size_t>(k - 1)));
        if (db.WriteMessage(k) != RecordStatus::Ok) {
            std::fprintf(stderr, "%s\n", db.LastError().c_str());
            return 1;
        }
    }
    db.MessageCount = static_cast<std::int16_t>(list.size());
    return db.Commit() == RecordStatus::Ok ? 0 : 1;
}
