// Finding the desktop's event sounds in a scratch data folder laid out as desktops lay out
// theirs, and reading what the desktop's settings say about them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "sound_theme.h"

namespace tarnwick {
namespace {

namespace fs = std::filesystem;

// Each test on this fixture looks up sounds in a scratch tree with two base folders, one for the
// user and one for the system. SetUp fills the system folder with three themes chained by
// inheritance, ocean to reef to freedesktop, and a test adds what it needs through theme(). Then
// found() runs the real search and at() builds the path it should have returned. The tests after
// the fixture's need no tree: they check the base folders worked out from the environment and the
// reading of a settings listing.
class SoundTheme : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test programs running side by side apart. Tests within one process
        // share the path, so each starts by clearing whatever is there.
        root_ = fs::temp_directory_path() / ("tarnwick_theme_" + std::to_string(getpid()));
        fs::remove_all(root_);
        // Nothing is created here yet, so unless a test adds a user theme the search runs with a
        // user folder that does not exist.
        user_ = (root_ / "home/sounds").string();
        system_ = (root_ / "usr/share/sounds").string();
        // The system's own theme, and a desktop theme that takes what it lacks from another.
        theme(system_, "freedesktop", "", {"bell", "dialog-error", "dialog-warning"});
        theme(system_, "ocean", "Inherits=reef\n", {"dialog-error"});
        theme(system_, "reef", "Inherits=freedesktop\n", {"dialog-warning"});
    }
    void TearDown() override { fs::remove_all(root_); }

    // A theme with an index and one .oga per sound in its stereo folder.
    static void theme(const std::string& base, const std::string& name, const std::string& extra,
                      const std::vector<std::string>& sounds,
                      const std::string& folder = "stereo") {
        fs::create_directories(fs::path(base) / name / folder);
        // The extra text is pasted in as it is and must end with a newline, or the Directories
        // line would run on from it.
        std::ofstream(fs::path(base) / name / "index.theme")
            << "[Sound Theme]\nName=" << name << "\n"
            << extra << "Directories=" << folder << "\n\n[" << folder
            << "]\nOutputProfile=stereo\n";
        // The sound files are empty: the search goes by their names and places, not by their
        // content.
        for (const std::string& s : sounds)
            std::ofstream(fs::path(base) / name / folder / (s + ".oga"));
    }
    std::string found(const std::string& name, const std::string& theme) const {
        // An empty result becomes "none", so that a failed search can stand in the same table as
        // the paths.
        return FindThemeSound(name, {{user_, system_}, theme}).value_or("none");
    }
    std::string at(const std::string& base, const std::string& theme, const std::string& sound,
                   const std::string& folder = "stereo") const {
        return (fs::path(base) / theme / folder / (sound + ".oga")).string();
    }

    fs::path root_;
    std::string user_, system_;
};

TEST_F(SoundTheme, FollowsTheNamedThemeAndItsInheritanceToFreedesktop) {
    struct Case {
        const char* what;
        std::string sound, theme, expected;
    };
    // A sound held by several themes comes from the nearest one: freedesktop has dialog-error and
    // dialog-warning too, yet ocean and reef win. For bell the search passes through ocean and
    // reef, which both lack it, before it reaches freedesktop.
    const std::vector<Case> cases = {
        {"in the named theme", "dialog-error", "ocean", at(system_, "ocean", "dialog-error")},
        {"from the inherited theme", "dialog-warning", "ocean",
         at(system_, "reef", "dialog-warning")},
        {"from freedesktop at the end of the chain", "bell", "ocean",
         at(system_, "freedesktop", "bell")},
        {"an unknown theme falls back to freedesktop", "bell", "nosuch",
         at(system_, "freedesktop", "bell")},
        {"a theme name that climbs out is none", "bell", "../..",
         at(system_, "freedesktop", "bell")},
        {"nowhere at all", "dialog-question", "ocean", "none"},
    };
    for (const Case& c : cases) EXPECT_EQ(found(c.sound, c.theme), c.expected) << c.what;
}

TEST_F(SoundTheme, UserFolderComesBeforeTheSystemAndListedFoldersAreSearched) {
    // Both base folders now hold a freedesktop bell, so the result shows which folder is asked
    // first.
    theme(user_, "freedesktop", "", {"bell"});
    // This ocean lists surround instead of stereo, so its sound is found only if the folder names
    // are taken from the index.
    theme(user_, "ocean", "Inherits=reef\n", {"service-login"}, "surround");
    EXPECT_EQ(found("bell", "freedesktop"), at(user_, "freedesktop", "bell"));
    // A theme found in the user's folder keeps its inheritance and the system's index.
    EXPECT_EQ(found("service-login", "ocean"), at(user_, "ocean", "service-login", "surround"));
    // The user's ocean lacks this sound and names reef as its parent, which exists in the system
    // folder alone: the chain crosses from one base folder to the other.
    EXPECT_EQ(found("dialog-warning", "ocean"), at(system_, "reef", "dialog-warning"));
}

TEST_F(SoundTheme, InheritanceLoopEndsAndUnthemedSoundComesLast) {
    // Neither theme names freedesktop, so bell is found only if the search both leaves the loop
    // and still tries freedesktop afterwards.
    theme(system_, "loop-a", "Inherits=loop-b\n", {});
    theme(system_, "loop-b", "Inherits=loop-a\n", {});
    // This file lies directly in the base folder, outside any theme.
    std::ofstream chime(fs::path(system_) / "chime.wav");
    EXPECT_EQ(found("bell", "loop-a"), at(system_, "freedesktop", "bell"));
    EXPECT_EQ(found("chime", "loop-a"), (fs::path(system_) / "chime.wav").string());
}

TEST(SoundBaseFolders, UserDataBeforeEachSystemFolder) {
    setenv("XDG_DATA_HOME", "/data/home", 1);
    // The second entry ends in a slash, and "/sounds" is appended without tidying, hence the
    // "/b//sounds" below.
    setenv("XDG_DATA_DIRS", "/a:/b/", 1);
    EXPECT_EQ(SoundBaseFolders(),
              (std::vector<std::string>{"/data/home/sounds", "/a/sounds", "/b//sounds"}));
    // With both variables gone, the user's folder is derived from HOME and the system folders take
    // their defaults.
    unsetenv("XDG_DATA_HOME");
    unsetenv("XDG_DATA_DIRS");
    setenv("HOME", "/home/ann", 1);
    EXPECT_EQ(SoundBaseFolders(),
              (std::vector<std::string>{"/home/ann/.local/share/sounds", "/usr/local/share/sounds",
                                        "/usr/share/sounds"}));
}

TEST(DesktopSoundChoice, ReadsThemeAndEventSoundsFromTheSettingsListing) {
    struct Case {
        const char* what;
        std::string listing;
        std::string theme;
        bool eventSounds;
    };
    // Each line holds a schema, a key and a value, with text values in single quotes that are not
    // part of the theme's name. A key that is absent or belongs to another schema leaves the
    // default: freedesktop, with event sounds on. In the last case both names are refused in turn,
    // so the default stands.
    const std::vector<Case> cases = {
        {"a desktop's own choice",
         "org.gnome.desktop.sound event-sounds false\n"
         "org.gnome.desktop.sound theme-name 'ocean'\n",
         "ocean", false},
        {"the defaults",
         "org.gnome.desktop.sound event-sounds true\n"
         "org.gnome.desktop.sound theme-name 'freedesktop'\n",
         "freedesktop", true},
        {"no desktop settings", "", "freedesktop", true},
        {"another schema's keys", "org.other event-sounds false\n", "freedesktop", true},
        {"an empty or climbing theme name",
         "org.gnome.desktop.sound theme-name ''\norg.gnome.desktop.sound theme-name '..'\n",
         "freedesktop", true},
    };
    for (const Case& c : cases) {
        const DesktopSoundChoice choice = ParseDesktopSoundChoice(c.listing);
        EXPECT_EQ(choice.theme, c.theme) << c.what;
        EXPECT_EQ(choice.eventSounds, c.eventSounds) << c.what;
    }
}

}  // namespace
}  // namespace tarnwick
