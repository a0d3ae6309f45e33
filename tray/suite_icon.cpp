/*
 * Draws the icon as shapes on a 64-unit grid and renders it afresh for each requested pixel size,
 * so small sizes are not shrunk from a larger bitmap.
 */
#include "suite_icon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace tarnwick::tray {

void PaintSuiteIcon(QPainter& p, int size) {
    p.setRenderHint(QPainter::Antialiasing);
    // At size 16 the factor is 0.25, making the 60-unit tile 15 pixels wide; dividing by 64 as an
    // integer would give 0. The scaling stays on the caller's painter.
    p.scale(size / 64.0, size / 64.0);

    // The note: a white sheet with a red band, on a deep blue tile.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x1f, 0x4e, 0x8c));
    p.drawRoundedRect(QRectF(2, 2, 60, 60), 12, 12);
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(11, 9, 38, 44), 4, 4);
    p.setBrush(QColor(0xd6, 0x3a, 0x2f));
    p.drawRect(QRectF(11, 9, 38, 9));
    p.setPen(QPen(QColor(0x9a, 0xa5, 0xb1), 3, Qt::SolidLine, Qt::RoundCap));
    // The line at y 42 stops at x 32, short of the bell's left edge near 42.
    for (int y : {26, 34, 42}) p.drawLine(QPointF(17, y), QPointF(y == 42 ? 32 : 43, y));

    // The bell, gold, over the note's lower right corner.
    QPainterPath bell;
    bell.moveTo(38, 56);
    bell.lineTo(60, 56);
    bell.cubicTo(56, 52, 56, 47, 56, 43);
    bell.cubicTo(56, 36, 53, 32, 49, 32);
    bell.cubicTo(45, 32, 42, 36, 42, 43);
    bell.cubicTo(42, 47, 42, 52, 38, 56);
    bell.closeSubpath();
    p.setPen(QPen(QColor(0x6b, 0x4a, 0x00), 1.5));
    p.setBrush(QColor(0xf2, 0xb8, 0x1b));
    p.drawPath(bell);
    p.drawEllipse(QPointF(49, 59), 3, 3);
}

QImage DrawSuiteIcon(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, which would show around the tile's rounded corners.
    image.fill(Qt::transparent);
    QPainter p(&image);
    PaintSuiteIcon(p, size);
    // Painting must finish before the image is handed out.
    p.end();
    return image;
}

QIcon SuiteIcon() {
    QIcon icon;
    // QPixmap needs a running QGuiApplication, so call this only after one exists.
    for (int size : {16, 22, 24, 32, 48, 64, 128})
        icon.addPixmap(QPixmap::fromImage(DrawSuiteIcon(size)));
    return icon;
}

}  // namespace tarnwick::tray
