#pragma once
// Shortcuts in the desktop's program folders, such as the one that starts a program at logon.

#include <string>

namespace tarnwick {

// The folder whose shortcuts the desktop starts when the user logs on.
inline constexpr const char* kStartupFolder = "Startup";

struct LinkResult {
    bool ok = true;
    std::string file;    // the shortcut's file, when the folder is known
    std::string reason;  // why it failed, in words a user can act on
};

class ShellLinks {
  public:
    virtual ~ShellLinks() = default;
    // Makes the shortcut anew: target started with the arguments, in target's folder.
    virtual LinkResult CreateShellLink(const std::string& folder, const std::string& linkName,
                                       const std::string& target, const std::string& arguments) = 0;
    // Removing a shortcut that is not there is no failure.
    virtual LinkResult RemoveShellLink(const std::string& folder, const std::string& linkName) = 0;
};

}  // namespace tarnwick
