#pragma once
// Whether the editor has a message file open. The editor keeps its copy of the messages in
// memory for its whole run and writes them back as it goes, so a file replaced under it
// would lose what it writes next, or be overwritten by it.

#include <optional>
#include <string>

namespace tarnwick::cli {

// A line saying which editor holds the message file in home, or empty when none does.
std::optional<std::string> EditorHolding(const std::string& home);

}  // namespace tarnwick::cli
