#include "file_access.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <optional>
#include <system_error>
#include <thread>

#include "record_file.h"

namespace tarnwick {

bool LockWholeFile(int fd, short type) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_len = kDataLockLength;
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
    lock.l_len = kDataLockLength;
    ::fcntl(fd, F_OFD_SETLK, &lock);
    errno = saved;
}

FileLock::FileLock(int fd, short type, bool alreadyHeld) : fd_(fd) {
    if (!alreadyHeld) held_ = LockWholeFile(fd_, type);
}

FileLock::~FileLock() {
    if (held_) UnlockWholeFile(fd_);
}

int SharedFileMode(const std::string& folder) {
    struct stat info {};
    if (::stat(folder.empty() ? "." : folder.c_str(), &info) != 0) return 0644;
    // A folder that a group shares passes the right to write its files on to that group;
    // a folder closed to others keeps its files from them too.
    int mode = 0644;
    if (info.st_mode & S_IWGRP) mode |= 0020;
    if (!(info.st_mode & S_IROTH)) mode &= ~0004;
    return mode;
}

int CreateShared(const std::string& path, int flags) {
    // The account's umask would decide who else may use the file: the folder decides.
    const int fd = ::open(path.c_str(), flags | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return fd;
    std::error_code error;
    const std::filesystem::path real = std::filesystem::canonical(path, error);
    ::fchmod(fd, static_cast<mode_t>(
                     SharedFileMode(error ? std::filesystem::path(path).parent_path().string()
                                          : real.parent_path().string())));
    return fd;
}

namespace {

struct flock ProgramRange(short type, int slot) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = kProgramLockBase + slot;
    lock.l_len = 1;
    return lock;
}

}  // namespace

ProgramLock LockProgramRange(int fd, int slot) {
    // Held as a read lock, tested as a write lock: two copies can never both pass the test,
    // and a program of the previous version, whose short locks reach over the whole file,
    // still reads beside it.
    const bool writable = (::fcntl(fd, F_GETFL) & O_ACCMODE) != O_RDONLY;
    for (int attempt = 0; attempt < 200; ++attempt) {
        struct flock test = ProgramRange(F_WRLCK, slot);
        if (writable) {
            if (::fcntl(fd, F_OFD_SETLK, &test) == 0) {
                struct flock hold = ProgramRange(F_RDLCK, slot);
                return ::fcntl(fd, F_OFD_SETLK, &hold) == 0 ? ProgramLock::Held
                                                            : ProgramLock::Unlockable;
            }
            if (errno != EAGAIN && errno != EACCES) return ProgramLock::Unlockable;
            test = ProgramRange(F_WRLCK, slot);
        }
        if (::fcntl(fd, F_OFD_GETLK, &test) != 0) return ProgramLock::Unlockable;
        if (test.l_type == F_UNLCK) {
            if (writable) continue;  // let go meanwhile
            struct flock hold = ProgramRange(F_RDLCK, slot);
            return ::fcntl(fd, F_OFD_SETLK, &hold) == 0 ? ProgramLock::Held
                                                        : ProgramLock::Unlockable;
        }
        // Only a lock on the program's own byte is another copy; one from the start of the
        // file is a short read or write of an older program, over in a moment.
        if (test.l_start != 0) return ProgramLock::Busy;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return ProgramLock::Busy;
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
