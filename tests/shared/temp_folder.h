#pragma once
// A private folder under the system's temporary directory, removed with everything in it
// when the test ends.

#include <atomic>
#include <filesystem>
#include <random>
#include <string>

namespace tarnwick::testing {

class TempFolder {
  public:
    TempFolder() {
        static std::atomic<int> serial{0};
        std::random_device random;
        path_ = std::filesystem::temp_directory_path() /
                ("tarnwick-test-" + std::to_string(random()) + "-" + std::to_string(++serial));
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string File(const std::string& name) const { return (path_ / name).string(); }

  private:
    std::filesystem::path path_;
};

}  // namespace tarnwick::testing
