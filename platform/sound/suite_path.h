#pragma once
// Sound files are named the way the suite was written: "\" between folders, and letter case
// that need not match the disk ("Structure\skelder.009" finds "Structure/Skelder.009").

#include <optional>
#include <string>

namespace tarnwick {

// The existing file or folder that path names, relative paths taken from the current
// directory; nothing when no entry matches.
std::optional<std::string> ResolveSuitePath(const std::string& path);

}  // namespace tarnwick
