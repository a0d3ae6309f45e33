#include "lock_file_instance_guard.h"

#include <fcntl.h>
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
        held_.emplace(programName, std::move(lock));
        return true;
    }
    if (lock->error() == QLockFile::LockFailedError) return false;
    return scope_ != GuardScope::MessageFile || LockProgramFile(programName);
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
