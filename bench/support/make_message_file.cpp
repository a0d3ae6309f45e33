// Writes a sample message file: make_message_file N inactive|expired PATH. "inactive" holds no
// message active today; "expired" has every other message a Delete On Expire one whose last
// date has passed, for the editor's exit sweep.

#include <cstdlib>
#include <iostream>
#include <string>

#include "message_files.h"

int main(int argc, char** argv) {
    using namespace tarnwick::bench;
    const std::string kind = argc == 4 ? argv[2] : "";
    const int n = argc == 4 ? std::atoi(argv[1]) : 0;
    if (n < 0 || n > 32767 || (kind != "inactive" && kind != "expired")) {
        std::cerr << "usage: make_message_file N inactive|expired PATH (N up to 32767)\n";
        return 2;
    }
    WriteMessageFile(argv[3], n, kind == "inactive" ? Mix::AllInactive : Mix::HalfExpired,
                     TodayOnThisMachine());
    return 0;
}
