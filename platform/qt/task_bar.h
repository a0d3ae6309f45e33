#pragma once
// Keeps a small helper window off the desktop's task bar. Qt marks a tool window as a
// utility, but a task bar still lists one whose owner is not on the screen, as the progress
// window's owner is not while the database is read at start.

class QWidget;

namespace tarnwick {

// Call before the window is first shown; does nothing on a desktop other than X11.
void KeepOffTaskBar(QWidget* window);

// Whether the X11 display the program runs on has a tray that embeds icons (a panel owns
// the system-tray selection of the default screen); false on a desktop other than X11.
bool X11TrayPresent();

}  // namespace tarnwick
