// Writes the database the printing program's end-to-end scripts print from a long list:
//   print_fixture_writer <home> <count>   that many general messages, numbered in their text

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "message_fixtures.h"

using namespace tarnwick;

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <home> <count>\n", argv[0]);
        return 2;
    }
    std::vector<MessageRecord> messages;
    for (int i = 1; i <= std::atoi(argv[2]); ++i)
        messages.push_back(fixtures::Active("Reminder number " + std::to_string(i)));
    const std::string path = std::string(argv[1]) + "/" + kDatabaseFileName;
    if (fixtures::WriteDatabase(path, messages) != RecordStatus::Ok) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return 1;
    }
    return 0;
}
