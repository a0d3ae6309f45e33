#include "files.h"

namespace tarnwick {

namespace {

// A folder longer than the old 144-character buffer is given whole: cutting it would name
// some other folder.
std::string WithSeparator(const std::string& folder) {
    return folder + "/";
}

}  // namespace

bool FileFound(const FileSystem& files, const std::string& path) {
    if (path.empty()) return false;
    return files.IsFile(path);
}

std::string WindowsDirectory(const SystemFolders& folders) {
    return WithSeparator(folders.WindowsFolder());
}

std::string SystemDirectory(const SystemFolders& folders) {
    return WithSeparator(folders.SystemFolder());
}

}  // namespace tarnwick
