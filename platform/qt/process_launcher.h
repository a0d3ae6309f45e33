#pragma once
// Starts a program file with an argument list, never through a shell, and does not wait.
// The program path is a suite path (letter case ignored, "\" separates folders) taken from
// the current directory, which is also the new program's working directory. The window
// style reaches it as TARNWICK_WINDOW_STYLE (see window_style.h).

#include <string>
#include <vector>

#include "launcher.h"

namespace tarnwick {

class ProcessLauncher : public Launcher {
  public:
    // False when the path names no file or the file could not be started.
    bool Start(const std::string& program, const std::vector<std::string>& arguments,
               WindowStyle style) override;
};

}  // namespace tarnwick
