#pragma once
// The suite's own icon, drawn here rather than shipped as a picture: a reminder note with a
// bell, readable at the notification area's small sizes.

#include <QIcon>
#include <QImage>

namespace tarnwick::tray {

QImage DrawSuiteIcon(int size);
// The icon at the sizes a tray and a menu ask for.
QIcon SuiteIcon();

}  // namespace tarnwick::tray
