#pragma once
// The desktop's event sounds as the freedesktop sound-theme rules find them: the theme the
// desktop names, then the themes it inherits, then "freedesktop", each looked for in the
// user's data folder before the system's, and the desktop's choice to have no event sounds.

#include <optional>
#include <string>
#include <vector>

namespace tarnwick {

struct SoundThemeSearch {
    std::vector<std::string> baseFolders;  // the "sounds" folders, the first searched first
    std::string theme;                     // the desktop's theme; "freedesktop" when it names none
};

// The folders of the XDG environment: $XDG_DATA_HOME/sounds (else ~/.local/share/sounds),
// then each of $XDG_DATA_DIRS (else /usr/local/share:/usr/share) with "/sounds".
std::vector<std::string> SoundBaseFolders();

// The file of a sound by its name ("dialog-error"), in the first theme along the inheritance
// that has it; a sound outside any theme, directly in a base folder, comes last. Empty when no
// file is found.
std::optional<std::string> FindThemeSound(const std::string& name, const SoundThemeSearch& search);

struct DesktopSoundChoice {
    std::string theme = "freedesktop";
    bool eventSounds = true;  // false: the desktop has its event sounds turned off
};

// What the desktop's settings say, from the output of
// "gsettings list-recursively org.gnome.desktop.sound"; anything missing keeps its default.
DesktopSoundChoice ParseDesktopSoundChoice(const std::string& listing);

// Asks the desktop, through the gsettings program; the defaults when there is no such program
// or schema. Takes a few hundredths of a second: ask when a sound is needed, not at start.
DesktopSoundChoice ReadDesktopSoundChoice();

}  // namespace tarnwick
