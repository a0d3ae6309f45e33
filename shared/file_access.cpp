#include "file_access.h"

#include <cerrno>
#include <filesystem>
#include <optional>
#include <system_error>

#include "record_file.h"

namespace tarnwick {

bool LockWholeFile(int fd, short type) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    int result;
    do {
        result = ::fcntl(fd, F_OFD_SETLKW, &lock);
    } while (result < 0 && errno == EINTR);
    return result == 0;
}

void UnlockWholeFile(int fd) {
    const int saved = errno;  // the reason of a failure must outlive the unlock
    struct flock lock {};
    lock.l_type = F_UNLCK;
    lock.l_whence = SEEK_SET;
    ::fcntl(fd, F_OFD_SETLK, &lock);
    errno = saved;
}

FileLock::FileLock(int fd, short type, bool alreadyHeld) : fd_(fd) {
    if (!alreadyHeld) held_ = LockWholeFile(fd_, type);
}

FileLock::~FileLock() {
    if (held_) UnlockWholeFile(fd_);
}

std::string ExistingSpelling(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path given(path);
    if (fs::exists(given, error) || !given.has_filename()) return path;
    const fs::path folder = given.has_parent_path() ? given.parent_path() : fs::path(".");
    const std::string wanted = UpperCase(given.filename().string());
    std::optional<std::string> found;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        std::error_code notAFile;
        if (UpperCase(name) != wanted || !it->is_regular_file(notAFile)) continue;
        if (!found || name < *found) found = name;
    }
    return found ? (given.parent_path() / *found).string() : path;
}

}  // namespace tarnwick
