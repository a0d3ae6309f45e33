#pragma once
// The second-copy guard: a lock file per program, held for the guard's lifetime. A lock left
// behind by a copy that crashed is taken over, because the lock file names a process that no
// longer runs.
//
// The editor and the printing program keep their lock beside the message file, in the home
// directory, and hold a lock on the message file itself as well, so that one copy runs per
// message file however it is reached: through a link from another home, a hard link, any
// login, display or remote session. The checker and the tray program serve the person logged
// in, so their lock lives in that user's runtime folder. Where the home directory takes no
// lock file (the user may only read it), or holds one left behind by another user's copy that
// has ended, the program's own file there is locked instead; every copy that takes a lock file
// locks that file too.
//
// A file system without working locks (a network mount without its lock service) still has
// the lock file and the process it names: a lock file whose process is gone from this machine
// is taken over. One the program cannot judge (written on another machine, or unreadable) is
// named in a box rather than keeping the program away in silence.

#include <map>
#include <memory>
#include <string>

#include "dialogs.h"
#include "launcher.h"

class QLockFile;

namespace tarnwick {

enum class GuardScope {
    Session,      // the user's runtime folder (the temporary folder when there is none)
    MessageFile,  // the current directory, which holds the message file
};

class LockFileInstanceGuard : public InstanceGuard {
  public:
    // doubts, when given, shows the box about a lock file that cannot be judged.
    explicit LockFileInstanceGuard(GuardScope scope = GuardScope::Session,
                                   Dialogs* doubts = nullptr);
    ~LockFileInstanceGuard() override;

    // False when another running process holds the lock, or when a lock file cannot be
    // judged (after its box). When no lock file can be made at all, the program may run: a
    // broken folder must not keep the user out of the suite.
    bool TryAcquire(const std::string& programName) override;

    // Session: "tarnwick-<programName>.lock" in the user's runtime folder (the temporary
    // folder, with the user's id in the name, when there is none). MessageFile:
    // ".tarnwick-<programName>.lock" in the current directory.
    static std::string LockFilePath(const std::string& programName,
                                    GuardScope scope = GuardScope::Session);

  private:
    enum class Holder { Running, Gone, Unknown };
    bool acquireBeside(const std::string& programName, std::unique_ptr<QLockFile> lock);
    bool LockProgramFile(const std::string& programName);
    bool LockMessageFile(const std::string& programName);
    static Holder WhoHolds(QLockFile& lock);
    void keep(const std::string& programName, std::unique_ptr<QLockFile> lock);

    GuardScope scope_;
    Dialogs* doubts_;
    std::map<std::string, std::unique_ptr<QLockFile>> held_;
    std::map<std::string, int> heldFiles_;         // descriptors of program files locked instead
    std::map<std::string, int> heldMessageFiles_;  // descriptors of the message file
};

}  // namespace tarnwick
