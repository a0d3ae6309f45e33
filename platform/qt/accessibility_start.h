#pragma once
// The screen readers' link. Qt makes it the first time a window asks whether anyone follows
// it, by connecting to the desktop's session bus. Where the environment names no bus and none
// is at its usual place, the bus library tries to start one with a program it searches for
// along the whole PATH, and the first window waits for that search.

namespace tarnwick {

// Makes the link now. Where no session bus can be reached or started (none named, none at its
// usual place, no program to start one), the bus library is told so at once instead of
// searching: the link ends unconnected either way. Call after the QApplication exists and
// before the program starts threads of its own, which could read the environment meanwhile.
void StartAccessibility();

}  // namespace tarnwick
