#pragma once
// The faces and the panel colour of the about boxes. Where the faces are not installed, the
// metric-compatible free ones stand in, so lines keep the width they were placed for.

#include <QColor>
#include <QFont>

namespace tarnwick {

inline QFont AboutFont(const QString& family, const QString& standIn, QFont::StyleHint hint,
                       qreal points, bool bold, bool italic) {
    QFont font;
    font.setFamilies(
        {family, standIn,
         hint == QFont::Serif ? QStringLiteral("DejaVu Serif") : QStringLiteral("DejaVu Sans")});
    font.setStyleHint(hint);
    font.setPointSizeF(points);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

// "Times New Roman"
inline QFont SerifFont(qreal points, bool bold = false, bool italic = false) {
    return AboutFont(QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"),
                     QFont::Serif, points, bold, italic);
}

// "MS Sans Serif", the face of a caption that names none
inline QFont SansSerifFont(qreal points, bool bold = false) {
    return AboutFont(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"),
                     QFont::SansSerif, points, bold, false);
}

// The light blue of the plain window's panel and of the cartoon's sign.
inline QColor LightBlue() {
    return {0xC0, 0xE4, 0xFF};
}

}  // namespace tarnwick
