#include "window_fonts.h"

#include <QFontDatabase>
#include <QStringList>

namespace tarnwick::editor {

namespace {

// The families from the first one installed on: the font system would otherwise look for a
// stand-in for each missing one in front of it, at every size and weight asked for, before it
// takes the same installed family.
QStringList FromFirstInstalled(const QStringList& families) {
    static const QStringList installed = QFontDatabase::families();
    for (qsizetype i = 0; i < families.size(); ++i) {
        if (installed.contains(families[i], Qt::CaseInsensitive)) return families.mid(i);
    }
    return families;
}

QFont Font(const QStringList& families, qreal points, bool bold) {
    QFont font;
    font.setFamilies(FromFirstInstalled(families));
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
