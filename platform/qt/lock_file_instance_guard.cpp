#include "lock_file_instance_guard.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QStandardPaths>
#include <cerrno>

namespace tarnwick {

LockFileInstanceGuard::LockFileInstanceGuard(GuardScope scope) : scope_(scope) {}
LockFileInstanceGuard::~LockFileInstanceGuard() {
    for (const auto& [name, fd] : heldFiles_) ::close(fd);
}

std::string LockFileInstanceGuard::LockFilePath(const std::string& programName, GuardScope scope) {
    const QString name = QString::fromStdString(programName);
    if (scope == GuardScope::MessageFile) {
        // Asked when the lock is taken, once the program stands in its home directory.
        return QDir::current()
            .absoluteFilePath(QStringLiteral(".tarnwick-%1.lock").arg(name))
            .toStdString();
    }
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!folder.isEmpty())
        return (folder + QStringLiteral("/tarnwick-%1.lock").arg(name)).toStdString();
    // The temporary folder is shared by all users, so the name must say whose lock it is.
    folder = QDir::tempPath();
    return (folder + QStringLiteral("/tarnwick-%1-%2.lock").arg(getuid()).arg(name)).toStdString();
}

bool LockFileInstanceGuard::TryAcquire(const std::string& programName) {
    if (held_.count(programName)) return true;
    auto lock =
        std::make_unique<QLockFile>(QString::fromStdString(LockFilePath(programName, scope_)));
    // Held for a whole run: never stale by age, only when its process is gone.
    lock->setStaleLockTime(0);
    if (lock->tryLock(0)) {
        // A copy that could take no lock file holds its program file instead.
        if (scope_ == GuardScope::MessageFile && !LockProgramFile(programName)) return false;
        held_.emplace(programName, std::move(lock));
        return true;
    }
    if (scope_ != GuardScope::MessageFile) return lock->error() != QLockFile::LockFailedError;
    if (lock->error() == QLockFile::LockFailedError && !LeftByAnEndedProcess(*lock)) return false;
    return LockProgramFile(programName);
}

// Another user's lock file in a home directory they share cannot be removed once their copy
// has ended, and would keep every later copy out for good. It is left over when its process
// is gone and nobody holds the file itself, as a running copy does.
bool LockFileInstanceGuard::LeftByAnEndedProcess(QLockFile& lock) {
    qint64 pid = 0;
    QString host, application;
    if (!lock.getLockInfo(&pid, &host, &application) || pid <= 0) return false;
    if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) return false;
    const int fd = ::open(QFile::encodeName(lock.fileName()), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool heldByNobody = ::flock(fd, LOCK_SH | LOCK_NB) == 0;
    ::close(fd);
    return heldByNobody;
}

// A home directory the user may only read (a shared install) takes no lock file, yet its
// message file may be writable: the program's own file there stands in for the lock. The
// system lets go of it when the process ends, so it is never stale, and it is the same file
// for every login and session on this machine.
bool LockFileInstanceGuard::LockProgramFile(const std::string& programName) {
    if (heldFiles_.count(programName)) return true;
    const QStringList found = QDir::current().entryList(
        {QString::fromStdString(programName) + QStringLiteral(".exe")}, QDir::Files);
    if (found.isEmpty()) return true;
    // Kept from the programs it starts, which would otherwise hold the lock on after it.
    const int fd = ::open(QFile::encodeName(QDir::current().absoluteFilePath(found.first())),
                          O_RDONLY | O_CLOEXEC);
    if (fd < 0) return true;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        heldFiles_.emplace(programName, fd);
        return true;
    }
    const bool busy = errno == EWOULDBLOCK;
    ::close(fd);
    return !busy;
}

}  // namespace tarnwick
