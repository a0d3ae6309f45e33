#pragma once
// Suite paths on a Linux file system. The suite was written for a file system that ignores
// letter case and separates folders with "\", so a name is tried exactly first and then
// without regard to case, one path component at a time.

#include <optional>
#include <string>

#include "files.h"

namespace tarnwick {

class SuiteFileSystem : public FileSystem {
  public:
    // The absolute path with each component spelt as it is on disk.
    std::optional<std::string> Resolve(const std::string& path) const override;
    bool IsFile(const std::string& path) const override;
    std::string CurrentDirectory() const override;
};

}  // namespace tarnwick
