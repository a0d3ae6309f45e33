// tarnwick_box_probe NUMBER [DETAIL]: shows one catalogue message through the real boxes
// and prints the answer, so an end-to-end run can drive a box a user would see.

#include <QApplication>
#include <cstdio>
#include <string>

#include "catalogue.h"
#include "qt_dialogs.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: tarnwick_box_probe NUMBER [DETAIL]\n");
        return 64;
    }
    tarnwick::QtDialogs dialogs;
    const int answer =
        tarnwick::ShowCatalogMessage(dialogs, std::stoi(argv[1]), argc == 3 ? argv[2] : "");
    std::printf("%d\n", answer);
    return 0;
}
