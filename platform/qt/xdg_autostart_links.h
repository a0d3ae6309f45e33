#pragma once
// Shortcuts as freedesktop.org desktop entries. The start-up folder is the user's XDG
// autostart folder ($XDG_CONFIG_HOME/autostart), whose entries the desktop starts at logon;
// an entry runs its program with the program's folder as the working directory.

#include <string>

#include "shell_links.h"

namespace tarnwick {

// The suite's picture for the desktop, beside its sounds in the home directory.
inline constexpr const char* kSuiteIconInHome = "Structure/Tarnwick.png";

class XdgAutostartLinks : public ShellLinks {
  public:
    LinkResult CreateShellLink(const std::string& folder, const std::string& linkName,
                               const std::string& target, const std::string& arguments) override;
    LinkResult RemoveShellLink(const std::string& folder, const std::string& linkName) override;

    // Where a link of that folder lives; empty for a folder the desktop does not have.
    static std::string LinkFile(const std::string& folder, const std::string& linkName);
};

// A program as the desktop's menus and its autostart folder list it.
struct DesktopEntry {
    std::string name;
    std::string comment;
    std::string target;      // the program file; it runs in its own folder
    std::string arguments;   // one argument, or none when empty
    std::string icon;        // an icon theme's name or a picture file; may be empty
    std::string categories;  // for the menus, e.g. "Office;Calendar;"
    // The window class the program's windows carry, so that docks and task bars group them
    // under the entry that started them; may be empty.
    std::string startupWMClass;
    bool autostart = false;
};

std::string DesktopEntryText(const DesktopEntry& entry);

// Writes text to file whole or not at all; an empty reason when it worked.
std::string WriteDesktopFile(const std::string& file, const std::string& text);

// Escapes for the entry's values: a string value, and one argument of the Exec line, which
// is always quoted so that a path with blanks or shell characters stays one word.
std::string DesktopEntryString(const std::string& value);
std::string DesktopEntryExecArgument(const std::string& argument);

}  // namespace tarnwick
