#include "lock_file_instance_guard.h"

#include <unistd.h>

#include <QDir>
#include <QLockFile>
#include <QStandardPaths>

namespace tarnwick {

LockFileInstanceGuard::LockFileInstanceGuard(GuardScope scope) : scope_(scope) {}
LockFileInstanceGuard::~LockFileInstanceGuard() = default;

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
    return lock->error() != QLockFile::LockFailedError;
}

}  // namespace tarnwick
