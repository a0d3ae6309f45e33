#pragma once
// Starting another program of the suite from the home directory, the one way every launcher
// of the suite does it.

#include <string>
#include <vector>

#include "dialogs.h"
#include "files.h"
#include "launcher.h"

namespace tarnwick {

// Starts file with the arguments when it is there, without waiting for it. A missing file
// shows catalogue message missingMessage; a file that is there but will not start says so in
// a box of its own. True when the program was started.
bool StartSuiteProgram(FileSystem& files, Launcher& launcher, Dialogs& dialogs,
                       const std::string& file, const std::vector<std::string>& arguments,
                       WindowStyle style, int missingMessage);

// Starts program, found before, without waiting for it; when it will not start (gone since,
// or no longer executable) a box says so. True when the program was started.
bool StartFoundProgram(Launcher& launcher, Dialogs& dialogs, const std::string& program,
                       const std::vector<std::string>& arguments, WindowStyle style);

}  // namespace tarnwick
