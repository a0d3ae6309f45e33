#pragma once
// How every program of the suite reaches the message file on disk: under which spelling of
// its name, and under which short lock.

#include <fcntl.h>

#include <string>

namespace tarnwick {

// A short lock on the whole file for one read, write or read-compare-write. Locks of an
// open file description belong to that handle: closing another handle of the same file in
// this process leaves them held. Where the file system cannot lock, the work goes on
// unlocked rather than keep the user from the messages.
class FileLock {
  public:
    // type: F_RDLCK or F_WRLCK. alreadyHeld: the handle holds the write lock for a batch of
    // writes; taking a lock again would turn it into this one, and releasing would end the
    // batch's.
    FileLock(int fd, short type, bool alreadyHeld = false);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

  private:
    int fd_;
    bool held_ = false;
};

// The short locks cover the bytes a message file can hold (a header and 32,767 blocks, well
// under this), never the far bytes where each program holds its lock for its whole run.
inline constexpr off_t kDataLockLength = off_t{1} << 30;
inline constexpr off_t kProgramLockBase = off_t{1} << 40;

// The lock of the whole file that a FileLock holds, for a holder that outlives one call (a
// batch of writes): waits for it, and says whether it is held. type: F_RDLCK or F_WRLCK.
bool LockWholeFile(int fd, short type);
// Releases it, keeping errno as it was.
void UnlockWholeFile(int fd);

// The file as it lies on disk. The suite comes from a desktop whose file names ignore
// letter case, so a "TARNWICK.REC" brought over from there holds the user's messages: an
// empty "Tarnwick.Rec" created beside it would hide them, and programs that looked the name
// up differently would work on different files. An exact name wins; among several other
// spellings the smallest, so every program picks the same one. Without any, the path given.
std::string ExistingSpelling(const std::string& path);

// The mode a file created in folder gets, whatever the account's umask: readable and writable
// by its owner, writable by the group where the folder is group-writable, readable by others
// only where the folder is.
int SharedFileMode(const std::string& folder);
// Creates path (open flags plus O_CREAT | O_EXCL) with that mode; -1 and errno as open().
int CreateShared(const std::string& path, int flags);

// A program's lock on the message file itself, held for its whole run on a byte of its own
// far past the data, so that every path to the file (a link, another home) finds it, and the
// short locks of reads and writes never meet it. fd may be open for reading only.
enum class ProgramLock {
    Held,
    Busy,       // another running copy holds it
    Unlockable  // the file system keeps no locks: the caller decides
};
ProgramLock LockProgramRange(int fd, int slot);

}  // namespace tarnwick
