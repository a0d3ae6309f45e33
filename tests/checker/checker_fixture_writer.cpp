// Writes the databases the checker's end-to-end scripts run on, through the real record file,
// and reads one back for the scripts to inspect.
//   checker_fixture_writer <home> run|three|one|race|sweep|expired   writes <home>/Tarnwick.Rec
//   checker_fixture_writer <home> damaged         three messages under the count -1
//   checker_fixture_writer <home> dump            prints one line per message

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "message_fixtures.h"

using namespace tarnwick;

namespace {

MessageRecord DuringTheAfternoon(MessageRecord m) {
    m.Checkmarks[5] = 0;
    m.TimeOfDay[2] = -1;
    m.TimeOfDay[6] = -1;
    return m;
}

MessageRecord Expired(const std::string& body);
std::vector<MessageRecord> Sweep();

const std::map<std::string, std::vector<MessageRecord>>& Cases() {
    static const std::map<std::string, std::vector<MessageRecord>> cases = {
        {"run",
         {fixtures::Active("Water the plants"),
          fixtures::Active("Staff meeting in room 4", "Bob, Alice"),
          fixtures::SuspendedPast("Renew the parking permit"), fixtures::Inactive("Not due yet"),
          fixtures::Active("Call the dentist", "JOE"),
          DuringTheAfternoon(fixtures::Active("Back up the laptop"))}},
        {"three",
         {fixtures::Active("First of three"), fixtures::Active("Second of three"),
          fixtures::Active("Third of three")}},
        {"one", {fixtures::Active("A single reminder")}},
        // The checker erases the second one's suspension once the first box is answered.
        {"race",
         {fixtures::Active("Shown first"), fixtures::SuspendedPast("Suspension runs out"),
          fixtures::Active("Moved by the editor")}},
        {"expired", {Expired("gone before")}},
        {"sweep", Sweep()},
    };
    return cases;
}

// Delete On Expire, over since January 2000.
MessageRecord Expired(const std::string& body) {
    MessageRecord m = fixtures::Active(body);
    m.Checkmarks[1] = 1;
    m.Checkmarks[2] = 0;
    m.StartDate = "01/01/00";
    m.EndDate = "01/02/00";
    return m;
}

// 20,000 messages for the editor's exit sweep, every other one expired.
std::vector<MessageRecord> Sweep() {
    std::vector<MessageRecord> all;
    char body[32];
    for (int k = 1; k <= 10000; ++k) {
        std::snprintf(body, sizeof body, "keep %05d", k);
        all.push_back(fixtures::Active(body));
        std::snprintf(body, sizeof body, "gone %05d", k);
        all.push_back(Expired(body));
    }
    return all;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <home> run|three|one|dump\n", argv[0]);
        return 2;
    }
    const std::string path = std::string(argv[1]) + "/" + kDatabaseFileName;
    const std::string which = argv[2];
    if (which == "dump") {
        int k = 0;
        for (const auto& m : fixtures::ReadDatabase(path))
            std::printf("%d\t%s\t%s\tsuspend=%d\tcount=%d\n", ++k, m.ToWhom.c_str(), m.Body.c_str(),
                        m.Checkmarks[4], m.SuspendCount);
        return 0;
    }
    if (which == "damaged") {
        const std::vector<MessageRecord> three = Cases().at("three");
        if (fixtures::WriteDatabase(path, three) != RecordStatus::Ok) return 1;
        // A count of -1, as a damaged file may hold it.
        std::FILE* file = std::fopen(path.c_str(), "r+b");
        if (!file || std::fwrite("\xFF\xFF", 1, 2, file) != 2 || std::fclose(file) != 0) return 1;
        return 0;
    }
    auto found = Cases().find(which);
    if (found == Cases().end()) {
        std::fprintf(stderr, "unknown case %s\n", which.c_str());
        return 2;
    }
    if (fixtures::WriteDatabase(path, found->second) != RecordStatus::Ok) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return 1;
    }
    return 0;
}
