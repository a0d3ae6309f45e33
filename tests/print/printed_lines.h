#pragma once
// Reads a recording printer back as lines of text, the way a reader sees the paper.

#include <string>
#include <vector>

#include "recording_printer.h"

namespace tarnwick::testing {

struct PrintedLine {
    int document;
    int page;
    double x;  // where the line's first piece starts, inches
    double y;
    std::string text;
};

// Pieces printed at the same height of the same page form one line, in the order printed;
// lines holding only spaces are left out.
inline std::vector<PrintedLine> LinesOf(const RecordingPrinterDevice& device) {
    std::vector<PrintedLine> lines;
    for (const PrintedText& piece : device.printed) {
        if (!lines.empty() && lines.back().document == piece.document &&
            lines.back().page == piece.page && lines.back().y == piece.y) {
            lines.back().text += piece.text;
        } else {
            lines.push_back({piece.document, piece.page, piece.x, piece.y, piece.text});
        }
    }
    std::vector<PrintedLine> visible;
    for (const PrintedLine& line : lines)
        if (line.text.find_first_not_of(' ') != std::string::npos) visible.push_back(line);
    return visible;
}

inline std::vector<std::string> TextsOf(const std::vector<PrintedLine>& lines) {
    std::vector<std::string> texts;
    for (const PrintedLine& line : lines) texts.push_back(line.text);
    return texts;
}

}  // namespace tarnwick::testing
