#pragma once
// A button's mnemonic (Alt+Q on "&Quit") or shortcut presses it at once. Left to itself, Qt
// plays the button's animated click first and only then runs its command, a tenth of a second
// later, so that a keyboard user waits longer for every command than a mouse user does.

class QCoreApplication;

namespace tarnwick {

// Installs the one filter that does it for every window of the program; each program calls it
// once, right after making its application object. Calling it again adds nothing.
void PressButtonsAtOnce(QCoreApplication& app);

}  // namespace tarnwick
