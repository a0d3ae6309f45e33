#pragma once
// The second-copy guard: a lock file per program, held for the guard's lifetime. A lock left
// behind by a copy that crashed is taken over, because the lock file names a process that no
// longer runs.
//
// The editor and the printing program keep their lock beside the message file, in the home
// directory: one copy per message file, whichever login, display or remote session starts
// it. The checker and the tray program serve the person logged in, so their lock lives in
// that user's runtime folder. Where the home
// directory takes no lock file (the user may only read it), or holds one left behind by
// another user's copy that has ended, the program's own file there is locked instead; every
// copy that takes a lock file locks that file too.

#include <map>
#include <memory>
#include <string>

#include "launcher.h"

class QLockFile;

namespace tarnwick {

enum class GuardScope {
    Session,      // the user's runtime folder (the temporary folder when there is none)
    MessageFile,  // the current directory, which holds the message file
};

class LockFileInstanceGuard : public InstanceGuard {
  public:
    explicit LockFileInstanceGuard(GuardScope scope = GuardScope::Session);
    ~LockFileInstanceGuard() override;

    // False only when another running process holds the lock. When no lock file can be
    // made at all, the program may run: a broken folder must not keep the user out of the
    // suite.
    bool TryAcquire(const std::string& programName) override;

    // Session: "tarnwick-<programName>.lock" in the user's runtime folder (the temporary
    // folder, with the user's id in the name, when there is none). MessageFile:
    // ".tarnwick-<programName>.lock" in the current directory.
    static std::string LockFilePath(const std::string& programName,
                                    GuardScope scope = GuardScope::Session);

  private:
    bool LockProgramFile(const std::string& programName);
    static bool LeftByAnEndedProcess(QLockFile& lock);

    GuardScope scope_;
    std::map<std::string, std::unique_ptr<QLockFile>> held_;
    std::map<std::string, int> heldFiles_;  // descriptors of program files locked instead
};

}  // namespace tarnwick
