#include "editor_lock.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include "file_access.h"

namespace tarnwick::cli {
namespace {

namespace fs = std::filesystem;

// The editor's place among the programs' locks on the message file.
constexpr int kEditorLockSlot = 0;

// The editor's lock file beside the message file, held from its very start, a moment before
// it locks the message file itself.
bool LockFileHeld(const std::string& lockFile) {
    const int fd = ::open(lockFile.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}

// Where the file system keeps no locks, the lock file and the process it names are all there
// is to go by.
bool EditorNamedBy(const std::string& lockFile) {
    std::ifstream in(lockFile);
    long long pid = 0;
    if (!(in >> pid) || pid <= 0) return false;
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

}  // namespace

std::optional<EditorExclusion> EditorExclusion::Take(const std::string& home,
                                                     const std::string& path, std::string& why) {
    why = "an editor has \"" + path + "\" open; close it and import again";
    constexpr int kFlags = O_CLOEXEC | O_NONBLOCK;
    int fd = ::open(path.c_str(), O_RDWR | kFlags);
    // No file yet: one made now, empty, holds the lock, as the editor makes it at its start.
    if (fd < 0 && errno == ENOENT) fd = CreateShared(path, O_RDWR | kFlags);
    if (fd < 0 && errno == EEXIST) fd = ::open(path.c_str(), O_RDWR | kFlags);
    if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM))
        fd = ::open(path.c_str(), O_RDONLY | kFlags);
    const std::string lockFile = (fs::path(home) / ".tarnwick-Scribbet.lock").string();
    struct stat info {};
    if (fd < 0) return EditorExclusion(-1);
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        switch (LockProgramRange(fd, kEditorLockSlot)) {
            case ProgramLock::Held:
                // An editor that is just starting, and would find its lock taken, is one too.
                if (!LockFileHeld(lockFile)) return EditorExclusion(fd);
                ::close(fd);
                return std::nullopt;
            case ProgramLock::Busy:
                ::close(fd);
                return std::nullopt;
            case ProgramLock::Unlockable:
                break;
        }
    }
    ::close(fd);
    if (EditorNamedBy(lockFile)) return std::nullopt;
    return EditorExclusion(-1);
}

EditorExclusion::~EditorExclusion() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace tarnwick::cli
