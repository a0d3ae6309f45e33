// Finding the desktop's date and time settings: the editor offers its Calendar item only
// when this finds something, and starts exactly what it found.

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "desktop_folders.h"

namespace tarnwick {
namespace {
namespace fs = std::filesystem;

struct Installed {
    // Names one of the two folders made under each case's temporary root.
    const char* folder;  // "a" or "b"
    const char* name;
    bool executable = true;
};

struct Case {
    const char* what;
    std::vector<Installed> installed;
    // Each 'A' or 'B' character is replaced by a full folder path, so neither letter can be used
    // here for anything else.
    std::string path;  // with "A" and "B" for the two folders
    std::string desktop;
    // nullopt means that no tool may be found; arguments are then not compared.
    std::optional<std::string> program;  // "A/name" or "B/name"
    std::vector<std::string> arguments;
};

TEST(DateTimeToolTest, FindsTheRunningDesktopsToolFirstThenAnyOnPath) {
    // The order of the tools outranks the order of the path: kcmshell5 lies in A, searched first
    // in "A:B", yet kcmshell6 in B is expected. A tool of the running desktop in turn outranks
    // that order, so XFCE gets time-admin although gnome-control-center is installed.
    const Case cases[] = {
        {"nothing installed", {}, "A:B", "GNOME", std::nullopt, {}},
        {"GNOME's tool",
         {{"b", "gnome-control-center"}},
         "A:B",
         "",
         "B/gnome-control-center",
         {"datetime"}},
        {"table order when no desktop is named",
         {{"a", "time-admin"}, {"b", "gnome-control-center"}},
         "A:B",
         "",
         "B/gnome-control-center",
         {"datetime"}},
        {"running desktop preferred",
         {{"a", "time-admin"}, {"b", "gnome-control-center"}},
         "A:B",
         "XFCE",
         "A/time-admin",
         {}},
        {"desktop list with several names",
         {{"a", "kcmshell6"}, {"a", "gnome-control-center"}},
         "A:B",
         "ubuntu:GNOME",
         "A/gnome-control-center",
         {"datetime"}},
        {"KDE 6 before KDE 5",
         {{"a", "kcmshell5"}, {"b", "kcmshell6"}},
         "A:B",
         "KDE",
         "B/kcmshell6",
         {"kcm_clock"}},
        {"KDE 5", {{"a", "kcmshell5"}}, "B:A", "kde", "A/kcmshell5", {"clock"}},
        {"LXQt", {{"b", "lxqt-admin-time"}}, "A:B", "LXQt", "B/lxqt-admin-time", {}},
        {"not executable", {{"a", "gnome-control-center", false}}, "A:B", "", std::nullopt, {}},
        {"not on the path", {{"b", "gnome-control-center"}}, "A", "", std::nullopt, {}},
        {"relative path entries ignored", {{"a", "time-admin"}}, "::.", "", std::nullopt, {}},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // mkdtemp overwrites the X's in place, so this must be a writable array, filled anew for
        // each case.
        char pattern[] = "/tmp/date-tool-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        const fs::path root = pattern;
        fs::create_directory(root / "a");
        // Both folders are made even when a case installs nothing, because the test later changes
        // into "a", which throws if it does not exist.
        fs::create_directory(root / "b");
        for (const Installed& i : c.installed) {
            const fs::path file = root / i.folder / i.name;
            // The temporary stream closes at the end of this statement, so the file exists when
            // chmod sets its mode.
            std::ofstream(file) << "#!/bin/sh\n";
            chmod(file.c_str(), i.executable ? 0755 : 0644);
        }
        std::string path;
        for (char ch : c.path)
            path += ch == 'A'   ? (root / "a").string()
                    : ch == 'B' ? (root / "b").string()
                                : std::string(1, ch);
        // A relative entry must not find the tool even when the current folder holds it.
        const fs::path saved = fs::current_path();
        // In the "::." case the empty entries and the dot would all mean this folder, where
        // time-admin is installed.
        fs::current_path(root / "a");

        const std::optional<DateTimeTool> tool = FindDateTimeSettingsTool(path, c.desktop);
        // Restored before the assertions, since a failing ASSERT leaves the test at once and later
        // tests would otherwise run from the temporary folder.
        fs::current_path(saved);
        if (c.program) {
            ASSERT_TRUE(tool);
            // "B/kcmshell6" becomes the root, then "b", then the name after the first two
            // characters.
            const std::string expected =
                (root / (c.program->front() == 'A' ? "a" : "b") / c.program->substr(2)).string();
            EXPECT_EQ(tool->program, expected);
            EXPECT_EQ(tool->arguments, c.arguments);
        } else {
            EXPECT_FALSE(tool);
        }
        fs::remove_all(root);
    }
}

}  // namespace
}  // namespace tarnwick
