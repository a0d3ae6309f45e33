// The least a program of the suite can hold: a Qt application with every field of every
// message of the file decoded in memory, and nothing else. rss_floor FILE.

#include <QApplication>

#include <cstdlib>
#include <iostream>

#include "record_file.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: rss_floor FILE\n";
        return 2;
    }
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    tarnwick::MessageDatabase db(argv[1]);
    if (db.Open() != tarnwick::OpenStatus::Ok || db.ReadAll() != tarnwick::RecordStatus::Ok) {
        std::cerr << db.LastError() << "\n";
        return 1;
    }
    db.Close();
    std::cout << db.MessagesSize() << " messages held\n";
    return 0;
}
