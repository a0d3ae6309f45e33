#include "editor_lock.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include "file_access.h"

namespace tarnwick::cli {
namespace {

namespace fs = std::filesystem;

enum class Held { No, Yes, Unknown };

// A running holder keeps its lock taken on the open file; the system lets go of it when the
// holder ends, however it ends.
Held Locked(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return Held::No;
    Held held = Held::No;
    if (::flock(fd, LOCK_SH | LOCK_NB) != 0)
        held = errno == EWOULDBLOCK ? Held::Yes : Held::Unknown;
    ::close(fd);
    return held;
}

// Where the file system takes no locks, the process the lock file names.
bool NamedProcessRuns(const std::string& lockFile) {
    std::ifstream in(lockFile);
    long long pid = 0;
    if (!(in >> pid) || pid <= 0) return false;
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

}  // namespace

std::optional<std::string> EditorHolding(const std::string& home) {
    // The editor's second-copy lock lies beside the message file; where the folder takes no
    // lock file, the editor locks its own program file instead.
    const std::string lockFile = (fs::path(home) / ".tarnwick-Scribbet.lock").string();
    const Held byLock = Locked(lockFile);
    if (byLock == Held::Yes || (byLock == Held::Unknown && NamedProcessRuns(lockFile)))
        return "an editor has the message file open (its lock \"" + lockFile + "\" is held)";
    const std::string program = ExistingSpelling((fs::path(home) / "Scribbet.EXE").string());
    if (Locked(program) == Held::Yes)
        return "an editor has the message file open (it holds \"" + program + "\")";
    return std::nullopt;
}

}  // namespace tarnwick::cli
