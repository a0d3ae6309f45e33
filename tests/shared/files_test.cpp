/*
 * Checks file lookup and the system folder names against fakes, so the results don't depend on the
 * machine running the tests.
 */
#include "files.h"

#include <gtest/gtest.h>

#include "test_doubles.h"

namespace tarnwick {
namespace {

TEST(FileFound, AsksTheFileSystemOnlyForARealName) {
    testing::FakeFileSystem files;
    files.files = {"Pressel.exe"};
    files.folders = {"Structure"};

    // An empty name must be answered without a lookup, which the still empty list of asked names
    // shows.
    EXPECT_FALSE(FileFound(files, ""));
    EXPECT_TRUE(files.asked.empty());

    EXPECT_TRUE(FileFound(files, "Pressel.exe"));
    EXPECT_FALSE(FileFound(files, "Structure"));
    EXPECT_FALSE(FileFound(files, "Wardell.EXE"));
}

// Callers can append a file name directly: /usr/bin gives /usr/bin/, and an empty folder gives a
// lone slash.
TEST(SystemFolders, EndWithASeparator) {
    const std::string deep = "/" + std::string(200, 'd');
    const struct {
        std::string folder;
        std::string result;
    } cases[] = {
        {"/usr/bin", "/usr/bin/"},
        {"", "/"},
        {deep, deep + "/"},  // longer than the old buffer: given whole
    };
    for (const auto& c : cases) {
        testing::FakeSystemFolders folders;
        folders.windows = c.folder;
        folders.system = c.folder + "/sys";
        EXPECT_EQ(WindowsDirectory(folders), c.result);
        EXPECT_EQ(SystemDirectory(folders), c.folder + "/sys/");
    }
}

}  // namespace
}  // namespace tarnwick
