#pragma once
// Where the suite lives, found the way its own programs record it: the home directory that
// the editor and the tray program store under Settings/AppDirectory at every start, else
// the folder the suite is installed into.

#include <functional>
#include <optional>
#include <string>

namespace tarnwick::cli {

// The environment the lookups read; a test passes its own.
using Environment = std::function<std::optional<std::string>(const std::string& name)>;
Environment ProcessEnvironment();

// ${XDG_CONFIG_HOME:-$HOME/.config}/Tarnwick/Tarnwick.ini
std::string SettingsFilePath(const Environment& env);
// ${TARNWICK_HOME:-${XDG_DATA_HOME:-$HOME/.local/share}/tarnwick}
std::string InstalledHome(const Environment& env);

// The folder of the running program file, links followed; empty when it cannot be told.
std::string ProgramFolder();

// appDirectory is the stored Settings/AppDirectory; it counts only while it names a folder.
// Without it: $TARNWICK_HOME, then programFolder when the suite's programs lie there (the
// companion started through a link to the copy in its home), then the installed folder.
std::string SuiteHome(const std::string& appDirectory, const Environment& env,
                      const std::string& programFolder = "");

}  // namespace tarnwick::cli
