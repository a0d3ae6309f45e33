#pragma once
// The suite's own icon, drawn here rather than shipped as a picture: a reminder note with a
// bell, readable at the notification area's small sizes.

#include <QIcon>
#include <QImage>

class QPainter;

namespace tarnwick::tray {

// Paints the icon into a square of size units from the painter's origin, on any device: a
// picture, or a vector file for desktops that scale it themselves.
void PaintSuiteIcon(QPainter& painter, int size);
QImage DrawSuiteIcon(int size);
// The icon at the sizes a tray and a menu ask for.
QIcon SuiteIcon();

}  // namespace tarnwick::tray
