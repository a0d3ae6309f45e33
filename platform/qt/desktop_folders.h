#pragma once
// Where the desktop keeps its programs and libraries, and its date and time settings tool.

#include <optional>
#include <string>
#include <vector>

#include "files.h"

namespace tarnwick {

// The suite only ever builds paths under these folders, so they are the ones that play the
// same part here: "/usr/bin" holds the system's programs, "/usr/lib" its shared libraries.
class DesktopSystemFolders : public SystemFolders {
  public:
    std::string WindowsFolder() const override;
    std::string SystemFolder() const override;
};

// A program to start with an argument list.
struct DateTimeTool {
    std::string program;  // absolute path
    std::vector<std::string> arguments;
};

// The desktop's own date and time settings, found on PATH. A tool of the desktop that is
// running (XDG_CURRENT_DESKTOP) is preferred; among the rest the first found wins. Empty
// when no such tool is installed.
std::optional<DateTimeTool> FindDateTimeSettingsTool();
// The same search over a colon-separated folder list and a colon-separated desktop list.
std::optional<DateTimeTool> FindDateTimeSettingsTool(const std::string& searchPath,
                                                     const std::string& currentDesktops);

}  // namespace tarnwick
