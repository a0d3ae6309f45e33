#include "lock_file_instance_guard.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>
#include <QSysInfo>
#include <cerrno>
#include <functional>

#include "catalogue.h"
#include "file_access.h"
#include "record_file.h"

namespace tarnwick {

namespace {

// Each program's own byte of the message file: the editor and the printing program may run
// beside each other, never beside a second copy of themselves.
int ProgramSlot(const std::string& programName) {
    const QString name = QString::fromStdString(programName).toUpper();
    if (name == QLatin1String("SCRIBBET")) return 0;
    if (name == QLatin1String("PRESSEL")) return 1;
    return 16 + static_cast<int>(std::hash<std::string>{}(name.toStdString()) % 4096);
}

// The name the kernel keeps for a process, or empty when it cannot be read.
QString ProcessName(qint64 pid) {
    QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
    if (!comm.open(QIODevice::ReadOnly)) return {};
    return QString::fromLocal8Bit(comm.readAll()).trimmed();
}

}  // namespace

LockFileInstanceGuard::LockFileInstanceGuard(GuardScope scope, Dialogs* doubts)
    : scope_(scope), doubts_(doubts) {}

LockFileInstanceGuard::~LockFileInstanceGuard() {
    for (const auto& [name, fd] : heldFiles_) ::close(fd);
    for (const auto& [name, fd] : heldMessageFiles_) ::close(fd);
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
    if (held_.count(programName) || heldMessageFiles_.count(programName)) return true;
    auto lock =
        std::make_unique<QLockFile>(QString::fromStdString(LockFilePath(programName, scope_)));
    // Held for a whole run: never stale by age, only when its process is gone.
    lock->setStaleLockTime(0);
    if (scope_ == GuardScope::MessageFile) return acquireBeside(programName, std::move(lock));
    if (lock->tryLock(0)) {
        held_.emplace(programName, std::move(lock));
        return true;
    }
    return lock->error() != QLockFile::LockFailedError;
}

bool LockFileInstanceGuard::acquireBeside(const std::string& programName,
                                          std::unique_ptr<QLockFile> lock) {
    bool haveLockFile = lock->tryLock(0);
    if (!haveLockFile && lock->error() == QLockFile::LockFailedError) {
        switch (WhoHolds(*lock)) {
            case Holder::Running:
                return false;
            case Holder::Unknown:
                if (doubts_) {
                    doubts_->MessageBox(
                        "Tarnwick cannot tell whether another copy of " + programName +
                            " is running: its lock file " + lock->fileName().toStdString() +
                            " was left by a program on another computer, or cannot be read.\n"
                            "If no other copy runs, delete that file and start the program "
                            "again.",
                        box::Exclamation | box::Ok, kSuiteTitle);
                }
                return false;
            case Holder::Gone:
                // Where locks do not work the lock file cannot clear itself away: it is
                // removed here, where the folder allows it, and taken anew.
                if (QFile::remove(lock->fileName())) haveLockFile = lock->tryLock(0);
                break;
        }
    }
    // A copy that could take no lock file holds its program file instead.
    if (!LockProgramFile(programName) || !LockMessageFile(programName)) return false;
    if (haveLockFile) keep(programName, std::move(lock));
    return true;
}

void LockFileInstanceGuard::keep(const std::string& programName, std::unique_ptr<QLockFile> lock) {
    // Whoever comes after may be another member of the group sharing this home, and must be
    // able to take the file over.
    const QString folder = QFileInfo(lock->fileName()).absolutePath();
    ::chmod(QFile::encodeName(lock->fileName()),
            static_cast<mode_t>(SharedFileMode(folder.toStdString())));
    held_.emplace(programName, std::move(lock));
}

// The lock file names the process that made it. A running copy also holds it locked, where
// the file system keeps locks; where it does not, the process is looked for on this machine.
LockFileInstanceGuard::Holder LockFileInstanceGuard::WhoHolds(QLockFile& lock) {
    const int fd = ::open(QFile::encodeName(lock.fileName()), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
        ::close(fd);
        if (held) return Holder::Running;
    }
    qint64 pid = 0;
    QString host, application;
    if (!lock.getLockInfo(&pid, &host, &application) || pid <= 0) return Holder::Unknown;
    if (host != QSysInfo::machineHostName()) return Holder::Unknown;
    if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) return Holder::Gone;
    // After a restart the number may belong to any other program. The kernel keeps the
    // first 15 characters of a program's file name.
    const QString name = ProcessName(pid);
    const QString recorded = QFileInfo(application).fileName().left(15);
    if (!name.isEmpty() && !recorded.isEmpty() && name != recorded) return Holder::Gone;
    return Holder::Running;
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

// The lock that every path to the message file finds. A file the program may not open, or
// that is no file at all, takes no lock: the program then says why it cannot use it.
bool LockFileInstanceGuard::LockMessageFile(const std::string& programName) {
    const std::string path = ExistingSpelling(
        QDir::current().absoluteFilePath(QString::fromUtf8(kDatabaseFileName)).toStdString());
    constexpr int kFlags = O_CLOEXEC | O_NONBLOCK;
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) return true;
    int fd = ::open(path.c_str(), O_RDWR | kFlags);
    if (fd < 0 && errno == ENOENT) fd = CreateShared(path, O_RDWR | kFlags);
    if (fd < 0 && errno == EEXIST) fd = ::open(path.c_str(), O_RDWR | kFlags);
    if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM))
        fd = ::open(path.c_str(), O_RDONLY | kFlags);
    if (fd < 0) return true;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return true;
    }
    switch (LockProgramRange(fd, ProgramSlot(programName))) {
        case ProgramLock::Held:
            heldMessageFiles_.emplace(programName, fd);
            return true;
        case ProgramLock::Busy:
            ::close(fd);
            return false;
        case ProgramLock::Unlockable:
            break;
    }
    ::close(fd);
    return true;
}

}  // namespace tarnwick
