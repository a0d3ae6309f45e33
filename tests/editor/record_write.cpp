// Writes a record file from lines in the form the record dump prints (without the count
// line), so that an end-to-end script can start the editor on messages of its choosing:
//   Body|ToWhom|StartDate|EndDate|StartTime|EndTime|SuspendCount|Checkmarks|TimeOfDay|DayOfWeek
// with the three flag fields as digits ("00001", "10001000", "00000001") and "\n" in the
// text standing for a line feed.

#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "message_store.h"
#include "record_file.h"

namespace {

std::string LineFeeds(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace tarnwick;
    if (argc != 2) {
        std::cerr << "usage: editor_record_write FILE < messages\n";
        return 2;
    }
    std::vector<MessageRecord> messages;
    for (std::string line; std::getline(std::cin, line);) {
        if (line.empty()) continue;
        std::vector<std::string> f;
        std::stringstream in(line);
        for (std::string field; std::getline(in, field, '|');) f.push_back(field);
        if (f.size() != 10 || f[7].size() != 5 || f[8].size() != 8 || f[9].size() != 8) {
            std::cerr << "bad line: " << line << "\n";
            return 2;
        }
        MessageRecord m;
        m.Body = LineFeeds(f[0]);
        m.ToWhom = f[1];
        m.StartDate = f[2];
        m.EndDate = f[3];
        m.StartTime = f[4];
        m.EndTime = f[5];
        m.SuspendCount = static_cast<std::uint8_t>(std::stoi(f[6]));
        for (int i = 1; i <= 5; ++i) m.Checkmarks[i] = static_cast<std::uint8_t>(f[7][i - 1] - '0');
        for (int i = 1; i <= 8; ++i) m.TimeOfDay[i] = f[8][i - 1] == '1' ? -1 : 0;
        for (int i = 1; i <= 8; ++i) m.DayOfWeek[i] = static_cast<std::uint8_t>(f[9][i - 1] - '0');
        messages.push_back(m);
    }
    std::string error;
    if (tarnwick::testing::StoreMessages(argv[1], messages, &error) != RecordStatus::Ok) {
        std::cerr << error << "\n";
        return 1;
    }
    return 0;
}
