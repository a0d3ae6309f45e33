#pragma once
// File tests and the system folders, over the platform. The platform resolves suite paths
// the way the suite was written for: letter case is ignored and "\" separates folders.

#include <optional>
#include <string>

namespace tarnwick {

class FileSystem {
  public:
    virtual ~FileSystem() = default;
    // The real path of an existing file or folder that the given path names, relative paths
    // taken from the current directory; empty when nothing matches.
    virtual std::optional<std::string> Resolve(const std::string& path) const = 0;
    // True when path names an existing regular file (folders do not count).
    virtual bool IsFile(const std::string& path) const = 0;
    virtual std::string CurrentDirectory() const = 0;
};

class SystemFolders {
  public:
    virtual ~SystemFolders() = default;
    // The folder's path without a trailing separator; empty when the system cannot tell.
    virtual std::string WindowsFolder() const = 0;
    virtual std::string SystemFolder() const = 0;
};

// True when path is not empty and names an existing file. An empty path is false without
// asking the file system.
bool FileFound(const FileSystem& files, const std::string& path);

// The folder with a trailing "/" (just "/" when the system gives no folder).
std::string WindowsDirectory(const SystemFolders& folders);
std::string SystemDirectory(const SystemFolders& folders);

}  // namespace tarnwick
