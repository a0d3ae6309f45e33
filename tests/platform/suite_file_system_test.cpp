// Suite paths on a case-sensitive file system: names as the suite spells them must find the
// files as they lie on disk.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "suite_file_system.h"

namespace tarnwick {
namespace {
namespace fs = std::filesystem;

// Builds a small folder tree on the real disk, makes it the current directory and asks
// SuiteFileSystem to find entries through names in other spellings. Expected results are absolute
// paths under home_, spelled as on disk. Since the working directory belongs to the whole process,
// saved_ holds the earlier one until TearDown puts it back.
class SuiteFileSystemTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/suite-files-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        // The resolved path is kept because the current directory is reported with symbolic links
        // followed; an unresolved /tmp could make equal folders compare unequal.
        home_ = fs::canonical(pattern);
        fs::create_directory(home_ / "Structure");
        for (const char* name : {"Pressel.exe", "Wardell.EXE", "Structure/Skelder.016",
                                 "Structure/Skelder.017", "readme.txt", "README.TXT", "Übung.txt"})
            std::ofstream(home_ / name) << "x";
        saved_ = fs::current_path();
        fs::current_path(home_);
    }
    void TearDown() override {
        // Leave the folder before deleting it, or the process would stand in a directory that no
        // longer exists.
        fs::current_path(saved_);
        fs::remove_all(home_);
    }

    fs::path home_;
    fs::path saved_;
};

TEST_F(SuiteFileSystemTest, NamesFindFilesWhateverTheirCaseAndSeparators) {
    struct Case {
        std::string path;
        std::optional<std::string> found;  // relative to the home folder
        bool isFile;
    };
    const std::string home = home_.string();
    // For "structure\\skelder.016" the backslash separates folder from file and each part is
    // matched without regard to case, giving home_/Structure/Skelder.016. A file used as a folder,
    // as in "Pressel.exe\\Skelder.016", finds nothing.
    const Case cases[] = {
        {"PRESSEL.EXE", "Pressel.exe", true},
        {"pressel.exe", "Pressel.exe", true},
        {"Wardell.EXE", "Wardell.EXE", true},
        {"structure\\skelder.016", "Structure/Skelder.016", true},
        {"STRUCTURE/SKELDER.017", "Structure/Skelder.017", true},
        {".\\Structure\\\\Skelder.016", "Structure/Skelder.016", true},
        {home + "\\structure\\skelder.016", "Structure/Skelder.016", true},
        {"übung.TXT", "Übung.txt", true},
        // An exact name wins over one that differs only in case.
        {"readme.txt", "readme.txt", true},
        {"README.TXT", "README.TXT", true},
        {"ReadMe.Txt", "README.TXT", true},
        // Folders resolve but are no files.
        {"structure", "Structure", false},
        {"Structure\\", "Structure", false},
        {"Missing.exe", std::nullopt, false},
        {"Structure\\Missing", std::nullopt, false},
        {"Pressel.exe\\Skelder.016", std::nullopt, false},
        {"", std::nullopt, false},
    };
    const SuiteFileSystem files;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const std::optional<std::string> resolved = files.Resolve(c.path);
        if (c.found) {
            EXPECT_EQ(resolved, (home_ / *c.found).string());
        } else {
            EXPECT_EQ(resolved, std::nullopt);
        }
        EXPECT_EQ(files.IsFile(c.path), c.isFile);
    }
}

TEST_F(SuiteFileSystemTest, RelativeNamesFollowTheCurrentDirectory) {
    const SuiteFileSystem files;
    EXPECT_EQ(files.CurrentDirectory(), home_.string());
    // The same object is asked again after the move, so a directory remembered at construction
    // would fail here.
    fs::current_path(home_ / "Structure");
    EXPECT_EQ(files.CurrentDirectory(), (home_ / "Structure").string());
    EXPECT_TRUE(files.IsFile("skelder.016"));
    EXPECT_FALSE(files.IsFile("Pressel.exe"));
    EXPECT_TRUE(files.IsFile("..\\pressel.exe"));
}

}  // namespace
}  // namespace tarnwick
