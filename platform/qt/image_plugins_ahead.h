#pragma once
// Qt's image reader loads every image plugin installed (and the libraries they bring: the SVG
// module, the JPEG library) and asks each whether it reads a picture before it reads even one
// of its own PNG pictures, as the style draws a group box's frame or the menu bar makes its
// arrow for the commands that do not fit. That is several milliseconds on the way to a first
// window made of such controls, spent on the window's own thread.

#include <thread>

namespace tarnwick {

// Loads the image plugins on a thread of its own while the program goes on, once for the
// whole run: the first picture read finds them loaded, or waits only for what is left of the
// loading. Call after the QApplication exists, before the first window; the thread handed back
// waits for the loading to end when it goes.
std::jthread LoadImagePluginsAhead();

}  // namespace tarnwick
