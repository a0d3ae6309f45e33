#pragma once
// The suite's files in the home directory, by the names the programs start and open one
// another by. Every lookup ignores letter case, so one spelling serves every caller; the
// build lays the programs out under these same names.

namespace tarnwick {

inline constexpr const char* kEditorFile = "Scribbet.EXE";
inline constexpr const char* kCheckerFile = "Wardell.EXE";
inline constexpr const char* kTrayFile = "Perchet.exe";
inline constexpr const char* kPrintFile = "Pressel.exe";
// A program, although its name reads as a help file's.
inline constexpr const char* kHelpFile = "Lorvane.hlp";
inline constexpr const char* kAnimatedAboutFile = "Structure/Skelder.016";
// The sound the checker plays when its last message box is closed.
inline constexpr const char* kCheckerEndSound = "Structure/Skelder.017";

}  // namespace tarnwick
