#pragma once
// The suite's windows are designed in the classic desktop faces ("MS Sans Serif", "MS Serif",
// "Times New Roman"). Linux has none of them; map each to the metric-compatible or closest
// face that is installed, so captions keep their proportions.

namespace tarnwick {

// Call once, after the QApplication exists and before any window is built.
void UseClassicFontSubstitutes();

}  // namespace tarnwick
