// Prints a record file as every reader of the suite sees it: the count, then one line per
// message with its fields separated by '|'. Lets the end-to-end scripts check what the
// editor stored without a program of their own.

#include <cstdio>
#include <iostream>

#include "record_file.h"

int main(int argc, char** argv) {
    using namespace tarnwick;
    if (argc != 2) {
        std::cerr << "usage: editor_record_dump FILE\n";
        return 2;
    }
    MessageDatabase db(argv[1]);
    if (db.Open() != OpenStatus::Ok || db.ReadAll() != RecordStatus::Ok) {
        std::cerr << db.LastError() << "\n";
        return 1;
    }
    std::cout << "count " << db.MessageCount << "\n";
    for (int k = 1; k <= db.MessageCount; ++k) {
        const MessageRecord& m = db.Messages(k);
        std::cout << m.Body << '|' << m.ToWhom << '|' << m.StartDate << '|' << m.EndDate << '|'
                  << m.StartTime << '|' << m.EndTime << '|' << int{m.SuspendCount} << '|';
        for (int i = 1; i <= 5; ++i) std::cout << int{m.Checkmarks[i]};
        std::cout << '|';
        for (int i = 1; i <= 8; ++i) std::cout << (m.TimeOfDay[i] == -1 ? '1' : '0');
        std::cout << '|';
        for (int i = 1; i <= 8; ++i) std::cout << int{m.DayOfWeek[i]};
        std::cout << "\n";
    }
    db.Close();
    return 0;
}
