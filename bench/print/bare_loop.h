#pragma once
// The floor of the printing benchmarks: drawing given lines into a PDF file with nothing but a
// QPrinter and a QPainter, each line once, where the printout has it.

#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <string>
#include <vector>

#include "qt_print_target.h"
#include "qt_printer_device.h"

namespace tarnwick::bench {

struct DrawnLine {
    int page;
    double x, y;  // twips
    std::string text;
    DeviceFont font;
};

inline bool DrawBare(const std::vector<DrawnLine>& lines, const QString& file) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageLayout(FallbackPageLayout());
    printer.setOutputFileName(file);
    QPainter painter(&printer);
    const double scale = printer.resolution() / 1440.0;
    int page = 1;
    std::string face;
    double size = 0;
    double ascent = 0;
    for (const DrawnLine& line : lines) {
        if (line.page != page) {
            printer.newPage();
            page = line.page;
        }
        if (line.font.name != face || line.font.size != size) {
            face = line.font.name;
            size = line.font.size;
            const QFont font = PrintFace(line.font);
            painter.setFont(font);
            ascent = QFontMetricsF(font, &printer).ascent();
        }
        painter.drawText(QPointF(line.x * scale, line.y * scale + ascent),
                         QString::fromStdString(line.text));
    }
    return painter.end();
}

}  // namespace tarnwick::bench
