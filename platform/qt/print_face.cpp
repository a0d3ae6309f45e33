/*
 * Turns a printout's font request into a QFont, listing a substitute family after the requested
 * name for three common faces.
 */
#include "print_face.h"

#include <QStringList>

namespace tarnwick {

QFont PrintFace(const DeviceFont& font) {
    const QString name = QString::fromStdString(font.name);
    QStringList families{name};
    if (name.compare("Times New Roman", Qt::CaseInsensitive) == 0) families << "Liberation Serif";
    if (name.compare("Arial", Qt::CaseInsensitive) == 0) families << "Liberation Sans";
    if (name.compare("Courier New", Qt::CaseInsensitive) == 0) families << "Liberation Mono";
    QFont face;
    face.setFamilies(families);
    // Qt accepts only point sizes above zero, so other requests become one point.
    face.setPointSizeF(font.size > 0 ? font.size : 1);
    face.setBold(font.bold);
    face.setItalic(font.italic);
    return face;
}

}  // namespace tarnwick
