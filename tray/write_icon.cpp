// Writes the suite's icon as a picture file for the desktop's menus and start-up entry, at
// build time, from the same drawing the tray program shows.
//   tarnwick_write_icon <file.png>

#include <QGuiApplication>
#include <QImage>

#include <cstdio>
#include <cstdlib>

#include "suite_icon.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <file.png>\n", argv[0]);
        return 2;
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);
    if (!tarnwick::tray::DrawSuiteIcon(256).save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
