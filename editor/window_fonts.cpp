#include "window_fonts.h"

#include <QStringList>

namespace tarnwick::editor {

namespace {

QFont Font(const QStringList& families, qreal points, bool bold) {
    QFont font;
    font.setFamilies(families);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

}  // namespace

QFont SerifFont(qreal points, bool bold) {
    return Font({"Times New Roman", "Liberation Serif"}, points, bold);
}

QFont CaptionFont(qreal points, bool bold) {
    return Font({"MS Serif", "Liberation Serif", "Times New Roman"}, points, bold);
}

QFont SansSerifFont(qreal points, bool bold) {
    return Font({"MS Sans Serif", "Liberation Sans", "Arial"}, points, bold);
}

}  // namespace tarnwick::editor
