#pragma once
// The window style a program was started with. The launcher passes it in the environment,
// since a Linux program has no start-up window style of its own.

#include <string>

#include "launcher.h"

class QWidget;

namespace tarnwick {

inline constexpr const char* kWindowStyleVariable = "TARNWICK_WINDOW_STYLE";

// "maximized" or "normal", the values of kWindowStyleVariable.
std::string WindowStyleText(WindowStyle style);

// What the starting program asked for; Normal when it said nothing (started by hand).
WindowStyle RequestedWindowStyle();

// Shows the main window maximized or as it is, and brings it to the front.
void ShowWithRequestedStyle(QWidget& window);

}  // namespace tarnwick
