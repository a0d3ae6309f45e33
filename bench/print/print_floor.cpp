// The floor of the printing program's benchmark as a program of its own: a Qt application that
// draws given lines with a bare QPrinter loop into a PDF file, and ends.
//   print_floor LINES OUT.pdf
// LINES holds one drawn line a line: page, x and y in twips, size, bold, italic, face and text,
// separated by tabs.

#include <QApplication>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "bare_loop.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s LINES OUT.pdf\n", argv[0]);
        return 2;
    }
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    std::ifstream in(argv[1]);
    std::vector<tarnwick::bench::DrawnLine> lines;
    for (std::string row; std::getline(in, row);) {
        std::istringstream fields(row);
        tarnwick::bench::DrawnLine line{};
        int bold = 0, italic = 0;
        fields >> line.page >> line.x >> line.y >> line.font.size >> bold >> italic;
        fields.ignore(1);
        std::getline(fields, line.font.name, '\t');
        std::getline(fields, line.text);
        line.font.bold = bold != 0;
        line.font.italic = italic != 0;
        lines.push_back(std::move(line));
    }
    return tarnwick::bench::DrawBare(lines, QString::fromLocal8Bit(argv[2])) ? 0 : 1;
}
