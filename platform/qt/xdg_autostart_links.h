#pragma once
// Shortcuts as freedesktop.org desktop entries. The start-up folder is the user's XDG
// autostart folder ($XDG_CONFIG_HOME/autostart), whose entries the desktop starts at logon;
// an entry runs its program with the program's folder as the working directory.

#include <string>

#include "shell_links.h"

namespace tarnwick {

class XdgAutostartLinks : public ShellLinks {
  public:
    LinkResult CreateShellLink(const std::string& folder, const std::string& linkName,
                               const std::string& target, const std::string& arguments) override;
    LinkResult RemoveShellLink(const std::string& folder, const std::string& linkName) override;

    // Where a link of that folder lives; empty for a folder the desktop does not have.
    static std::string LinkFile(const std::string& folder, const std::string& linkName);
};

// The text of a desktop entry that starts target (with one argument when arguments is not
// empty) in target's folder. iconFile may be empty.
std::string DesktopEntryText(const std::string& name, const std::string& target,
                             const std::string& arguments, const std::string& iconFile);

// Escapes for the entry's values: a string value, and one argument of the Exec line, which
// is always quoted so that a path with blanks or shell characters stays one word.
std::string DesktopEntryString(const std::string& value);
std::string DesktopEntryExecArgument(const std::string& argument);

}  // namespace tarnwick
