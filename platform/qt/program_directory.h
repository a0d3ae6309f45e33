#pragma once
// The suite's programs live in its home directory and find the message file, the sounds and
// one another there by bare name. Started from another folder (a terminal elsewhere, a file
// manager, a desktop launcher without a working folder), a program would quietly make an
// empty message file wherever it stood; it goes home first instead.

namespace tarnwick {

// Makes the folder holding the running program the current directory. Call after the
// QApplication exists. False when the folder cannot be entered.
bool EnterProgramDirectory();

}  // namespace tarnwick
