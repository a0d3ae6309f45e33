#pragma once
// X11 window helpers. Keeps a small helper window off the desktop's task bar. Qt marks a tool
// window as a utility, but a task bar still lists one whose owner is not on the screen, as the
// progress window's owner is not while the database is read at start.

class QImage;
class QWidget;

namespace tarnwick {

// The picture the display server itself fills the window with when it maps or uncovers it,
// before the program has drawn: without one the window shows, for a moment, whatever lay
// beneath. Tiled when smaller than the window. Call before the window is first shown; does
// nothing on a desktop other than X11.
void ShowPictureWhenMapped(QWidget* window, const QImage& picture);

// Call before the window is first shown; does nothing on a desktop other than X11.
void KeepOffTaskBar(QWidget* window);

// Whether the X11 display the program runs on has a tray that embeds icons (a panel owns
// the system-tray selection of the default screen); false on a desktop other than X11.
bool X11TrayPresent();

}  // namespace tarnwick
