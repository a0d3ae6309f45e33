/*
 * Finds the file of a named event sound and reads the desktop's own choice of theme.
 * FindThemeSound works through a stack of theme names, reads each theme's index with readIndex,
 * looks for the sound in that theme's folders and then stacks the themes it inherits.
 * SoundBaseFolders and the theme found by ParseDesktopSoundChoice fit the two fields of the search
 * it takes. ReadDesktopSoundChoice runs a child program over a pipe and hands its text to that
 * parser. Nothing is kept between calls: the environment, disk and settings are read afresh.
 */
#include "sound_theme.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

extern char** environ;

namespace tarnwick {

namespace {

// A carriage return counts as blank, so an index written with CRLF line ends reads the same. Text
// that is all blank must return early, because substr would throw on npos.
std::string trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// Items are trimmed and empty ones dropped: "a,, b," gives "a" and "b".
std::vector<std::string> splitList(const std::string& text, char separator) {
    std::vector<std::string> items;
    std::istringstream in(text);
    for (std::string item; std::getline(in, item, separator);) {
        item = trim(item);
        if (!item.empty()) items.push_back(item);
    }
    return items;
}

// The error_code form makes a folder that cannot be read count as having no file, where the other
// form would throw.
bool isFile(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

// What one theme's index.theme says: the folders of its sounds and the themes it inherits.
// The first base folder that holds the theme's index speaks for the theme.
struct ThemeIndex {
    bool found = false;
    std::vector<std::string> folders;
    std::vector<std::string> inherits;
};

// Keys count only inside the [Sound Theme] section, and a repeated key replaces the earlier one.
// With no index in any base, found stays false and the caller skips the theme.
ThemeIndex readIndex(const std::string& theme, const std::vector<std::string>& bases) {
    ThemeIndex index;
    for (const std::string& base : bases) {
        std::ifstream in(std::filesystem::path(base) / theme / "index.theme");
        if (!in) continue;
        index.found = true;
        bool inTheme = false;
        for (std::string line; std::getline(in, line);) {
            line = trim(line);
            if (line.empty() || line[0] == '#') continue;
            if (line[0] == '[') {
                // Any other section heading switches reading off, so the keys of the sections for
                // single folders are passed over.
                inTheme = line == "[Sound Theme]";
                continue;
            }
            const auto equals = line.find('=');
            if (!inTheme || equals == std::string::npos) continue;
            const std::string key = trim(line.substr(0, equals));
            const std::string value = line.substr(equals + 1);
            if (key == "Directories") index.folders = splitList(value, ',');
            if (key == "Inherits") index.inherits = splitList(value, ',');
        }
        // Later bases are not merged in, even when this index lacks a key.
        break;
    }
    // The stereo profile is what every theme is expected to have, listed or not.
    if (std::find(index.folders.begin(), index.folders.end(), "stereo") == index.folders.end()) {
        // An unlisted "stereo" goes in front and is searched first; a listed one keeps its place.
        index.folders.insert(index.folders.begin(), "stereo");
    }
    return index;
}

// A theme name is one folder: anything that could climb out of the base folder is none.
bool plainName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

// The order is the preference: within one folder an .oga file wins over a .wav of the same name.
constexpr const char* kExtensions[] = {".oga", ".ogg", ".wav"};

}  // namespace

std::vector<std::string> SoundBaseFolders() {
    std::vector<std::string> bases;
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    // Only an absolute XDG_DATA_HOME counts; a relative or empty one falls back to HOME. With
    // neither usable, the list holds system folders alone.
    if (dataHome && *dataHome == '/') {
        bases.push_back(std::string(dataHome) + "/sounds");
    } else if (home && *home) {
        bases.push_back(std::string(home) + "/.local/share/sounds");
    }
    const char* dirs = std::getenv("XDG_DATA_DIRS");
    // An empty variable is treated like an unset one. "/opt/share::/usr/share" gives
    // "/opt/share/sounds" and "/usr/share/sounds", in that order.
    for (const std::string& dir :
         splitList(dirs && *dirs ? dirs : "/usr/local/share:/usr/share", ':')) {
        bases.push_back(dir + "/sounds");
    }
    return bases;
}

std::optional<std::string> FindThemeSound(const std::string& name, const SoundThemeSearch& search) {
    if (!plainName(name)) return std::nullopt;
    // Depth first along the inheritance, each theme once, "freedesktop" as the last resort.
    std::vector<std::string> pending = {plainName(search.theme) ? search.theme : "freedesktop"};
    std::set<std::string> seen;
    bool fallbackQueued = false;
    // When the stack first runs dry, "freedesktop" is pushed once. If it was searched already, the
    // seen check drops it and the loop ends.
    while (!pending.empty() || !fallbackQueued) {
        if (pending.empty()) {
            pending.push_back("freedesktop");
            fallbackQueued = true;
        }
        const std::string theme = pending.back();
        pending.pop_back();
        // The seen set also ends cycles, such as two themes that inherit each other. Names from an
        // Inherits line are checked here, before they become part of a path.
        if (!plainName(theme) || !seen.insert(theme).second) continue;
        const ThemeIndex index = readIndex(theme, search.baseFolders);
        if (!index.found) continue;
        // The index came from one base, but the theme's files may be spread over several, so every
        // base is tried. An earlier base wins over an earlier folder, and that over an earlier
        // extension.
        for (const std::string& base : search.baseFolders) {
            for (const std::string& folder : index.folders) {
                for (const char* ext : kExtensions) {
                    const auto path = std::filesystem::path(base) / theme / folder / (name + ext);
                    if (isFile(path)) return path.string();
                }
            }
        }
        // Names are pushed in reverse because the stack is popped from its end: "Inherits=a,b"
        // pushes b, then a, so a and all it inherits are searched before b.
        pending.insert(pending.end(), index.inherits.rbegin(), index.inherits.rend());
    }
    for (const std::string& base : search.baseFolders) {
        for (const char* ext : kExtensions) {
            const auto path = std::filesystem::path(base) / (name + ext);
            if (isFile(path)) return path.string();
        }
    }
    return std::nullopt;
}

DesktopSoundChoice ParseDesktopSoundChoice(const std::string& listing) {
    DesktopSoundChoice choice;
    std::istringstream lines(listing);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string schema, key;
        // Each line is a schema, a key and a value, as in "org.gnome.desktop.sound theme-name
        // 'ocean'". Lines of other schemas or with no key are skipped.
        if (!(words >> schema >> key) || schema != "org.gnome.desktop.sound") continue;
        std::string value;
        // The rest of the line is taken whole, since a theme name may contain spaces.
        std::getline(words, value);
        value = trim(value);
        if (key == "event-sounds") {
            choice.eventSounds = value != "false";
        } else if (key == "theme-name" && value.size() >= 2 && value.front() == '\'' &&
                   value.back() == '\'') {
            // A quoted string; a theme name has no quotes or backslashes of its own to escape.
            const std::string name = value.substr(1, value.size() - 2);
            if (plainName(name) && name.find_first_of("'\\") == std::string::npos) {
                choice.theme = name;
            }
        }
    }
    return choice;
}

DesktopSoundChoice ReadDesktopSoundChoice() {
    int out[2];
    // Close-on-exec keeps both pipe ends out of the child; the copy that adddup2 makes on standard
    // output does not carry the flag and stays open.
    if (pipe2(out, O_CLOEXEC) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    char program[] = "gsettings", command[] = "list-recursively",
         schema[] = "org.gnome.desktop.sound";
    char* argv[] = {program, command, schema, nullptr};
    pid_t pid = 0;
    const bool started = posix_spawnp(&pid, program, &actions, nullptr, argv, environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    // The parent's write end has to be closed before reading, or the read below would never see
    // the end of the output.
    close(out[1]);
    std::string listing;
    if (started) {
        // A desktop that does not answer within a second gets the defaults.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
        char buffer[4096];
        for (;;) {
            // The time left is worked out again on each pass, so the second covers the whole
            // answer and not each piece of it.
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            pollfd ready{out[0], POLLIN, 0};
            // A timeout and a poll error end alike: the child is killed and the partial text
            // dropped, so half a listing is never parsed.
            if (left.count() <= 0 || poll(&ready, 1, static_cast<int>(left.count())) <= 0) {
                kill(pid, SIGKILL);
                listing.clear();
                break;
            }
            const ssize_t got = read(out[0], buffer, sizeof buffer);
            if (got <= 0) break;
            listing.append(buffer, static_cast<std::size_t>(got));
        }
        int status = 0;
        // The child is reaped even after the kill, or it would stay as a zombie. A non-zero exit
        // or death by a signal also discards the text.
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) listing.clear();
    }
    close(out[0]);
    // An empty listing parses to the defaults, which is how each failure after the pipe is made
    // reaches the caller.
    return ParseDesktopSoundChoice(listing);
}

}  // namespace tarnwick
